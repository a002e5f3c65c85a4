#pragma once
// The skin object of month calendars: the calendar keeps its own painting
// and takes the skin's window, text, caption and grey-text colours, renewed
// at every metrics refresh (after a skin change too). One thread: the
// window's. A calendar created while a skin is loaded takes its colours as
// soon as it exists.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectMonthCal : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectMonthCal)
 public:
  CKTPSkinObjectMonthCal() = default;
  void RefreshMetrics() override;

 protected:
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
