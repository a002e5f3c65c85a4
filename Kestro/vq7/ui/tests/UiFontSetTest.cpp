#include "Kestro/vq7/ui/UiFontSet.h"

#include "Kestro/product/Language.h"
#include "Kestro/vq7/ui/GdiPlus.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "UiTestSupport.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using Kestro::UiFontSet;
using Kestro::vq7::tstring;

namespace {

// A machine with the given faces installed, each under its own name unless
// renamed (the installed font's own form of the name).
UiFontSet::Inputs machine(
    uint16_t uiLanguageId, std::set<std::wstring> installed, std::map<std::wstring, std::wstring> renamed = {})
{
    UiFontSet::Inputs inputs;
    inputs.uiLanguageId = uiLanguageId;
    inputs.userUiLanguage = 0x0409;
    inputs.productType = VER_NT_WORKSTATION;
    inputs.windows7OrLater = true;
    inputs.checkFace = [installed, renamed](tstring& face) {
        if (installed.count(face.str()) == 0) return false;
        auto name = renamed.find(face.str());
        if (name != renamed.end()) face = tstring(name->second);
        return true;
    };
    return inputs;
}

const std::set<std::wstring> kWindowsFaces
    = {L"MS Shell Dlg", L"MS Shell Dlg 2", L"Malgun Gothic", L"Courier New", L"Consolas", L"Segoe UI",
        L"Microsoft YaHei UI", L"MS UI Gothic", L"Microsoft JhengHei UI", L"Simplified Arabic Fixed"};

}  // namespace

TEST(UiFontSet, LanguageFaceFollowsTheUiLanguageOfEveryLanguage)
{
    struct Expected {
        const wchar_t* face;
        uint32_t fixedPitch;
    };
    const std::map<uint16_t, Expected> special = {
        {0x0001, {L"Simplified Arabic Fixed", 1}},
        {0x0029, {L"Simplified Arabic Fixed", 1}},
        {0x0004, {L"Microsoft YaHei UI", 0}},
        {0x0011, {L"MS UI Gothic", 0}},
        {0x0012, {L"Malgun Gothic", 0}},
        {0x7C04, {L"Microsoft JhengHei UI", 0}},
    };
    int specialSeen = 0;
    for (int index = 0; index < Kestro::kLanguageCount; ++index) {
        const uint16_t langId = Kestro::Language::primaryLangId(index);
        const UiFontSet fonts(machine(langId, kWindowsFaces));
        auto row = special.find(langId);
        const Expected expected = row != special.end() ? row->second : Expected {L"Consolas", 1};
        if (row != special.end()) ++specialSeen;
        EXPECT_EQ(fonts.languageFace.str(), expected.face) << "language " << index;
        EXPECT_EQ(fonts.languageFaceFixedPitch, expected.fixedPitch) << "language " << index;
        // Korean dialogs use the Korean face throughout (see KoreanRules).
        const bool korean = langId == 0x0012;
        EXPECT_EQ(fonts.dialogFace.str(), korean ? L"Malgun Gothic" : L"MS Shell Dlg") << "language " << index;
        EXPECT_EQ(fonts.dialogFace2.str(), korean ? L"Malgun Gothic" : L"MS Shell Dlg 2") << "language " << index;
    }
    // Arabic, Persian, both Chinese, Japanese and the two Korean rows.
    EXPECT_EQ(specialSeen, 7);
}

TEST(UiFontSet, FacesTakeTheInstalledNameAndFallBack)
{
    // No Consolas: the console face becomes the installed Courier New's name,
    // and so does an English UI's language face, with fixed pitch.
    std::set<std::wstring> faces = kWindowsFaces;
    faces.erase(L"Consolas");
    const UiFontSet fonts(machine(0x0009, faces, {{L"Courier New", L"Courier New Installed"}}));
    EXPECT_EQ(fonts.consoleFace.str(), L"Courier New Installed");
    EXPECT_EQ(fonts.languageFace.str(), L"Courier New Installed");
    EXPECT_EQ(fonts.languageFaceFixedPitch, 1u);
    EXPECT_EQ(fonts.uiFace.str(), L"MS Shell Dlg");
    EXPECT_EQ(fonts.uiFace2.str(), L"MS Shell Dlg 2");
    EXPECT_EQ(fonts.uiFace3.str(), L"MS Shell Dlg");

    // A missing language face falls back to the console face, fixed pitch.
    faces = kWindowsFaces;
    faces.erase(L"MS UI Gothic");
    const UiFontSet japanese(machine(0x0011, faces));
    EXPECT_EQ(japanese.languageFace.str(), L"Consolas");
    EXPECT_EQ(japanese.languageFaceFixedPitch, 1u);

    // Faces without a fallback stay empty.
    const UiFontSet bare(machine(0x0009, {}));
    EXPECT_TRUE(bare.dialogFace.empty());
    EXPECT_TRUE(bare.segoeFace.empty());
    EXPECT_TRUE(bare.consoleFace.empty());
    EXPECT_TRUE(bare.languageFace.empty());
}

TEST(UiFontSet, KoreanRules)
{
    // A Korean UI on Windows 7 or later: every dialog face is the Korean face.
    const UiFontSet korean(machine(0x0012, kWindowsFaces));
    for (const tstring* face :
        {&korean.dialogFace, &korean.dialogFace2, &korean.uiFace, &korean.uiFace2, &korean.uiFace3})
        EXPECT_EQ(face->str(), L"Malgun Gothic");

    // English UI, Korean user language: only the two UI faces.
    UiFontSet::Inputs inputs = machine(0x0009, kWindowsFaces);
    inputs.userUiLanguage = 0x0412;
    const UiFontSet user(inputs);
    EXPECT_EQ(user.uiFace.str(), L"Malgun Gothic");
    EXPECT_EQ(user.uiFace2.str(), L"Malgun Gothic");
    EXPECT_EQ(user.dialogFace.str(), L"MS Shell Dlg");
    EXPECT_EQ(user.uiFace3.str(), L"MS Shell Dlg");

    // A Korean UI without a known product type is not a Korean UI.
    inputs = machine(0x0012, kWindowsFaces);
    inputs.productType = 0;
    const UiFontSet unknown(inputs);
    EXPECT_EQ(unknown.dialogFace.str(), L"MS Shell Dlg");
    EXPECT_EQ(unknown.uiFace.str(), L"MS Shell Dlg");
}

TEST(UiFontSet, CodingFaces)
{
    const UiFontSet neither(machine(0x0009, kWindowsFaces));
    EXPECT_FALSE(neither.hasDotumChe);
    EXPECT_FALSE(neither.hasD2Coding);
    EXPECT_TRUE(neither.dotumCheFace.empty());
    EXPECT_TRUE(neither.d2CodingFace.empty());

    std::set<std::wstring> faces = kWindowsFaces;
    faces.insert(L"D2Coding");
    const UiFontSet d2(machine(0x0009, faces));
    EXPECT_TRUE(d2.hasD2Coding);
    EXPECT_EQ(d2.dotumCheFace.str(), L"D2Coding");

    faces = kWindowsFaces;
    faces.insert(L"DotumChe");
    const UiFontSet dotum(machine(0x0009, faces));
    EXPECT_EQ(dotum.d2CodingFace.str(), L"DotumChe");

    faces.insert(L"Roboto");
    const UiFontSet roboto(machine(0x0009, faces));
    EXPECT_TRUE(roboto.hasRoboto);
    EXPECT_FALSE(roboto.hasRobotoMono);
    EXPECT_TRUE(roboto.robotoMonoFace.empty());
}

TEST(UiFontSet, TheRunningSystemGivesUsableDialogFaces)
{
    const UiFontSet& fonts = UiFontSet::instance();
    EXPECT_EQ(&fonts, &UiFontSet::instance());
    printf("dialogFace=%ls dialogFace2=%ls segoe=%ls console=%ls courier=%ls korean=%ls language=%ls roboto=%d\n",
        fonts.dialogFace.c_str(), fonts.dialogFace2.c_str(), fonts.segoeFace.c_str(), fonts.consoleFace.c_str(),
        fonts.courierFace.c_str(), fonts.koreanFace.c_str(), fonts.languageFace.c_str(), fonts.hasRoboto);
    EXPECT_FALSE(fonts.dialogFace.empty());
    EXPECT_FALSE(fonts.dialogFace2.empty());
    EXPECT_FALSE(fonts.consoleFace.empty());
    EXPECT_FALSE(fonts.languageFace.empty());

    // Every language's set on this machine: each face the dialogs use exists.
    for (int index = 0; index < Kestro::kLanguageCount; ++index) {
        UiFontSet::Inputs inputs = UiFontSet::Inputs::system();
        inputs.uiLanguageId = Kestro::Language::primaryLangId(index);
        const UiFontSet set(inputs);
        EXPECT_FALSE(set.dialogFace.empty()) << index;
        EXPECT_FALSE(set.dialogFace2.empty()) << index;
        EXPECT_FALSE(set.uiFace.empty()) << index;
        EXPECT_FALSE(set.languageFace.empty()) << index;
    }
}

TEST(UiFontSet, CollectionBuiltAheadGivesTheSameFaces)
{
    // The font set as it comes without the warm-up, then again while the
    // warm-up may still be building the collection on its thread: the
    // lookups wait for it and find the same faces.
    const UiFontSet before(UiFontSet::Inputs::system());
    Kestro::vq7::win32::installed_fonts_warmup& warmup = Kestro::vq7::win32::installed_fonts_warmup::get();
    warmup.start();
    warmup.start();  // once only
    EXPECT_TRUE(warmup.started());
    const UiFontSet after(UiFontSet::Inputs::system());
    warmup.wait();
    warmup.wait();
    EXPECT_EQ(after.dialogFace.str(), before.dialogFace.str());
    EXPECT_EQ(after.dialogFace2.str(), before.dialogFace2.str());
    EXPECT_EQ(after.segoeFace.str(), before.segoeFace.str());
    EXPECT_EQ(after.consoleFace.str(), before.consoleFace.str());
    EXPECT_EQ(after.languageFace.str(), before.languageFace.str());
    EXPECT_EQ(after.hasRoboto, before.hasRoboto);
}

// Every language's name in the dialog font, for a person to look at
// (bin\screenshots\vq7_ui_fonts_<face>.png): no empty boxes where the
// prefix's script font covers the script.
TEST(UiFontSet, ScreenshotOfEveryLanguageInTheDialogFont)
{
    const UiFontSet& fonts = UiFontSet::instance();
    Kestro::vq7::win32::logfont font;
    font.set(fonts.dialogFace2.c_str(), 9, Kestro::vq7::win32::logfont::points);
    HFONT handle = CreateFontIndirectW(font.get());
    ASSERT_NE(handle, nullptr);

    const int rowHeight = 18;
    HWND window = CreateWindowExW(0, L"STATIC", L"Dialog font", WS_POPUP | WS_CAPTION | WS_VISIBLE | SS_WHITERECT, 10,
        10, 420, Kestro::kLanguageCount * rowHeight + 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    for (int index = 0; index < Kestro::kLanguageCount; ++index) {
        const DWORD exStyle = Kestro::Language::isRightToLeft(index) ? WS_EX_RTLREADING : 0;
        HWND label
            = CreateWindowExW(exStyle, L"STATIC", Kestro::Language::displayName(index), WS_CHILD | WS_VISIBLE | SS_LEFT,
                8, 4 + index * rowHeight, 400, rowHeight, window, nullptr, nullptr, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
    }
    uitest::pump(200);
    std::wstring name = fonts.dialogFace2.str();
    for (wchar_t& unit : name)
        if (unit == L' ') unit = L'_';
    EXPECT_TRUE(testkit::captureWindowToPng(window, testkit::screenshotDir() + L"\\vq7_ui_fonts_" + name + L".png"));
    DestroyWindow(window);
    DeleteObject(handle);
}
