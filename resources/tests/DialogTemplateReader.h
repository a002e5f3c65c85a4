#pragma once
// Reads an extended dialog template (DLGTEMPLATEEX) from a module's
// resources into plain values, for tests that check what windres built.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // dialog units: left, top, right, bottom
  DWORD id = 0;
  WORD classAtom = 0;      // 0x0080 button ... 0x0085 combo box; 0 when named
  std::wstring className;  // when not an atom
  std::wstring text;
  WORD textOrdinal = 0;    // an icon or bitmap resource named by number
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  short cx = 0;
  short cy = 0;
  std::wstring caption;
  WORD pointSize = 0;
  WORD weight = 0;
  std::wstring face;
  std::vector<DialogItem> items;
};

// Empty when the resource is missing or not an extended template.
std::optional<DialogTemplate> ReadDialogTemplate(HMODULE hModule, WORD id);
