/*
 * Chooses the dialogs' type faces in two passes: candidate names are first checked against the
 * installed and private fonts, and those not found are emptied; then the empty ones are filled
 * from faces that were found. The inputs carry the system values and the check itself, so the
 * constructor can also run with other values. The private collection has to be built before the
 * checks, and the order of the fallbacks matters because later ones use the results of earlier
 * ones.
 */
#include "Kestro/vq7/ui/UiFontSet.h"

#include "Kestro/product/Language.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/ui/GdiPlus.h"

namespace Kestro {

namespace {

using vq7::tstring;
namespace gdip = vq7::win32::gdip;

// The GDI+ check of one face: the installed family's own name, or a family
// of exactly that name in the private collection.
bool checkFaceWithGdiplus(tstring& face)
{
    if (face.empty()) return false;
    const vq7::win32::gdiplus_api& api = vq7::win32::gdiplus_api::get();
    if (!api.loaded()) return false;
    // A collection still being built ahead is finished first (never two at once).
    vq7::win32::installed_fonts_warmup::get().wait();
    gdip::GpFontFamily* family = nullptr;
    // A GDI+ status of 0 is success. For a private face the name stays as it was passed in.
    if (api.create_font_family_from_name(face.c_str(), nullptr, &family) != 0 || family == nullptr)
        return vq7::win32::private_fonts::get().has_family(face);
    WCHAR name[LF_FACESIZE] = {};
    const bool named = api.get_family_name(family, name, 0) == 0;
    // Released before the result is looked at, so that a failed name query does not leak the
    // family.
    api.delete_font_family(family);
    if (!named) return false;
    name[LF_FACESIZE - 1] = L'\0';
    face = tstring(name);
    return true;
}

}  // namespace

UiFontSet::Inputs UiFontSet::Inputs::system()
{
    Inputs inputs;
    inputs.uiLanguageId = UiLanguageId::instance().get();
    inputs.userUiLanguage = GetUserDefaultUILanguage();
    const vq7::win32::os_version& os = vq7::win32::os_version::get();
    inputs.productType = os.product_type();
    inputs.windows7OrLater = os.is_at_least(6, 1);
    inputs.checkFace = checkFaceWithGdiplus;
    return inputs;
}

const UiFontSet& UiFontSet::instance()
{
    static const UiFontSet fontSet(Inputs::system());
    return fontSet;
}

const wchar_t* UiFontSet::languageFaceFor(uint16_t uiLanguageId, uint32_t* fixedPitch)
{
    struct Row {
        uint16_t langId;
        const wchar_t* face;
        uint32_t fixedPitch;
    };
    // The whole id is compared, not its primary language: 0x0012 finds Malgun Gothic, while 0x0412
    // matches no row and gets Consolas with the flag 1.
    static const Row rows[] = {
        {0x0001, L"Simplified Arabic Fixed", 1},
        {0x0029, L"Simplified Arabic Fixed", 1},
        {0x0004, L"Microsoft YaHei UI", 0},
        {0x0011, L"MS UI Gothic", 0},
        {0x0012, L"Malgun Gothic", 0},
        {0x7C04, L"Microsoft JhengHei UI", 0},
    };
    for (const Row& row : rows) {
        if (row.langId != uiLanguageId) continue;
        if (fixedPitch != nullptr) *fixedPitch = row.fixedPitch;
        return row.face;
    }
    if (fixedPitch != nullptr) *fixedPitch = 1;
    return L"Consolas";
}

UiFontSet::UiFontSet(const Inputs& inputs)
    : dialogFace(L"MS Shell Dlg"), dialogFace2(L"MS Shell Dlg 2"), koreanFace(L"Malgun Gothic"),
      courierFace(L"Courier New"), consoleFace(L"Consolas"), segoeFace(L"Segoe UI"), dotumCheFace(L"DotumChe"),
      d2CodingFace(L"D2Coding"), robotoFace(L"Roboto"), robotoCondensedFace(L"Roboto Condensed"),
      robotoMonoFace(L"Roboto Mono")
{
    // The holder first, so that at exit the private collection is released
    // while GDI+ still runs.
    vq7::win32::gdiplus_holder& holder = vq7::win32::gdiplus_holder::get();
    vq7::win32::private_fonts& privateFonts = vq7::win32::private_fonts::get();
    if (!privateFonts.empty() && holder.start()) privateFonts.build_collection();

    languageFace = languageFaceFor(inputs.uiLanguageId, &languageFaceFixedPitch);

    {
        // GDI+ for the length of the checks, on a token of its own.
        CGdiPlusSession session;
        if (vq7::win32::gdiplus_api::get().loaded()) session.Start();
        // An empty face is the mark for "not found" that the fallbacks below test. Without a check
        // function every face ends up empty.
        auto check = [&inputs](tstring& face) {
            const bool found = inputs.checkFace && !face.empty() && inputs.checkFace(face);
            if (!found) face = tstring();
            return found;
        };
        check(dialogFace);
        check(dialogFace2);
        check(koreanFace);
        check(courierFace);
        check(consoleFace);
        check(segoeFace);
        check(languageFace);
        hasDotumChe = check(dotumCheFace);
        hasD2Coding = check(d2CodingFace);
        hasRoboto = check(robotoFace);
        hasRobotoCondensed = check(robotoCondensedFace);
        hasRobotoMono = check(robotoMonoFace);
    }

    const bool koreanUi = inputs.uiLanguageId == 0x0012 && inputs.productType != 0 && inputs.windows7OrLater;
    // The mask keeps the primary language, so 0x0412 gives 0x12. If Malgun Gothic was not found,
    // uiFace stays empty here and takes the dialog face below.
    if ((inputs.userUiLanguage & 0x3FF) == 0x12 || koreanUi) {
        uiFace = koreanFace;
        uiFace2 = koreanFace;
    }
    if (uiFace.empty()) uiFace = dialogFace;
    if (uiFace2.empty()) uiFace2 = dialogFace2;
    if (consoleFace.empty()) consoleFace = courierFace;
    // Must follow the uiFace fallbacks: without the Korean face, uiFace already holds dialogFace,
    // and copying it back changes nothing. A Korean user language alone leaves the dialog faces as
    // they are.
    if (koreanUi) {
        dialogFace = uiFace;
        dialogFace2 = uiFace2;
        uiFace3 = uiFace;
    } else {
        uiFace3 = dialogFace;
    }
    // Comes after consoleFace has had its own fallback, so a missing language face can still end
    // as Courier New.
    if (languageFace.empty()) {
        languageFace = consoleFace;
        languageFaceFixedPitch = 1;
    }
    // The two faces stand in for each other, but the has flags keep telling what was really found.
    // With neither present, both names stay empty.
    if (hasD2Coding) {
        if (!hasDotumChe) dotumCheFace = d2CodingFace;
    } else {
        d2CodingFace = dotumCheFace;
    }
}

}  // namespace Kestro
