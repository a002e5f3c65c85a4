#pragma once
// What a paint theme answers about its own accent colours.
//
// The Windows 10 and Windows 11 ribbon and frame themes implement it; the
// markup's theme brushes (toolkit/markup/extensions) ask it for the colour
// behind an accent index and fall back to the system's accent colour
// (KTPGetAccentColor) when the theme has none. The provider belongs to the
// theme; whoever asks keeps a plain pointer and must not outlive it.

#include <windows.h>

struct IKTPPaintManagerCustomAccentColorProvider {
  virtual ~IKTPPaintManagerCustomAccentColorProvider() = default;
  // The theme's colour for the accent index, or (COLORREF)-1 when the theme
  // has none for it.
  virtual COLORREF GetCustomAccentColor(int nIndex) = 0;
};
