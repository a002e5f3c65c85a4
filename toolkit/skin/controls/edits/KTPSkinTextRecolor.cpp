// Recolouring text that system controls paint in the system's colours.
#include "toolkit/skin/controls/edits/KTPSkinTextRecolor.h"

#include <cstdint>
#include <vector>

#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

namespace {

// Colours closer than this (squared distance) to the background-to-text
// line count as text; smoothing keeps text pixels on the line within a few
// steps.
constexpr int kMaxOffLine2 = 3 * 10 * 10;
// A text colour this close to the background cannot be told from it.
constexpr int kMinTextDistance2 = 3 * 12 * 12;

}  // namespace

COLORREF KTPSkinSystemColor(int nIndex) {
  if (CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kKTPSkinHookGetSysColor)) {
    if (auto pfnSystem = pFunction->System<DWORD(WINAPI*)(int)>()) return pfnSystem(nIndex);
  }
  return ::GetSysColor(nIndex);
}

void KTPSkinRecolorText(HDC hDC, const RECT* pRect, COLORREF clrBack, COLORREF clrSystemText, COLORREF clrSkinText) {
  if (!hDC || !pRect || clrSystemText == clrSkinText) return;
  const int cx = pRect->right - pRect->left;
  const int cy = pRect->bottom - pRect->top;
  if (cx <= 0 || cy <= 0) return;
  const int b[3] = {GetRValue(clrBack), GetGValue(clrBack), GetBValue(clrBack)};
  const int d[3] = {GetRValue(clrSystemText) - b[0], GetGValue(clrSystemText) - b[1], GetBValue(clrSystemText) - b[2]};
  const int e[3] = {GetRValue(clrSkinText) - b[0], GetGValue(clrSkinText) - b[1], GetBValue(clrSkinText) - b[2]};
  const int nLength2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (nLength2 < kMinTextDistance2) return;

  CKTPSkinPixelBuffer buffer(cx, cy);
  if (!buffer.IsValid()) return;
  ::BitBlt(buffer.GetDC(), 0, 0, cx, cy, hDC, pRect->left, pRect->top, SRCCOPY);
  CKTPSkinPixelBuffer::Flush();

  DWORD* pBits = &buffer.At(0, 0);
  bool bChanged = false;
  for (size_t i = 0, n = static_cast<size_t>(cx) * cy; i < n; ++i) {
    const uint32_t v = pBits[i];
    const int p[3] = {static_cast<int>((v >> 16) & 0xFF) - b[0], static_cast<int>((v >> 8) & 0xFF) - b[1],
                      static_cast<int>(v & 0xFF) - b[2]};
    const int nDot = p[0] * d[0] + p[1] * d[1] + p[2] * d[2];
    if (nDot <= 0) continue;  // the background itself, or away from the text colour
    // The pixel's place on the line (0 background, 1 text), in 1/256.
    const int a = nDot >= nLength2 ? 256 : static_cast<int>((static_cast<int64_t>(nDot) * 256) / nLength2);
    int nOff2 = 0;
    for (int k = 0; k < 3; ++k) {
      const int r = p[k] - (d[k] * a) / 256;
      nOff2 += r * r;
    }
    if (nOff2 > kMaxOffLine2) continue;
    const int r = b[0] + (e[0] * a) / 256;
    const int g = b[1] + (e[1] * a) / 256;
    const int bl = b[2] + (e[2] * a) / 256;
    pBits[i] = (v & 0xFF000000u) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
               static_cast<uint32_t>(bl);
    bChanged = true;
  }
  if (bChanged) ::BitBlt(hDC, pRect->left, pRect->top, cx, cy, buffer.GetDC(), 0, 0, SRCCOPY);
}
