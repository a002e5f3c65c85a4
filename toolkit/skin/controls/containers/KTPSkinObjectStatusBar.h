#pragma once
// The skin object of status bars. The control paints itself: its panes and
// size grip come from the visual-style calls the skin answers, its face
// from the skin's colours. The object only makes the bar measure itself
// again (WM_SETTINGCHANGE) when it is created and whenever the skin's
// metrics change, so that its height follows the skin's font and borders.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectStatusBar : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectStatusBar)
 public:
  CKTPSkinObjectStatusBar();
  // The frame's refresh, then a re-measure later: the refresh may run
  // inside the bar's own processing. WM_SETTINGCHANGE carries a pointer and
  // so cannot be posted (the system refuses it); a private message is
  // posted instead and sends it when it arrives.
  void RefreshMetrics() override;

  // The posted request to re-measure (registered by name, wParam and lParam 0).
  static UINT GetRemeasureMessage();

 protected:
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRemeasureMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
