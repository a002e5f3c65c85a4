// The page templates hold the texts of every language: each text the pages
// put into a control fits that control at the template's own layout (no
// clipped or hidden words), and a few pages are captured to PNG files for
// people to look at (bin\screenshots\resources).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "Kestro/product/Language.h"
#include "Kestro/product/TextTable.h"
#include "resource.h"
#include "tests/testkit/testkit.h"

namespace {

// Takes the place of the first %s inside a table text before measuring, so the width of the
// product name counts towards the fit.
constexpr const wchar_t* kProduct = L"Varlo";

enum class Kind {
  Wrapped,  // static text, word-wrapped in its rectangle
  Line,     // one line (buttons, single-line statics)
  Check,    // check box sized to its text at run time: text + 20 px from its left edge
  Title,    // the page title: 20 px bold, at (10, 10), client width - 20 by 40 px
};

// A pattern has to contain %s, because Format replaces at the position it finds without testing
// for a miss.
struct Placement {
  int control;
  int text;  // entry of the text table
  Kind kind;
  const wchar_t* pattern = L"%s";  // how the page formats it
};

// Several pages may share one template, as welcome, confirm and complete do. The name goes into
// failure messages and PNG file names, so it has to differ from the other pages of the same
// program. A control may be listed more than once: each text is set and measured in turn, and the
// last one stays in the dialog.
struct Page {
  const char* name;
  WORD templateId;
  std::vector<Placement> placements;
};

// Works in two steps: the product name goes into the text first, then the text goes into the
// pattern. With pattern "< %s" and text "Back" the result is "< Back". A text without %s is used
// as it is, and a second %s in a text would stay.
std::wstring Format(const wchar_t* pattern, const wchar_t* text) {
  std::wstring withName(text);
  const size_t at = withName.find(L"%s");
  if (at != std::wstring::npos) withName.replace(at, 2, kProduct);
  std::wstring out(pattern);
  out.replace(out.find(L"%s"), 2, withName);
  return out;
}

#if defined(KESTRO_RESOURCES_SETUP)
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {"welcome",
       IDD_SETUP_PAGE,
       {{1008, 82, Kind::Title},
        {1034, 81, Kind::Wrapped},
        {1035, 79, Kind::Wrapped},
        {1036, 80, Kind::Wrapped},
        {2, 1, Kind::Line},
        {1004, 8, Kind::Line, L"< %s"},
        {1, 7, Kind::Line, L"%s >"}}},
      {"confirm", IDD_SETUP_PAGE, {{1008, 16, Kind::Title}, {1034, 14, Kind::Wrapped}, {1035, 15, Kind::Wrapped}}},
      {"complete",
       IDD_SETUP_PAGE,
       {{1008, 13, Kind::Title},
        {1034, 11, Kind::Wrapped},
        {1035, 12, Kind::Wrapped},
        {1040, 103, Kind::Check},
        {1041, 106, Kind::Check},
        {1, 2, Kind::Line}}},
      {"folder",
       IDD_SETUP_FOLDER,
       {{1008, 29, Kind::Title},
        {1034, 24, Kind::Wrapped},
        {1035, 25, Kind::Wrapped},
        {1039, 26, Kind::Line},
        {1002, 27, Kind::Line}}},
      {"licence", IDD_SETUP_EULA, {{1008, 110, Kind::Title}, {1043, 111, Kind::Check}}},
      {"progress",
       IDD_SETUP_PROGRESS,
       {{1008, 72, Kind::Title},
        {1034, 69, Kind::Wrapped},
        {1032, 70, Kind::Line},
        {1032, 71, Kind::Line},
        {1032, 73, Kind::Line},
        {1032, 75, Kind::Line},
        {1032, 77, Kind::Line},
        {1032, 78, Kind::Line}}},
  };
  return pages;
}
#else
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {"stopping", IDD_UNINSTALL_STOPPING, {{129, 97, Kind::Line}}},
      {"progress",
       IDD_UNINSTALL_PROGRESS,
       {{1002, 95, Kind::Title},
        {1004, 96, Kind::Wrapped},
        {1008, 9, Kind::Line},
        {2, 1, Kind::Line},
        {1001, 8, Kind::Line},
        {1, 7, Kind::Line}}},
      {"complete",
       IDD_UNINSTALL_COMPLETE,
       {{1002, 98, Kind::Title}, {1003, 94, Kind::Wrapped}, {1009, 12, Kind::Wrapped}, {1, 2, Kind::Line}}},
  };
  return pages;
}
#endif

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Height and width the text needs in the control's font.
SIZE Measure(HWND control, HFONT font, const std::wstring& text, int width, bool wrap) {
  // A DC from GetDC starts with the system font, so the control's font is selected for the
  // measurement and the old one put back before release. DT_CALCRECT draws nothing and only
  // adjusts r. When wrapping, the width grows beyond the given one if a single word is too long
  // for it, which is how callers detect an unbreakable word. An & marks the access key and adds no
  // width.
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The pixels of one character drawn alone in the font.
std::vector<DWORD> Render(HDC memory, wchar_t c) {
  // The square is cleared first so that nothing of the previous character remains, since
  // FontCovers compares the pictures pixel by pixel. The size has to match the bitmap FontCovers
  // selects.
  RECT all{0, 0, 48, 48};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  TextOutW(memory, 8, 8, &c, 1);
  std::vector<DWORD> bits(48 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) bits[y * 48 + x] = GetPixel(memory, x, y);
  return bits;
}

// Whether the font, with the fonts linked to it, draws every character of
// the text. A test machine without fonts for a script draws boxes, whose
// widths say nothing about the real layout: a character the font itself
// lacks counts as drawn unless it comes out as the same picture as a
// private-use character that no font has.
bool FontCovers(HWND control, HFONT font, const std::wstring& text) {
  HDC screen = GetDC(control);
  HDC memory = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen DC, because a new memory DC holds a 1 by 1
  // monochrome bitmap and would give a monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HGDIOBJ oldFont = SelectObject(memory, font);
  std::vector<WORD> glyphs(text.size());
  // Marks with 0xFFFF each character that this font itself lacks. Linked fonts are not consulted
  // here, so a marked character is drawn and compared below before it counts as missing.
  GetGlyphIndicesW(memory, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  const std::vector<DWORD> box = Render(memory, L'\uE000');
  bool covered = true;
  for (size_t i = 0; i < text.size() && covered; ++i)
    if (glyphs[i] == 0xFFFF && text[i] > L' ' && Render(memory, text[i]) == box) covered = false;
  // The old objects go back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(control, screen);
  return covered;
}

// CheckPage adds to this count across pages and languages. EveryLanguageFitsEveryPage compares it
// before and after each language to learn which ones were affected.
int g_unmeasurable = 0;
std::string g_unmeasurableLanguages;

// What does not fit, as readable messages; empty when everything fits.
std::vector<std::string> CheckPage(const Page& page, const Kestro::TextTable& texts, HWND dialog) {
  // Besides measuring, this leaves the page's texts in the dialog's controls, and the capture test
  // calls it for that effect alone.
  std::vector<std::string> problems;
  HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  GetObjectW(dialogFont, sizeof(lf), &lf);
  // A positive height means the full cell height, so one title line takes 20 px. Face and
  // character set stay those of the dialog font. The new font is deleted at the end, while
  // dialogFont belongs to the dialog and is left alone.
  lf.lfHeight = 20;
  lf.lfWeight = FW_BOLD;
  HFONT titleFont = CreateFontIndirectW(&lf);
  RECT client{};
  GetClientRect(dialog, &client);

  for (const Placement& p : page.placements) {
    HWND control = GetDlgItem(dialog, p.control);
    if (!control) {
      problems.push_back("control " + std::to_string(p.control) + " missing");
      continue;
    }
    const std::wstring text = Format(p.pattern, texts[p.text]);
    SetWindowTextW(control, text.c_str());
    RECT rc{};
    GetWindowRect(control, &rc);
    // Converts from screen to client coordinates, treating the rectangle as two points. The Check
    // case needs this, as it compares rc.left with the client's right edge.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // The text is already set at this point, so a skipped one still shows up in a capture.
    if (!FontCovers(control, dialogFont, text)) {
      ++g_unmeasurable;
      continue;
    }
    bool fits = true;
    switch (p.kind) {
      case Kind::Wrapped: {
        const SIZE need = Measure(control, dialogFont, text, width, true);
        fits = need.cy <= height && need.cx <= width;
        break;
      }
      case Kind::Line: {
        // Buttons need 8 px beyond their text for the border: a 90 px button takes a text of 82 px
        // but not 83. Uninstall uses 1002 and 1004 for a title and a wrapped text, which never
        // reach this case.
        const bool button = p.control < 100 || p.control == 1001 || p.control == 1002 || p.control == 1004;
        const SIZE need = Measure(control, dialogFont, text, width, false);
        fits = need.cx + (button ? 8 : 0) <= width && need.cy <= height;
        break;
      }
      case Kind::Check: {
        const SIZE need = Measure(control, dialogFont, text, width, false);
        fits = rc.left + need.cx + 20 <= client.right;
        break;
      }
      case Kind::Title: {
        // The control's own rectangle is ignored here. Two lines of 20 px just fill the 40 px, and
        // a third makes 60 and fails.
        const SIZE need = Measure(control, titleFont, text, client.right - 20, true);
        fits = need.cy <= 40 && need.cx <= client.right - 20;
        break;
      }
    }
    if (!fits) {
      char utf8[512] = {};
      // Passing one byte less than the buffer holds keeps the last byte zero, so the message stays
      // terminated even when the text is too long.
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof(utf8) - 1, nullptr, nullptr);
      problems.push_back(std::string(page.name) + ": text " + std::to_string(p.text) + " does not fit control " +
                         std::to_string(p.control) + ": \"" + utf8 + "\"");
    }
  }
  DeleteObject(titleFont);
  return problems;
}

}  // namespace

TEST(PageLayout, EveryLanguageFitsEveryPage) {
  // Registers the progress bar's window class; without it, creating a dialog that contains one
  // fails.
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  for (int language = 0; language < Kestro::kLanguageCount; ++language) {
    SCOPED_TRACE(language);
    const Kestro::TextTable& texts = *Kestro::textTables[language];
    const int before = g_unmeasurable;
    for (const Page& page : Pages()) {
      HWND dialog =
          CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(page.templateId), nullptr, QuietDialogProc, 0);
      ASSERT_NE(dialog, nullptr);
      for (const std::string& problem : CheckPage(page, texts, dialog)) ADD_FAILURE() << problem;
      DestroyWindow(dialog);
    }
    if (g_unmeasurable > before) g_unmeasurableLanguages += " " + std::to_string(language);
  }
  if (g_unmeasurable)
    std::printf("%d texts not measured (languages%s): this machine has no font for their script\n", g_unmeasurable,
                g_unmeasurableLanguages.c_str());
}

TEST(PageLayout, CapturesPagesInFiveLanguages) {
  const struct {
    int language;
    const wchar_t* tag;
  } languages[] = {{0, L"en"},
                   {1, L"de"},
                   {Kestro::kLanguageJapanese, L"ja"},
                   {Kestro::kLanguageThai, L"th"},
                   {Kestro::kLanguageArabic, L"ar"}};
  const std::wstring folder = testkit::screenshotDir() + L"\\resources";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const auto& l : languages) {
    for (const Page& page : Pages()) {
      HWND dialog =
          CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(page.templateId), nullptr, QuietDialogProc, 0);
      ASSERT_NE(dialog, nullptr);
      // The returned problems are dropped because the other test reports them.
      CheckPage(page, *Kestro::textTables[l.language], dialog);
      if (Kestro::Language::isRightToLeft(l.language)) {
        for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
          SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_RTLREADING);
      }
      // Setup's template hides these controls, so they are shown here for the picture. A page
      // without one of them skips it.
      for (int id : {1035, 1036, 1040, 1041})
        if (HWND h = GetDlgItem(dialog, id)) ShowWindow(h, SW_SHOW);
      ShowWindow(dialog, SW_SHOW);
      // Painting arrives through messages, so they are pumped before the window is captured.
      testkit::pumpMessages(100);
      std::wstring name(page.name, page.name + std::strlen(page.name));
      EXPECT_TRUE(
          testkit::captureWindowToPng(dialog, folder + L"\\" KESTRO_PROGRAM_TAG L"-" + name + L"-" + l.tag + L".png"));
      DestroyWindow(dialog);
    }
  }
}
