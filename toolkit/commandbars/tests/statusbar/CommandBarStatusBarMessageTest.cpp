// The message bar and its painters, and the paint manager's part painters
// for both bars: the close button's square and the buttons' size (at 96 and
// 144 DPI), the message area, the flat frame of an idle button, the Office
// 2010 variant installed for an Office 2010 resource style with its cross
// that keeps its size at every DPI, and the painters the paint manager
// creates, refreshes and replaces.
#include <gtest/gtest.h>

#include <string>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "CommandBarStatusBarKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

using statusbar_test::Canvas;
using statusbar_test::kPaper;

constexpr COLORREF kBack = RGB(240, 240, 200);
constexpr COLORREF kBorder = RGB(90, 0, 90);
constexpr COLORREF kMessage = RGB(255, 255, 225);
constexpr COLORREF kText = RGB(0, 0, 160);

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

class MessageLook {
 public:
  MessageLook() : m_p(new CKTPCommandBarsOffice2000Theme()) { m_p->RefreshMetrics(); }
  ~MessageLook() { m_p->InternalRelease(); }
  CKTPCommandBarsOffice2000Theme* operator->() const { return m_p; }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }
  CKTPMessageBarPaintManager* Painter() const { return m_p->GetMessageBarPaintManager(); }
  void SetColours(CKTPMessageBarPaintManager* pPainter) const {
    pPainter->m_clrBack.SetCustomValue(kBack);
    pPainter->m_clrBorder.SetCustomValue(kBorder);
    pPainter->m_clrMessage.SetCustomValue(kMessage);
    pPainter->m_clrText.SetCustomValue(kText);
  }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

// The resource style's name for the test's time.
class ResourceStyleScope {
 public:
  explicit ResourceStyleScope(LPCWSTR lpszName) : m_strOld(KTPResourceImages()->m_strIniFileName) {
    KTPResourceImages()->m_strIniFileName = lpszName;
  }
  ~ResourceStyleScope() { KTPResourceImages()->m_strIniFileName = m_strOld; }

 private:
  CString m_strOld;
};

}  // namespace

// The paint manager makes both painters for itself, refreshes them with its
// metrics (message-bar margins of three pixels, the system colours) and
// deletes them with itself.
TEST(CommandBarMessageBar, PaintManagerOwnsBothPainters) {
  MessageLook look;
  CKTPStatusBarPaintManager* pStatus = look->GetStatusBarPaintManager();
  CKTPMessageBarPaintManager* pMessage = look.Painter();
  ASSERT_NE(pStatus, nullptr);
  ASSERT_NE(pMessage, nullptr);
  EXPECT_EQ(pStatus->GetRuntimeClass(), RUNTIME_CLASS(CKTPStatusBarPaintManager));
  EXPECT_EQ(pMessage->GetRuntimeClass(), RUNTIME_CLASS(CKTPMessageBarPaintManager));
  EXPECT_EQ(pStatus->GetPaintManager(), look.Get());
  EXPECT_EQ(pMessage->GetPaintManager(), look.Get());

  EXPECT_EQ(look->m_rcMessageBarMargin, CRect(3, 3, 3, 3));
  EXPECT_EQ(COLORREF(pMessage->m_clrBack), KTPGetColor(COLOR_BTNFACE));
  EXPECT_EQ(COLORREF(pMessage->m_clrText), KTPGetColor(COLOR_BTNTEXT));
  EXPECT_EQ(COLORREF(pMessage->m_clrBorder), KTPGetColor(COLOR_BTNSHADOW));
  EXPECT_EQ(COLORREF(pMessage->m_clrMessage), KTPGetColor(COLOR_INFOBK));
  // Without a resource style the status bar takes the five system colours.
  EXPECT_EQ(COLORREF(pStatus->m_clrText), ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(COLORREF(pStatus->m_clrTextGray), ::GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(COLORREF(pStatus->m_clrBackground), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(COLORREF(pStatus->m_clrGripperLite), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(COLORREF(pStatus->m_clrGripperDark), ::GetSysColor(COLOR_BTNSHADOW));
}

// The metrics: an 18 x 18 close button at the right edge, vertically
// centred; buttons ScaleX(89) wide and the bar height less ScaleY(8) high;
// the bar 8 pixels above a caption; margins of 5 at the sides.
TEST(CommandBarMessageBar, CloseButtonAndButtonSizes) {
  const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
  struct Row {
    int nDpi;
    int nHeight;
    CRect rcClose;  // for the right edge 400
    CSize szButton;
    int nBarHeight;
    CRect rcMargins;
  };
  const Row rows[] = {
      {96, 30, CRect(382, 6, 400, 24), CSize(89, cyCaption), 8 + cyCaption, CRect(5, 0, 5, 0)},
      {96, 27, CRect(382, 4, 400, 22), CSize(89, cyCaption), 8 + cyCaption, CRect(5, 0, 5, 0)},
      {144, 40, CRect(373, 6, 400, 33), CSize(134, cyCaption), 12 + cyCaption, CRect(8, 0, 8, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nDpi << " DPI, height " << row.nHeight);
    DpiScope dpi(row.nDpi);
    MessageLook look;
    CKTPMessageBarPaintManager* p = look.Painter();
    EXPECT_EQ(p->GetCloseButtonRect(400, row.nHeight), row.rcClose);
    EXPECT_EQ(p->GetButtonSize(), row.szButton);
    EXPECT_EQ(p->GetBarHeight(), row.nBarHeight);
    EXPECT_EQ(p->GetMargins(), row.rcMargins);
  }
}

// The message area keeps the paint manager's margins inside the client
// area, and 18 more pixels on the right when the bar has a close button;
// laid out, the close button sits in that room, vertically centred, and the
// other buttons end the message area from the right.
TEST(CommandBarMessageBar, MessageAreaAndLayout) {
  MessageLook look;
  CKTPMessageBar bar;
  bar.SetPaintManager(look.Get());
  const int cy = look.Painter()->GetBarHeight();
  bar.SetClientRect(CRect(0, 10, 400, 10 + cy));
  bar.AddButton(1, L"Enable");
  EXPECT_EQ(bar.GetMessageRect(), CRect(3, 13, 397, 10 + cy - 3));
  bar.AddButton(2, L"Options");
  bar.AddCloseButton();
  EXPECT_EQ(bar.GetMessageRect(), CRect(3, 13, 379, 10 + cy - 3));

  bar.RecalcLayout();
  const CRect rcClose = bar.GetButton(2)->rcButton;
  EXPECT_EQ(rcClose.Size(), CSize(18, 18));
  EXPECT_EQ(rcClose.right, 397);
  EXPECT_EQ(rcClose.top - 10, (cy - 18) / 2);
  const CSize szButton = look.Painter()->GetButtonSize();
  EXPECT_EQ(bar.GetButton(1)->rcButton, CRect(379 - 5 - 89, 10 + (cy - szButton.cy) / 2, 379 - 5,
                                               10 + (cy - szButton.cy) / 2 + szButton.cy));
  EXPECT_EQ(bar.GetButton(0)->rcButton.right, bar.GetButton(1)->rcButton.left - 5);
  EXPECT_EQ(bar.GetButton(3), nullptr);
  EXPECT_EQ(bar.GetButton(-1), nullptr);
}

// Drawn: the back colour around a framed message area; an idle button gets
// a flat frame on the back colour; a hot one the look's state face instead;
// the idle close button no background at all, only its glyph.
TEST(CommandBarMessageBar, IdleButtonsFlatCloseButtonBare) {
  MessageLook look;
  look.SetColours(look.Painter());
  CKTPMessageBar bar;
  bar.SetPaintManager(look.Get());
  const int cy = look.Painter()->GetBarHeight();
  bar.SetClientRect(CRect(0, 0, 400, cy));
  bar.SetMessage(L"This document is read-only.");
  bar.AddButton(1, L"Enable");
  bar.AddButton(2, L"Options");
  bar.AddCloseButton();
  bar.RecalcLayout();
  bar.GetButton(1)->bHot = TRUE;

  Canvas canvas(400, cy);
  bar.Draw(canvas.DC());
  canvas.Save(L"message_bar.png", 3);

  const CRect rcMessage = bar.GetMessageRect();
  EXPECT_EQ(canvas.At(0, 0), kBack);
  EXPECT_EQ(canvas.At(rcMessage.left, rcMessage.top), kBorder);
  EXPECT_EQ(canvas.At(rcMessage.right - 1, rcMessage.bottom - 1), kBorder);
  EXPECT_EQ(canvas.At(rcMessage.left + 1, rcMessage.top + 1), kMessage);

  const CRect rcIdle = bar.GetButton(0)->rcButton;
  EXPECT_EQ(canvas.At(rcIdle.left, rcIdle.top), kBorder);
  EXPECT_EQ(canvas.At(rcIdle.right - 1, rcIdle.bottom - 1), kBorder);
  EXPECT_EQ(canvas.At(rcIdle.left + 1, rcIdle.top + 1), kBack);

  const CRect rcHot = bar.GetButton(1)->rcButton;
  EXPECT_NE(canvas.At(rcHot.left, rcHot.top), kBorder);
  EXPECT_NE(canvas.At(rcHot.left, rcHot.top), kMessage);

  // The close button lies in the bar's back colour, untouched at its corners.
  const CRect rcClose = bar.GetButton(2)->rcButton;
  EXPECT_EQ(canvas.At(rcClose.left, rcClose.top), kBack);
  EXPECT_EQ(canvas.At(rcClose.right - 1, rcClose.bottom - 1), kBack);
}

// An Office 2010 resource style brings the Office 2010 message bar when the
// theme is set; any other style keeps the base one.
TEST(CommandBarMessageBar, Office2010VariantFollowsResourceStyle) {
  struct Row {
    const wchar_t* pszStyle;
    BOOL bOffice2010;
  };
  const Row rows[] = {
      {L"OFFICE2010BLUE_INI", TRUE},
      {L"OFFICE2010SILVER_INI", TRUE},
      {L"OFFICE2007BLUE_INI", FALSE},
      {L"", FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "style " << testing::PrintToString(std::wstring(row.pszStyle)));
    {
      ResourceStyleScope style(row.pszStyle);
      CKTPPaintManager::SetTheme(0);
    }
    CKTPMessageBarPaintManager* p = KTPPaintManager()->GetMessageBarPaintManager();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass() == RUNTIME_CLASS(CKTPMessageBarThemeOffice2010), row.bOffice2010);
    EXPECT_EQ(p->GetPaintManager(), KTPPaintManager());
    if (row.bOffice2010) EXPECT_EQ(COLORREF(p->m_clrBack), ::GetSysColor(COLOR_INFOBK));
  }
  CKTPPaintManager::SetTheme(0);
}

// The Office 2010 close button: an 8 x 8 square 11 pixels in from the
// right edge, and a cross of lines 8 pixels across, the same at 144 DPI.
TEST(CommandBarMessageBar, Office2010CloseCrossDoesNotScale) {
  for (int nDpi : {96, 144}) {
    SCOPED_TRACE(testing::Message() << nDpi << " DPI");
    DpiScope dpi(nDpi);
    MessageLook look;
    CKTPMessageBarThemeOffice2010 painter(look.Get());
    painter.RefreshMetrics();
    look.SetColours(&painter);
    EXPECT_EQ(painter.GetCloseButtonRect(100, 30), CRect(81, 11, 89, 19));

    Canvas canvas(40, 40);
    CKTPMessageBarButton close;
    close.nID = SC_CLOSE;
    close.rcButton = CRect(10, 10, 30, 30);  // centre (20, 20)
    painter.DrawMessageBarButton(canvas.DC(), &close);
    if (nDpi == 144) canvas.Save(L"close_2010.png", 8);
    EXPECT_EQ(canvas.InkBox(), CRect(16, 16, 24, 24));
    struct Pixel {
      int x, y;
      COLORREF clr;
    };
    const Pixel pixels[] = {
        {20, 20, kText}, {16, 16, kText}, {23, 23, kText}, {16, 23, kText}, {23, 16, kText},
        {17, 20, kPaper}, {20, 17, kPaper}, {24, 24, kPaper},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.clr) << p.x << "," << p.y;

    // Its strip: the back colour framed in the border colour.
    CKTPMessageBar bar;
    bar.SetClientRect(CRect(0, 0, 40, 20));
    Canvas strip(40, 20);
    painter.FillMessageBar(strip.DC(), &bar);
    EXPECT_EQ(strip.At(0, 0), kBorder);
    EXPECT_EQ(strip.At(39, 19), kBorder);
    EXPECT_EQ(strip.At(5, 5), kBack);
  }
}
