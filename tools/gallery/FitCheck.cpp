/*
 * Walks the visible direct children of a dialog, compares the space each text needs with the space
 * its control has, and collects a line for each mismatch. EnumChildWindows calls checkControl once
 * per window, with a Finding passed through the LPARAM to carry the dialog and the result list.
 * checkControl tests the position first, then measures the text by the control's class and style.
 */
#include "tools/gallery/FitCheck.h"

#include <cwchar>

namespace gallery {

namespace {

// Room a check box or radio button keeps for its box and the gap after it.
constexpr int kCheckMarkWidth = 16;
// Room a push button keeps around its label for the frame and focus rectangle.
constexpr int kButtonMargin = 3;

std::wstring windowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The reported length can exceed the real one, so the string is cut to the count actually
  // copied.
  text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// The text's extent in the control's font; `width` > 0 wraps at that width.
SIZE measure(HWND control, const std::wstring& text, int width, UINT flags) {
  HDC dc = ::GetDC(control);
  // A null font means the control uses the system font, so the DC keeps its default.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  RECT rect{0, 0, width > 0 ? width : 0, 0};
  // DT_CALCRECT only computes the rectangle. Wrapped text grows in height, but a single word wider
  // than the limit widens the rectangle, so callers compare both dimensions.
  flags |= DT_CALCRECT | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
  if (previous != nullptr) ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

struct Finding {
  HWND dialog;
  std::vector<std::wstring>* lines;
};

void report(const Finding& finding, HWND control, const std::wstring& text, const wchar_t* what, SIZE need, SIZE have) {
  wchar_t line[160];
  std::swprintf(line, 160, L"control %d: %ls (needs %ldx%ld, has %ldx%ld): ", ::GetDlgCtrlID(control), what, need.cx,
                need.cy, have.cx, have.cy);
  // The text is appended outside the fixed buffer, so its length does not matter there.
  finding.lines->push_back(line + text);
}

BOOL CALLBACK checkControl(HWND control, LPARAM context) {
  const auto& finding = *reinterpret_cast<const Finding*>(context);
  // The enumeration also delivers grandchildren, which are skipped here. Nothing counts as visible
  // while the dialog itself is hidden, so it must be shown first.
  if (::GetParent(control) != finding.dialog || !::IsWindowVisible(control)) return TRUE;
  RECT client{};
  ::GetClientRect(control, &client);
  const SIZE have{client.right, client.bottom};

  // Mapping both corners in one call keeps left and right in order when the dialog is mirrored.
  RECT inDialog{};
  ::GetWindowRect(control, &inDialog);
  ::MapWindowPoints(nullptr, finding.dialog, reinterpret_cast<POINT*>(&inDialog), 2);
  RECT dialogClient{};
  ::GetClientRect(finding.dialog, &dialogClient);
  const std::wstring text = windowText(control);
  if (inDialog.left < 0 || inDialog.top < 0 || inDialog.right > dialogClient.right ||
      inDialog.bottom > dialogClient.bottom) {
    report(finding, control, text, L"outside the window",
           SIZE{inDialog.right - inDialog.left, inDialog.bottom - inDialog.top},
           SIZE{dialogClient.right, dialogClient.bottom});
  }
  // Controls without text still had their position checked above.
  if (text.empty()) return TRUE;

  wchar_t className[32] = {};
  ::GetClassNameW(control, className, 32);
  const LONG style = ::GetWindowLongW(control, GWL_STYLE);
  if (_wcsicmp(className, L"Static") == 0) {
    const LONG kind = style & SS_TYPEMASK;
    const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
      const SIZE need = measure(control, text, have.cx, prefix);
      if (need.cy > have.cy || need.cx > have.cx) report(finding, control, text, L"text cut off", need, have);
    } else if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) {
      const SIZE need = measure(control, text, 0, prefix);
      if (need.cx > have.cx || need.cy > have.cy) report(finding, control, text, L"text cut off", need, have);
    }
  } else if (_wcsicmp(className, L"Button") == 0) {
    const LONG kind = style & BS_TYPEMASK;
    const bool mark = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_3STATE ||
                      kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
    const bool push = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
    if (mark || push) {
      // A push button 75 wide leaves 69 for its label, a check box 116 wide leaves 100.
      const int room = mark ? have.cx - kCheckMarkWidth : have.cx - 2 * kButtonMargin;
      const bool wraps = (style & BS_MULTILINE) != 0;
      SIZE need = measure(control, text, wraps ? room : 0, 0);
      if (need.cx > room || need.cy > have.cy) {
        // Adds the reserved room back so both sizes describe the whole control: a label of 80 in
        // that 75 wide button is reported as needing 86.
        need.cx += have.cx - room;
        report(finding, control, text, L"label cut off", need, have);
      }
    }
  }
  return TRUE;
}

}  // namespace

std::vector<std::wstring> findTextsThatDoNotFit(HWND dialog) {
  std::vector<std::wstring> lines;
  Finding finding{dialog, &lines};
  ::EnumChildWindows(dialog, checkControl, reinterpret_cast<LPARAM>(&finding));
  return lines;
}

}  // namespace gallery
