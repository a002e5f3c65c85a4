#pragma once
// CKTPTabColorSetVisualStudio2010 (colour id 256): dark blue header painted
// with a small pattern, light captions, a pale yellow selected tab whose
// outer half carries a light gradient on Vista and later.

#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2008.h"

class CKTPTabColorSetVisualStudio2010 : public CKTPTabColorSetVisualStudio2008 {
 public:
  // bPlainSelection: the selected tab plain white, without the gradient.
  explicit CKTPTabColorSetVisualStudio2010(BOOL bPlainSelection = FALSE);

  void RefreshColors() override;
  void FillHeader(CDC* pDC, CRect rc, CKTPTabManager* pTabManager) override;
  COLORREF SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;

  BOOL IsVistaGradient() const { return m_bVistaGradient; }
  BOOL HasHeaderBrush() const { return m_brushHeader.GetSafeHandle() != nullptr; }

 protected:
  // Whether the running system is Vista or later (tests stand in for it).
  virtual BOOL IsVistaOrLater() const;

  BOOL m_bVistaGradient = FALSE;
  int m_nStyle = 0;  // kept for hosts; nothing here reads it
  BOOL m_bPlainSelection;
  CBitmap m_bmpHeader;
  CKTPBrush m_brushHeader;
};
