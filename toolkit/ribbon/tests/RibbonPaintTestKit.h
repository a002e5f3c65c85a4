#pragma once
// What the ribbon painter tests share: a painter that draws nothing of its
// own but writes down each drawing call (and may fill a colour where told),
// a look that owns such a painter the way a command-bar look owns its own,
// and the DPI for a test's time.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/zip/KTPZip.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace ribbon_paint_test {

// The process-wide DPI for the test's time.
class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
  DpiScope(const DpiScope&) = delete;
  DpiScope& operator=(const DpiScope&) = delete;
};

// Writes every call down as "Operation" or "Operation:detail".
class CLoggingRibbonPainter : public CKTPRibbonPaintManager {
 public:
  explicit CLoggingRibbonPainter(CKTPPaintManager* pOwner) : CKTPRibbonPaintManager(pOwner) { ++s_nAlive; }
  ~CLoggingRibbonPainter() override { --s_nAlive; }

  void RefreshMetrics() override {
    CKTPRibbonPaintManager::RefreshMetrics();
    ++m_nRefreshed;
  }
  void DrawGroup(CDC* pDC, CKTPRibbonGroup* pGroup) override {
    Log("DrawGroup:" + Narrow(pGroup ? pGroup->GetCaption() : CString()));
    // Wider than the group: whatever shows outside it was not clipped.
    if (pDC && pGroup && m_clrFill != static_cast<COLORREF>(-1)) {
      CRect rc = pGroup->GetRect();
      rc.InflateRect(20, 20);
      pDC->FillSolidRect(rc, m_clrFill);
    }
  }
  void FillGroupsArea(CDC*, CKTPRibbonTab*, CRect) override { Log("FillGroupsArea"); }
  CSize DrawGroupPopupButton(CDC*, CKTPControl*, BOOL) override {
    Log("DrawGroupPopupButton");
    return CSize(0, 0);
  }
  void FillRibbonBar(CDC* pDC, CKTPRibbonBar* pBar) override {
    Log("FillRibbonBar");
    if (pDC && pBar && pBar->GetSafeHwnd() && m_clrBar != static_cast<COLORREF>(-1)) {
      CRect rc;
      pBar->GetClientRect(&rc);
      pDC->FillSolidRect(rc, m_clrBar);
    }
  }
  CSize DrawGroupOptionButton(CDC*, CKTPControl*, BOOL) override {
    Log("DrawGroupOptionButton");
    return CSize(0, 0);
  }
  void DrawContextHeaders(CDC*, CKTPRibbonBar*, CKTPRibbonTabContextHeaders*) override { Log("DrawContextHeaders"); }
  void DrawRibbonTab(CDC*, CKTPRibbonTab* pTab) override {
    Log("DrawRibbonTab:" + Narrow(pTab ? pTab->GetCaption() : CString()));
  }
  void FillContextTabsBackground(CDC*, CKTPRibbonBar*, CRect) override { Log("FillContextTabsBackground"); }
  void FillGroupPopupToolBar(CDC*, CKTPRibbonGroup* pGroup, CKTPCommandBar* pBar) override {
    Log("FillGroupPopupToolBar");
    m_pLastGroup = pGroup;
    m_pLastBar = pBar;
  }
  BOOL DrawRibbonCaptionBar(CDC*, CKTPRibbonBar*, BOOL) override {
    Log("DrawRibbonCaptionBar");
    return TRUE;
  }
  void DrawRibbonFrameCaption(CDC*, CKTPRibbonBar*, BOOL) override { Log("DrawRibbonFrameCaption"); }
  BOOL DrawQuickAccessCustomizeButton(CDC*, CKTPControl*) override { return FALSE; }
  BOOL DrawQuickAccessMoreButton(CDC*, CKTPControl*) override { return FALSE; }
  void DrawSystemButton(CDC*, CKTPControl*, CRect) override {}
  void DrawGroupsScrollButton(CDC*, CKTPControl*, BOOL) override {}
  void DrawPopupToolBarFrame(CDC*, CKTPCommandBar*) override {}
  void FillSystemPopupBar(CDC*, CKTPCommandBar*) override {}
  CSize DrawSystemPopupBarButton(CDC*, CKTPControl*) override { return CSize(0, 0); }
  BOOL DrawControlGroupEntry(CDC*, CKTPControl* pControl) override {
    Log("DrawControlGroupEntry");
    m_pLastControl = pControl;
    return m_bDrawGroupEntry;
  }
  int GetCaptionHeight(CKTPRibbonBar*) override { return 0; }
  CSize GetGroupOptionButtonSize() override { return CSize(0, 0); }

  // The frame-icon cache, for a test that plants what a first draw found.
  void SetCachedFrameIcon(HICON hIcon, BOOL bAlpha) {
    m_hCachedFrameIcon = hIcon;
    m_bCachedFrameIconAlpha = bAlpha;
  }

  static std::string Narrow(const CString& str) {
    std::string s;
    for (int i = 0; i < str.GetLength(); ++i) s += static_cast<char>(str[i]);
    return s;
  }
  void Log(const std::string& s) { m_log.push_back(s); }

  std::vector<std::string> m_log;
  int m_nRefreshed = 0;
  BOOL m_bDrawGroupEntry = TRUE;
  COLORREF m_clrFill = static_cast<COLORREF>(-1);
  // The whole bar's background when set.
  COLORREF m_clrBar = static_cast<COLORREF>(-1);
  CKTPRibbonGroup* m_pLastGroup = nullptr;
  CKTPCommandBar* m_pLastBar = nullptr;
  CKTPControl* m_pLastControl = nullptr;
  inline static int s_nAlive = 0;
};

// For the test's time, the looks without a painter of their own make a
// logging painter (and count how many they made).
class DefaultPainterScope {
 public:
  DefaultPainterScope() : m_pfnSaved(KTPRibbonPainter().pfnCreateDefault) {
    s_nMade = 0;
    KTPRibbonPainter().pfnCreateDefault = &Make;
  }
  ~DefaultPainterScope() { KTPRibbonPainter().pfnCreateDefault = m_pfnSaved; }
  DefaultPainterScope(const DefaultPainterScope&) = delete;
  DefaultPainterScope& operator=(const DefaultPainterScope&) = delete;

  static int Made() { return s_nMade; }

 private:
  static CKTPRibbonPaintManager* Make(CKTPPaintManager* pOwner) {
    ++s_nMade;
    return new CLoggingRibbonPainter(pOwner);
  }
  inline static int s_nMade = 0;
  CKTPRibbonPaintManager* (*m_pfnSaved)(CKTPPaintManager*);
};

// For the test's time, looks without a painter of their own make none.
class NoDefaultPainterScope {
 public:
  NoDefaultPainterScope() : m_pfnSaved(KTPRibbonPainter().pfnCreateDefault) {
    KTPRibbonPainter().pfnCreateDefault = nullptr;
  }
  ~NoDefaultPainterScope() { KTPRibbonPainter().pfnCreateDefault = m_pfnSaved; }
  NoDefaultPainterScope(const NoDefaultPainterScope&) = delete;
  NoDefaultPainterScope& operator=(const NoDefaultPainterScope&) = delete;

 private:
  CKTPRibbonPaintManager* (*m_pfnSaved)(CKTPPaintManager*);
};

// A default look of the test's own, refreshed, released at the end; with a
// DefaultPainterScope alive its painter is a logging one.
class Look {
 public:
  Look() : m_p(new CKTPCommandBarsOffice2000Theme()) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;
  CKTPCommandBarsOffice2000Theme* operator->() const { return m_p; }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }
  CLoggingRibbonPainter* Painter() const { return static_cast<CLoggingRibbonPainter*>(m_p->GetRibbonPaintManager()); }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

// A markup painter of class T whose parts come from an archive in memory
// (LoadParts opens it, loads the parts and counts the loads); an archive
// that is none leaves every part empty.
template <class T>
class CArchivePainter : public T {
 public:
  CArchivePainter(CKTPPaintManager* pOwner, std::string archive) : T(pOwner), m_archive(std::move(archive)) {}
  void LoadParts(BOOL bReload) override {
    if (bReload) this->m_bPartsLoaded = FALSE;
    if (this->m_bPartsLoaded) return;
    ++m_nLoads;
    HZIP hZip = OpenZip(m_archive.data(), static_cast<unsigned int>(m_archive.size()), nullptr);
    if (!hZip) return;
    this->LoadPartsFromArchive(hZip, nullptr);
    CloseZip(hZip);
  }

  std::string m_archive;
  int m_nLoads = 0;
};

// A 32-bit surface in one colour, read back by pixel.
using Surface = commandbars_test::Canvas;

}  // namespace ribbon_paint_test
