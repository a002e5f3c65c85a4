// The control wrappers against the real controls (state read back with the
// controls' own messages) and image lists drawn into a DIB section.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/platform.h"

namespace {

// A top-level window to own the controls.
struct Parent : CWnd {
  // EXPECT is used because a fatal ASSERT returns from the function, which a constructor cannot
  // do. The window has no WS_VISIBLE style, so it stays hidden.
  Parent() { EXPECT_TRUE(CreateEx(0, nullptr, L"controls", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr)); }
  ~Parent() override { DestroyWindow(); }
};

// The buffer starts zeroed, so a failed lookup yields an empty string instead of garbage.
std::wstring className(HWND hWnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hWnd, name, 64);
  return name;
}

TEST(Controls, NamedMembersReachTheControl) {
  Parent parent;
  const struct {
    const char* name;
    // A failed ASSERT inside a case returns only from its lambda, so the cases after it still run.
    std::function<void(CWnd&)> run;
  } cases[] = {
      {"scroll bar",
       [](CWnd& owner) {
         CScrollBar bar;
         ASSERT_TRUE(bar.Create(SBS_HORZ | WS_VISIBLE, CRect(0, 0, 100, 16), &owner, 11));
         // The permanent map must lead from the handle back to this very object, not to a
         // temporary wrapper.
         EXPECT_EQ(CWnd::FromHandlePermanent(bar.m_hWnd), &bar);
         EXPECT_EQ(::GetDlgCtrlID(bar.m_hWnd), 11);
         // cbSize stays zero here, yet the wrapper's SetScrollInfo is expected to succeed. The raw
         // message further down gets its size filled in by hand.
         SCROLLINFO info{};
         info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
         info.nMax = 100;
         info.nPage = 10;
         info.nPos = 40;
         EXPECT_TRUE(bar.SetScrollInfo(&info));
         // SetScrollPos returns the previous position, the 40 set above. With a maximum of 100 and
         // a page of 10 the highest position is 100 - 10 + 1 = 91, so neither 40 nor 55 is
         // clamped.
         EXPECT_EQ(bar.SetScrollPos(55), 40);
         SCROLLINFO raw{sizeof(raw), SIF_ALL};
         ASSERT_TRUE(::SendMessageW(bar.m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&raw)));
         EXPECT_EQ(raw.nMax, 100);
         EXPECT_EQ(raw.nPage, 10u);
         EXPECT_EQ(raw.nPos, 55);
         SCROLLINFO read{};
         ASSERT_TRUE(bar.GetScrollInfo(&read, SIF_PAGE));
         EXPECT_EQ(read.nPage, 10u);
         EXPECT_EQ(bar.GetScrollPos(), 55);
         bar.ShowScrollBar(FALSE);
         EXPECT_FALSE(::IsWindowVisible(bar.m_hWnd));
       }},
      {"tooltip",
       [](CWnd& owner) {
         CToolTipCtrl tip;
         ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
         EXPECT_EQ(CWnd::FromHandlePermanent(tip.m_hWnd), &tip);
         EXPECT_EQ(className(tip.m_hWnd), L"tooltips_class32");
         // A tooltip is a popup, so its link to the other window is ownership, not parenthood, and
         // GW_OWNER is the way to read it.
         EXPECT_EQ(::GetWindow(tip.m_hWnd, GW_OWNER), owner.m_hWnd);
         EXPECT_TRUE(tip.GetStyle() & WS_POPUP);
         EXPECT_TRUE(tip.GetStyle() & TTS_NOPREFIX);

         // Two kinds of tool are registered on one window: the window as a whole, and a rectangle
         // known by the id 7. Later calls must name the same window and id to reach the second
         // one.
         ASSERT_TRUE(tip.AddTool(&owner, L"whole window"));
         CRect area(0, 0, 20, 20);
         ASSERT_TRUE(tip.AddTool(&owner, L"tool 7", area, 7));
         EXPECT_EQ(::SendMessageW(tip.m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 2);
         tip.UpdateTipText(L"renamed", &owner, 7);
         wchar_t text[80] = {};
         TOOLINFOW info{};
         // The control finds a tool by its window and id together. The 80 sent with the message is
         // the capacity of the text buffer in characters.
         info.cbSize = sizeof(info);
         info.hwnd = owner.m_hWnd;
         info.uId = 7;
         info.lpszText = text;
         ::SendMessageW(tip.m_hWnd, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
         EXPECT_STREQ(text, L"renamed");
         tip.DelTool(&owner);  // the whole-window tool
         EXPECT_EQ(::SendMessageW(tip.m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 1);

         tip.SetMaxTipWidth(200);
         // The setter returns the width it replaces, so the second call reports the first call's
         // 200.
         EXPECT_EQ(tip.SetMaxTipWidth(300), 200);
         EXPECT_EQ(::SendMessageW(tip.m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0), 300);
         tip.SetDelayTime(TTDT_INITIAL, 123);
         EXPECT_EQ(::SendMessageW(tip.m_hWnd, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 123);
         CRect margin(1, 2, 3, 4);
         tip.SetMargin(margin);
         RECT readMargin{};
         ::SendMessageW(tip.m_hWnd, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&readMargin));
         EXPECT_EQ(CRect(readMargin), margin);
         tip.SetTipBkColor(RGB(10, 20, 30));
         tip.SetTipTextColor(RGB(40, 50, 60));
         EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(tip.m_hWnd, TTM_GETTIPBKCOLOR, 0, 0)), RGB(10, 20, 30));
         EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(tip.m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0)), RGB(40, 50, 60));
         EXPECT_TRUE(tip.SetTitle(TTI_INFO, L"Title"));
         tip.Activate(FALSE);
         // The point (5, 5) lies inside tool 7's 20 x 20 area, so the relayed move does hit a
         // tool.
         MSG msg{owner.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
         tip.RelayEvent(&msg);  // inactive: nothing shows
         EXPECT_FALSE(::IsWindowVisible(tip.m_hWnd));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(parent);
  }
}

// A 16 x 16 image: the left half red, the right half the mask colour green.
constexpr COLORREF kMask = RGB(0, 255, 0);
// A COLORREF keeps red in its low byte, so this value is 0xFF0000, while the same blue reads back
// from the DIB section as 0x0000FF.
constexpr COLORREF kBlue = RGB(0, 0, 255);

BOOL makeHalfRed(CBitmap& bitmap) {
  DWORD bits[16 * 16];
  // i % 16 is the column: 7 is the last red one and 8 the first green one. The values are 0xRRGGBB
  // as bitmap memory holds them, not COLORREFs, so red is 0xFF0000.
  for (int i = 0; i < 16 * 16; ++i) bits[i] = (i % 16) < 8 ? 0xFF0000 : 0x00FF00;
  return bitmap.CreateBitmap(16, 16, 1, 32, bits);
}

// A memory DC on a blue 40 x 40 DIB section; pixels read back as 0xRRGGBB.
struct BlueCanvas {
  CDC dc;
  CDibSection dib;
  HGDIOBJ old = nullptr;
  BlueCanvas() {
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(dib.Create(40, 40));
    // The DC's initial bitmap is kept so that the destructor can select it back.
    old = dc.SelectObject(static_cast<HGDIOBJ>(dib.GetSafeHandle()));
    dc.FillSolidRect(0, 0, 40, 40, kBlue);
  }
  // Members are destroyed in reverse order, so dib goes before dc. GDI does not delete a bitmap
  // that is still selected into a DC, hence the old one is put back first.
  ~BlueCanvas() { dc.SelectObject(old); }
  // GDI may batch drawing calls, so the batch is flushed before the pixel is read. The mask drops
  // the top byte, which carries no colour.
  DWORD at(int x, int y) const {
    ::GdiFlush();
    return dib.GetPixel(x, y) & 0xFFFFFF;
  }
};

TEST(ImageList, DrawsTheMaskedImageByPixel) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
  EXPECT_FALSE(list.Create(16, 16, ILC_COLOR24, 1, 0));  // already holds a list
  CBitmap image;
  ASSERT_TRUE(makeHalfRed(image));
  // Pixels of the mask colour become transparent as the image is added. The return value is the
  // new image's index.
  EXPECT_EQ(list.Add(&image, kMask), 0);
  EXPECT_EQ(list.GetImageCount(), 1);

  const struct {
    const char* name;
    std::function<BOOL(CDC*)> draw;  // at (8, 8)
    DWORD red, masked, pastPortion;  // at (9, 9), (20, 9) and (21, 9) (in the image's right half)
  } cases[] = {
      {"Draw", [&](CDC* dc) { return list.Draw(dc, 0, CPoint(8, 8), ILD_NORMAL); }, 0xFF0000, 0x0000FF, 0x0000FF},
      {"DrawEx with a background, 13 columns",
       [&](CDC* dc) {
         // Starting at x = 8, 13 columns cover x = 8 to 20. The masked pixel at 20 therefore takes
         // the white background, while 21 is the first column left undrawn and stays blue.
         return list.DrawEx(dc, 0, CPoint(8, 8), CSize(13, 16), RGB(255, 255, 255), CLR_NONE, ILD_NORMAL);
       },
       0xFF0000, 0xFFFFFF, 0x0000FF},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh canvas, so pixels drawn by an earlier case cannot satisfy a later
    // check.
    BlueCanvas canvas;
    ASSERT_TRUE(c.draw(&canvas.dc)) << c.name;
    EXPECT_EQ(canvas.at(9, 9), 0xFF0000u) << c.name;
    EXPECT_EQ(canvas.at(20, 9), c.masked) << c.name;
    EXPECT_EQ(canvas.at(21, 9), c.pastPortion) << c.name;
    EXPECT_EQ(canvas.at(4, 4), 0x0000FFu) << c.name;   // left of and above the image
    EXPECT_EQ(canvas.at(9, 30), 0x0000FFu) << c.name;  // below it
  }

  // Replacing the image with an opaque one (an all-zero mask) covers the right half.
  CBitmap green, opaque;
  DWORD greenBits[16 * 16];
  for (DWORD& b : greenBits) b = 0x008000;
  ASSERT_TRUE(green.CreateBitmap(16, 16, 1, 32, greenBits));
  // A zero mask bit means opaque. Monochrome rows are aligned to 16 bits, so a row of 16 pixels is
  // exactly one WORD.
  const WORD zeroRows[16] = {};
  ASSERT_TRUE(opaque.CreateBitmap(16, 16, 1, 1, zeroRows));
  ASSERT_TRUE(list.Replace(0, &green, &opaque));
  {
    BlueCanvas canvas;
    ASSERT_TRUE(list.Draw(&canvas.dc, 0, CPoint(8, 8), ILD_NORMAL));
    EXPECT_EQ(canvas.at(20, 9), 0x008000u);
  }
}

TEST(ImageList, OwnershipSizesAndIcons) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
  CBitmap image;
  ASSERT_TRUE(makeHalfRed(image));
  ASSERT_EQ(list.Add(&image, kMask), 0);

  IMAGEINFO info{};
  ASSERT_TRUE(list.GetImageInfo(0, &info));
  EXPECT_EQ(CRect(info.rcImage).Size(), CSize(16, 16));
  EXPECT_FALSE(list.GetImageInfo(5, &info));
  int cx = 0, cy = 0;
  ASSERT_TRUE(list.GetIconSize(&cx, &cy));
  EXPECT_EQ(CSize(cx, cy), CSize(16, 16));
  // SetBkColor returns the colour it replaces. The second call puts CLR_NONE back and reports the
  // colour set by the first.
  EXPECT_EQ(list.SetBkColor(RGB(1, 1, 1)), CLR_NONE);
  EXPECT_EQ(list.SetBkColor(CLR_NONE), RGB(1, 1, 1));

  // The extracted icon belongs to the caller, who destroys it below. The list keeps its own copy
  // of what is added from it.
  HICON icon = list.ExtractIcon(0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(list.ExtractIcon(9), nullptr);
  EXPECT_EQ(list.Add(icon), 1);
  // Replacing index 1 overwrites that image, so the count stays at 2.
  EXPECT_EQ(list.Replace(1, icon), 1);
  EXPECT_EQ(list.GetImageCount(), 2);
  ::DestroyIcon(icon);

  // Looking up a raw handle gives a temporary wrapper instead of the list object, and the same
  // wrapper again until the temporary maps are cleared. The pointer must not be used after that.
  CImageList* temporary = CImageList::FromHandle(list.m_hImageList);
  ASSERT_NE(temporary, nullptr);
  EXPECT_NE(temporary, &list);
  EXPECT_EQ(temporary->m_hImageList, list.m_hImageList);
  EXPECT_EQ(CImageList::FromHandle(list.m_hImageList), temporary);
  AfxDeleteTempMaps();  // the temporary lets go without destroying the list
  EXPECT_EQ(list.GetImageCount(), 2);

  // Detach empties the wrapper but leaves the image list alive, with both images, in the caller's
  // hands until Attach takes it back. A second Attach is refused because the wrapper already holds
  // a list.
  HIMAGELIST handle = list.Detach();
  EXPECT_EQ(list.GetImageCount(), 0);
  EXPECT_EQ(ImageList_GetImageCount(handle), 2);
  ASSERT_TRUE(list.Attach(handle));
  EXPECT_FALSE(list.Attach(handle));

  // Changing the icon size removes all images, so the count drops from 2 to 0.
  ASSERT_TRUE(list.SetIconSize(24, 24));
  EXPECT_EQ(list.GetImageCount(), 0);
  ASSERT_TRUE(list.GetIconSize(&cx, &cy));
  EXPECT_EQ(CSize(cx, cy), CSize(24, 24));

  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_EQ(list.m_hImageList, nullptr);
  // With no handle left there is nothing to delete, and the call reports failure.
  EXPECT_FALSE(list.DeleteImageList());
}

}  // namespace
