#include "toolkit/ribbon/startup/KTPRibbonClasses.h"

#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPainterInstall.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// Referenced by the link option every program with the ribbon gets, so that
// this object, and the start-up it runs, is kept.
const int KTPRibbonLinked = 1;

namespace {

// The frame hook keeps the ribbon as a command bar; the class is checked
// before the ribbon's own operations are used.
CKTPRibbonBar* RibbonFromHook(CKTPRibbonBar* pRibbonBar) {
  return DYNAMIC_DOWNCAST(CKTPRibbonBar, reinterpret_cast<CKTPCommandBar*>(pRibbonBar));
}

BOOL RibbonEntryIsCaptionOnly(CKTPRibbonBar* pRibbonBar) {
  CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar);
  return pBar ? pBar->IsCaptionOnly() : FALSE;
}

int RibbonEntryCaptionOnlyLimit(CKTPRibbonBar* pRibbonBar) {
  CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar);
  return pBar ? pBar->GetCaptionOnlyLimit() : 0;
}

int RibbonEntryCaptionHeight(CKTPRibbonBar* pRibbonBar) {
  CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar);
  return pBar ? pBar->GetRibbonCaptionHeight() : 0;
}

int RibbonEntryTopSpacing(CKTPRibbonBar* pRibbonBar) {
  CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar);
  return pBar ? pBar->GetTopSpacing() : 0;
}

void RibbonEntryDrawFramePart(CKTPRibbonBar* pRibbonBar, CDC* pDC) {
  if (CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar)) pBar->DrawRibbonFramePart(pDC);
}

void RibbonEntryDrawCaption(CKTPRibbonBar* pRibbonBar, CDC* pDC) {
  if (CKTPRibbonBar* pBar = RibbonFromHook(pRibbonBar)) pBar->DrawRibbonCaption(pDC);
}

}  // namespace

void KTPRibbonRegisterClasses() {
  // Naming each class here keeps its object in a program linked against the
  // static library.
  CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CKTPRibbonBar),
      RUNTIME_CLASS(CKTPRibbonBarControlQuickAccessPopup),
      RUNTIME_CLASS(CKTPRibbonGroup),
      RUNTIME_CLASS(CKTPRibbonGroupControlPopup),
      RUNTIME_CLASS(CKTPRibbonGroupOption),
      RUNTIME_CLASS(CKTPRibbonTab),
      RUNTIME_CLASS(CKTPRibbonControlTab),
      RUNTIME_CLASS(CKTPRibbonTabPopupToolBar),
      RUNTIME_CLASS(CKTPRibbonGroupPopupToolBar),
      RUNTIME_CLASS(CKTPRibbonBarMorePopupToolBar),
      RUNTIME_CLASS(CKTPRibbonBackstageView),
      RUNTIME_CLASS(CKTPRibbonBackstageCommand),
      RUNTIME_CLASS(CKTPRibbonBackstageTab),
      RUNTIME_CLASS(CKTPRibbonBackstageMenuSeparator),
      RUNTIME_CLASS(CKTPRibbonBackstageButton),
      RUNTIME_CLASS(CKTPRibbonBackstageSeparator),
      RUNTIME_CLASS(CKTPRibbonControlSystemButton),
      RUNTIME_CLASS(CKTPRibbonSystemPopupBar),
      RUNTIME_CLASS(CKTPRibbonSystemPopupBarPage),
      RUNTIME_CLASS(CKTPRibbonControlSystemPopupBarButton),
      RUNTIME_CLASS(CKTPRibbonControlSystemPopupBarListCaption),
      RUNTIME_CLASS(CKTPRibbonControlSystemPopupBarListItem),
      RUNTIME_CLASS(CKTPRibbonControlSystemPopupBarPinableListItem),
      RUNTIME_CLASS(CKTPRibbonControlSystemRecentFileList),
  };
  for (CRuntimeClass* pClass : classes) AfxRegisterRuntimeClass(pClass);
  // The painters with a run-time class of their own, found by name as the
  // looks' part painters are (made by their looks, never by name).
  CRuntimeClass* const painters[] = {
      RUNTIME_CLASS(CKTPRibbonMarkupTheme),           RUNTIME_CLASS(CKTPRibbonThemeOffice2007System),
      RUNTIME_CLASS(CKTPRibbonOffice2013Theme),       RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2015),
      RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2017), RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2019),
      RUNTIME_CLASS(CKTPRibbonThemeVisualStudio2022),
  };
  for (CRuntimeClass* pClass : painters) AfxRegisterRuntimeClass(pClass);
}

void KTPRibbonStartup() {
  KTPRibbonRegisterClasses();
  KTPFrameRibbonQueries& queries = KTPFrameRibbonCaption();
  queries.pfnIsCaptionOnly = RibbonEntryIsCaptionOnly;
  queries.pfnGetCaptionOnlyLimit = RibbonEntryCaptionOnlyLimit;
  queries.pfnGetRibbonCaptionHeight = RibbonEntryCaptionHeight;
  queries.pfnGetRibbonTopSpacing = RibbonEntryTopSpacing;
  queries.pfnDrawRibbonFramePart = RibbonEntryDrawFramePart;
  queries.pfnDrawRibbonCaption = RibbonEntryDrawCaption;
  KTPRibbonInstallPainterEntries();
}

namespace {
// Runs while the program's static objects are made, before the application
// object starts.
const struct RibbonStartup {
  RibbonStartup() { KTPRibbonStartup(); }
} g_ribbonStartup;
}  // namespace
