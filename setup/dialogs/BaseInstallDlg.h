#pragma once
// BaseInstallDlg: the base of every wizard page. It gives the pages their
// common look (banner bitmap with the page title on it, grey separator lines,
// the version text in the corner, the product name as window title, Back /
// Next / Cancel labels in the UI language) and the page protocol: a page ends
// with pageResult set (0 cancel, 1 back, 2 next), which the wizard driver
// reads after the modal run. Escape and the close box count as Cancel.
//
// The page's template (a resource of the program) provides the controls; the
// page re-lays itself out from it at 96 pixels per inch on opening. A page
// object is used for one modal run on the UI thread; worker threads reach it
// only through post() of its dialog helper.

#include "platform/platform.h"

#include <cstdint>

#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/vq7/ui/DialogFontLayout.h"
#include "Kestro/vq7/ui/DialogHelper.h"
#include "Kestro/vq7/ui/LogoStatic.h"

class BaseInstallDlg : public CDialog {
  DECLARE_DYNAMIC(BaseInstallDlg)
 public:
  enum PageResult : uint16_t { kPageCancel = 0, kPageBack = 1, kPageNext = 2 };
  // Controls every page template shares.
  enum ControlId : int {
    kNextId = IDOK,
    kCancelId = IDCANCEL,
    kBackId = 1004,
    kTitleId = 1008,
    kBannerId = 1033,
    kMessage1Id = 1034,
    kMessage2Id = 1035,
    kMessage3Id = 1036,
    kVersionId = 1037,
    kLineAboveButtonsId = 11001,
    kLineUnderBannerId = 11002,
  };
  static constexpr UINT kSmallIconId = 130;
  static constexpr UINT kBannerBitmapId = 132;
  // Product 43 draws its separator lines in its brand colour.
  static constexpr int32_t kLineColourProduct = 43;
  static constexpr COLORREF kLineColour = RGB(75, 141, 168);
  static constexpr COLORREF kVersionTextColour = RGB(200, 200, 200);

  explicit BaseInstallDlg(UINT templateId, CWnd* pParent = nullptr);
  ~BaseInstallDlg() override;

  virtual void onNextButton();
  virtual void onCancelButton();
  virtual void onBackButton();

  uint16_t pageResult = kPageCancel;

  // The Back and Next labels for a language state (see OnInitDialog).
  static Kestro::vq7::tstring backLabel(bool rightToLeft, int languageIndex);
  static Kestro::vq7::tstring nextLabel(bool rightToLeft, int languageIndex);
  // The corner text: the version record's display text, with "QEN" as "RDX"
  // for product 50 and a beta build's "BETA" shortened to "B".
  static Kestro::vq7::tstring versionText(const Kestro::OemProduct& product);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

  Kestro::vq7::win32::dialog_helper helper;
  Kestro::vq7::win32::dialog_font_layout layout;
  Kestro::plox::Y3LogoStatic banner;
  CStatic title;
  CFont titleFont;
  Kestro::vq7::tstring productName;
  CStatic message1;
  CStatic message2;
  CStatic message3;
  CBrush lineBrush;

  DECLARE_MESSAGE_MAP()

 private:
  void createTitleFont();
};
