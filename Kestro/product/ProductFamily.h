#pragma once
// The facts of the product family that Setup, Uninstall and the product
// records share: where the family keeps its registry values and what they are
// called, the desktop client's program type and component bit, the services
// it installs, and the programs it takes out of the Fault Tolerant Heap. Each
// fact is spelt here once; a program that writes a value and the one that
// reads or removes it name the same constant, so the two cannot drift.
//
// Every key lies under HKEY_LOCAL_MACHINE (the launcher key also under
// HKEY_CURRENT_USER) in the 32-bit registry view (vq7::RegistryView::Wow32),
// where the family's 32-bit programs have always kept them.

#include <array>
#include <cstdint>

namespace Kestro::Family {

// Keys.
inline constexpr const wchar_t* kKey = L"SOFTWARE\\TAVRO";
inline constexpr const wchar_t* kKeyName = L"TAVRO";  // kKey's last name, under "SOFTWARE"
inline constexpr const wchar_t* kOptionsKey = L"SOFTWARE\\TAVRO.QEN";
inline constexpr const wchar_t* kMobilePlayerKey = L"SOFTWARE\\TAVRO.UMZ";
inline constexpr const wchar_t* kLauncherKey = L"SOFTWARE\\TAVRO\\TAVRO_Launcher";
inline constexpr const wchar_t* kLauncherUiKey = L"SOFTWARE\\TAVRO\\TAVRO_Launcher\\UI";
inline constexpr const wchar_t* kLauncherUiName = L"UI";  // kLauncherUiKey below kLauncherKey

// Values of kKey (and kMobilePlayerKey for the mobile player). A component's
// version values are its prefix followed by "Version" and "VersionCode".
inline constexpr const wchar_t* kPathValue = L"Path";
inline constexpr const wchar_t* kDateValue = L"Date";
inline constexpr const wchar_t* kProgramTypesValue = L"ProgramTypes";
inline constexpr const wchar_t* kClientPrefix = L"Varlo";  // the desktop client's component prefix
inline constexpr const wchar_t* kClientVersionValue = L"VarloVersion";
inline constexpr const wchar_t* kClientVersionCodeValue = L"VarloVersionCode";

// Values of kLauncherUiKey ("LANGUAGE" also under HKEY_CURRENT_USER).
inline constexpr const wchar_t* kOemValue = L"OEM";
inline constexpr const wchar_t* kTypeValue = L"TYPE";
inline constexpr const wchar_t* kLanguageValue = L"LANGUAGE";
inline constexpr const wchar_t* kCertValue = L"CERT";
inline constexpr const wchar_t* kSiteValue = L"SITE";

// Values of kOptionsKey.
inline constexpr const wchar_t* kStartAppOption = L"Setup.Options.StartApp";
inline constexpr const wchar_t* kStartBonjourOption = L"Setup.Options.StartServiceBonjour";

// The desktop client: its bit in "ProgramTypes" and its component bit among
// the suite's components.
inline constexpr int32_t kDesktopClientType = 4096;
inline constexpr int32_t kDesktopClientComponent = 0x10000;

// Services: the player service the client installs and the Bonjour service.
inline constexpr const wchar_t* kPlayerService = L"Q5Client.Service.HDPlayer";
inline constexpr const wchar_t* kBonjourService = L"Bonjour Service";
// The services the client's install leaves running, which Uninstall stops.
inline constexpr std::array<const wchar_t*, 2> kServices = {kPlayerService, kBonjourService};

// The programs Setup adds to the Fault Tolerant Heap exclusion list and
// Uninstall removes from it again.
inline constexpr std::array<const wchar_t*, 9> kHeapExclusionPrograms = {
    L"Q5Client.exe",
    L"Q5ChromiumEF.exe",
    L"Q5ConfTool.exe",
    L"Q5RemoteSetup.exe",
    L"Q5PlayService.exe",
    L"Q5HDPservice.exe",
    L"AdministrationService.exe",
    L"MonitoringService.exe",
    L"StreamingService.exe",
};

}  // namespace Kestro::Family
