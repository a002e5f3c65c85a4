/*
 * Checks that the scoped device context wrappers leave a DC as they found it and that buffered
 * drawing reaches the right pixels. The pattern is to snapshot the selected objects of a MemoryDC,
 * let a wrapper live in an inner block, and compare after the block, because the restoring is done
 * by the destructors. The buffer tests read pixels of the destination after the same kind of
 * block. The last two tests cover window rectangles and the conversion of a bitmap to an icon.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "toolkit/common/drawing/KTPDrawContext.h"

namespace {

// A memory DC with a bitmap of its own, so selections have something real to
// replace; what was current at the start is what every wrapper must put back.
class MemoryDC {
 public:
  MemoryDC(int cx, int cy, COLORREF clrFill) {
    HDC hScreen = GetDC(nullptr);
    m_hDC = CreateCompatibleDC(hScreen);
    // The bitmap is made to match the screen DC, not the new memory DC: that one still holds its
    // stock monochrome bitmap, and a match for it would have no colours.
    m_hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
    ReleaseDC(nullptr, hScreen);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
    RECT rc{0, 0, cx, cy};
    HBRUSH hBrush = CreateSolidBrush(clrFill);
    FillRect(m_hDC, &rc, hBrush);
    DeleteObject(hBrush);
  }
  ~MemoryDC() {
    // The original bitmap must be selected back before the deletions, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(m_hDC, m_hOld);
    DeleteObject(m_hBitmap);
    DeleteDC(m_hDC);
  }
  HDC m_hDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
};

// Snapshot of the four objects selected in a DC. Two snapshots are equal when all the handles are,
// which means the very same objects are back and not merely similar ones.
struct Current {
  HGDIOBJ objects[4];
  explicit Current(HDC hDC) {
    const UINT types[4] = {OBJ_FONT, OBJ_PEN, OBJ_BRUSH, OBJ_BITMAP};
    for (int i = 0; i < 4; ++i) objects[i] = GetCurrentObject(hDC, types[i]);
  }
  HGDIOBJ Get(UINT nType) const {
    // A type other than font, pen or brush is answered with the bitmap.
    return objects[nType == OBJ_FONT ? 0 : nType == OBJ_PEN ? 1 : nType == OBJ_BRUSH ? 2 : 3];
  }
  bool operator==(const Current& o) const {
    for (int i = 0; i < 4; ++i)
      if (objects[i] != o.objects[i]) return false;
    return true;
  }
};

// The caller owns the returned bitmap and has to delete it.
HBITMAP MakeBitmap(int cx, int cy) {
  HDC hScreen = GetDC(nullptr);
  HBITMAP h = CreateCompatibleBitmap(hScreen, cx, cy);
  ReleaseDC(nullptr, hScreen);
  return h;
}

}  // namespace

TEST(KTPDrawContext, EveryWrapperRestoresWhatItSelected) {
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  HBITMAP hBitmap = MakeBitmap(4, 4);
  struct Case {
    const char* name;
    UINT nType;  // the object the wrapper replaces while it lives
    // A shared_ptr<void> made from make_shared still destroys the object as its real type, so one
    // table can hold wrappers of unrelated classes and run the right destructor for each.
    std::function<std::shared_ptr<void>(CDC&)> make;
  };
  const Case cases[] = {
      {"font", OBJ_FONT, [&](CDC& dc) { return std::make_shared<CKTPFontDC>(&dc, &font); }},
      {"font replaced", OBJ_FONT,
       [&](CDC& dc) {
         // The wrapper starts without a font, so the replacement comes only through SetFont, and
         // the destructor must still know what was selected before.
         auto p = std::make_shared<CKTPFontDC>(&dc, nullptr);
         p->SetFont(&font);
         return p;
       }},
      {"pen", OBJ_PEN, [&](CDC& dc) { return std::make_shared<CKTPPenDC>(dc.m_hDC, RGB(1, 2, 3)); }},
      {"pen recoloured twice", OBJ_PEN,
       [&](CDC& dc) {
         auto p = std::make_shared<CKTPPenDC>(dc.m_hDC, PS_DASH, 1, RGB(1, 2, 3));
         // After two colour changes the destructor must put back the DC's first pen, not one of
         // the wrapper's own earlier pens.
         p->Color(RGB(4, 5, 6));
         p->Color(RGB(7, 8, 9));
         return p;
       }},
      {"brush", OBJ_BRUSH, [&](CDC& dc) { return std::make_shared<CKTPBrushDC>(dc.m_hDC, RGB(1, 2, 3)); }},
      {"save state", OBJ_PEN,
       [&](CDC& dc) {
         auto p = std::make_shared<CKTPDCSaveState>(&dc);
         // The pen is selected behind the wrapper's back, so only a restore of the whole saved
         // state can bring the old one back.
         SelectObject(dc.m_hDC, GetStockObject(WHITE_PEN));
         return p;
       }},
  };
  for (const Case& c : cases) {
    MemoryDC mem(8, 8, RGB(255, 255, 255));
    CDC dc;
    // The CDC only borrows the handle, which MemoryDC owns and deletes. Without the Detach at the
    // end of the loop the CDC's destructor would delete it as well.
    dc.Attach(mem.m_hDC);
    const Current before(mem.m_hDC);
    {
      auto wrapper = c.make(dc);
      EXPECT_NE(GetCurrentObject(mem.m_hDC, c.nType), before.Get(c.nType)) << c.name;
    }
    EXPECT_TRUE(Current(mem.m_hDC) == before) << c.name;
    dc.Detach();
  }

  // The memory DCs: their own bitmap leaves, the caller's survives.
  {
    MemoryDC mem(8, 8, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(mem.m_hDC);
    {
      // This DC must be gone before bitmapDC takes hBitmap, because GDI lets a bitmap be selected
      // into one DC at a time.
      CKTPCompatibleDC compatible(&dc, hBitmap);
      EXPECT_EQ(GetCurrentObject(compatible.m_hDC, OBJ_BITMAP), hBitmap);
    }
    EXPECT_EQ(GetObjectType(hBitmap), static_cast<DWORD>(OBJ_BITMAP)) << "the caller's bitmap is not deleted";
    CKTPBitmapDC bitmapDC;
    bitmapDC.Attach(CreateCompatibleDC(mem.m_hDC));
    const HGDIOBJ hFirst = GetCurrentObject(bitmapDC.m_hDC, OBJ_BITMAP);
    bitmapDC.SetBitmap(hBitmap);
    EXPECT_EQ(GetCurrentObject(bitmapDC.m_hDC, OBJ_BITMAP), hBitmap);
    // A null bitmap puts the DC's first one back. That also frees hBitmap from the DC, which the
    // DeleteObject at the end relies on.
    bitmapDC.SetBitmap(nullptr);
    EXPECT_EQ(GetCurrentObject(bitmapDC.m_hDC, OBJ_BITMAP), hFirst);
    bitmapDC.DeleteDC();
    dc.Detach();
  }
  DeleteObject(hBitmap);
}

TEST(KTPDrawContext, PenRecolouredLeavesOnlyItsLastPenAlive) {
  MemoryDC mem(8, 8, RGB(255, 255, 255));
  const HGDIOBJ hFirstPen = GetCurrentObject(mem.m_hDC, OBJ_PEN);
  HGDIOBJ hPens[3] = {};
  {
    CKTPPenDC pen(mem.m_hDC, RGB(1, 1, 1));
    // The handles are kept beyond the wrapper's life so that GDI can be asked about the last pen
    // afterwards; GetObjectType answers 0 for a handle that no longer exists.
    hPens[0] = GetCurrentObject(mem.m_hDC, OBJ_PEN);
    pen.Color(RGB(2, 2, 2));
    hPens[1] = GetCurrentObject(mem.m_hDC, OBJ_PEN);
    pen.Color(RGB(3, 3, 3));
    hPens[2] = GetCurrentObject(mem.m_hDC, OBJ_PEN);
    LOGPEN lp{};
    ASSERT_TRUE(GetObjectW(hPens[2], sizeof(lp), &lp));
    EXPECT_EQ(lp.lopnColor, RGB(3, 3, 3));
  }
  EXPECT_EQ(GetObjectType(hPens[2]), 0u);
  EXPECT_EQ(GetCurrentObject(mem.m_hDC, OBJ_PEN), hFirstPen);
}

TEST(KTPDrawContext, BufferCopiesBackExactlyItsRectangle) {
  const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);
  struct Probe {
    int x, y;
    bool inside;
  };
  // Right and bottom edges are exclusive: for the rectangle 10, 20, 110, 70 the last pixel inside
  // is 109, 69, and each outside probe lies one step beyond one edge.
  const Probe probes[] = {{10, 20, true},  {109, 69, true},  {9, 20, false},
                          {10, 19, false}, {110, 69, false}, {109, 70, false}};
  for (int discard = 0; discard < 2; ++discard) {
    MemoryDC dest(200, 100, kWhite);
    const Current before(dest.m_hDC);
    HBITMAP hBuffer = nullptr;
    {
      CKTPBufferDC buffer(dest.m_hDC, CRect(10, 20, 110, 70));
      hBuffer = buffer.GetBuffer();
      BITMAP bm{};
      ASSERT_TRUE(GetObjectW(hBuffer, sizeof(bm), &bm));
      // The bitmap reaches from the origin to the rectangle's right and bottom edges, so it is 110
      // x 70 and not the rectangle's own 100 x 50. Drawing can then use the destination's
      // coordinates unchanged.
      EXPECT_EQ(bm.bmWidth, 110);
      EXPECT_EQ(bm.bmHeight, 70);
      // The fill is larger than the rectangle, so a copy that took too much would turn an outside
      // probe red.
      buffer.FillSolidRect(0, 0, 200, 100, kRed);
      if (discard) buffer.Discard();
    }
    EXPECT_EQ(GetObjectType(hBuffer), 0u) << "the buffer is freed";
    EXPECT_TRUE(Current(dest.m_hDC) == before);
    for (const Probe& p : probes)
      EXPECT_EQ(GetPixel(dest.m_hDC, p.x, p.y), p.inside && !discard ? kRed : kWhite)
          << p.x << "," << p.y << (discard ? " discarded" : "");
  }
}

TEST(KTPDrawContext, BufferExDrawsInDestinationCoordinates) {
  const COLORREF kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255);
  MemoryDC dest(100, 100, kWhite);
  {
    CKTPBufferDCEx buffer(dest.m_hDC, CRect(30, 40, 50, 60));
    // The drawing is given at 30, 40 as in the destination, not at the buffer's corner. With 20 x
    // 20 pixels the last one painted is 49, 59.
    buffer.FillSolidRect(30, 40, 20, 20, kBlue);
  }
  EXPECT_EQ(GetPixel(dest.m_hDC, 30, 40), kBlue);
  EXPECT_EQ(GetPixel(dest.m_hDC, 49, 59), kBlue);
  EXPECT_EQ(GetPixel(dest.m_hDC, 50, 60), kWhite);
  EXPECT_EQ(GetPixel(dest.m_hDC, 29, 40), kWhite);
}

TEST(KTPDrawContext, RectanglesOfDeadWindowsAreEmpty) {
  HWND hWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(CKTPClientRect(hWnd).Width(), 40);
  EXPECT_EQ(CKTPWindowRect(hWnd).Height(), 30);
  DestroyWindow(hWnd);
  EXPECT_TRUE(CKTPClientRect(hWnd).IsRectEmpty());
  // The cast picks the overload that takes a window object; a null one must give an empty
  // rectangle as well.
  EXPECT_TRUE(CKTPWindowRect(static_cast<const CWnd*>(nullptr)).IsRectEmpty());
}

TEST(KTPDrawContext, IconOfABitmapIsTransparentWhereTheCornerColourIs) {
  const COLORREF kMagenta = RGB(255, 0, 255);
  HBITMAP hBitmap = MakeBitmap(16, 16);
  {
    // The block ends this DC before the conversion, so the bitmap is no longer selected and the
    // converter can select it itself.
    CKTPCompatibleDC dc(nullptr, hBitmap);
    dc.FillSolidRect(0, 0, 16, 16, kMagenta);
    dc.FillSolidRect(4, 4, 8, 8, RGB(0, 128, 0));
  }
  HICON hIcon = CKTPBitmapIconConverter(hBitmap).ConvertToIcon();
  ASSERT_NE(hIcon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hIcon, &info));
  {
    CKTPCompatibleDC mask(nullptr, info.hbmMask);
    // In an icon mask white lets the background through and black shows the picture. Pixel 8, 8
    // lies in the green square, which covers 4 to 11 both ways.
    EXPECT_NE(GetPixel(mask.m_hDC, 0, 0), RGB(0, 0, 0)) << "corner colour is transparent";
    EXPECT_EQ(GetPixel(mask.m_hDC, 8, 8), RGB(0, 0, 0)) << "the rest is opaque";
  }
  // GetIconInfo creates both bitmaps for the caller, so they are deleted apart from the icon.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(hIcon);
  DeleteObject(hBitmap);
  EXPECT_EQ(CKTPBitmapIconConverter(nullptr).ConvertToIcon(), nullptr);
}
