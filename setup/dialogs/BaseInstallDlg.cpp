/*
 * Gives setup pages their common frame: banner, title, version text, separator lines and the Back,
 * Next and Cancel buttons. OnCreate attaches the helper that the later steps use, DoDataExchange
 * binds the controls the page's template has, and OnInitDialog fills in texts, icon and fonts.
 * Each button handler stores its choice in pageResult and then ends the page through the virtual
 * OnOK or OnCancel. The line brush exists for one product only, and its handle serves as the test
 * for that wherever the lines are treated.
 */
#include "setup/dialogs/BaseInstallDlg.h"

#include <cwchar>
#include <string>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/product/VersionInfo.h"
#include "Kestro/vq7/ui/UiFontSet.h"

IMPLEMENT_DYNAMIC(BaseInstallDlg, CDialog)

BEGIN_MESSAGE_MAP(BaseInstallDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_INITMENUPOPUP()
  ON_COMMAND(IDOK, &BaseInstallDlg::onNextButton)
  ON_COMMAND(IDCANCEL, &BaseInstallDlg::onCancelButton)
  ON_COMMAND(BaseInstallDlg::kBackId, &BaseInstallDlg::onBackButton)
END_MESSAGE_MAP()

namespace {

using Kestro::TextId;
using Kestro::vq7::tstring;

// Replaces from left to right and goes on behind the inserted text, so a replacement that contains
// the searched text is not replaced again. The searched text must not be empty, as find would then
// match at every position.
void replaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

BaseInstallDlg::BaseInstallDlg(UINT templateId, CWnd* pParent) : CDialog(templateId, pParent) {
  if (Kestro::currentProduct.productId == kLineColourProduct) lineBrush.CreateSolidBrush(kLineColour);
}

BaseInstallDlg::~BaseInstallDlg() = default;

// Right-to-left puts the arrow on the other side and takes precedence over the language. Only
// English gets an ampersand, which makes the next letter the Alt key: the text Back becomes <
// &Back.
tstring BaseInstallDlg::backLabel(bool rightToLeft, int languageIndex) {
  const wchar_t* format = rightToLeft ? L"%s >" : languageIndex == Kestro::kLanguageEnglish ? L"< &%s" : L"< %s";
  tstring label;
  label.format(format, Kestro::currentText(TextId::Back));
  return label;
}

tstring BaseInstallDlg::nextLabel(bool rightToLeft, int languageIndex) {
  const wchar_t* format = rightToLeft ? L"< %s" : languageIndex == Kestro::kLanguageEnglish ? L"&%s >" : L"%s >";
  tstring label;
  label.format(format, Kestro::currentText(TextId::Next));
  return label;
}

// Shortens or renames parts of the display text for one product and for beta builds; a text with
// BETA 2 in it then reads B 2.
tstring BaseInstallDlg::versionText(const Kestro::OemProduct& product) {
  const Kestro::VersionInfo version(product);
  std::wstring text = version.displayText().str();
  if (product.productId == 50) replaceAll(text, L"QEN", L"RDX");
  if (Kestro::isBetaVersionText(version.build)) replaceAll(text, L"BETA", L"B");
  return tstring(text);
}

void BaseInstallDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  struct Binding {
    int id;
    CWnd* control;
  };
  const Binding bindings[] = {
      {kTitleId, &title},       {kMessage1Id, &message1}, {kBannerId, &banner},
      {kMessage2Id, &message2}, {kMessage3Id, &message3},
  };
  for (const Binding& binding : bindings) {
    // A page's template may lack some of these controls, and DDX_Control throws for a missing one.
    // An unbound member keeps a null window handle, which OnInitDialog tests for the banner.
    if (::GetDlgItem(m_hWnd, binding.id) != nullptr) DDX_Control(pDX, binding.id, *binding.control);
  }
}

BOOL BaseInstallDlg::OnInitDialog() {
  // The base class runs the data exchange, so the banner member is bound only after this call.
  CDialog::OnInitDialog();
  layout.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96);

  if (banner.GetSafeHwnd() != nullptr) {
    banner.SetNoStretch(false);
    banner.SetBitmap(kBannerBitmapId);
  }
  if (lineBrush.GetSafeHandle() != nullptr) {
    // No longer grey rectangles: WM_CTLCOLOR paints them with the line brush.
    for (int id : {kLineAboveButtonsId, kLineUnderBannerId}) {
      // Clears the static's rectangle type, as a static of that type fills itself in a system
      // colour and would ignore the brush from OnCtlColor.
      if (HWND line = helper.item(id); line != nullptr) CWnd::ModifyStyle(line, 0x5, 0, 0);
    }
  }
  // LR_SHARED leaves the icon to the system, so nothing here destroys it.
  auto icon = static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSmallIconId), IMAGE_ICON, 16, 16, LR_SHARED));
  if (icon != nullptr) SetIcon(icon, FALSE);

  const Kestro::OemProduct& product = Kestro::currentProduct;
  productName = tstring(Kestro::OemProduct::displayName(product.productId, product.programKind, product.flags));
  SetWindowText(productName.c_str());

  const bool rightToLeft = Kestro::RightToLeft::instance().isOn();
  helper.set_item_text_ptr(kCancelId, Kestro::currentText(TextId::Cancel));
  helper.set_item_text(kBackId, backLabel(rightToLeft, Kestro::currentLanguage));
  helper.set_item_text(kNextId, nextLabel(rightToLeft, Kestro::currentLanguage));

  createTitleFont();
  helper.set_item_text(kVersionId, versionText(product));

  helper.focus_item(kNextId);
  // FALSE keeps the focus on the Next button, where it has just been set.
  return FALSE;
}

void BaseInstallDlg::createTitleFont() {
  LOGFONTW lf{};
  // Starts from the dialog's own font, so face and character set carry over unless the Roboto
  // branch replaces them. Without a dialog font the structure stays zeroed and the system picks a
  // face.
  if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); font != nullptr) ::GetObjectW(font, sizeof lf, &lf);
  lf.lfHeight = 20;
  lf.lfWeight = FW_BOLD;
  lf.lfQuality = CLEARTYPE_NATURAL_QUALITY;
  if (Kestro::currentLanguage == Kestro::kLanguageEnglish && Kestro::UiFontSet::instance().hasRoboto) {
    std::wcsncpy(lf.lfFaceName, L"Roboto", LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills the given length, so the last place is set
    // here.
    lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    lf.lfHeight = 22;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfPitchAndFamily = 0;
  }
  // The font object must be empty before CreateFontIndirect attaches a new handle to it.
  titleFont.DeleteObject();
  titleFont.CreateFontIndirect(&lf);
  helper.set_item_font(kTitleId, titleFont, true);
  const RECT client = helper.client_rect();
  helper.set_item_rect(kTitleId, RECT{10, 10, client.right - 10, 50}, 0);
}

// The page's own OnOK/OnCancel (virtual) end it, so that a page which must
// finish something first (the progress page waits for its worker) does so.
void BaseInstallDlg::onNextButton() {
  pageResult = kPageNext;
  OnOK();
}

void BaseInstallDlg::onCancelButton() {
  pageResult = kPageCancel;
  OnCancel();
}

// Ends through OnCancel just as Cancel does, so only pageResult tells the two apart; it is set
// first so that an OnCancel override can already read it.
void BaseInstallDlg::onBackButton() {
  pageResult = kPageBack;
  OnCancel();
}

int BaseInstallDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Registered with the message window so that workers can post jobs to this page.
  helper.attach(m_hWnd, true);
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  return 0;
}

// Releases in the reverse order of setup: the layout from OnInitDialog first, then the helper from
// OnCreate.
void BaseInstallDlg::OnDestroy() {
  CDialog::OnDestroy();
  layout.release();
  helper.detach();
}

HBRUSH BaseInstallDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  switch (pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0) {
    case kTitleId:
      // The title stands on the banner bitmap.
      pDC->SetBkMode(TRANSPARENT);
      // The null brush paints nothing, so the bitmap stays visible behind the text.
      return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    case kVersionId:
      pDC->SetTextColor(kVersionTextColour);
      return brush;
    case kLineAboveButtonsId:
    case kLineUnderBannerId:
      // Without the product's brush the lines keep the colour the base class chose.
      return lineBrush.GetSafeHandle() != nullptr ? static_cast<HBRUSH>(lineBrush) : brush;
    default:
      return brush;
  }
}

// Greys out Restore, Size and Maximize each time the system menu opens, after the base class has
// done its own update; other menus are left alone.
void BaseInstallDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  if (!bSysMenu || pPopupMenu == nullptr) return;
  for (UINT command : {SC_RESTORE, SC_SIZE, SC_MAXIMIZE})
    ::EnableMenuItem(pPopupMenu->GetSafeHmenu(), command, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
}
