/*
 * Dresses the program through two toolkit objects: KTPSystemMetrics supplies the base sizes and
 * KTPSkinManager holds the skin. loadProgramSkin fixes the sizes first, then gives the manager its
 * exclusions and options, loads the description, and finally writes its own numbers and fonts over
 * the manager's metrics. That order matters: exclusions and options have to be in place when
 * LoadSkin runs, and the metrics come after it because they are meant to replace the loaded ones.
 * skinDescriptionFor just picks a resource name and touches no state. unloadProgramSkin works on
 * the same manager and does nothing when no schema is loaded.
 */
#include "setup/app/ProgramSkin.h"

#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "Kestro/vq7/ui/UiFontSet.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace Kestro {
namespace {

// Modules whose import tables the skin's API hook must leave alone: system
// and driver libraries and the client's own helpers. "*" ends a prefix.
constexpr const wchar_t* kSkinExcludedModules[] = {
    L"SetupAPI*",
    L"AUDIOSES.dll",
    L"BCRYPT.dll",
    L"CRYPT32.dll",
    L"CRYPTBASE.dll",
    L"CRYPTNET.dll",
    L"CRYPTSP.dll",
    L"CRYPTUI.dll",
    L"DBGHELP.dll",
    L"DDRAW.dll",
    L"DNSAPI.dll",
    L"DSOUND.dll",
    L"DWMAPI.dll",
    L"DXCore.dll",
    L"DXGI.dll",
    L"DXVA2.dll",
    L"GLU32.dll",
    L"IPHLPAPI.dll",
    L"MCIWAVE.dll",
    L"MMDEVAPI.dll",
    L"MSWSOCK.dll",
    L"NCRYPT.dll",
    L"NETAPI32.dll",
    L"NETUTILS.dll",
    L"PSAPI.dll",
    L"RPCRT4.dll",
    L"RPCRTREMOTE.dll",
    L"SETUPAPI.dll",
    L"URLMON.dll",
    L"WEBIO.dll",
    L"WINHTTP.dll",
    L"WININET.dll",
    L"WINMM.dll",
    L"WINNSI.dll",
    L"WINSTA.dll",
    L"WINTRUST.dll",
    L"WS2_32.dll",
    L"D3D*",
    L"DBGCORE*",
    L"DHCPCSVC*",
    L"IGA*",
    L"IGC*",
    L"IGD*",
    L"IGFX*",
    L"LIBMFX*",
    L"MFXPLUGIN*",
    L"NVAPI*",
    L"NVCU*",
    L"NVD3DUMX*",
    L"NVFAT*",
    L"NVSCPAPI*",
    L"NVSPCAP*",
    L"NVWG*",
    L"OPENGL*",
    L"VCOMP*",
    L"WDMAUD*",
    L"MFEHC*",
    L"MFEHI*",
    L"TS_HC*",
    L"ISMCFILEHOOK*",
    L"LIBCEF*",
    L"LIBEGL*",
    L"LIBGLES*",
    L"CHROME_ELF*",
    L"DXCOMPILER*",
    L"VULKAN*",
    L"VK_*",
    L"DXIL*",
    L"EMBEDDEDBROWSERWEBVIEW*",
    L"Q5Browser*",
    L"Q5BrowserExport*",
    L"Q5BrowserFishEye*",
    L"Q5BrowserIPC*",
    L"Q5ChromiumEF*",
    L"Q5ChromiumWV*",
    L"Q5Diva*",
    L"Q5GPSGmap*",
    L"Q5HDP*",
    L"Q5Libav*",
    L"Q5PanicRecorder*",
    L"Q5ScreenKeyboard*",
    L"Q5StringTable*",
};
// Adding or removing an entry fails the build until the 82 is changed too.
static_assert(sizeof kSkinExcludedModules / sizeof kSkinExcludedModules[0] == 82);

// Returns the structure by value, so the result stays valid after lf, which get() points into, is
// gone.
LOGFONTW fontSetFont(const vq7::tstring& face, int points) {
  vq7::win32::logfont lf;
  lf.set(face.c_str(), points, vq7::win32::logfont::points);
  return *lf.get();
}

}  // namespace

// Several ids share one description. An id without a case, such as 44, gets RudovaTYPE1.ini, so
// the result is never null; 52, the id in SetupApp.cpp, gives RudovaKESTRO.ini.
const wchar_t* skinDescriptionFor(int32_t productId) {
  switch (productId) {
    case 41:
    case 42:
    case 47:
    case 52:
    case 1012:
    case 1013:
    case 1016:
      return L"RudovaKESTRO.ini";
    case 43:
      return L"RudovaMORAV.ini";
    case 51:
      return L"RudovaGLENTRACK.ini";
    default:
      return L"RudovaTYPE1.ini";
  }
}

void loadProgramSkin(const wchar_t* description, bool hookThreadCreation) {
  if (KTP_SYSTEM_METRICS* metrics = KTPSystemMetrics()) {
    metrics->m_cyBorder = 1;
    metrics->m_cyCaption = 22;
    metrics->m_cyFrame = 4;
    metrics->m_cxSmallIcon = 16;
    metrics->m_cySmallIcon = 16;
    metrics->m_cxIcon = 32;
    metrics->m_cyIcon = 32;
  }
  CKTPSkinManager* skin = KTPSkinManager();
  // Without a manager, setSkinLoaded is not reached and ModuleInfo keeps the state it had.
  if (skin == nullptr) return;
  if (!hookThreadCreation) skin->hookThreadCreation = FALSE;
  for (const wchar_t* module : kSkinExcludedModules) skin->ExcludeModule(module);
  skin->SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors | ktpSkinApplyMenus);
  // A failed load is recorded but does not end the function: the metrics below are still written
  // if GetMetrics returns an object.
  const bool loaded = skin->LoadSkin(vq7::ModuleInfo::get().fileName().c_str(), description) != FALSE;
  vq7::ModuleInfo::get().setSkinLoaded(loaded);

  CKTPSkinManagerMetrics* skinMetrics = skin->GetMetrics();
  if (skinMetrics == nullptr) return;
  // The skin's caption height is 24, while the toolkit's base metrics above got 22; the two are
  // separate objects.
  skinMetrics->m_cyCaption = skinMetrics->m_cyOsCaption = 24;
  skinMetrics->m_cySmallCaption = skinMetrics->m_cyOsSmallCaption = 19;
  const UiFontSet& fonts = UiFontSet::instance();
  LOGFONTW caption = fontSetFont(fonts.dialogFace, 9);
  LOGFONTW smallCaption = fontSetFont(fonts.dialogFace, 8);
  LOGFONTW menu = fontSetFont(fonts.dialogFace2, 9);
  skinMetrics->m_fntCaption.CreateFontIndirect(&caption);
  skinMetrics->m_fntSmCaption.CreateFontIndirect(&smallCaption);
  skinMetrics->m_fntMenu.CreateFontIndirect(&menu);
  skinMetrics->m_nBorderSize = 1;
  skinMetrics->m_cxBorder = skinMetrics->m_cyBorder = 1;
  skinMetrics->m_cxEdge = skinMetrics->m_cyEdge = 2;
  skinMetrics->m_cxHScroll = skinMetrics->m_cyHScroll = 17;
  skinMetrics->m_cxVScroll = skinMetrics->m_cyVScroll = 17;
  skinMetrics->m_cxOsVScroll = 17;
}

void unloadProgramSkin() {
  CKTPSkinManager* skin = KTPSkinManager();
  if (skin == nullptr || skin->GetSchema() == nullptr) return;
  skin->LoadSkin(nullptr, nullptr);
  skin->RemoveAll(TRUE);
}

}  // namespace Kestro
