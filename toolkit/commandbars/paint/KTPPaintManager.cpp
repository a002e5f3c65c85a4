#include "toolkit/commandbars/paint/KTPPaintManager.h"

#include "toolkit/commandbars/frame/KTPFramePaintManager.h"

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/drawing/KTPFontFamilyScope.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"

IMPLEMENT_DYNAMIC(CKTPPaintManager, CKTPCmdTarget)

BOOL g_bFrameDwmAllowed = FALSE;

// ---------------------------------------------------------------------------
// Construction and destruction.

CKTPPaintManager::CKTPPaintManager() {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_nEditLabelGap = pDpi->ScaleX(4);
  m_nSplitButtonDropDownWidth = pDpi->ScaleY(11);
  m_nSplitButtonDropDownHeight = pDpi->ScaleY(2) * 2 + 20;
  m_nSplitButtonPopupWidth = pDpi->ScaleX(20);
  m_strPreferredFace = L"Tahoma";

  m_pThemeStatus = new CKTPWinThemeWrapper(TRUE);
  m_pThemeButton = new CKTPWinThemeWrapper(TRUE);

  // Disabled and shadow images were made in the old look's colours.
  KTPImageManager()->ResetDerivedImages();

  // The part painters, in the order gallery, slider, progress, scroll bar
  // (which takes no owner), status bar, message bar.
  m_pGalleryPaintManager = new CKTPControlGalleryPaintManager(this);
  m_pSliderPaintManager = new CKTPSliderThemeOffice2007System(this);
  m_pProgressPaintManager = new CKTPProgressPaintManager(this);
  m_pScrollBarPaintManager = new CKTPScrollBarThemeWindowsUx();
  m_pStatusBarPaintManager = new CKTPStatusBarPaintManager(this);
  m_pMessageBarPaintManager = new CKTPMessageBarPaintManager(this);
  // Holds the creator's reference; shadows still on screen hold their own.
  m_pShadowManager = new CKTPShadowManager();

  // user32 is always mapped in a GUI process; nothing is loaded here.
  if (HMODULE hUser = ::GetModuleHandleW(L"USER32"))
    m_pfnSetLayeredWindowAttributes =
        reinterpret_cast<PFNSETLAYEREDWINDOWATTRIBUTES>(::GetProcAddress(hUser, "SetLayeredWindowAttributes"));
}

CKTPPaintManager::~CKTPPaintManager() {
  // The shadow and ribbon painters are reference-counted.
  delete m_pGalleryPaintManager;
  m_pGalleryPaintManager = nullptr;
  delete m_pSliderPaintManager;
  m_pSliderPaintManager = nullptr;
  delete m_pProgressPaintManager;
  m_pProgressPaintManager = nullptr;
  delete m_pFramePaintManager;
  m_pFramePaintManager = nullptr;
  delete m_pScrollBarPaintManager;
  m_pScrollBarPaintManager = nullptr;
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = nullptr;
  delete m_pMessageBarPaintManager;
  m_pMessageBarPaintManager = nullptr;
  delete m_pThemeStatus;
  m_pThemeStatus = nullptr;
  delete m_pThemeButton;
  m_pThemeButton = nullptr;
  if (CKTPRibbonPaintManager* pRibbonPaintManager = m_pRibbonPaintManager) {
    m_pRibbonPaintManager = nullptr;
    if (KTPRibbonPainter().pfnRelease) KTPRibbonPainter().pfnRelease(pRibbonPaintManager);
  }
  if (CKTPShadowManager* pShadowManager = m_pShadowManager) {
    m_pShadowManager = nullptr;
    pShadowManager->InternalRelease();
  }

  // Bars that observe this paint manager forget it here and fetch the
  // current one again. An observer's fault must not leave the destructor.
  try {
    NotifyObservers(&IKTPPaintManagerEvents::OnPaintManagerDestroyed);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// The theme factory's table.

namespace {

constexpr int kMaxThemeEntries = 64;
KTPPaintManagerThemeEntry g_themeEntries[kMaxThemeEntries];
int g_nThemeEntries = 0;
PFNKTPISCOMPOSITIONENABLED g_pfnCompositionQuery = nullptr;

BOOL IsCompositionEnabled() {
  if (g_pfnCompositionQuery) return g_pfnCompositionQuery();
  CKTPWinThemeWrapper wrapper(TRUE);
  return wrapper.IsCompositionEnabled();
}

// Whether a theme id keeps composed frames, for ids whose look has not
// installed a creator (and so no column value of its own): the looks that
// draw their own frames turn composition off.
BOOL DefaultFrameDwmAllowed(int nTheme) {
  switch (nTheme) {
    case 5:
    case 6:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FALSE;
    default:
      return TRUE;
  }
}

}  // namespace

void KTPInstallPaintManagerThemes(const KTPPaintManagerThemeEntry* pEntries, int nCount) {
  if (!pEntries) return;
  for (int i = 0; i < nCount; ++i) {
    const KTPPaintManagerThemeEntry& entry = pEntries[i];
    int nSlot = 0;
    while (nSlot < g_nThemeEntries && g_themeEntries[nSlot].nTheme != entry.nTheme) ++nSlot;
    if (nSlot == g_nThemeEntries) {
      // The table is sized for every id the factory knows; an id beyond it
      // keeps the default look rather than overrunning the table.
      if (g_nThemeEntries == kMaxThemeEntries) continue;
      ++g_nThemeEntries;
    }
    g_themeEntries[nSlot] = entry;
  }
}

void KTPSetPaintManagerCompositionQuery(PFNKTPISCOMPOSITIONENABLED pfnQuery) { g_pfnCompositionQuery = pfnQuery; }
BOOL KTPIsFrameCompositionEnabled() { return IsCompositionEnabled(); }

const KTPPaintManagerThemeEntry* KTPFindPaintManagerTheme(int nTheme) {
  for (int i = 0; i < g_nThemeEntries; ++i)
    if (g_themeEntries[i].nTheme == nTheme && g_themeEntries[i].pfnCreate) return &g_themeEntries[i];
  return nullptr;
}

CKTPPaintManager* CKTPPaintManager::CreateTheme(int nTheme) {
  g_bFrameDwmAllowed = IsCompositionEnabled();
  const KTPPaintManagerThemeEntry* pEntry = KTPFindPaintManagerTheme(nTheme);
  CKTPPaintManager* pPaintManager = pEntry ? pEntry->pfnCreate(nTheme) : new CKTPCommandBarsOffice2000Theme();
  if (!pPaintManager) AfxThrowMemoryException();
  const BOOL bAllowed = pEntry ? pEntry->bFrameDwmAllowed : DefaultFrameDwmAllowed(nTheme);
  if (!bAllowed) g_bFrameDwmAllowed = FALSE;
  pPaintManager->m_nThemeId = nTheme;
  return pPaintManager;
}

// ---------------------------------------------------------------------------
// The process-wide current paint manager.

namespace {

// The slot itself holds no count of its own beyond the one it was given:
// at toolkit shutdown it releases one reference, which destroys the paint
// manager when nothing else holds it.
struct CurrentPaintManagerSlot {
  CKTPPaintManager* pPaintManager = nullptr;
  ~CurrentPaintManagerSlot() {
    CKTPPaintManager* p = pPaintManager;
    if (!p) return;
    // The paint manager's observers may ask for the current one while it
    // goes; they must find the slot empty, not the dying object.
    if (p->InternalAddRef() == 2) pPaintManager = nullptr;
    p->InternalRelease();
    p->InternalRelease();
  }
};

// The services a paint manager uses are made first, so that they outlive
// the slot (and the paint manager it releases) at shutdown.
void MakeSlotDependencies() {
  KTPImageManager();
  KTPColorManager();
}

CKTPSingleton<CurrentPaintManagerSlot>& SlotHolder() {
  static CKTPSingleton<CurrentPaintManagerSlot> holder(&MakeSlotDependencies);
  return holder;
}

CurrentPaintManagerSlot* Slot() { return SlotHolder().GetInstance(); }

// The reference count, read as an increment followed by a release.
LONG ReadCount(CKTPPaintManager* p) {
  p->InternalAddRef();
  return static_cast<LONG>(p->InternalRelease());
}

}  // namespace

void CKTPPaintManager::SetTheme(int nTheme) {
  // A look may refresh itself while it is made (theme 11 sets its font
  // height), and is refreshed again below: the font faces asked after
  // meanwhile come from one enumeration.
  CKTPFontFamilyScope families;
  CKTPPaintManager* p = CreateTheme(nTheme);
  CurrentPaintManagerSlot* pSlot = Slot();
  CKTPPaintManager* pOld = pSlot->pPaintManager;
  pSlot->pPaintManager = p;

  KTPColorManager()->ResetCustomColors();
  p->m_nThemeId = 10;
  p->RefreshMetrics();
  KTPRefreshColors(FALSE);

  if (pOld && pOld != p) {
    // Every holder of the old paint manager now holds one on the new one.
    const LONG nOld = ReadCount(pOld);
    LONG nNew = ReadCount(p);
    while (nNew < nOld) nNew = static_cast<LONG>(p->InternalAddRef());
    while (nNew > nOld) nNew = static_cast<LONG>(p->InternalRelease());
    while (pOld->InternalRelease() > 0) {
    }
  }

  p->m_nThemeId = nTheme;
  // A loaded Office 2010 resource style brings its own message bar.
  if (KTPResourceImages()->m_strIniFileName.Find(L"OFFICE2010") >= 0) {
    delete p->m_pMessageBarPaintManager;
    p->m_pMessageBarPaintManager = nullptr;
    p->m_pMessageBarPaintManager = new CKTPMessageBarThemeOffice2010(p);
    p->m_pMessageBarPaintManager->RefreshMetrics();
  }
}

CKTPPaintManager* KTPPaintManager() {
  CurrentPaintManagerSlot* pSlot = Slot();
  if (!pSlot->pPaintManager) CKTPPaintManager::SetTheme(0);
  return pSlot->pPaintManager;
}

CKTPPaintManager* KTPPaintManagerAddRef() {
  CurrentPaintManagerSlot* pSlot = Slot();
  if (!pSlot->pPaintManager) {
    // The creation reference is the caller's.
    CKTPPaintManager::SetTheme(0);
    return pSlot->pPaintManager;
  }
  pSlot->pPaintManager->InternalAddRef();
  return pSlot->pPaintManager;
}

void KTPPaintManagerRelease() {
  // After the toolkit's shutdown the slot is gone: nothing to release.
  CurrentPaintManagerSlot* pSlot = SlotHolder().Peek();
  if (!pSlot || !pSlot->pPaintManager) return;
  CKTPPaintManager* p = pSlot->pPaintManager;
  if (p->InternalAddRef() == 2) pSlot->pPaintManager = nullptr;
  p->InternalRelease();
  p->InternalRelease();
}
