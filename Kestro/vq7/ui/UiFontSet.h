// The process-wide set of type faces the dialogs use, chosen from what the
// machine has: each face is checked through GDI+ and holds the family name
// GDI+ reports for it (the installed font's own form of the name), is
// replaced by its fallback when missing, or stays empty when it has none.
// The language face follows UiLanguageId (Kestro/product/Language.h) at the
// moment the set is first built.
//
// Threads: instance() builds the set once (thread-safe); afterwards it is
// only read, from any thread. Destroyed at exit with the other singletons.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace Kestro {

class UiFontSet {
public:
    static const UiFontSet& instance();

    // What the choice depends on; the defaults ask the running system.
    struct Inputs {
        uint16_t uiLanguageId = 0x0009;    // UiLanguageId
        uint16_t userUiLanguage = 0x0409;  // GetUserDefaultUILanguage()
        BYTE productType = 0;              // OS product type (0 unknown)
        bool windows7OrLater = false;      // Windows 6.1 or later
        // Checks one face: replaces it by the installed family name and
        // returns true, or returns false (the caller then empties it).
        std::function<bool(vq7::tstring& face)> checkFace;

        // The running process's values and the GDI+ check.
        static Inputs system();
    };
    explicit UiFontSet(const Inputs& inputs);

    // The language face and its fixed-pitch flag for a UiLanguageId value.
    static const wchar_t* languageFaceFor(uint16_t uiLanguageId, uint32_t* fixedPitch);

    vq7::tstring dialogFace;
    vq7::tstring dialogFace2;
    vq7::tstring koreanFace;
    vq7::tstring courierFace;
    vq7::tstring consoleFace;
    vq7::tstring segoeFace;
    vq7::tstring dotumCheFace;
    vq7::tstring d2CodingFace;
    vq7::tstring robotoFace;
    vq7::tstring robotoCondensedFace;
    vq7::tstring robotoMonoFace;
    vq7::tstring uiFace;
    vq7::tstring uiFace2;
    vq7::tstring uiFace3;
    vq7::tstring languageFace;
    uint32_t languageFaceFixedPitch = 0;
    bool hasDotumChe = false;
    bool hasD2Coding = false;
    bool hasRoboto = false;
    bool hasRobotoCondensed = false;
    bool hasRobotoMono = false;
};

}  // namespace Kestro
