#pragma once
// The start-up registration of the ribbon: every run-time class of this
// library in one list, and the command bars' ribbon entry points (the frame
// hook's questions to a ribbon bar). Runs once, during static
// initialisation of any program that links the library.

// Registers every run-time class of the library (idempotent).
void KTPRibbonRegisterClasses();

// The classes and the entry points; running it again changes nothing.
void KTPRibbonStartup();

// Referenced by the link option of the library (keeps the start-up object).
extern const int KTPRibbonLinked;
