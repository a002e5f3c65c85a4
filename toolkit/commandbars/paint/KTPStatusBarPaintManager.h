#pragma once
// CKTPStatusBarPaintManager: how a status bar looks: its background, the
// panes with their text, icon or markup, switch panes, pane buttons, the
// borders and separators between panes and the size gripper. The paint
// manager creates one in its constructor and deletes it; looks replace it
// with their own variant. It reads the bar and its panes only through their
// accessors (toolkit/commandbars/statusbar). UI thread only.
#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPPaintManager;
class CKTPStatusBar;
class CKTPStatusBarPane;
class CKTPStatusBarSwitchPane;

class CKTPStatusBarPaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPStatusBarPaintManager)
 public:
  explicit CKTPStatusBarPaintManager(CKTPPaintManager* pPaintManager);
  ~CKTPStatusBarPaintManager() override;

  virtual void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar);
  virtual void DrawStatusBarPaneEntry(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane);
  virtual void DrawPaneButtonBack(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane);
  // The width of the switches; with a null DC only measures.
  virtual int DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane);
  virtual void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane);
  virtual void DrawPaneSeparator(CDC* pDC, int x, int nTop, int nBottom);
  virtual void DrawGripper(CDC* pDC, CRect rc);
  virtual void RefreshMetrics();
  virtual COLORREF GetPaneTextColor(CKTPStatusBarPane* pPane);

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }
  // Whether the owner wants the system's status-bar style and has it open:
  // then the background, pane borders and gripper are the style's parts.
  BOOL IsThemed() const;

  CKTPPaintManagerColor m_clrBackground;
  CKTPPaintManagerColor m_clrText;
  CKTPPaintManagerColor m_clrTextGray;
  CKTPPaintManagerColor m_clrGripperLite;
  CKTPPaintManagerColor m_clrGripperDark;

 protected:
  CKTPPaintManager* m_pPaintManager;  // the owner, not owned
};
