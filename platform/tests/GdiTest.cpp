// Device contexts: the drawing helpers, clipping, coordinates, regions and
// the per-thread map from DC handles to their objects. Drawing goes into a
// DIB section so that pixels can be read back exactly.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

// A pixel that still has this colour counts as not drawn on.
constexpr COLORREF kSentinel = RGB(1, 2, 3);
// COLORREF keeps red in the lowest byte, so RGB(1, 2, 3) is 0x030201, while a 32-bit DIB keeps
// blue there, which gives 0x010203.
constexpr DWORD kSentinelPixel = 0x010203;  // the same colour as stored in the bits

// A memory DC drawing into a 32-bit DIB section filled with the sentinel colour.
struct Canvas {
  CDC dc;
  // Declared after dc and therefore destroyed before it, so the destructor has to take the bitmap
  // out of the DC first.
  CDibSection dib;
  HGDIOBJ oldBitmap = nullptr;

  // Uses EXPECT because the fatal ASSERT macros cannot be used in a constructor. The bitmap must
  // be selected before the fill, or the fill would go to the DC's default bitmap.
  Canvas(int cx, int cy) {
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(dib.Create(cx, cy));
    oldBitmap = dc.SelectObject(static_cast<HGDIOBJ>(dib.GetSafeHandle()));
    dc.FillSolidRect(0, 0, cx, cy, kSentinel);
  }
  ~Canvas() { dc.SelectObject(oldBitmap); }

  // GDI may hold drawing calls back in a batch, so it is flushed before the bits are read directly
  // from memory. The mask drops the top byte, which carries no colour.
  DWORD pixel(int x, int y) const {
    ::GdiFlush();
    return dib.GetPixel(x, y) & 0xFFFFFF;
  }
};

// Returns the raw handles, so two calls can be compared as a whole and a change of any of the four
// shows.
std::vector<HGDIOBJ> selectedObjects(HDC dc) {
  return {::GetCurrentObject(dc, OBJ_PEN), ::GetCurrentObject(dc, OBJ_BRUSH), ::GetCurrentObject(dc, OBJ_FONT),
          ::GetCurrentObject(dc, OBJ_BITMAP)};
}

TEST(Dc, DrawingHelpersLeaveTheSelectedObjectsInPlace) {
  Canvas canvas(48, 48);
  CDC& dc = canvas.dc;
  CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
  CBrush brush(RGB(0, 0, 200));
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
  // Objects of the test's own, not stock ones, so a helper that put back a stock pen or brush
  // instead of the previous one would be noticed.
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.SelectObject(&font);
  const std::vector<HGDIOBJ> before = selectedObjects(dc);

  CBitmap glyph;
  // Two rows of two pixels, one DWORD each: white and black, then black and white.
  const DWORD glyphBits[4] = {0xFFFFFF, 0, 0, 0xFFFFFF};
  ASSERT_TRUE(glyph.CreateBitmap(2, 2, 1, 32, glyphBits));
  HICON icon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  ASSERT_NE(icon, nullptr);
  const POINT triangle[3] = {{2, 2}, {20, 2}, {2, 20}};
  CRect r(4, 4, 40, 40);

  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"DrawEdge", [&] { dc.DrawEdge(r, EDGE_RAISED, BF_RECT | BF_MIDDLE); }},
      {"DrawFrameControl", [&] { dc.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED); }},
      {"DrawState bitmap", [&] { dc.DrawState(CPoint(1, 1), CSize(2, 2), &glyph, DSS_NORMAL); }},
      {"DrawState mono bitmap", [&] { dc.DrawState(CPoint(1, 1), CSize(2, 2), &glyph, DSS_MONO, &brush); }},
      {"DrawState icon", [&] { dc.DrawState(CPoint(0, 0), CSize(32, 32), icon, DSS_DISABLED); }},
      {"DrawState text", [&] { dc.DrawState(CPoint(0, 0), CSize(40, 16), L"&Text", DSS_DISABLED); }},
      {"DrawFocusRect", [&] { dc.DrawFocusRect(r); }},
      {"InvertRect", [&] { dc.InvertRect(r); }},
      {"RoundRect", [&] { dc.RoundRect(r, CPoint(6, 6)); }},
      {"Polygon", [&] { dc.Polygon(triangle, 3); }},
      {"Polyline", [&] { dc.Polyline(triangle, 3); }},
      {"SetPixel", [&] { dc.SetPixel(3, 3, RGB(9, 9, 9)); }},
      {"FillSolidRect", [&] { dc.FillSolidRect(r, RGB(7, 7, 7)); }},
      {"Draw3dRect", [&] { dc.Draw3dRect(r, RGB(255, 255, 255), RGB(0, 0, 0)); }},
  };
  // The handles were recorded once, before the loop. A helper that leaves something else selected
  // therefore also fails the cases that follow; the first name reported is the one to look at.
  for (const auto& c : cases) {
    c.draw();
    EXPECT_EQ(selectedObjects(dc), before) << c.name;
  }
}

TEST(Dc, FrameDrawingChangesPixelsInsideItsRectangleOnly) {
  const struct {
    const char* name;
    CPoint viewportOrg;  // the drawing lands at the rectangle moved by this
    std::function<void(CDC&, LPRECT)> draw;
  } cases[] = {
      {"raised edge", {0, 0}, [](CDC& dc, LPRECT r) { dc.DrawEdge(r, EDGE_RAISED, BF_RECT); }},
      {"sunken edge filled", {0, 0}, [](CDC& dc, LPRECT r) { dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE); }},
      {"bottom edge only", {0, 0}, [](CDC& dc, LPRECT r) { dc.DrawEdge(r, EDGE_ETCHED, BF_BOTTOM); }},
      {"push button", {0, 0}, [](CDC& dc, LPRECT r) { dc.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONPUSH); }},
      {"checked box",
       {0, 0},
       [](CDC& dc, LPRECT r) { dc.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED); }},
      {"scroll arrow", {0, 0}, [](CDC& dc, LPRECT r) { dc.DrawFrameControl(r, DFC_SCROLL, DFCS_SCROLLDOWN); }},
      {"edge through a moved viewport", {6, 4}, [](CDC& dc, LPRECT r) { dc.DrawEdge(r, EDGE_RAISED, BF_RECT); }},
      {"checkerboard pattern",
       {0, 0},
       [](CDC& dc, LPRECT r) {
         // CreateBitmap expects each row padded to a WORD, so a row of eight one-bit pixels still
         // takes a whole WORD.
         const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
         CBitmap pattern;
         CBrush brush;
         ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, rows));
         ASSERT_TRUE(brush.CreatePatternBrush(&pattern));
         // A monochrome pattern has no colours of its own: its 0 bits take the text colour and its
         // 1 bits the background colour of the DC. Both are set here to colours other than the
         // sentinel.
         dc.SetTextColor(RGB(0, 0, 0));
         dc.SetBkColor(RGB(255, 255, 255));
         CBrush* old = dc.SelectObject(&brush);
         dc.PatBlt(r->left, r->top, r->right - r->left, r->bottom - r->top, PATCOPY);
         // The brush is local to this lambda and has to leave the DC before it is destroyed.
         dc.SelectObject(old);
       }},
  };
  for (const auto& c : cases) {
    Canvas canvas(48, 48);
    // Set after the canvas has been filled, so the whole bitmap carries the sentinel. Pixels are
    // read by bitmap position, which the origin does not affect: with (6, 4) the rectangle (10,
    // 12)-(30, 32) is expected at (16, 16)-(36, 36).
    canvas.dc.SetViewportOrg(c.viewportOrg);
    CRect r(10, 12, 30, 32);
    c.draw(canvas.dc, r);
    // Built anew instead of copied from r, because the drawing call received r through a pointer
    // and could have changed it.
    CRect expected(10, 12, 30, 32);
    expected.OffsetRect(c.viewportOrg);
    int changedInside = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        bool changed = canvas.pixel(x, y) != kSentinelPixel;
        if (expected.PtInRect(CPoint(x, y))) {
          changedInside += changed;
        } else {
          // Stops at the first stray pixel; an EXPECT could report up to 2304 of them for one
          // case.
          ASSERT_FALSE(changed) << c.name << " at " << x << "," << y;
        }
      }
    }
    // Without this a helper that draws nothing at all would pass.
    EXPECT_GT(changedInside, 0) << c.name;
  }
}

TEST(Dc, ClippingCoordinatesAndLayoutRoundTrip) {
  Canvas canvas(32, 32);
  CDC& dc = canvas.dc;

  CRgn clip;
  // GetClipRgn copies into a region that must already exist, so a small one is made first. It
  // returns 0 when the DC has no clip region and 1 when it has copied one.
  ASSERT_TRUE(clip.CreateRectRgn(0, 0, 1, 1));
  EXPECT_EQ(dc.GetClipRgn(&clip), 0);  // not clipped yet
  CRgn band;
  ASSERT_TRUE(band.CreateRectRgn(0, 8, 32, 16));
  EXPECT_NE(dc.ExtSelectClipRgn(&band, RGN_COPY), ERROR);
  ASSERT_EQ(dc.GetClipRgn(&clip), 1);
  CRect box;
  clip.GetRgnBox(box);
  EXPECT_EQ(box, CRect(0, 8, 32, 16));
  // The fill covers the whole bitmap but the clip lets through rows 8 to 15 only: row 4 keeps the
  // sentinel and row 10 turns white.
  dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
  EXPECT_EQ(canvas.pixel(5, 4), kSentinelPixel);
  EXPECT_EQ(canvas.pixel(5, 10), 0xFFFFFFu);
  // Index 10 * 32 + 5 = 325. The rows are stored from the top down, and at 32 bits a pixel they
  // need no padding.
  EXPECT_EQ(canvas.dib.GetBits()[10 * 32 + 5] & 0xFFFFFF, 0xFFFFFFu);  // row 10 from the top
  // A null region with RGN_COPY removes the clipping again.
  EXPECT_NE(dc.ExtSelectClipRgn(nullptr, RGN_COPY), ERROR);
  EXPECT_EQ(dc.GetClipRgn(&clip), 0);

  // The setters return the origin they replace, so each line checks the one before: (10, 20) moved
  // by (1, 2) gives (11, 22), and the logical point (1, 1) then lies at (12, 23) on the device.
  EXPECT_EQ(dc.SetViewportOrg(10, 20), CPoint(0, 0));
  EXPECT_EQ(dc.OffsetViewportOrg(1, 2), CPoint(10, 20));
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(11, 22));
  CPoint p(1, 1);
  dc.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(12, 23));
  CRect rect(0, 0, 5, 5);
  dc.LPtoDP(rect);
  dc.DPtoLP(rect);
  EXPECT_EQ(rect, CRect(0, 0, 5, 5));

  EXPECT_EQ(dc.GetLayout(), 0u);
  // Left to the end, because a right-to-left layout mirrors the x coordinates that the checks
  // above depend on.
  dc.SetLayout(LAYOUT_RTL);
  EXPECT_EQ(dc.GetLayout() & LAYOUT_RTL, static_cast<DWORD>(LAYOUT_RTL));
}

TEST(Rgn, CombinedRegionsContainTheExpectedPoints) {
  CRgn a, b;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  const RECT second{5, 5, 15, 15};
  ASSERT_TRUE(b.CreateRectRgnIndirect(&second));
  // Points: in a only, in both, in b only, in neither.
  const POINT points[4] = {{2, 2}, {7, 7}, {12, 12}, {20, 20}};
  // The squares overlap in (5, 5)-(10, 10). That overlap and the plain copy are single rectangles
  // and so simple regions; the other results need several rectangles and are complex.
  const struct {
    int mode;
    int result;
    bool inside[4];
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {false, true, false, false}}, {RGN_OR, COMPLEXREGION, {true, true, true, false}},
      {RGN_XOR, COMPLEXREGION, {true, false, true, false}}, {RGN_DIFF, COMPLEXREGION, {true, false, false, false}},
      {RGN_COPY, SIMPLEREGION, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    CRgn combined;
    // CombineRgn writes into an existing region, so the target is created empty first. RGN_COPY
    // uses only the first source, hence the null for the second.
    ASSERT_TRUE(combined.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(combined.CombineRgn(&a, c.mode == RGN_COPY ? nullptr : &b, c.mode), c.result) << c.mode;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(combined.PtInRegion(points[i]) != FALSE, c.inside[i]) << c.mode << "/" << i;
  }

  CRgn rounded;
  // The corner ellipse is 10 by 10, so the curve ends 5 pixels along each side and (10, 0) lies on
  // the straight part of the top edge.
  ASSERT_TRUE(rounded.CreateRoundRectRgn(0, 0, 20, 20, 10, 10));
  EXPECT_FALSE(rounded.PtInRegion(0, 0));  // the corner is cut off
  EXPECT_TRUE(rounded.PtInRegion(10, 0));
  EXPECT_TRUE(rounded.PtInRegion(10, 10));
}

// Region data as a frame builds it: a header and rectangles. A transform
// moves the result; data short of the rectangles its header counts, or of
// the header itself, makes no region.
TEST(Rgn, CreateFromDataTakesTheRectanglesAndRefusesShortData) {
  // The rectangles follow the header directly, the layout of RGNDATA, which allows the cast below.
  struct {
    RGNDATAHEADER rdh;
    RECT rects[2];
  } data{};
  data.rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 0, {0, 0, 20, 12}};
  data.rects[0] = {0, 0, 20, 10};
  data.rects[1] = {2, 10, 18, 12};
  const RGNDATA* pData = reinterpret_cast<const RGNDATA*>(&data);

  CRgn rgn;
  ASSERT_TRUE(rgn.CreateFromData(nullptr, sizeof(data), pData));
  EXPECT_TRUE(rgn.PtInRegion(0, 9));
  EXPECT_FALSE(rgn.PtInRegion(0, 10));  // the cut corner
  EXPECT_TRUE(rgn.PtInRegion(2, 11));
  // The right edge is exclusive: the lower rectangle covers columns 2 to 17.
  EXPECT_FALSE(rgn.PtInRegion(18, 11));
  CRect box;
  EXPECT_NE(rgn.GetRgnBox(&box), ERROR);
  EXPECT_EQ(box, CRect(0, 0, 20, 12));

  // Scale 1 without rotation, moved by (100, 50), so the corner (0, 0) is found at (100, 50).
  const XFORM shift{1, 0, 0, 1, 100, 50};
  CRgn moved;
  ASSERT_TRUE(moved.CreateFromData(&shift, sizeof(data), pData));
  EXPECT_TRUE(moved.PtInRegion(100, 50));
  EXPECT_FALSE(moved.PtInRegion(0, 0));

  // Nothing, one byte less than the header, and the header with one rectangle where it counts two:
  // 32 + 16 = 48 bytes of the 64 needed.
  const int shortCounts[] = {0, static_cast<int>(sizeof(RGNDATAHEADER)) - 1,
                             static_cast<int>(sizeof(RGNDATAHEADER) + sizeof(RECT))};
  for (int nCount : shortCounts) {
    CRgn none;
    EXPECT_FALSE(none.CreateFromData(nullptr, nCount, pData)) << nCount;
    EXPECT_EQ(none.m_hObject, nullptr) << nCount;
  }
  CRgn none;
  EXPECT_FALSE(none.CreateFromData(nullptr, sizeof(data), nullptr));
  // pData points at this same structure, so the call sees the new count: 1000 rectangles would
  // need 16032 bytes and only 64 are handed over.
  data.rdh.nCount = 1000;  // counts more rectangles than it carries
  EXPECT_FALSE(none.CreateFromData(nullptr, sizeof(data), pData));
}

TEST(Dc, FromHandleFindsTheObjectHoldingTheDc) {
  HDC handle = nullptr;
  {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    handle = dc.m_hDC;
    EXPECT_EQ(CDC::FromHandle(handle), &dc);
    EXPECT_EQ(dc.m_hAttribDC, handle);

    // A second holder inside the first one's lifetime leaves the first mapped.
    CDC inner;
    ASSERT_TRUE(inner.Attach(handle));
    EXPECT_EQ(CDC::FromHandle(handle), &dc);
    // Detached before inner is destroyed, so the DC stays with its first holder.
    inner.Detach();
    EXPECT_EQ(CDC::FromHandle(handle), &dc);

    // Another thread has its own map: it gets a wrapper of its own.
    CDC* seenElsewhere = nullptr;
    // The join comes before the pointer is read. The pointer is only compared, not followed, since
    // it belongs to the other thread's map.
    std::thread([&] { seenElsewhere = CDC::FromHandle(handle); }).join();
    EXPECT_NE(seenElsewhere, &dc);

    HDC detached = dc.Detach();
    // With no holder left, the lookup makes a temporary wrapper for the handle. Attaching again
    // below must replace that wrapper in the map.
    CDC* temporary = CDC::FromHandle(detached);
    EXPECT_NE(temporary, &dc);
    EXPECT_EQ(temporary->m_hDC, detached);
    ASSERT_TRUE(dc.Attach(detached));
    EXPECT_EQ(CDC::FromHandle(detached), &dc);
    // Detached once more, so that the handle is deleted by the explicit call and not a second time
    // by the destructor.
    dc.Detach();
    ::DeleteDC(detached);
  }
  // Clears the temporary wrapper made above, whose DC has just been deleted.
  AfxDeleteTempMaps();

  // An object that goes while holding a DC takes its entry with it.
  HDC screen = ::GetDC(nullptr);
  // Kept only as an address to compare with, because the object is gone by then.
  const void* gone = nullptr;
  {
    CDC holder;
    ASSERT_TRUE(holder.Attach(screen));
    EXPECT_EQ(CDC::FromHandle(screen), &holder);
    gone = &holder;
  }
  CDC* after = CDC::FromHandle(screen);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(static_cast<const void*>(after), gone);
  EXPECT_EQ(after->m_hDC, screen);
  // Using the new wrapper shows that it works on the screen DC and is not a leftover entry.
  EXPECT_EQ(after->GetDeviceCaps(BITSPIXEL), ::GetDeviceCaps(screen, BITSPIXEL));
  ::ReleaseDC(nullptr, screen);
  AfxDeleteTempMaps();
}

}  // namespace
