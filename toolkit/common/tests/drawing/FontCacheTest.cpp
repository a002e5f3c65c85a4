/*
 * Checks that wrappers built from equal descriptions share one GDI font or brush, and that the
 * shared object goes away with its last holder. Descriptions are reduced to keys, and a counted
 * reference ties each wrapper to its cache entry. The tests watch this through handles, reference
 * counts and GetObjectType. The caches may already hold entries when a test starts, so entry
 * counts are compared with one taken at the start.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "toolkit/common/drawing/KTPFontCache.h"
#include "toolkit/common/drawing/KTPGdiObject.h"

namespace {

// The record starts zeroed, so the 31 units that wcsncpy copies at most are still followed by a
// NUL, and two records differ only in the arguments passed.
LOGFONTW MakeLogFont(LPCWSTR face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

bool IsLiveFont(HGDIOBJ h) { return h && GetObjectType(h) == OBJ_FONT; }

}  // namespace

TEST(KTPFontCache, FacesThatDifferOnlyInCaseShareOneFont) {
  const int nBefore = KTPFontCache()->GetCount();
  const LOGFONTW upper = MakeLogFont(L"MS Shell Dlg 2", -11);
  const LOGFONTW lower = MakeLogFont(L"ms shell dlg 2", -11);
  CKTPFont first, second;
  ASSERT_TRUE(first.CreateFontIndirect(&upper));
  ASSERT_TRUE(second.CreateFontIndirect(&lower));
  EXPECT_EQ(static_cast<HFONT>(first), static_cast<HFONT>(second));
  ASSERT_NE(first.GetReference(), nullptr);
  EXPECT_EQ(first.GetReference()->GetRefCount(), 2);
  EXPECT_EQ(KTPFontCache()->GetCount(), nBefore + 1);
}

TEST(KTPFontCache, DifferentDescriptionsGetDifferentFonts) {
  // Each later case changes one field of the first: height, weight or face. The four wrappers stay
  // in scope, so the handles compared are live at the same time.
  const LOGFONTW cases[] = {MakeLogFont(L"Tahoma", -11), MakeLogFont(L"Tahoma", -12),
                            MakeLogFont(L"Tahoma", -11, FW_BOLD), MakeLogFont(L"Courier New", -11)};
  CKTPFont fonts[4];
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(fonts[i].CreateFontIndirect(&cases[i]));
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(fonts[i].GetHandle(), fonts[j].GetHandle()) << i << "," << j;
}

TEST(KTPFontCache, AskingAgainOnOneWrapperKeepsTheFontAlive) {
  const LOGFONTW lf = MakeLogFont(L"Segoe UI", -15);
  CKTPFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  const HGDIOBJ hFont = font.GetHandle();
  // The wrapper is the font's only holder. Were its reference dropped before the new one is taken,
  // the count would reach 0 and the font would be deleted.
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  EXPECT_EQ(font.GetHandle(), hFont);
  EXPECT_TRUE(IsLiveFont(hFont));
  EXPECT_EQ(font.GetReference()->GetRefCount(), 1);
}

TEST(KTPFontCache, LastReleaseDeletesTheFontAndForgetsTheEntry) {
  const LOGFONTW lf = MakeLogFont(L"Consolas", -13);
  const int nBefore = KTPFontCache()->GetCount();
  HGDIOBJ hFont = nullptr;
  {
    CKTPFont a, b;
    ASSERT_TRUE(a.CreateFontIndirect(&lf));
    ASSERT_TRUE(b.CreateFontIndirect(&lf));
    hFont = a.GetHandle();
    EXPECT_EQ(KTPFontCache()->GetCount(), nBefore + 1);
    a.DeleteObject();
    EXPECT_TRUE(IsLiveFont(hFont)) << "one holder is left";
  }
  EXPECT_FALSE(IsLiveFont(hFont));
  EXPECT_EQ(KTPFontCache()->GetCount(), nBefore);

  // A stale entry would hand out the deleted handle here, so a live font shows that the entry was
  // really removed and built anew.
  CKTPFont again;
  ASSERT_TRUE(again.CreateFontIndirect(&lf));
  EXPECT_TRUE(IsLiveFont(again.GetHandle()));
  EXPECT_EQ(KTPFontCache()->GetCount(), nBefore + 1);
}

TEST(KTPFontCache, ReplacingTheFontReleasesThePreviousOne) {
  const LOGFONTW first = MakeLogFont(L"Arial", -17);
  const LOGFONTW second = MakeLogFont(L"Arial", -19);
  CKTPFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&first));
  const HGDIOBJ hFirst = font.GetHandle();
  ASSERT_TRUE(font.CreateFontIndirect(&second));
  EXPECT_FALSE(IsLiveFont(hFirst));
  LOGFONTW read{};
  ASSERT_EQ(font.GetLogFont(&read), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(read.lfHeight, -19);
}

TEST(KTPFontCache, PointSizeIsConvertedAtTheScreenResolution) {
  HDC hScreen = GetDC(nullptr);
  const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
  ReleaseDC(nullptr, hScreen);
  CKTPFont font;
  ASSERT_TRUE(font.CreateFont(90, L"Tahoma"));
  LOGFONTW read{};
  ASSERT_NE(font.GetLogFont(&read), 0);
  // The size is in tenths of a point and an inch has 72 points, hence 720. At 96 dpi, 96 * 90 /
  // 720 = 12, stored as -12 because a negative height asks for character height, not cell height.
  EXPECT_EQ(read.lfHeight, -(nDpi * 90 / 720));
}

TEST(KTPFontCache, HashOfAKeyFollowsTheWordFormula) {
  // Seven zero words and an empty face: each word k adds (k+1)k + (k+2)(~0).
  LOGFONTW zero{};
  UINT expected = 0;
  // The products sum to 112 and the factors of ~0 to 35, so with unsigned wrap-around the total is
  // 112 - 35 = 77.
  for (UINT k = 0; k < 7; ++k) expected += (k + 1) * k + (k + 2) * 0xFFFFFFFFu;
  EXPECT_EQ(CKTPFontCache::HashKey(zero), expected);

  LOGFONTW a, b;
  // Both records start uninitialised, so equal hashes also need MakeKey to write each field the
  // hash reads.
  CKTPFontCache::MakeKey(MakeLogFont(L"Tahoma", -11), a);
  CKTPFontCache::MakeKey(MakeLogFont(L"TAHOMA", -11), b);
  EXPECT_STREQ(a.lfFaceName, L"tahoma");
  EXPECT_EQ(CKTPFontCache::HashKey(a), CKTPFontCache::HashKey(b));
}

TEST(KTPFontCache, NullDescriptionLeavesTheWrapperEmpty) {
  const LOGFONTW lf = MakeLogFont(L"Tahoma", -21);
  CKTPFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  const HGDIOBJ hFont = font.GetHandle();
  // The call fails, yet it still releases the font held before, which had no other holder.
  EXPECT_FALSE(font.CreateFontIndirect(nullptr));
  EXPECT_EQ(font.GetHandle(), nullptr);
  EXPECT_FALSE(IsLiveFont(hFont));
}

TEST(KTPFontCache, FaceWithoutTerminatorIsCutAtItsRecord) {
  // 32 letters and no NUL: the key keeps 31 of them and ends there, so two
  // records that differ only in the 32nd unit share one font.
  LOGFONTW a = MakeLogFont(L"", -11);
  for (wchar_t& c : a.lfFaceName) c = L'X';
  LOGFONTW b = a;
  b.lfFaceName[LF_FACESIZE - 1] = L'Y';
  LOGFONTW key;
  CKTPFontCache::MakeKey(a, key);
  EXPECT_EQ(std::wcslen(key.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
  EXPECT_EQ(key.lfFaceName[0], L'x');
  CKTPFont first, second;
  ASSERT_TRUE(first.CreateFontIndirect(&a));
  ASSERT_TRUE(second.CreateFontIndirect(&b));
  EXPECT_EQ(first.GetHandle(), second.GetHandle());
}

TEST(KTPBrushCache, EqualDescriptionsShareOneBrush) {
  const int nBefore = KTPBrushCache()->GetCount();
  HGDIOBJ hShared = nullptr;
  {
    CKTPBrush a, b, c;
    ASSERT_TRUE(a.CreateSolidBrush(RGB(1, 2, 3)));
    ASSERT_TRUE(b.CreateSolidBrush(RGB(1, 2, 3)));
    ASSERT_TRUE(c.CreateSolidBrush(RGB(1, 2, 4)));
    hShared = a.GetHandle();
    EXPECT_EQ(b.GetHandle(), hShared);
    EXPECT_NE(c.GetHandle(), hShared);
    EXPECT_EQ(a.GetReference()->GetRefCount(), 2);
    EXPECT_EQ(KTPBrushCache()->GetCount(), nBefore + 2);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectW(hShared, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  }
  EXPECT_EQ(GetObjectType(hShared), 0u) << "the last holder deletes the brush";
  EXPECT_EQ(KTPBrushCache()->GetCount(), nBefore);
}

TEST(KTPBrushCache, PatternBrushNeedsABitmap) {
  CKTPBrush brush;
  ASSERT_TRUE(brush.CreateSolidBrush(RGB(9, 9, 9)));
  CBitmap empty;
  // A CBitmap without a handle is refused, and the solid brush held before is given up as well.
  EXPECT_FALSE(brush.CreatePatternBrush(&empty));
  EXPECT_EQ(brush.GetHandle(), nullptr);
  CBitmap bitmap;
  // Monochrome rows are padded to 16 bits, so each WORD is one row of 8 pixels, its low byte first
  // in memory.
  const WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, bits));
  EXPECT_TRUE(brush.CreatePatternBrush(&bitmap));
  EXPECT_EQ(GetObjectType(brush.GetHandle()), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(KTPBrushCache, HashOfAKeyFollowsTheWordFormula) {
  struct Case {
    LOGBRUSH lb;
    UINT nHash;
  };
  // With three zero words the font formula gives 8 - 9 = -1, which wraps to 0xFFFFFFFF. White
  // lowers that by 0x00FFFFFF. Both results are multiples of 17, since 255 = 15 * 17.
  const Case cases[] = {{{BS_SOLID, 0, 0}, 0xFFFFFFFFu}, {{BS_SOLID, RGB(255, 255, 255), 0}, 0xFF000000u}};
  for (const Case& c : cases) {
    EXPECT_EQ(CKTPBrushCache::HashKey(c.lb), c.nHash);
    EXPECT_EQ(c.nHash % 17, 0u);
  }
}
