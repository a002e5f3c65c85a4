#pragma once
// The byte layout of a dialog template built in memory: the DLGTEMPLATE
// header, no menu, the default dialog class, the caption, the font (point
// size and face, for DS_SETFONT) and then each in-template item on a 4-byte
// boundary. Items of the six predefined classes (BUTTON to COMBOBOX) name
// their class by atom; every other class is written by name, since the
// dialog manager only knows those six atoms and fails the whole dialog on
// any other.

#include <windows.h>

#include <cstddef>
#include <vector>

class CDynDialogItemEx;

namespace dyn_template {

// The exact number of bytes WriteTemplate writes for these in-template items.
size_t TemplateSize(LPCWSTR caption, LPCWSTR face, const std::vector<const CDynDialogItemEx*>& items);

// Writes the template into dest, which holds TemplateSize bytes and is
// zero-filled (padding is not written). header.cdit must be items.size().
void WriteTemplate(BYTE* dest, const DLGTEMPLATE& header, LPCWSTR caption, WORD pointSize, LPCWSTR face,
                   const std::vector<const CDynDialogItemEx*>& items);

}  // namespace dyn_template
