#pragma once
// Saving and loading command-bar layouts in tests: a layout as bytes and
// back, the full layout every persistence test starts from (built in code,
// no windows), and a storing exchange that records where each value lies in
// the bytes so that a test can change exactly one of them.

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlHyperlink.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/tests/ExchangeRecording.h"

namespace persist_test {

using Bytes = std::vector<BYTE>;
using commandbar_test::Held;

// Ids of the full layout.
constexpr UINT kMenuBarId = 1;
constexpr UINT kStandardId = 100;
constexpr UINT kFormatId = 101;
constexpr UINT kUserBarId = 102;
constexpr int kActionId = 201;
constexpr int kTemporaryId = 9122;
constexpr UINT kMDIMenuId = 130;

// ---- bytes ----------------------------------------------------------------

inline Bytes BytesOf(CMemFile& file) {
  const size_t n = static_cast<size_t>(file.GetLength());
  BYTE* p = file.Detach();
  Bytes bytes(p, p + n);
  std::free(p);
  return bytes;
}

inline Bytes SaveBytes(CKTPCommandBars* pOwner, BOOL bOriginals = TRUE) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPCommandBarsLayout::SaveLayout(pOwner, ar, bOriginals);
    ar.Close();
  }
  return BytesOf(file);
}

// Loads and applies; throws what LoadLayout throws.
inline void LoadBytes(CKTPCommandBars* pOwner, const Bytes& bytes) {
  Bytes copy(bytes);
  BYTE dummy = 0;
  CMemFile file(copy.empty() ? &dummy : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  CKTPCommandBarsLayout::LoadLayout(pOwner, ar);
}

// Reads only (nothing applied); throws what Read throws.
inline void ReadBytes(CKTPCommandBarsLayout& layout, CKTPCommandBars* pOwner, const Bytes& bytes) {
  Bytes copy(bytes);
  BYTE dummy = 0;
  CMemFile file(copy.empty() ? &dummy : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  layout.Read(pOwner, ar);
}

// 0 when the load went through, else the archive exception's cause; any
// other exception is reported as -1.
inline int TryLoad(CKTPCommandBars* pOwner, const Bytes& bytes) {
  try {
    LoadBytes(pOwner, bytes);
    return 0;
  } catch (CArchiveException* e) {
    const int nCause = e->m_cause;
    e->Delete();
    return nCause == 0 ? 1000 : nCause;
  } catch (CException* e) {
    e->Delete();
    return -1;
  }
}

// ---- where values lie: toolkit/common/tests/ExchangeRecording.h ----------------

inline Bytes SaveRecorded(CKTPCommandBars* pOwner, std::vector<ValueRecord>& log) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CRecordingExchange px(ar, &log);
    CKTPCommandBarsLayout::SaveLayout(pOwner, px, TRUE);
    ar.Close();
  }
  return BytesOf(file);
}

// ---- the full layout --------------------------------------------------------

inline CKTPControl* AddButton(CKTPCommandBar* pBar, int nId, LPCWSTR lpszCaption, int nType = ktpControlButton) {
  CKTPControl* pControl = pBar->GetControls()->Add(nType, nId);
  if (pControl) pControl->SetCaption(lpszCaption);
  return pControl;
}

// A popup control with a new popup bar of the class (CKTPPopupBar or
// CKTPPopupToolBar) holding the given buttons.
inline CKTPControlPopup* AddPopup(CKTPCommandBar* pBar, LPCWSTR lpszCaption, int nType = ktpControlPopup,
                                  BOOL bToolBar = FALSE) {
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pBar->GetControls()->Add(nType, 0));
  if (!pPopup) return nullptr;
  pPopup->SetCaption(lpszCaption);
  if (bToolBar) {
    CKTPPopupToolBar* pPopupBar = CKTPPopupToolBar::CreatePopupToolBar(pBar->GetCommandBars());
    pPopup->SetCommandBar(pPopupBar);
    pPopupBar->InternalRelease();
  }
  return pPopup;
}

// Every kind of bar and control the command bars have, with values off
// their defaults: a menu bar with nested menus, split buttons, a shared
// popup, list controls, a customised MDI menu and a popup numbered beyond
// the kept ids; tool bars with originals, a custom control, check and radio
// buttons, edit and combo boxes, a temporary control (never written), an
// action and document-template sets; a user's own bar.
inline void BuildFullLayout(CKTPCommandBars* pOwner) {
  pOwner->EnableActions();
  pOwner->CreateAction(kActionId);

  // The menu bar.
  auto* pMenuBar = new CKTPMenuBar;
  pMenuBar->m_nBarID = kMenuBarId;
  pMenuBar->SetTitle(L"Menu Bar");
  pMenuBar->m_nIdDefault = 128;
  pOwner->AddToolBar(pMenuBar);
  pMenuBar->InternalRelease();
  CKTPControlPopup* pFile = AddPopup(pMenuBar, L"&File");
  CKTPCommandBar* pFileBar = pFile->GetCommandBar();
  AddButton(pFileBar, 101, L"&New\tCtrl+N");
  AddButton(pFileBar, 102, L"&Open...")->SetBeginGroup(TRUE);
  CKTPControlPopup* pRecent = AddPopup(pFileBar, L"Recent &Files");
  pRecent->GetCommandBar()->GetControls()->Add(ktpControlButton, 35003);
  pRecent->GetCommandBar()->GetControls()->Add(ktpControlButton, 35000);
  CKTPControlPopup* pSplit = AddPopup(pFileBar, L"&Print", ktpControlSplitButtonPopup);
  AddButton(pSplit->GetCommandBar(), 104, L"Print &Preview");
  auto* pFilePopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pFileBar);
  pFilePopupBar->m_bTearOffPopup = TRUE;
  pFilePopupBar->m_strTearOffCaption = L"File";
  pFilePopupBar->m_nTearOffId = 1001;
  pFilePopupBar->m_nTearOffWidth = 120;
  pFilePopupBar->m_rcBorders = CRect(3, 5, 3, 5);
  pFilePopupBar->m_bShowShadow = FALSE;
  pFilePopupBar->m_bDoubleGripper = TRUE;
  pFilePopupBar->m_bContextMenu = TRUE;

  CKTPControlPopup* pEdit = AddPopup(pMenuBar, L"&Edit");
  CKTPCommandBar* pEditBar = pEdit->GetCommandBar();
  pEditBar->m_nBarID = 0x1000000;  // beyond the kept ids: numbered when saved
  CKTPControl* pUndo = pEditBar->GetControls()->Add(ktpControlButton, kActionId);
  pUndo->SetCaption(L"&Undo");
  AddButton(pEditBar, 0xE123, L"Cu&t");
  AddButton(pEditBar, 0xE122, L"&Copy");

  // A customised MDI menu.
  auto* pInfo = new CKTPMenuBarMDIMenuInfo(pOwner, kMDIMenuId);
  pInfo->m_bChanged = TRUE;
  pMenuBar->GetMDIMenus()->SetAt(kMDIMenuId, pInfo);
  pInfo->InternalRelease();
  auto* pWindow = DYNAMIC_DOWNCAST(CKTPControlPopup, pInfo->m_pControls->Add(ktpControlPopup, 0));
  pWindow->SetCaption(L"&Window");
  pWindow->GetCommandBar()->GetControls()->Add(ktpControlButton, 35002);

  // The standard tool bar.
  auto* pStandard = new CKTPToolBar;
  pStandard->m_nBarID = kStandardId;
  pStandard->SetTitle(L"Standard");
  pOwner->AddToolBar(pStandard);
  pStandard->InternalRelease();
  AddButton(pStandard, 101, L"New");
  AddButton(pStandard, 102, L"Open");
  AddButton(pStandard, 103, L"Save")->SetStyle(ktpButtonIconAndCaption);
  pStandard->GetControls()->CreateOriginalControls();
  // Customised after the originals were taken.
  pStandard->GetControls()->GetAt(1)->SetCaption(L"Open a file");
  CKTPControlPopup* pUndoSplit = AddPopup(pStandard, L"Undo", ktpControlSplitButtonPopup, TRUE);
  AddButton(pUndoSplit->GetCommandBar(), 301, L"Step 1");
  AddButton(pUndoSplit->GetCommandBar(), 302, L"Step 2");
  // The edit menu again, shared.
  auto* pShared = DYNAMIC_DOWNCAST(CKTPControlPopup, pStandard->GetControls()->Add(ktpControlButtonPopup, 0));
  pShared->SetCaption(L"Edit");
  pShared->SetCommandBar(pEditBar);
  auto* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, pStandard->GetControls()->Add(ktpControlCustom, 401));
  pCustom->SetBorders(1, 2, 3, 4);
  pCustom->SetSize(CSize(80, 22));
  pCustom->SetVerticalPositionOption(ktpVerticalButton);
  pStandard->GetControls()->Add(ktpControlCheckBox, 402)->SetCaption(L"Check");
  pStandard->GetControls()->Add(ktpControlRadioButton, 403)->SetCaption(L"Radio");
  pStandard->GetControls()->Add(ktpControlButton, kTemporaryId, nullptr, -1, TRUE)->SetCaption(L"Temporary");

  // The format tool bar: fields and odd values.
  auto* pFormat = new CKTPToolBar;
  pFormat->m_nBarID = kFormatId;
  pFormat->SetTitle(L"Format");
  pFormat->SetFlags(0x20);
  pFormat->m_szIcons = CSize(24, 24);
  pFormat->m_szButtons = CSize(30, 30);
  pFormat->m_nDefaultButtonStyle = ktpButtonCaption;
  pFormat->SetCloseable(FALSE);
  pFormat->SetTearOff(TRUE);
  pFormat->m_bContextMenuPresent = FALSE;
  pOwner->AddToolBar(pFormat);
  pFormat->InternalRelease();
  auto* pSize = DYNAMIC_DOWNCAST(CKTPControlEdit, pFormat->GetControls()->Add(ktpControlEdit, 501));
  pSize->SetCaption(L"Size");
  pSize->SetEditHint(L"Points");
  pSize->SetShowSpinButtons(TRUE);
  pSize->SetWidth(2000);
  auto* pFont = DYNAMIC_DOWNCAST(CKTPControlComboBox, pFormat->GetControls()->Add(ktpControlComboBox, 502));
  pFont->SetCaption(L"Font");
  pFont->SetEditHint(L"Font name");
  pFont->AddString(L"Tahoma");
  pFont->AddString(L"Courier New");
  auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pFormat->GetControls()->Add(ktpControlGallery, 505));
  pGallery->SetCaption(L"Styles");
  pGallery->ShowLabels(FALSE);
  pGallery->ShowScrollBar(FALSE);
  pGallery->SetMargins(1, 2, 3, 4);
  pGallery->SetResizable(ktpGalleryResizeHeight);
  CKTPControl* pOdd = AddButton(pFormat, 503, L"Odd");
  pOdd->SetCustomStyle(ktpButtonIcon);
  pOdd->m_nWidth = 77;
  pOdd->m_nHeight = 33;
  pOdd->m_szIcon = CSize(32, 32);
  pOdd->SetKeyboardTip(L"OD");
  pOdd->m_strCustomShortcutText = L"Ctrl+Shift+O";
  pOdd->m_strShortcutTextAuto = L"Ctrl+O";
  pOdd->m_strCategory = L"Format";
  pOdd->m_strDescriptionText = L"An odd one";
  pOdd->m_strTooltipText = L"Odd";
  pOdd->m_nTag = 0x1234;
  pOdd->m_nHelpId = 77;
  pOdd->m_nIconId = 600;
  pOdd->SetCloseSubMenuOnClick(FALSE);
  pOdd->SetExecuteOnPressInterval(250);
  pOdd->m_mapDocTemplatesAssigned.SetAt(130, 0);
  pOdd->m_mapDocTemplatesExcluded.SetAt(131, 0);
  static_cast<CKTPControlButton*>(pOdd)->SetStyleEx(0x10);
  CKTPControl* pHidden = AddButton(pFormat, 504, L"Hidden");
  pHidden->SetHideFlags(ktpHideGeneric);
  pFormat->GetControls()->Add(ktpControlButton, 0xE800);

  // A bar of the user's own.
  auto* pUser = new CKTPToolBar;
  pUser->m_nBarID = kUserBarId;
  pUser->SetTitle(L"Mine");
  pUser->SetBuiltIn(FALSE);
  pOwner->AddToolBar(pUser);
  pUser->InternalRelease();
  AddButton(pUser, 104, L"Preview");
  // The small controls, with values at their extremes; one link names a
  // program, which a click must never start.
  pUser->GetControls()->Add(ktpControlLabel, 601)->SetCaption(L"Label");
  CKTPControl* pWeb = pUser->GetControls()->Add(new CKTPControlHyperlink, 602);
  pWeb->SetCaption(L"Web");
  pWeb->m_strTooltipText = L"https://example.invalid/help";
  CKTPControl* pProgram = pUser->GetControls()->Add(new CKTPControlHyperlink, 603);
  pProgram->SetCaption(L"Program");
  pProgram->m_strTooltipText = L"C:\\Windows\\System32\\calc.exe";
  auto* pProgress = new CKTPControlProgress;
  pUser->GetControls()->Add(pProgress, 604);
  pProgress->SetRange(INT_MIN, INT_MAX);
  pProgress->SetPos(INT_MAX);
  auto* pEmpty = new CKTPControlProgress;
  pUser->GetControls()->Add(pEmpty, 605);
  pEmpty->SetRange(5, 5);
  pEmpty->SetPos(5);  // (a copy brings the position into the range; the setters do not)
  auto* pSelector = new CKTPControlSelector;
  pUser->GetControls()->Add(pSelector, 606);
  pSelector->SetItemsMax(CSize(CKTPControlSelector::kMaxCells, CKTPControlSelector::kMaxCells));
  pSelector->SetItemsCount(CSize(CKTPControlSelector::kMaxCells, 1));
  pSelector->SetItemSize(CSize(CKTPControlSelector::kMaxItemSize, 1));
}

// An owner with the full layout.
inline Held<CKTPCommandBars> MakeFullOwner() {
  Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
  BuildFullLayout(owner.get());
  return owner;
}

// Every bar reached from the owner's tool bars (each once).
inline void CollectBars(CKTPCommandBar* pBar, std::vector<CKTPCommandBar*>& bars) {
  for (CKTPCommandBar* p : bars)
    if (p == pBar) return;
  bars.push_back(pBar);
  auto walk = [&](CKTPControls* pControls) {
    for (int i = 0; pControls && i < pControls->GetCount(); ++i)
      if (CKTPCommandBar* pChild = pControls->GetAt(i)->GetCommandBar()) CollectBars(pChild, bars);
  };
  walk(pBar->GetControls());
  walk(pBar->GetControls()->GetOriginalControls());
}

inline std::vector<CKTPCommandBar*> AllBars(CKTPCommandBars* pOwner) {
  std::vector<CKTPCommandBar*> bars;
  for (int i = 0; i < pOwner->GetToolBarCount(); ++i) CollectBars(pOwner->GetToolBarAt(i), bars);
  return bars;
}

}  // namespace persist_test
