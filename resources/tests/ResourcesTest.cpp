// What a program linked with its resources finds in itself: the manifest,
// the icons at every size, the banner, the licence text (Setup) and the
// dialog templates in the form the pages lay out again at run time.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Kestro/vq7/window/DialogTemplateReader.h"
#include "SelfModule.h"
#include "resource.h"

namespace {

using DialogTemplate = Kestro::vq7::win32::dialog_template;
using DialogItem = Kestro::vq7::win32::dialog_template_item;

// Empty when the template is missing, not in the extended form or damaged.
std::optional<DialogTemplate> ReadDialogTemplate(HMODULE hModule, WORD id) {
  return Kestro::vq7::win32::dialog_template_resource(hModule, MAKEINTRESOURCEW(id)).read();
}

// A control's place in dialog units: left, top, right, bottom.
RECT Rect(const DialogItem& item) { return RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}; }

// Takes the type before the name, the reverse of FindResourceW. The result is a copy with its full
// length, so zero bytes inside the resource survive. A missing resource gives an empty string, the
// same as an empty one.
std::string ResourceBytes(LPCWSTR type, LPCWSTR name) {
  HRSRC hRes = FindResourceW(Self(), name, type);
  if (!hRes) return {};
  const auto* p = static_cast<const char*>(LockResource(LoadResource(Self(), hRes)));
  return p ? std::string(p, SizeofResource(Self(), hRes)) : std::string();
}

// The sizes stored in an icon group, from its RT_GROUP_ICON directory.
std::vector<int> IconGroupSizes(WORD id) {
  const std::string dir = ResourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEW(id));
  std::vector<int> sizes;
  if (dir.size() < 6) return sizes;
  // The directory starts with a 6-byte header whose last two bytes hold the count, low byte first.
  // Entries of 14 bytes follow, each starting with its width.
  const int count = static_cast<unsigned char>(dir[4]) | (static_cast<unsigned char>(dir[5]) << 8);
  // The second condition stops at the last whole entry when the count promises more than the data
  // holds: three entries need 6 + 3 * 14 = 48 bytes, so with 47 only two are read.
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(dir.size()); ++i) {
    const int width = static_cast<unsigned char>(dir[6 + 14 * i]);
    // One byte cannot hold 256, so the format stores that width as 0.
    sizes.push_back(width == 0 ? 256 : width);
  }
  // Sorted so that a comparison does not depend on the order in which the icon file stores its
  // images.
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// GetIconInfo hands out new bitmaps that the caller has to delete, so both are released here. A
// monochrome icon has no colour bitmap and is measured by its mask. A failure gives 0, which
// matches none of the sizes tested.
int IconWidth(HICON hIcon) {
  ICONINFO info{};
  if (!GetIconInfo(hIcon, &info)) return 0;
  BITMAP bm{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bm.bmWidth;
}

// Works in dialog units, like the template header. A control may touch the dialog's edge, but one
// without width or height fails.
bool Inside(const RECT& r, const DialogTemplate& t) {
  return r.left >= 0 && r.top >= 0 && r.right <= t.header.cx && r.bottom <= t.header.cy && r.right > r.left &&
         r.bottom > r.top;
}

// Rectangles that only share an edge do not overlap: one that ends at 42 and one that starts at 42
// pass. Only the Setup tests call this, hence the attribute.
[[maybe_unused]] bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Keeps the template's order, which is also the tab order of the controls, so comparing the result
// with a list checks both.
std::vector<DWORD> Ids(const DialogTemplate& t) {
  std::vector<DWORD> ids;
  for (const DialogItem& item : t.items) ids.push_back(item.id);
  return ids;
}

// Returns the first match or null. The pointer leads into t.items, so the template has to outlive
// it.
const DialogItem* Item(const DialogTemplate& t, DWORD id) {
  for (const DialogItem& item : t.items)
    if (item.id == id) return &item;
  return nullptr;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The ids are compared in order and in full. The style is only a minimum: bits beyond
// requiredStyle do not fail, apart from WS_VISIBLE, which must agree with visible in both
// directions.
struct TemplateCase {
  WORD id;
  short cx, cy;
  DWORD requiredStyle;
  bool visible;
  std::vector<DWORD> ids;
};

// Templates the pages lay out again: extended, 8-point "MS Shell Dlg",
// every control inside the dialog, and the system can build each one.
void CheckTemplates(const std::vector<TemplateCase>& cases) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.id);
    const auto t = ReadDialogTemplate(Self(), c.id);
    ASSERT_TRUE(t.has_value()) << "missing or not in the extended form";
    EXPECT_EQ(t->header.cx, c.cx);
    EXPECT_EQ(t->header.cy, c.cy);
    EXPECT_EQ(t->header.style & c.requiredStyle, c.requiredStyle);
    EXPECT_EQ((t->header.style & WS_VISIBLE) != 0, c.visible);
    EXPECT_EQ(t->header.face, L"MS Shell Dlg");
    EXPECT_EQ(t->header.point_size, 8);
    EXPECT_EQ(Ids(*t), c.ids);
    for (const DialogItem& item : t->items) {
      RECT rect = Rect(item);
      // A combo box's height is that of its dropped-down list.
      if (item.class_atom == 0x0085) rect.bottom = rect.top + 12;
      EXPECT_TRUE(Inside(rect, *t)) << "control " << item.id;
    }

    // Reading the template proves only its layout. Creating the dialog also proves that each
    // control's window class exists, since a control that cannot be created makes the whole call
    // fail.
    HWND hDlg = CreateDialogParamW(Self(), MAKEINTRESOURCEW(c.id), nullptr, QuietDialogProc, 0);
    ASSERT_NE(hDlg, nullptr) << "error " << GetLastError();
    int children = 0;
    // Walks only the direct children, so windows that a control creates inside itself are not
    // counted. IDD_HOST has no controls and gives 0.
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, static_cast<int>(c.ids.size()));
    DestroyWindow(hDlg);
  }
}

}  // namespace

TEST(ProgramResources, ManifestAsksForAdministratorCommonControlsWindows10AndDpiAwareness) {
  // Windows looks for a program's manifest under resource type 24 with id 1. The needles are
  // compared byte by byte, so a manifest with single quotes or other spacing would fail although
  // it means the same.
  const std::string manifest = ResourceBytes(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  ASSERT_FALSE(manifest.empty());
  for (const char* needle :
       {"level=\"requireAdministrator\"", "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", ">PerMonitorV2", ">true</dpiAware>"})
    EXPECT_NE(manifest.find(needle), std::string::npos) << needle;
}

TEST(ProgramResources, EveryIconHasThreeSizesThatLoad) {
  const WORD ids[] = {
      IDI_APP,          IDI_ALERT_APPLICATION, IDI_ALERT_ERROR,   IDI_ALERT_INFORMATION, IDI_ALERT_QUESTION,
      IDI_ALERT_SHIELD, IDI_ALERT_NONE,        IDI_ALERT_WARNING, IDI_ALERT_WINLOGO};
  for (WORD id : ids) {
    SCOPED_TRACE(id);
    // The list has to match exactly, so an extra size fails just as a missing one does. The
    // loading below cannot show this, because LoadImageW scales the nearest image when the
    // requested size is absent.
    EXPECT_EQ(IconGroupSizes(id), (std::vector<int>{16, 32, 48}));
    for (int size : {16, 32, 48}) {
      // The alert box's icon cache loads them this way.
      HICON hIcon = static_cast<HICON>(LoadImageW(Self(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_VGACOLOR));
      ASSERT_NE(hIcon, nullptr) << size;
      EXPECT_EQ(IconWidth(hIcon), size);
      // These icons were loaded without LR_SHARED and belong to the test. The one from LoadIconW
      // further down is shared and must not be destroyed.
      DestroyIcon(hIcon);
    }
  }
  HICON hShared = LoadIconW(Self(), MAKEINTRESOURCEW(IDI_APP));
  EXPECT_NE(hShared, nullptr);
}

#if defined(KESTRO_RESOURCES_SETUP)
static constexpr WORD kBannerId = IDB_SETUP_BANNER;
#else
static constexpr WORD kBannerId = IDB_UNINSTALL_BANNER;
#endif

TEST(ProgramResources, BannerIsATrueColourBitmapOfTheBannerSize) {
  // LoadBitmapW converts the picture to the display's format, so this object shows the size but
  // not the stored colour depth. The depth is read from the raw resource below.
  HBITMAP hBitmap = LoadBitmapW(Self(), MAKEINTRESOURCEW(kBannerId));
  ASSERT_NE(hBitmap, nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObjectW(hBitmap, sizeof(bm), &bm), 0);
  EXPECT_EQ(bm.bmWidth, 498);
  EXPECT_EQ(bm.bmHeight, 67);
  DeleteObject(hBitmap);

  const std::string dib = ResourceBytes(RT_BITMAP, MAKEINTRESOURCEW(kBannerId));
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  // A bitmap resource begins directly with its info header, without the file header of a .bmp. It
  // is copied out because the string's bytes need not be aligned for the structure.
  std::memcpy(&header, dib.data(), sizeof(header));
  EXPECT_EQ(header.biBitCount, 24);
}

#if defined(KESTRO_RESOURCES_SETUP)

TEST(SetupResources, LicenceTextIsUtf8WithByteOrderMarkAndCrLfLines) {
  const std::string eula = ResourceBytes(RT_RCDATA, L"TXT_EULA");
  ASSERT_GT(eula.size(), 3u);
  EXPECT_EQ(eula.substr(0, 3), "\xEF\xBB\xBF");
  // The mark is cut off before the conversion, otherwise it would become a character in front of
  // the heading checked below.
  const std::string body = eula.substr(3);
  // The first call only returns the length, and gives 0 when it meets a sequence that is not valid
  // UTF-8. The second call can then fill a string of exactly that size.
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), static_cast<int>(body.size()), nullptr, 0);
  ASSERT_GT(n, 0) << "not valid UTF-8";
  std::wstring text(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, body.data(), static_cast<int>(body.size()), text.data(), n);
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(text.rfind(L"VARLO END-USER LICENSE AGREEMENT", 0), 0u);
  // Looks at each line feed in turn and stops at the first one without a carriage return before
  // it. A carriage return on its own is not looked for.
  for (size_t i = text.find(L'\n'); i != std::wstring::npos; i = text.find(L'\n', i + 1))
    ASSERT_TRUE(i > 0 && text[i - 1] == L'\r') << "bare line feed at " << i;
}

TEST(SetupResources, TemplatesHaveThePageControlsInOrder) {
  const DWORD page = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
  CheckTemplates({
      {IDD_HOST, 255, 35, page | DS_SETFOREGROUND, false, {}},
      {IDD_SETUP_PAGE,
       332,
       235,
       page,
       true,
       {1033, 1008, 11002, 1034, 1035, 1040, 1041, 1036, 1037, 11001, 2, 1004, 1}},
      {IDD_SETUP_FOLDER,
       332,
       235,
       page,
       true,
       {1033, 1008, 11002, 1034, 1035, 1039, 1001, 1002, 1037, 11001, 2, 1004, 1}},
      {IDD_SETUP_EULA, 332, 235, page, true, {1033, 1008, 11002, 1042, 1043, 1037, 11001, 2, 1004, 1}},
      {IDD_SETUP_PROGRESS, 332, 235, page, true, {1033, 1008, 11002, 1034, 1032, 1013, 1037, 11001, 2, 1004, 1}},
      {IDD_SETUP_LANGUAGE, 200, 62, page, true, {1038, 1}},
  });
}

TEST(SetupResources, PagesShareBannerLinesAndButtonsAndKeepTheirOwnControlsApart) {
  for (WORD id : {IDD_SETUP_PAGE, IDD_SETUP_FOLDER, IDD_SETUP_EULA, IDD_SETUP_PROGRESS}) {
    SCOPED_TRACE(id);
    const auto t = ReadDialogTemplate(Self(), id);
    ASSERT_TRUE(t.has_value());
    const struct {
      DWORD id;
      RECT rect;
    } shared[] = {{1033, {0, 0, 332, 41}},   {11002, {0, 41, 332, 42}},    {11001, {0, 207, 332, 208}},
                  {2, {138, 214, 197, 229}}, {1004, {202, 214, 261, 229}}, {1, {266, 214, 325, 229}}};
    // Places are in dialog units. The three buttons are each 59 wide and 15 high with gaps of 5,
    // for example 138 to 197 and then 202 to 261. A button moved on one page has to move on all
    // four.
    for (const auto& s : shared) {
      const DialogItem* item = Item(*t, s.id);
      ASSERT_NE(item, nullptr) << s.id;
      const RECT rect = Rect(*item);
      EXPECT_TRUE(EqualRect(&rect, &s.rect)) << s.id;
    }
    // The low five bits of a static control's style hold its type as a number, not as separate
    // flags, so they are masked out and compared as a whole. The check box below does the same
    // with its low four bits.
    EXPECT_EQ(Item(*t, 11001)->style & 0x1F, static_cast<DWORD>(SS_GRAYRECT));
    EXPECT_EQ(Item(*t, 1037)->style & 0x1F, static_cast<DWORD>(SS_RIGHT));
    EXPECT_NE(Item(*t, 1)->style & BS_DEFPUSHBUTTON, 0u);
    // The page's own controls sit between the two lines and never on each other.
    std::vector<const DialogItem*> body;
    // Leaves the controls lying wholly between the lines at 41 to 42 and 207 to 208. The banner
    // above and the buttons from 214 down drop out.
    for (const DialogItem& item : t->items)
      if (item.y >= 42 && item.y + item.cy <= 207) body.push_back(&item);
    for (size_t i = 0; i < body.size(); ++i)
      for (size_t j = i + 1; j < body.size(); ++j)
        EXPECT_FALSE(Overlap(Rect(*body[i]), Rect(*body[j]))) << body[i]->id << " and " << body[j]->id;
    // Without this minimum, a filter that matched nothing would let the overlap check pass with no
    // pairs compared.
    EXPECT_GE(body.size(), 3u);
  }
  const auto progress = ReadDialogTemplate(Self(), IDD_SETUP_PROGRESS);
  for (DWORD id : {2u, 1004u, 1u}) EXPECT_NE(Item(*progress, id)->style & WS_DISABLED, 0u) << id;
  // Window class names ignore case, so the comparison does too.
  EXPECT_EQ(_wcsicmp(Item(*progress, 1013)->class_name.c_str(), L"msctls_progress32"), 0);
  const auto page = ReadDialogTemplate(Self(), IDD_SETUP_PAGE);
  // The shared template starts with these controls hidden, so a page that uses one has to show it.
  for (DWORD id : {1035u, 1036u, 1040u, 1041u}) EXPECT_EQ(Item(*page, id)->style & WS_VISIBLE, 0u) << id;
  const auto eula = ReadDialogTemplate(Self(), IDD_SETUP_EULA);
  const DWORD eulaStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL;
  EXPECT_EQ(Item(*eula, 1042)->style & eulaStyle, eulaStyle);
  EXPECT_EQ(Item(*eula, 1043)->style & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
  const auto folder = ReadDialogTemplate(Self(), IDD_SETUP_FOLDER);
  EXPECT_NE(Item(*folder, 1001)->style & ES_AUTOHSCROLL, 0u);
}

#else  // Uninstall

TEST(UninstallResources, TemplatesAreExactlyAsDesigned) {
  const DWORD base = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
  CheckTemplates({
      {IDD_HOST, 255, 35, base, false, {}},
      {IDD_UNINSTALL_STOPPING, 255, 35, base | DS_SETFOREGROUND, true, {129, 0xFFFFFFFF}},
      {IDD_UNINSTALL_PROGRESS,
       332,
       235,
       base | WS_SYSMENU | DS_SETFOREGROUND,
       true,
       {2, 1001, 1, 1036, 11001, 11002, 1004, 1008, 1006, 1002}},
      {IDD_UNINSTALL_COMPLETE,
       332,
       235,
       base | WS_SYSMENU | DS_SETFOREGROUND,
       true,
       {2, 1001, 1, 1036, 1002, 11001, 11002, 1003, 1009}},
  });
  for (WORD id : {IDD_HOST, IDD_UNINSTALL_STOPPING, IDD_UNINSTALL_PROGRESS, IDD_UNINSTALL_COMPLETE}) {
    const auto t = ReadDialogTemplate(Self(), id);
    EXPECT_NE(t->header.ex_style & WS_EX_APPWINDOW, 0u) << id;
  }

  struct Expected {
    WORD dialog;
    DWORD id;
    RECT rect;
    const wchar_t* text;
    bool disabled;
  };
  // Lists each control named for these three dialogs in the CheckTemplates call above. A new
  // control needs its id there and a row here, or its place, text and enabled state go unchecked.
  const Expected expected[] = {
      {IDD_UNINSTALL_STOPPING, 129, {54, 10, 201, 24}, L"Preparing to Uninstall ...", false},
      {IDD_UNINSTALL_STOPPING, 0xFFFFFFFF, {7, 7, 28, 27}, L"", false},
      {IDD_UNINSTALL_PROGRESS, 2, {138, 214, 197, 229}, L"Cancel", true},
      {IDD_UNINSTALL_PROGRESS, 1001, {202, 214, 261, 229}, L"< &Back", true},
      {IDD_UNINSTALL_PROGRESS, 1, {266, 214, 325, 229}, L"&Next >", true},
      {IDD_UNINSTALL_PROGRESS, 1036, {0, 0, 332, 41}, L"", false},
      {IDD_UNINSTALL_PROGRESS, 11001, {0, 207, 332, 208}, L"", false},
      {IDD_UNINSTALL_PROGRESS, 11002, {0, 41, 332, 42}, L"", false},
      {IDD_UNINSTALL_PROGRESS, 1004, {7, 50, 323, 66}, L"Varlo is being removed.", false},
      {IDD_UNINSTALL_PROGRESS, 1008, {20, 79, 280, 87}, L"Please wait...", false},
      {IDD_UNINSTALL_PROGRESS, 1006, {18, 89, 312, 103}, L"", false},
      {IDD_UNINSTALL_PROGRESS, 1002, {25, 16, 198, 24}, L"Removing Varlo", false},
      {IDD_UNINSTALL_COMPLETE, 2, {138, 214, 197, 229}, L"Cancel", true},
      {IDD_UNINSTALL_COMPLETE, 1001, {202, 214, 261, 229}, L"< &Back", true},
      {IDD_UNINSTALL_COMPLETE, 1, {266, 214, 325, 229}, L"&Close", false},
      {IDD_UNINSTALL_COMPLETE, 1036, {0, 0, 332, 41}, L"", false},
      {IDD_UNINSTALL_COMPLETE, 1002, {25, 16, 198, 24}, L"Installation Complete", false},
      {IDD_UNINSTALL_COMPLETE, 11001, {0, 207, 332, 208}, L"", false},
      {IDD_UNINSTALL_COMPLETE, 11002, {0, 41, 332, 42}, L"", false},
      {IDD_UNINSTALL_COMPLETE, 1003, {7, 50, 323, 66}, L"Varlo has been successfully removed.", false},
      {IDD_UNINSTALL_COMPLETE, 1009, {7, 70, 323, 86}, L"Click \"Close\" to exit.", false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(::testing::Message() << e.dialog << "/" << e.id);
    const auto t = ReadDialogTemplate(Self(), e.dialog);
    const DialogItem* item = Item(*t, e.id);
    ASSERT_NE(item, nullptr);
    const RECT rect = Rect(*item);
    EXPECT_TRUE(EqualRect(&rect, &e.rect));
    EXPECT_EQ(item->text, e.text);
    // Checked both ways, so a button that should be enabled fails when the template disables it,
    // as with 1 on the two large pages.
    EXPECT_EQ((item->style & WS_DISABLED) != 0, e.disabled);
  }
  const auto stopping = ReadDialogTemplate(Self(), IDD_UNINSTALL_STOPPING);
  EXPECT_EQ(Item(*stopping, 129)->style & (SS_CENTER | SS_CENTERIMAGE), static_cast<DWORD>(SS_CENTER | SS_CENTERIMAGE));
  EXPECT_EQ(Item(*stopping, 0xFFFFFFFF)->style & SS_ICON, static_cast<DWORD>(SS_ICON));
  // An icon control names its picture by resource number, so its text is empty in the table above
  // and the number is checked here.
  EXPECT_EQ(Item(*stopping, 0xFFFFFFFF)->text_ordinal, IDI_APP);
  const auto progress = ReadDialogTemplate(Self(), IDD_UNINSTALL_PROGRESS);
  EXPECT_EQ(_wcsicmp(Item(*progress, 1006)->class_name.c_str(), L"msctls_progress32"), 0);
  EXPECT_EQ(progress->header.caption, L"Varlo");
  EXPECT_EQ(progress->header.weight, 400);
}

#endif
