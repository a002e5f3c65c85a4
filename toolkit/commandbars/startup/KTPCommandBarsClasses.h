#pragma once
// The start-up registration of the command bars: every run-time class of
// this library in one list, the two registered window messages, and the
// exit-time release of the per-thread input managers. Runs once, during
// static initialisation of any program that links the library.

#include <windows.h>

// The ids of "CKTPCommandBars::m_nRedrawMsg" and
// "KTP_WM_UPDATE_MDI_CHILD_THEME"; read-only after start-up.
UINT KTPCommandBarsRedrawMessage();
UINT KTPUpdateMDIChildThemeMessage();

// Registers every run-time class of the library (idempotent). Called by the
// start-up object; tests call it to prove the list.
void KTPCommandBarsRegisterClasses();

// The whole start-up step: the classes and the two messages. The start-up
// object runs it once; running it again changes nothing (a benchmark times
// it so).
void KTPCommandBarsStartup();

// Referenced by the link option of the library (keeps the start-up object).
extern const int KTPCommandBarsLinked;
