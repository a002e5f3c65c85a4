#pragma once
// A tab manager host and an appearance for the paint manager's tests: the
// host lays itself out in a fixed rectangle on a memory DC; the appearance
// gives exact lengths (a tab's data, when set), a 20-pixel row, and records
// what it is asked to draw.
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace tabs_test {

class CTestAppearance : public CKTPTabPaintManagerTheme {
 public:
  void RefreshMetrics() override { m_nRowHeight = 20; }
  int GetItemLength(CDC* pDC, CKTPTabManagerItem* pItem) override {
    return pItem->GetData() ? static_cast<int>(pItem->GetData())
                            : CKTPTabPaintManagerTheme::GetItemLength(pDC, pItem);
  }
  void DrawTabItem(CDC* /*pDC*/, CKTPTabManagerItem* pItem) override { m_drawn.push_back(pItem->GetIndex()); }
  void DrawText(CDC* pDC, CKTPTabManager* pTabManager, CString& strText, LPRECT lpRect, UINT nFormat) override {
    m_texts.push_back(std::wstring(strText.GetString()));
    m_formats.push_back(nFormat);
    CKTPTabPaintManagerTheme::DrawText(pDC, pTabManager, strText, lpRect, nFormat);
  }

  std::vector<int> m_drawn;
  std::vector<std::wstring> m_texts;
  std::vector<UINT> m_formats;
};

class CTestTabManager : public CKTPTabManager {
 public:
  CTestTabManager(CKTPTabPaintManager* pPaintManager, CRect rcArea) : m_pPaintManager(pPaintManager), m_rcArea(rcArea) {
    m_dc.CreateCompatibleDC(nullptr);
  }
  ~CTestTabManager() override { m_pPaintManager = nullptr; }

  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void Reposition() override {
    if (m_pPaintManager) m_rcResult = m_pPaintManager->RepositionTabControl(this, &m_dc, m_rcArea);
  }
  void RedrawControl(LPCRECT /*lpRect*/, BOOL /*bAnimate*/) override {}
  BOOL DrawIcon(CDC* /*pDC*/, CPoint /*pt*/, CKTPTabManagerItem* /*pItem*/, BOOL /*bDraw*/,
                CSize& /*szIcon*/) const override {
    return FALSE;
  }
  CKTPTabManagerItem* Add(int nLength, LPCWSTR lpszCaption = L"") {
    CKTPTabManagerItem* pItem = new CKTPTabManagerItem();
    pItem->SetData(static_cast<DWORD_PTR>(nLength));
    pItem->SetCaption(lpszCaption);
    return AddItem(-1, pItem);
  }
  void SetArea(CRect rc) { m_rcArea = rc; }
  CDC& DC() { return m_dc; }

  CRect m_rcResult;

 private:
  CKTPTabPaintManager* m_pPaintManager;
  CRect m_rcArea;
  CDC m_dc;
};

// A paint manager with the test appearance installed and icons off.
inline CTestAppearance* InstallTestAppearance(CKTPTabPaintManager& pm) {
  CTestAppearance* pAppearance = new CTestAppearance();
  pm.SetAppearanceSet(pAppearance);
  pm.m_bShowIcons = FALSE;
  return pAppearance;
}

}  // namespace tabs_test
