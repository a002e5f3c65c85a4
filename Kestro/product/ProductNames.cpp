// The brand rows of the product family. Every text here is a brand or product
// name; which ids share a row, and where a table falls back, is fixed by the
// family's release agreements and must not change without the brand owners.
// Product 52 (program kind 7) is the build both programs ship as: "Varlo",
// installed to C:\Varlo, package tag "Varlo" (Varlo.znx, Varlo\QEN.msi).

#include "Kestro/product/ProductNames.h"

namespace Kestro::ProductNames {

namespace {

constexpr int32_t X = kNoId;

// Texts that two tables must share.
constexpr const wchar_t* kVarlo = L"Varlo";
constexpr const wchar_t* kDasol = L"Dasol Viewer";       // product 1016, every kind
constexpr const wchar_t* kYeoul = L"Yeoul Station";      // product 1021, every kind
constexpr const wchar_t* kSoriClient = L"Sori Monitor";  // product 1019, kind 7 and others without 0x80
constexpr const wchar_t* kNexaroSuite = L"Nexaro Central Management System";

constexpr Row kClientNames[] = {
    {{6, X, X, X, X}, L"Sorano Viewer"},
    {{11, X, X, X, X}, L"Brightfield Client"},
    {{17, X, X, X, X}, L"Castellan Monitor"},
    {{20, X, X, X, X}, L"Vidora Client"},
    {{22, X, X, X, X}, L"Lumetra Desktop"},
    {{23, X, X, X, X}, L"Aegion Station"},
    {{26, X, X, X, X}, L"Pelliq Watch"},
    {{29, X, X, X, X}, L"Nexaro Central"},
    {{34, X, X, X, X}, L"Hanbit Viewer"},
    {{36, X, X, X, X}, L"Meridane Client"},
    {{41, 52, X, X, X}, kVarlo},
    {{43, X, X, X, X}, L"Tessaly Client"},
    {{49, X, X, X, X}, L"Kazemi Monitor"},
    {{50, X, X, X, X}, L"Sorano Pro Viewer"},
    {{51, X, X, X, X}, L"Veltrax Client"},
    {{53, X, X, X, X}, L"Ardenne Station"},
    {{1007, 1014, 1015, X, X}, L"Daon Viewer"},
    {{1009, X, X, X, X}, L"Bitna Client"},
    {{1010, X, X, X, X}, L"Sejin Monitor"},
    {{1011, X, X, X, X}, L"Haneul Station"},
    {{1013, X, X, X, X}, L"Mirae Station"},
    {{1016, X, X, X, X}, kDasol},
    {{1017, X, X, X, X}, L"Areum Client"},
    {{1018, X, X, X, X}, L"Gaon Viewer"},
    {{1019, X, X, X, X}, kSoriClient},
    {{1020, X, X, X, X}, L"Nuri Client"},
    {{1021, X, X, X, X}, kYeoul},
};

constexpr Row kOtherKindNames[] = {
    {{11, X, X, X, X}, L"Brightfield Server"},
    {{17, X, X, X, X}, L"Castellan"},
    {{23, X, X, X, X}, L"Aegion Server"},
    {{29, X, X, X, X}, L"Nexaro"},
    {{33, X, X, X, X}, L"Orvane Server"},
    {{41, 47, 52, X, X}, L"Varlo Server"},
    {{43, X, X, X, X}, L"Tessaly Server"},
    {{48, X, X, X, X}, L"Hanbit Server"},
    {{1002, X, X, X, X}, L"Jinsol Server"},
    {{1007, 1014, 1015, X, X}, L"Daon Server"},
    {{1010, X, X, X, X}, L"Sejin Server"},
    {{1011, X, X, X, X}, L"Haneul Server"},
    {{1016, X, X, X, X}, kDasol},
    {{1017, X, X, X, X}, L"Areum Server", 0x40, L"Areum Server Lite"},
    {{1018, X, X, X, X}, L"Gaon Server"},
    {{1019, X, X, X, X}, kSoriClient, 0x80, L"Sori NVR"},
    {{1020, X, X, X, X}, L"Nuri Server", 0x40, L"Nuri Server Lite"},
    {{1021, X, X, X, X}, kYeoul},
};

constexpr Row kClientFullNames[] = {
    {{26, X, X, X, X}, L"Pelliq Watch Professional"},
    {{1018, X, X, X, X}, L"Gaon Viewer Plus"},
};

constexpr Row kMobilePlayerFullNames[] = {
    {{41, 42, 47, 52, 1012}, L"Varlo Mobile Player"},
};

// Flag-dependent rows hold no unflagged text: only the flagged product has a
// fixed full name, the rest are built from display name and edition.
constexpr Row kOtherKindFullNames[] = {
    {{29, X, X, X, X}, L"Nexaro Central Management Server"},
    {{23, X, X, X, X}, L"Aegion Security Server"},
    {{1019, X, X, X, X}, nullptr, 0x80, L"Sori Network Video Recorder"},
};

constexpr Row kClientSuiteNames[] = {
    {{6, 50, X, X, X}, L""},
    {{29, X, X, X, X}, kNexaroSuite},
    {{51, X, X, X, X}, L"Veltrax Video Management Client"},
    {{1013, X, X, X, X}, L"Mirae Integrated Monitoring Station"},
    {{53, 1009, 1010, 1011, 1019}, L"Integrated Video Management Client"},
};

constexpr Row kClientFolders[] = {
    {{41, 52, X, X, X}, kVarlo},
    {{6, X, X, X, X}, L"SoranoViewer"},
    {{29, X, X, X, X}, L"Nexaro Central"},
    {{50, X, X, X, X}, L"SoranoPro"},
    {{51, X, X, X, X}, L"Veltrax\\Client"},
    {{53, X, X, X, X}, L"Ardenne"},
    {{1013, X, X, X, X}, L"Mirae"},
    {{1019, X, X, X, X}, L"Sori"},
    {{1021, X, X, X, X}, L"Yeoul"},
};

constexpr Row kMobilePlayerFolders[] = {
    {{41, 42, 47, 52, 1012}, L"Varlo Mobile Player"},
};

constexpr Row kClientTags[] = {
    {{6, X, X, X, X}, L"SRV"},
    {{50, X, X, X, X}, L"SRP"},
    {{51, X, X, X, X}, L"VTX"},
    {{53, X, X, X, X}, L"ADS"},
};

}  // namespace

const wchar_t* const kDefaultClientName = kVarlo;
const wchar_t* const kDefaultServerName = L"Zorv";
const wchar_t* const kMobilePlayerName = L"UMZ Player";
const std::span<const Row> clientNames = kClientNames;
const std::span<const Row> otherKindNames = kOtherKindNames;

const std::span<const Row> clientFullNames = kClientFullNames;
const std::span<const Row> mobilePlayerFullNames = kMobilePlayerFullNames;
const wchar_t* const kPlainMobilePlayerFullName = L"UMZ Mobile Player";
const std::span<const Row> otherKindFullNames = kOtherKindFullNames;

// Kinds 1, 3, 4, 5 and 6 are the family's services and share one word.
const wchar_t* const programKindEditions[10] = {
    L"Server",    // 0
    L"Service",   // 1
    L"Recorder",  // 2
    L"Service",   // 3
    L"Service",   // 4
    L"Service",   // 5
    L"Service",   // 6
    L"Client",    // 7
    L"Web",       // 8
    L"UMZ",       // 9: the mobile player's product code
};
const wchar_t* const kEdition17Kind0 = L"Enterprise";
const wchar_t* const kEdition41And47Kind0 = L"Pro Server";
const wchar_t* const kEdition41And47OtherKinds = L"Pro";
const wchar_t* const kEdition29OtherKinds = L"Central";

const wchar_t* const kDefaultClientSuiteName = L"Video Surveillance Desktop Client";
// Appended directly to "Installing %s" on the progress page, hence the blank.
const wchar_t* const kSuiteName23Kind7 = L" Security Suite";
const wchar_t* const kSuiteName23OtherKinds = L"Aegion Security Server Suite";
const std::span<const Row> clientSuiteNames = kClientSuiteNames;

const std::span<const Row> clientFolders = kClientFolders;
const std::span<const Row> mobilePlayerFolders = kMobilePlayerFolders;
const wchar_t* const kPlainMobilePlayerFolder = L"UMZ Player";

const std::span<const Row> clientTags = kClientTags;
const wchar_t* const kMobilePlayerTag = L"UMZ";

}  // namespace Kestro::ProductNames
