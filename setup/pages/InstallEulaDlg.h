#pragma once
// InstallEulaDlg: the licence page. Shows the licence from "bin\EULA.txt"
// beside Setup when it exists and is not empty, else from the program's
// "TXT_EULA" resource (both UTF-8; a byte-order mark is skipped), and lets
// the user go on only while "I accept" is ticked. The tick is process-wide
// (licenceAccepted), so it survives going Back and coming again.

#include <string>

#include "setup/dialogs/BaseInstallDlg.h"

namespace Kestro {

extern bool licenceAccepted;

class InstallEulaDlg : public BaseInstallDlg {
 public:
  static constexpr UINT IDD = 134;
  static constexpr int kTextId = 1042;
  static constexpr int kAcceptId = 1043;

  InstallEulaDlg();
  ~InstallEulaDlg() override;

  // The licence file's text: empty when it is missing, cannot be opened or
  // is empty. Read in blocks of 4096 bytes; a read error ends the text there.
  static std::wstring readLicenceFile(const std::wstring& path);
  // The built-in licence text of the program.
  static std::wstring readLicenceResource();

 protected:
  BOOL OnInitDialog() override;
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void onAccept();

  DECLARE_MESSAGE_MAP()

 private:
  void movePointerToNext();

  CFont licenceFont_;
};

}  // namespace Kestro
