// The test harness itself: real exit codes through Wine, both registry views,
// and a dialog that is found, captured, looked at and closed like a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace {

// Three different channel values, so a capture that swaps red and blue fails the colour check.
constexpr COLORREF kFill = RGB(0x20, 0x80, 0xC0);
constexpr int kTextId = 100;

// A dialog template in memory: caption, one static text, one OK button.
std::vector<WORD> makeTemplate(const wchar_t* caption, const wchar_t* text) {
  std::vector<WORD> t;
  auto align = [&t] {
    // Pads by one WORD when the count is odd. Offsets are counted from the start of the vector:
    // after 27 words, for example, one zero brings the next item to word 28.
    if (t.size() % 2) t.push_back(0);  // DWORD alignment of item templates
  };
  auto str = [&t](const wchar_t* s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  // DS_SETFONT obliges the template to carry a point size and a face name after the caption, as it
  // does below.
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME | WS_VISIBLE);
  dword(0);
  // Must equal the number of item calls at the end, or the system misreads the template.
  t.push_back(2);  // items
  t.push_back(10);
  t.push_back(10);
  t.push_back(260);
  t.push_back(90);
  // A single zero word stands for an absent menu, and the next one for the default dialog class.
  t.push_back(0);  // menu
  t.push_back(0);  // class
  str(caption);
  t.push_back(9);
  str(L"MS Shell Dlg");
  auto item = [&](DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const wchar_t* title) {
    // Each item has to start on a DWORD boundary, and the strings before it can have any length.
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    t.push_back(x);
    t.push_back(y);
    t.push_back(cx);
    t.push_back(cy);
    t.push_back(id);
    // 0xFFFF announces that the next word is a predefined class and not the start of a class name:
    // 0x0082 is a static text, 0x0080 a button.
    t.push_back(0xFFFF);
    t.push_back(cls);
    str(title);
    t.push_back(0);  // creation data
  };
  item(SS_LEFT, 8, 8, 244, 40, kTextId, 0x0082, text);
  item(BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 68, 52, 14, IDOK, 0x0080, L"OK");
  return t;
}

INT_PTR CALLBACK colouredDialog(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  // Created once and kept until the process ends, since Windows goes on painting with the brush
  // after the handler has returned it.
  static HBRUSH brush = CreateSolidBrush(kFill);
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(brush);
    case WM_CTLCOLORSTATIC:
      // The brush fills the control, but the text is drawn with its own background colour, which
      // would otherwise leave boxes behind the letters.
      SetBkColor(reinterpret_cast<HDC>(wp), kFill);
      SetTextColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(brush);
    case WM_COMMAND:
      // The OK button gets a result that no other way of closing gives, so the test can tell that
      // its click arrived.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp) == IDOK ? 4242 : 1);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST(Harness, RunProgramReturnsTheFull32BitExitCode) {
  struct Case {
    const wchar_t* arg;
    // The values expose a shortened exit code: 256 would become 0 if just the low byte came
    // through, and 0xDEADBEEF needs all 32 bits.
    DWORD expected;
  } cases[] = {{L"0", 0}, {L"1", 1}, {L"256", 256}, {L"0xDEADBEEF", 0xDEADBEEF}, {L"1603", 1603}};
  for (const auto& c : cases) {
    auto r = testkit::runProgram(L"\"" + testkit::programPath(L"exitwith.exe") + L"\" " + c.arg);
    ASSERT_TRUE(r.started) << r.startError;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.expected) << c.arg;
  }
}

TEST(Harness, RunProgramStopsAProgramThatOverstays) {
  auto r = testkit::runProgram(L"\"" + testkit::programPath(L"exitwith.exe") + L"\" 7 20000", 300);
  // A timeout is not a failed start, so both flags are true here.
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
}

TEST(Harness, RegistryViewsAreSeparate) {
  const wchar_t* path = L"Software\\KestroHarnessTest";
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const wchar_t value[] = L"thirty-two";
  RegSetValueExW(key, L"View", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  const DWORD number = 0x12345678;
  RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  // The literal's own terminator supplies the second zero that ends the list; sizeof counts it,
  // giving nine characters in all.
  const wchar_t multi[] = L"one\0two\0";
  RegSetValueExW(key, L"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi);
  RegCloseKey(key);

  using testkit::RegistryView;
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, path, L"View", RegistryView::Wow32), L"thirty-two");
  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, path, L"Number", RegistryView::Wow32), 0x12345678u);
  EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, path, L"List", RegistryView::Wow32),
            (std::vector<std::wstring>{L"one", L"two"}));
  // The same path in the 64-bit view finds nothing, while the key does appear there below
  // WOW6432Node.
  EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, path, RegistryView::Wow64));
  EXPECT_TRUE(
      testkit::regKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\KestroHarnessTest", RegistryView::Wow64));
  // A value of another type is not read as a string.
  EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, path, L"Number", RegistryView::Wow32));
  // The key has no subkeys, which RegDeleteKeyExW requires, and the flag picks the view it was
  // made in.
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY, 0);
}

TEST(Harness, DialogIsFoundCapturedAndClosed) {
  const wchar_t* caption = L"Kestro harness dialog";
  // Latin, Cyrillic, Greek, CJK, Thai, Arabic, Hebrew: a person checks the
  // screenshot for empty boxes.
  const wchar_t* text =
      L"Varlo \u0423\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
      L"\u5b89\u88c5 \u30a4\u30f3\u30b9\u30c8\u30fc\u30eb \uc124\uce58\n"
      L"\u0e15\u0e34\u0e14\u0e15\u0e31\u0e49\u0e07 \u062a\u062b\u0628\u064a\u062a \u05d4\u05ea\u05e7\u05e0\u05d4";
  auto tmpl = makeTemplate(caption, text);

  // Written by the dialog's thread and read after join, so no lock is needed.
  INT_PTR result = 0;
  // The dialog is modal and blocks its thread while it is open, so it gets one of its own and the
  // test can act on it from outside. The thread uses tmpl and result by reference, so both must
  // outlive it.
  std::thread ui([&] {
    result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr,
                                     colouredDialog, 0);
  });

  HWND dialog = testkit::findDialog(caption, 10000);
  ASSERT_NE(dialog, nullptr);
  // The dialog has its caption as soon as it exists; its controls are there
  // once it shows itself, after WM_INITDIALOG.
  const testkit::Deadline shown("dialog shown", 10000);
  while (!IsWindowVisible(dialog) && !shown.passed()) Sleep(20);
  ASSERT_TRUE(IsWindowVisible(dialog));
  shown.met();
  EXPECT_EQ(testkit::windowText(GetDlgItem(dialog, kTextId)), text);
  EXPECT_EQ(testkit::findChildByText(dialog, L"OK"), GetDlgItem(dialog, IDOK));
  // What a wait that gives up reports: this dialog among the windows, with its items.
  const std::string windows = testkit::describeTopLevelWindows();
  // Cuts out the one line of the report from the quoted caption to the line end, so item ids of
  // other windows cannot satisfy the checks below.
  const size_t at = windows.find("\"" + testkit::utf8(caption) + "\"");
  ASSERT_NE(at, std::string::npos) << windows;
  const std::string line = windows.substr(at, windows.find('\n', at) - at);
  EXPECT_NE(line.find("items:"), std::string::npos) << line;
  EXPECT_NE(line.find(" " + std::to_string(kTextId)), std::string::npos) << line;
  EXPECT_NE(line.find(" " + std::to_string(IDOK)), std::string::npos) << line;
  // The counterpart to the successful search: a title that does not exist gives null once the 100
  // ms are over.
  EXPECT_EQ(testkit::findWindow({.title = L"Kestro harness: no such window"}, 100), nullptr);
  Sleep(500);  // let it paint

  auto image = testkit::captureWindow(dialog);
  ASSERT_TRUE(image.has_value());
  RECT client, window;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  // A text-free spot of the client area: the bottom-left corner, left of the button.
  const int x = origin.x - window.left + 10;
  // The client rectangle starts at 0, so its bottom is its height; the spot lies six pixels above
  // the lower edge.
  const int y = origin.y - window.top + client.bottom - 6;
  // A COLORREF holds red in its low byte, the picture's value in its high one, so the channels are
  // put together anew: 0x2080C0.
  EXPECT_EQ(image->rgb(x, y),
            static_cast<std::uint32_t>(GetRValue(kFill) << 16 | GetGValue(kFill) << 8 | GetBValue(kFill)));
  EXPECT_TRUE(testkit::writePng(*image, testkit::screenshotDir() + L"\\harness_dialog.png"));

  EXPECT_TRUE(testkit::clickButton(dialog, IDOK));
  // Returns once the click has ended the dialog; before that, result would still be 0.
  ui.join();
  EXPECT_EQ(result, 4242);
}
