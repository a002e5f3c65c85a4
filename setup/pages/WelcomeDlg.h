#pragma once
// WelcomeDlg: the first wizard page. It offers the operations its option
// mask allows (install and/or upgrade, repair, remove) as radio buttons
// created at run time under the guide line, and keeps the choice in the
// process-wide setupMode. With a single operation the radio and its label
// are hidden. Back is disabled: the page ends with Next or Cancel.

#include <cstdint>
#include <map>
#include <memory>

#include "setup/dialogs/BaseInstallDlg.h"

namespace Kestro {

class WelcomeDlg : public BaseInstallDlg {
 public:
  static constexpr UINT IDD = 137;
  static constexpr int32_t kOfferInstall = 0x1;
  static constexpr int32_t kOfferRepair = 0x2;
  static constexpr int32_t kOfferRemove = 0x4;
  static constexpr int32_t kOfferUpgrade = static_cast<int32_t>(0x80000000u);
  static constexpr int kRadioIds[3] = {2060, 2061, 2062};

  WelcomeDlg(int32_t optionMask, int32_t programTypes);
  ~WelcomeDlg() override;

  // The mask for an overlap state (0 none, 1 some, 2 all installed).
  static int32_t optionMaskFor(int32_t overlapState, bool upgrade);
  // Whether the mask offers an operation (0 install, 1 repair, 2 remove).
  static bool offers(int32_t optionMask, int operation);

  int32_t optionMask() const { return optionMask_; }

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void onRadio(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  void createRadios();

  int32_t optionMask_;
  int32_t programTypes_;
  std::map<int, std::unique_ptr<CButton>> radios_;
};

}  // namespace Kestro
