#pragma once
// CUninstallDlg: the invisible host dialog of Uninstall and the uninstall
// sequence run on it: confirmation, stopping the client's programs, stopping
// and deleting the two services, the removal, the firewall rules and the
// completion page. Every other dialog of the run is a modal child of it. No
// step's failure stops the sequence. UI thread only.

#include "platform/platform.h"

#include "Kestro/vq7/ui/DialogFontLayout.h"

namespace Kestro {

class CUninstallDlg : public CDialog {
 public:
  explicit CUninstallDlg(CWnd* parent = nullptr);
  ~CUninstallDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The whole sequence; returns when it is over or was cancelled.
  void runUninstall();

 protected:
  void OnDestroy();
  void OnPaint();
  HCURSOR OnQueryDragIcon();

 private:
  vq7::win32::dialog_font_layout fontLayout_;
  HICON icon_ = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace Kestro
