#pragma once
// Whether every text of a dialog fits its control: each visible static text,
// push button, check box and radio button is measured with the font the
// control draws with, and each control must lie inside the dialog's client
// area. Fonts under Wine differ from Windows', so a finding says "look at
// this picture", not "this is wrong on Windows". Any thread (the dialog's
// thread serves the messages sent to it).

#include <windows.h>

#include <string>
#include <vector>

namespace gallery {

// One line per control that does not fit, naming its id, its text and the
// sizes compared; empty when everything fits.
std::vector<std::wstring> findTextsThatDoNotFit(HWND dialog);

}  // namespace gallery
