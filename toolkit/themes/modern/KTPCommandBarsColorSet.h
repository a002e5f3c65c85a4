#pragma once
// The colour set of the development looks' command bars: 54 colours by
// index, made unset and filled by RefreshColors. The base fills none; the
// Visual Studio 2012 palettes write their fixed values as custom values
// (which the look's drawing prefers over any standard value) and leave the
// indices they do not use unset. The look owns its set through a pointer
// and deletes it with itself. UI thread only.
#include <windows.h>

#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPCommandBarsColorSet {
 public:
  static constexpr int kColorCount = 54;

  CKTPCommandBarsColorSet() = default;
  virtual ~CKTPCommandBarsColorSet() = default;
  CKTPCommandBarsColorSet(const CKTPCommandBarsColorSet&) = delete;
  CKTPCommandBarsColorSet& operator=(const CKTPCommandBarsColorSet&) = delete;

  virtual void RefreshColors() {}

  // Colour nIndex (0 .. 53); -1 for any other index and for an unset one.
  COLORREF GetColor(int nIndex) const;
  // Entry nIndex (0 .. 53) itself.
  CKTPPaintManagerColor& operator[](int nIndex) { return m_clr[nIndex]; }
  const CKTPPaintManagerColor& operator[](int nIndex) const { return m_clr[nIndex]; }

 protected:
  // Writes the palette's custom values; kUnset entries are left alone.
  static constexpr COLORREF kUnset = static_cast<COLORREF>(-1);
  void SetPalette(const COLORREF (&palette)[kColorCount]);

 private:
  CKTPPaintManagerColor m_clr[kColorCount];
};

// The light development look's palette (themes 13 and 14): colours 16 to
// 20 stay unset.
class CKTPCommandBarsColorSetVisualStudio2012Light : public CKTPCommandBarsColorSet {
 public:
  void RefreshColors() override;
};

// The dark development look's palette (theme 15): colours 19 and 20 stay
// unset.
class CKTPCommandBarsColorSetVisualStudio2012Dark : public CKTPCommandBarsColorSet {
 public:
  void RefreshColors() override;
};
