// Every tooltip look on a real window: a small document window with a
// toolbar of the host's command icons; the cursor rests on "Save" and the
// window passes its mouse move through its tooltip context, as a toolkit
// control does. Each look is taken from the screen with the window, and
// printed by itself into a bitmap (WM_PRINTCLIENT) for a board of all looks.
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/services/ServicesPage.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

constexpr int kIconSize = 24;
constexpr int kButton = 34;
constexpr int kToolbarHeight = 44;
constexpr int kHovered = 2;  // Save
// Long enough for the system's tooltip control (its own initial delay) and
// for the owner-drawn ones (500 ms); a look that shows nothing by then is
// taken as it stands.
constexpr DWORD kShowWaitMs = 2500;

struct LookText {
  const wchar_t* text;
  const wchar_t* title;
  const wchar_t* body;
};

struct Look {
  int style;
  const wchar_t* key;  // picture name part
  const wchar_t* label;
  bool showTitle;
  LookText tool;
  const wchar_t* note;  // what the picture shows beyond the look's name
};

const Look kLooks[] = {
    {CKTPToolTipContext::ktpToolTipStandard,
     L"standard",
     L"Standard",
     false,
     {L"Save (Ctrl+S)", L"", L""},
     L"the system's tooltip control"},
    {CKTPToolTipContext::ktpToolTipBalloon,
     L"balloon",
     L"Balloon",
     true,
     {L"Save", L"Save", L"Saves the document under its name."},
     L"the system's control with the balloon style"},
    {CKTPToolTipContext::ktpToolTipOwnerDrawn,
     L"owner-drawn",
     L"Owner-drawn",
     true,
     {L"Save", L"Save (Ctrl+S)", L"Saves the document under its name."},
     L"the toolkit's own window in a program's colours, title and description"},
    {CKTPToolTipContext::ktpToolTipLuna,
     L"luna",
     L"Luna",
     true,
     {L"Save", L"Save (Ctrl+S)", L"Saves the document under its name."},
     L"a gradient framed in the system theme's colour (no Luna theme under Wine: the tip colour to white)"},
    {CKTPToolTipContext::ktpToolTipOffice,
     L"office",
     L"Office",
     true,
     {L"Save", L"Save (Ctrl+S)", L"Saves the document under its name."},
     L"blue gradient, rounded corners"},
    {CKTPToolTipContext::ktpToolTipOffice2013,
     L"office2013",
     L"Office 2013",
     true,
     {L"Save", L"Save (Ctrl+S)", L"Saves the document under its name."},
     L"flat white, grey frame and text"},
    {CKTPToolTipContext::ktpToolTipRichText,
     L"richtext",
     L"Rich text",
     false,
     {L"{\\rtf1\\ansi{\\colortbl;\\red47\\green111\\blue186;}{\\b\\cf1 Save} the document "
      L"{\\i under its name}\\par Shortcut: {\\b Ctrl+S}}",
      L"", L""},
     L"RTF through the rich-text renderer"},
    {CKTPToolTipContext::ktpToolTipMarkup,
     L"markup",
     L"Markup",
     false,
     {L"<TextBlock><Bold>Save</Bold> the document</TextBlock>", L"", L""},
     L"a text block drawn by the markup engine in the Office look: Save in bold, the rest plain"},
    {CKTPToolTipContext::ktpToolTipHTML,
     L"html",
     L"HTML",
     false,
     {L"<b>Save</b> the document", L"", L""},
     L"no web-browser engine under Wine: no tip shows"},
};

// A document window with a toolbar; its tools are the toolbar's buttons.
class TipOwner : public CWnd {
 public:
  explicit TipOwner(CKTPImageManager* icons) : icons_(icons) {}

  LookText text{};

  RECT buttonRect(int i) const {
    return RECT{8 + i * (kButton + 4), (kToolbarHeight - kButton) / 2, 8 + i * (kButton + 4) + kButton,
                (kToolbarHeight + kButton) / 2};
  }

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override {
    const int count = static_cast<int>(commandIcons().size());
    for (int i = 0; i < count; ++i) {
      const CRect rc(buttonRect(i));
      if (!rc.PtInRect(point)) continue;
      const CommandIcon& icon = commandIcons()[i];
      if (i == kHovered) {
        CKTPToolTipContext::FillInToolInfo(pTI, m_hWnd, rc, icon.id, text.text, text.title, text.body, nullptr);
      } else {
        CKTPToolTipContext::FillInToolInfo(pTI, m_hWnd, rc, icon.id, icon.name, icon.name, icon.description, nullptr);
      }
      return static_cast<INT_PTR>(icon.id);
    }
    return -1;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      paint(hdc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void paint(HDC hdc) {
    CRect client;
    GetClientRect(&client);
    auto fill = [hdc](const RECT& rc, COLORREF colour) {
      ::SetDCBrushColor(hdc, colour);
      ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    };
    fill(RECT{0, 0, client.right, kToolbarHeight}, RGB(246, 247, 249));
    fill(RECT{0, kToolbarHeight - 1, client.right, kToolbarHeight}, RGB(218, 222, 228));
    fill(RECT{0, kToolbarHeight, client.right, client.bottom}, RGB(236, 239, 243));
    fill(RECT{24, kToolbarHeight + 16, client.right - 24, client.bottom}, RGB(255, 255, 255));
    CDC* pDC = CDC::FromHandle(hdc);
    for (int i = 0; i < static_cast<int>(commandIcons().size()); ++i) {
      const RECT rc = buttonRect(i);
      if (i == kHovered) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(126, 180, 234));
        HBRUSH brush = ::CreateSolidBrush(RGB(229, 241, 251));
        HGDIOBJ oldPen = ::SelectObject(hdc, pen), oldBrush = ::SelectObject(hdc, brush);
        ::RoundRect(hdc, rc.left, rc.top, rc.right, rc.bottom, 5, 5);
        ::SelectObject(hdc, oldPen);
        ::SelectObject(hdc, oldBrush);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
      }
      if (CKTPImageManagerIcon* icon = icons_->GetImage(commandIcons()[i].id, kIconSize))
        icon->Draw(pDC, CPoint(rc.left + (kButton - kIconSize) / 2, rc.top + (kButton - kIconSize) / 2),
                   i == kHovered ? CKTPImageManagerIcon::stateHot : CKTPImageManagerIcon::stateNormal);
    }
    // A few grey lines standing for the document's text.
    for (int line = 0; line < 5; ++line) {
      const int y = kToolbarHeight + 34 + line * 16;
      if (y + 6 > client.bottom) break;
      fill(RECT{44, y, client.right - 44 - (line % 3) * 40, y + 6}, RGB(226, 230, 235));
    }
  }

  CKTPImageManager* icons_;
};

// The tip's client area printed into an opaque image; empty when it has none.
testkit::Image printTip(HWND tip) {
  testkit::Image image;
  RECT rc{};
  if (tip == nullptr || !::GetClientRect(tip, &rc) || rc.right <= 0 || rc.bottom <= 0) return image;
  // On the board's own colour: the balloon paints only inside its region.
  Board board(rc.right, rc.bottom, look::kBackground);
  ::SendMessageW(tip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(board.hdc()), PRF_CLIENT | PRF_ERASEBKGND);
  return board.image();
}

struct ReleaseContext {
  void operator()(CKTPToolTipContext* context) const { context->InternalRelease(); }
};

struct Printed {
  const Look* look;
  testkit::Image image;
};

}  // namespace

void shootTooltipLooks(Album& album) {
  CKTPImageManager icons;
  for (const CommandIcon& icon : commandIcons()) {
    CKTPImageManagerIconHandle handle;
    handle.SetBitmap(commandIconBitmap(icon.id, kIconSize), FALSE);
    icons.SetIcon(handle, icon.id, kIconSize, kIconSize);
  }

  Backdrop backdrop;
  TipOwner owner(&icons);
  const int clientWidth = 8 + static_cast<int>(commandIcons().size()) * (kButton + 4) + 4;
  RECT frame{0, 0, clientWidth, 170};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
  const POINT origin{80, 60};
  if (!owner.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr), L"Document - Tooltips",
                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, origin.x, origin.y,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr)) {
    for (const Look& look : kLooks)
      album.miss(std::wstring(L"services-tip-") + look.key, look.label, L"the tooltip owner window was not made");
    return;
  }
  ::SetForegroundWindow(owner.m_hWnd);
  pump(300);

  const RECT hovered = owner.buttonRect(kHovered);
  const POINT inside{(hovered.left + hovered.right) / 2, (hovered.top + hovered.bottom) / 2 + 4};
  std::vector<Printed> printed;
  for (const Look& look : kLooks) {
    const std::wstring name = std::wstring(L"services-tip-") + look.key;
    const std::wstring description = std::wstring(L"Tooltip, ") + look.label + L" look: " + look.note;
    owner.text = look.tool;
    // A context of its own per look: the tip window, its settings and its
    // tool go with it (the context is reference-counted).
    const std::unique_ptr<CKTPToolTipContext, ReleaseContext> context(new CKTPToolTipContext);
    context->SetStyle(look.style);
    context->ShowTitleAndDescription(look.showTitle ? TRUE : FALSE, TTI_INFO);
    context->SetMaxTipWidth(260);
    // The plain owner-drawn look in the colours a program gives it, and the
    // Luna look's gradient from the same tip colour: under Wine there is no
    // Luna system theme, so it runs from the tip colour to white.
    if (look.style == CKTPToolTipContext::ktpToolTipOwnerDrawn) {
      context->SetTipColors(RGB(255, 255, 225), RGB(30, 30, 30));
      context->SetBorderColor(RGB(118, 118, 118));
    } else if (look.style == CKTPToolTipContext::ktpToolTipLuna) {
      context->SetTipColors(RGB(255, 242, 200), static_cast<COLORREF>(-1));
    }

    // Away from the toolbar first, then onto Save, as a user's mouse comes.
    POINT away{clientWidth / 2, 150};
    ::ClientToScreen(owner.m_hWnd, &away);
    ::SetCursorPos(away.x, away.y);
    context->FilterToolTipMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(clientWidth / 2, 150));
    pump(100);
    POINT screen = inside;
    ::ClientToScreen(owner.m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    context->FilterToolTipMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    CWnd* tip = context->GetToolTip();
    const ULONGLONG deadline = ::GetTickCount64() + kShowWaitMs;
    // The mouse rests: every further move would start the system control's
    // initial delay again.
    while (tip != nullptr && !::IsWindowVisible(tip->m_hWnd) && ::GetTickCount64() < deadline) pump(50);
    pump(250);

    const bool shown = tip != nullptr && ::IsWindowVisible(tip->m_hWnd);
    RECT area{};
    ::GetWindowRect(owner.m_hWnd, &area);
    if (shown) {
      RECT tipRect{};
      ::GetWindowRect(tip->m_hWnd, &tipRect);
      ::UnionRect(&area, &area, &tipRect);
    }
    ::InflateRect(&area, 12, 12);
    if (shown || look.style == CKTPToolTipContext::ktpToolTipHTML) {
      album.saveScreen(name, description, area);
    } else {
      album.miss(name, description, L"the tip did not show");
    }
    printed.push_back({&look, shown ? printTip(tip->m_hWnd) : testkit::Image{}});

    context->CancelToolTips();
    pump(100);
  }
  owner.DestroyWindow();

  // Every look printed by itself, one row each.
  int width = 0, height = 70;
  for (const Printed& p : printed) {
    width = std::max(width, p.image.width);
    height += std::max(p.image.height, 20) + 24;
  }
  Board board(std::max(220 + width + 24, 560), height + 12);
  int y = board.heading(24, 18, board.width() - 48, L"Each tooltip look printed into a bitmap");
  for (const Printed& p : printed) {
    board.text(24, y, p.look->label, look::kHeading, 13, true);
    if (p.image.width > 0) {
      putPixels(board, 220, y, p.image.width, p.image.height, reinterpret_cast<const unsigned*>(p.image.pixels.data()));
      y += std::max(p.image.height, 20) + 24;
    } else {
      board.text(220, y, L"(nothing to print: the tip did not show)", look::kLabel);
      y += 44;
    }
  }
  album.save(L"services-tips-printed",
             L"Every tooltip look printed into a bitmap (WM_PRINTCLIENT), as the tip window paints itself", board);
}

}  // namespace galleryhost
