#pragma once
// CKTPMessageBarPaintManager: how a message bar looks: a strip with a framed
// message area, push buttons and a close button, and the bar's metrics. The
// paint manager creates one in its constructor and deletes it; looks
// replace it with their own variant, and CKTPMessageBarThemeOffice2010 is
// installed when the loaded resource style is an Office 2010 one. It reads
// the bar only through its accessors (toolkit/commandbars/statusbar). UI
// thread only.
#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPPaintManager;
class CKTPMessageBar;
struct CKTPMessageBarButton;

class CKTPMessageBarPaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPMessageBarPaintManager)
 public:
  explicit CKTPMessageBarPaintManager(CKTPPaintManager* pPaintManager);
  ~CKTPMessageBarPaintManager() override;

  virtual void RefreshMetrics();
  virtual void FillMessageBar(CDC* pDC, CKTPMessageBar* pBar);
  virtual void DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton);
  virtual CRect GetCloseButtonRect(int nRight, int nHeight);
  virtual CSize GetButtonSize();
  virtual int GetBarHeight();
  virtual CRect GetMargins();

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }

  CKTPPaintManagerColor m_clrBack;
  CKTPPaintManagerColor m_clrText;
  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrMessage;

 protected:
  CKTPPaintManager* m_pPaintManager;  // the owner, not owned
};

// The message bar of a loaded Office 2010 style: a plain framed strip and a
// close button of crossed lines.
class CKTPMessageBarThemeOffice2010 : public CKTPMessageBarPaintManager {
  DECLARE_DYNAMIC(CKTPMessageBarThemeOffice2010)
 public:
  explicit CKTPMessageBarThemeOffice2010(CKTPPaintManager* pPaintManager);

  void RefreshMetrics() override;
  void FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) override;
  void DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) override;
  CRect GetCloseButtonRect(int nRight, int nHeight) override;
};
