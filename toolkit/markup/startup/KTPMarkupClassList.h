#pragma once
// The start-up registration of every markup class.
//
// KTPMarkupRegisterClasses (the toolkit's start-up, every context) registers
// this library's classes in order, then the classes of every library that
// added its list. A library above adds its list from its own start-up object,
// before the toolkit starts. KTPMarkupUnregisterClasses (the toolkit's
// shutdown) takes the registry down for good: GetClassType answers NULL
// afterwards, and registering again does nothing.

using PFNKTPMARKUPREGISTERCLASSES = void (*)();

void KTPMarkupAddClassList(PFNKTPMARKUPREGISTERCLASSES pfnRegisterClasses);

void KTPMarkupEngineRegisterClasses();
void KTPMarkupEngineUnregisterClasses();
int KTPMarkupEngineIsRegistered();
