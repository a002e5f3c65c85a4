/*
 * Turns an option mask into radio buttons, and a click on one into setupMode. createRadios and
 * onRadio both ask offers, so buttons and clicks follow the same mask. radios_ owns the buttons,
 * keyed by operation, from OnInitDialog until OnDestroy.
 */
#include "setup/pages/WelcomeDlg.h"

#include <string>

#include "Kestro/product/TextIds.h"
#include "setup/pages/SetupMode.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(WelcomeDlg, BaseInstallDlg)
  ON_WM_DESTROY()
  ON_CONTROL_RANGE(BN_CLICKED, 2060, 2062, &WelcomeDlg::onRadio)
END_MESSAGE_MAP()

WelcomeDlg::WelcomeDlg(int32_t optionMask, int32_t programTypes)
    : BaseInstallDlg(IDD), optionMask_(optionMask), programTypes_(programTypes) {}

WelcomeDlg::~WelcomeDlg() = default;

int32_t WelcomeDlg::optionMaskFor(int32_t overlapState, bool upgrade) {
  switch (overlapState) {
    case 0:
      return kOfferInstall;
    case 1:
      // With some programs installed and no upgrade this is 0x1 | 0x2 | 0x4 = 0x7; with an
      // upgrade, repair and remove give way to kOfferUpgrade.
      return kOfferInstall | (upgrade ? kOfferUpgrade : kOfferRepair | kOfferRemove);
    case 2:
      return upgrade ? kOfferUpgrade : kOfferRepair | kOfferRemove;
    default:
      return 0;
  }
}

bool WelcomeDlg::offers(int32_t optionMask, int operation) {
  switch (operation) {
    case kSetupModeInstall:
      // Install and upgrade share one operation, and so one radio button; only its text tells them
      // apart.
      return (optionMask & (kOfferInstall | kOfferUpgrade)) != 0;
    case kSetupModeRepair:
      return (optionMask & kOfferRepair) != 0;
    case kSetupModeRemove:
      return (optionMask & kOfferRemove) != 0;
    default:
      return false;
  }
}

BOOL WelcomeDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kMessage2Id, currentText(TextId::ChooseSetupOperation));
  createRadios();

  helper.set_item_text_format(kTitleId, currentText(TextId::WizardWelcome), productName.c_str());
  helper.set_item_text_format(kMessage1Id, currentText(TextId::WizardIntroduction), productName.c_str());
  helper.set_item_text_ptr(kMessage3Id, currentText(TextId::CopyrightWarning));
  helper.show_item(kMessage3Id, true);

  helper.enable_item(kBackId, false);
  helper.focus_item(kNextId);
  // FALSE keeps the focus just given to Next; TRUE would let the dialog manager set its own.
  return FALSE;
}

void WelcomeDlg::createRadios() {
  const RECT guide = helper.item_rect(kMessage2Id);
  // The first button starts 16 pixels below the guide line: a guide bottom of 100 gives 116 to
  // 136.
  RECT rect{20, guide.bottom + 16, 220, guide.bottom + 16 + 20};
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));

  for (int operation = kSetupModeInstall; operation <= kSetupModeRemove; ++operation) {
    if (!offers(optionMask_, operation)) continue;
    std::wstring text;
    if (operation == kSetupModeInstall) {
      const bool install = (optionMask_ & kOfferInstall) != 0;
      const bool upgrade = (optionMask_ & kOfferUpgrade) != 0;
      if (install) text = currentText(TextId::Install);
      if (install && upgrade) text += L"/";
      if (upgrade) text += currentText(TextId::Upgrade);
    } else {
      text = currentText(operation == kSetupModeRepair ? TextId::Repair : TextId::Remove);
    }
    auto radio = std::make_unique<CButton>();
    const int id = kRadioIds[operation];
    // A button that could not be created is left out of radios_, and the next one takes its place,
    // as rect has not moved yet.
    if (!radio->Create(text.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, rect, this, id)) continue;
    ::SendMessageW(radio->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    radios_[operation] = std::move(radio);
    helper.fit_item_to_text(id, SIZE{20, 2}, 0);
    // The step down uses the height after fitting: 18 pixels high puts the next button 23 lower.
    const SIZE size = helper.item_size(id);
    ::OffsetRect(&rect, 0, size.cy + 5);
  }

  // An earlier choice is kept while it has a button. Otherwise the lowest operation wins: with
  // repair and remove on offer, kSetupModeNotChosen becomes repair. This also sets the mode when
  // the single button is hidden and cannot be clicked.
  if (radios_.find(setupMode) == radios_.end() && !radios_.empty()) setupMode = radios_.begin()->first;
  if (auto found = radios_.find(setupMode); found != radios_.end()) found->second->SetCheck(BST_CHECKED);

  if (radios_.size() == 1) {
    radios_.begin()->second->ShowWindow(SW_HIDE);
    helper.show_item(kMessage2Id, false);
  } else {
    helper.show_item(kMessage2Id, true);
  }
}

void WelcomeDlg::onRadio(UINT id) {
  for (int operation = kSetupModeInstall; operation <= kSetupModeRemove; ++operation) {
    if (kRadioIds[operation] != static_cast<int>(id) || !offers(optionMask_, operation)) continue;
    if (helper.is_item_checked(static_cast<int>(id))) setupMode = operation;
  }
}

void WelcomeDlg::OnDestroy() {
  for (auto& [operation, radio] : radios_) {
    // The window goes before its CButton object does, and only if it still exists.
    if (radio->m_hWnd != nullptr && ::IsWindow(radio->m_hWnd)) radio->DestroyWindow();
  }
  radios_.clear();
  BaseInstallDlg::OnDestroy();
}

}  // namespace Kestro
