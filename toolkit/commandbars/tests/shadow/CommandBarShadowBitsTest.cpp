// The pixels of a blended shadow: a table of chosen pixels of each kind at
// both strengths (corner, the ends of the strips, their middles), strips
// too short for their end blocks, and the bitmap the shadow window hands to
// the layered update (through a recording stand-in: the virtual display
// does not blend layered windows).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "CommandBarShadowTestKit.h"

namespace {

// Each channel divides evenly by 20 and by 4 (200/20 = 10, 120/20 = 6, 40/20 = 2), so the
// fractions used in the table give whole numbers and the expected pixels need no rounding rule. A
// colour without that property would make the table depend on how the fill rounds.
constexpr COLORREF kColour = RGB(200, 120, 40);

// One pixel of one picture: the arguments for the fill, the place to look and the value to find
// there. The end blocks are four pixels long, so on a 20 wide bottom strip x = 3 is the last
// column of the left end and x = 16 the first of the right end.
struct BitsCase {
  const char* name;
  int nKind;
  int cx;
  int cy;
  // 2 is full strength, 1 is half. In the table, half strength halves the alpha and leaves the
  // colour channels as they are: the inner corner is 96, 160, 96, 32 at full and 48, 160, 96, 32
  // at half.
  int nStrength;
  int x;         // from the left
  int yFromTop;  // as the window shows it
  // 120 times the colour fraction at full strength, 60 times at half. The outer corner of the
  // bottom left end has a = 1 and b = 1, so 120 * 1/20 = 6; the inner corner has a = 4 and b = 4,
  // so 120 * 16/20 = 96.
  int nAlpha;
  int r, g, b;   // premultiplied channels
};

// Colour fractions: f = a*b/20 at the strip ends, n/4 along the strips.
const BitsCase kBitsCases[] = {
    {"corner full", ktpShadowCorner, 1, 1, 2, 0, 0, 120, 200, 120, 40},
    {"corner half", ktpShadowCorner, 1, 1, 1, 0, 0, 60, 200, 120, 40},
    // Bottom strip, 20 wide: the top row lies against the popup.
    {"bottom left end, outer corner", ktpShadowBottom, 20, 4, 2, 0, 3, 6, 10, 6, 2},
    {"bottom left end, inner corner", ktpShadowBottom, 20, 4, 2, 3, 0, 96, 160, 96, 32},
    {"bottom left end, top outer", ktpShadowBottom, 20, 4, 2, 0, 0, 24, 40, 24, 8},
    {"bottom middle, top row", ktpShadowBottom, 20, 4, 2, 10, 0, 120, 200, 120, 40},
    {"bottom middle, bottom row", ktpShadowBottom, 20, 4, 2, 10, 3, 30, 50, 30, 10},
    {"bottom middle, top row, half", ktpShadowBottom, 20, 4, 1, 4, 0, 60, 200, 120, 40},
    {"bottom middle, last column", ktpShadowBottom, 20, 4, 2, 15, 1, 90, 150, 90, 30},
    {"bottom right end, outer", ktpShadowBottom, 20, 4, 2, 19, 0, 24, 40, 24, 8},
    {"bottom right end, inner", ktpShadowBottom, 20, 4, 2, 16, 0, 96, 160, 96, 32},
    {"bottom right end, half", ktpShadowBottom, 20, 4, 1, 16, 0, 48, 160, 96, 32},
    // Nine wide: one middle column; eight wide: the two ends meet.
    {"bottom 9 wide, middle", ktpShadowBottom, 9, 4, 2, 4, 0, 120, 200, 120, 40},
    {"bottom 8 wide, right end", ktpShadowBottom, 8, 4, 2, 4, 0, 96, 160, 96, 32},
    {"bottom 6 wide, right end wins", ktpShadowBottom, 6, 4, 2, 2, 0, 96, 160, 96, 32},
    // Right strip, 20 high: the left column lies against the popup.
    {"right top end, outer top", ktpShadowRight, 4, 20, 2, 3, 0, 6, 10, 6, 2},
    {"right top end, inner", ktpShadowRight, 4, 20, 2, 0, 3, 96, 160, 96, 32},
    {"right top end, half", ktpShadowRight, 4, 20, 1, 0, 3, 48, 160, 96, 32},
    {"right middle, inner", ktpShadowRight, 4, 20, 2, 0, 10, 120, 200, 120, 40},
    {"right middle, outer", ktpShadowRight, 4, 20, 2, 3, 10, 30, 50, 30, 10},
    {"right middle, half", ktpShadowRight, 4, 20, 1, 1, 10, 45, 150, 90, 30},
    {"right first row below the end", ktpShadowRight, 4, 20, 2, 0, 4, 120, 200, 120, 40},
    {"right bottom row", ktpShadowRight, 4, 20, 2, 2, 19, 60, 100, 60, 20},
    {"right 4 high, end only", ktpShadowRight, 4, 4, 2, 0, 3, 96, 160, 96, 32},
};

// Packs the pixel as 0xAARRGGBB, the layout of a 32-bit DIB pixel. COLORREF keeps red in the low
// byte instead, so a fill that copied kColour straight through would show up as red and blue
// swapped.
DWORD Expected(const BitsCase& c) {
  return (static_cast<DWORD>(c.nAlpha) << 24) | (static_cast<DWORD>(c.r) << 16) | (static_cast<DWORD>(c.g) << 8) |
         static_cast<DWORD>(c.b);
}

TEST(ShadowBits, ChosenPixelsOfEachKind) {
  for (const BitsCase& c : kBitsCases) {
    SCOPED_TRACE(c.name);
    // The cast comes before the multiplication so that the product is formed as size_t.
    std::vector<DWORD> bits(static_cast<size_t>(c.cx) * c.cy, 0);
    KTPFillShadowBits(bits.data(), c.nKind, c.cx, c.cy, kColour, c.nStrength);
    // Rows run from the bottom up.
    const DWORD dwPixel = bits[static_cast<size_t>(c.cy - 1 - c.yFromTop) * c.cx + c.x];
    // On a mismatch the pixel is printed in hex, where alpha and the three channels can be read
    // off as byte pairs.
    EXPECT_EQ(dwPixel, Expected(c)) << std::hex << dwPixel;
  }
}

// The buffer starts at zero and the colour is black, so the alpha byte is what tells a written
// pixel from a skipped one. At a length of 30 the strip has both ends and a middle of 22, and a
// gap where they join would leave a zero alpha.
TEST(ShadowBits, NoPixelOfAFullStripStaysTransparent) {
  for (int nKind : {int(ktpShadowRight), int(ktpShadowBottom)}) {
    const int cx = nKind == ktpShadowRight ? 4 : 30, cy = nKind == ktpShadowRight ? 30 : 4;
    std::vector<DWORD> bits(static_cast<size_t>(cx) * cy, 0);
    KTPFillShadowBits(bits.data(), nKind, cx, cy, RGB(0, 0, 0), 2);
    for (DWORD dw : bits) EXPECT_NE(dw >> 24, 0u) << "kind " << nKind;
  }
}

TEST(ShadowBits, StripsShorterThanTheirEndsStayInsideThePicture) {
  // A guard word on either side of a 2-by-4 and a 4-by-2 picture.
  const struct {
    // All three pictures are shorter than the four pixels of an end block, and the 1 by 1 one is
    // also thinner than a strip's usual four.
    int nKind, cx, cy;
  } kSmall[] = {{ktpShadowBottom, 2, 4}, {ktpShadowRight, 4, 2}, {ktpShadowBottom, 1, 1}};
  for (const auto& s : kSmall) {
    const size_t n = static_cast<size_t>(s.cx) * s.cy;
    std::vector<DWORD> bits(n + 2, 0xDEADBEEF);
    std::fill(bits.begin() + 1, bits.end() - 1, 0u);
    // The picture starts one word into the buffer, so a write just before or just after its n
    // pixels changes a guard. For 2 by 4 the buffer has 10 words, with guards at 0 and 9.
    KTPFillShadowBits(bits.data() + 1, s.nKind, s.cx, s.cy, kColour, 2);
    EXPECT_EQ(bits.front(), 0xDEADBEEFu) << s.nKind << " " << s.cx << "x" << s.cy;
    EXPECT_EQ(bits.back(), 0xDEADBEEFu) << s.nKind << " " << s.cx << "x" << s.cy;
  }
}

// ---------------------------------------------------------------------------
// The layered update, through a recording stand-in.

struct LayeredCall {
  // The defaults differ from what the tests expect, so an argument that was passed as null cannot
  // pass for a good one: the source point starts at (-1, -1), not at the expected (0, 0).
  HWND hWnd = nullptr;
  BOOL bNoDestination = FALSE;
  SIZE size{};
  POINT ptSource{-1, -1};
  BLENDFUNCTION blend{};
  DWORD dwFlags = 0;
  std::vector<DWORD> bits;  // as the bitmap holds them, bottom-up
  BOOL bBottomUp = FALSE;
};
// Shared by the tests and appended to by the recorder, so a test clears it before the step whose
// calls it wants to see.
std::vector<LayeredCall> g_calls;

// Has the signature and calling convention of UpdateLayeredWindow, since the manager calls it
// through a pointer of that type. It copies what the pointers and the bitmap hold, because they
// belong to the caller and may be gone once the call returns.
BOOL WINAPI RecordLayeredUpdate(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                COLORREF, BLENDFUNCTION* pblend, DWORD dwFlags) {
  LayeredCall call;
  call.hWnd = hWnd;
  // True when both are null, in which case the real function leaves the window where it is.
  call.bNoDestination = !hdcDst && !pptDst;
  if (psize) call.size = *psize;
  if (pptSrc) call.ptSource = *pptSrc;
  if (pblend) call.blend = *pblend;
  call.dwFlags = dwFlags;
  DIBSECTION ds{};
  HGDIOBJ hBitmap = ::GetCurrentObject(hdcSrc, OBJ_BITMAP);
  // GetObject fills a whole DIBSECTION just for bitmaps made as DIB sections; for others it
  // returns a smaller size, and the recorded bits stay empty.
  if (hBitmap && ::GetObjectW(hBitmap, sizeof(ds), &ds) == sizeof(ds) && ds.dsBm.bmBits &&
      ds.dsBm.bmBitsPixel == 32) {
    // A positive height in the header means that the first row in memory is the bottom one.
    call.bBottomUp = ds.dsBmih.biHeight > 0;
    const DWORD* p = static_cast<const DWORD*>(ds.dsBm.bmBits);
    // Rows of 32-bit pixels need no padding, so width times height words cover the picture.
    call.bits.assign(p, p + static_cast<size_t>(ds.dsBm.bmWidth) * ds.dsBm.bmHeight);
  }
  g_calls.push_back(std::move(call));
  return TRUE;
}

using shadow_test::ReleaseTarget;

// Created without WS_VISIBLE, so the popup has a handle and a rectangle but does not appear on the
// screen.
std::unique_ptr<CWnd> MakeUnshownPopup(CRect rc) {
  auto pWnd = std::make_unique<CWnd>();
  EXPECT_TRUE(pWnd->CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"", WS_POPUP, rc.left,
                             rc.top, rc.Width(), rc.Height(), nullptr, nullptr));
  return pWnd;
}

TEST(ShadowBits, TheShadowWindowHandsItsPictureToTheLayeredUpdate) {
  // Half strength through option bit 0 (the way shadows show here, where
  // the system's drop-shadow setting is off), full strength with it clear.
  for (int nOptions : {int(ktpShadowAlways), 0}) {
    SCOPED_TRACE(nOptions);
    std::unique_ptr<CKTPShadowManager, ReleaseTarget> pManager(new CKTPShadowManager);
    pManager->m_bAlphaShadow = TRUE;
    // Set before the shadows are created, so that their updates reach the recorder.
    pManager->m_pfnUpdateLayeredWindow = &RecordLayeredUpdate;
    pManager->m_nShadowOptions = nOptions;
    pManager->m_clrShadow = kColour;
    auto pPopup = MakeUnshownPopup(CRect(100, 100, 160, 130));
    g_calls.clear();
    const CRect rc(100, 100, 160, 130);
    auto* pBottom = pManager->CreateShadow(ktpShadowBottom, rc, CRect(), pPopup.get(), FALSE, FALSE);
    auto* pRight = pManager->CreateShadow(ktpShadowRight, rc, CRect(), pPopup.get(), FALSE, FALSE);
    ASSERT_TRUE(pBottom->GetSafeHwnd() && pRight->GetSafeHwnd());
    EXPECT_TRUE(::GetWindowLongPtrW(pBottom->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);

    for (auto* pShadow : {pBottom, pRight}) {
      const LayeredCall* pLast = nullptr;
      // Both windows record into the same list, so the search goes by handle and keeps the last
      // match, the picture the window ends up with. The pointer stays good while nothing more is
      // recorded.
      for (const LayeredCall& call : g_calls)
        if (call.hWnd == pShadow->GetSafeHwnd()) pLast = &call;
      ASSERT_NE(pLast, nullptr);
      // The popup is 60 by 30. The bottom strip is as long as the popup is wide; the right strip
      // starts four pixels below the popup's top, which leaves 30 - 4 = 26.
      const int cx = pShadow == pBottom ? 60 : 4, cy = pShadow == pBottom ? 4 : 26;
      EXPECT_EQ(pLast->size.cx, cx);
      EXPECT_EQ(pLast->size.cy, cy);
      EXPECT_TRUE(pLast->bNoDestination);
      EXPECT_EQ(pLast->ptSource.x, 0);
      EXPECT_EQ(pLast->ptSource.y, 0);
      EXPECT_EQ(pLast->blend.BlendOp, AC_SRC_OVER);
      // 255 adds no fading of its own, so the strength has to be in the alpha of the pixels
      // already.
      EXPECT_EQ(pLast->blend.SourceConstantAlpha, 255);
      EXPECT_EQ(pLast->blend.AlphaFormat, AC_SRC_ALPHA);
      EXPECT_EQ(pLast->dwFlags, static_cast<DWORD>(ULW_ALPHA));
      EXPECT_TRUE(pLast->bBottomUp);
      std::vector<DWORD> expected(static_cast<size_t>(cx) * cy, 0);
      // The table test checks the fill itself; here it serves as the reference, so a difference
      // points to how the window prepares or passes on its picture.
      KTPFillShadowBits(expected.data(), pShadow->m_nKind, cx, cy, kColour, nOptions ? 1 : 2);
      EXPECT_EQ(pLast->bits, expected);
    }
    // Destroying the popup has to take both shadows off the manager's list without a call to
    // RemoveShadow.
    pPopup->DestroyWindow();
    EXPECT_TRUE(pManager->GetShadows().IsEmpty());
  }
}

TEST(ShadowBits, OpaqueShadowsMakeNoLayeredUpdate) {
  std::unique_ptr<CKTPShadowManager, ReleaseTarget> pManager(new CKTPShadowManager);
  pManager->m_bAlphaShadow = FALSE;
  pManager->m_pfnUpdateLayeredWindow = &RecordLayeredUpdate;
  pManager->m_nShadowOptions = ktpShadowAlways;
  auto pPopup = MakeUnshownPopup(CRect(100, 100, 160, 130));
  g_calls.clear();
  pManager->SetShadow(pPopup.get(), CRect(), FALSE);
  // Stops the test here if the count is wrong; with an empty list the loop below would check
  // nothing and pass.
  ASSERT_EQ(pManager->GetShadows().GetCount(), 2);
  EXPECT_TRUE(g_calls.empty());
  for (POSITION pos = pManager->GetShadows().GetHeadPosition(); pos;) {
    auto* pShadow = pManager->GetShadows().GetNext(pos);
    EXPECT_FALSE(::GetWindowLongPtrW(pShadow->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    CRect rc;
    ::GetWindowRect(pShadow->GetSafeHwnd(), &rc);
    // Opaque strips are two pixels thick.
    EXPECT_EQ(pShadow->m_nKind == ktpShadowRight ? rc.Width() : rc.Height(), 2);
  }
  pPopup->DestroyWindow();
}

// Looks at a manager as constructed, before any of the overrides the other tests make: the
// function pointer is already found, and no option bit is set.
TEST(ShadowBits, TheSystemOffersTheLayeredUpdate) {
  std::unique_ptr<CKTPShadowManager, ReleaseTarget> pManager(new CKTPShadowManager);
  EXPECT_NE(pManager->m_pfnUpdateLayeredWindow, nullptr);
  EXPECT_TRUE(pManager->m_bSaveBits);
  EXPECT_EQ(pManager->m_nShadowOptions, 0);
}

}  // namespace
