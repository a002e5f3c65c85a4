#pragma once
// The start-up step of the looks: every run-time class of this library in
// one list, and each look's entry in the theme factory's table. Runs once,
// during static initialisation of any program that links the library.

// Registers every run-time class of the library (idempotent). Called by the
// start-up object; tests call it to prove the list.
void KTPThemesRegisterClasses();

// The classes, then the factory entries of the looks' themes (1 to 7, 9,
// and 11 on).
// Running it again changes nothing.
void KTPThemesStartup();

// Referenced by the link option of the library (keeps the start-up object).
extern const int KTPThemesLinked;
