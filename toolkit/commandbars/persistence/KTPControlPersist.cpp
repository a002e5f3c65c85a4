// The persisted keys of the base controls and of a bar's control list, and
// the popup control's link to its bar after loading.

#include "platform/platform.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "toolkit/commandbars/persistence/KTPPersistLimits.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"

namespace {

// How deep control lists are being read on this thread: originals of
// originals and skipped customised sets nest in the data only as far as it
// says, so the reading stops at a few levels.
thread_local int t_nListNesting = 0;

class CListNesting {
 public:
  CListNesting() {
    if (t_nListNesting >= CKTPCommandBarsLayout::kMaxListNesting)
      AfxThrowArchiveException(CArchiveException::genericException);
    ++t_nListNesting;
  }
  ~CListNesting() { --t_nListNesting; }
  CListNesting(const CListNesting&) = delete;
  CListNesting& operator=(const CListNesting&) = delete;
};

// Controls read so far, released unless handed over.
class CLoadedControls {
 public:
  CLoadedControls() = default;
  ~CLoadedControls() {
    for (INT_PTR i = 0; i < m_arr.GetSize(); ++i) m_arr[i]->InternalRelease();
  }
  CLoadedControls(const CLoadedControls&) = delete;
  CLoadedControls& operator=(const CLoadedControls&) = delete;

  void Add(CKTPControl* pControl) { m_arr.Add(pControl); }
  INT_PTR GetSize() const { return m_arr.GetSize(); }
  // The controls leave with their references.
  CKTPControl* Detach(INT_PTR i) {
    CKTPControl* pControl = m_arr[i];
    m_arr[i] = nullptr;
    return pControl;
  }
  void Clear() { m_arr.RemoveAll(); }

 private:
  CArray<CKTPControl*, CKTPControl*> m_arr;
};

// A collection under construction, released unless handed over.
template <class T>
class CHeldCollection {
 public:
  explicit CHeldCollection(T* p) : m_p(p) {}
  ~CHeldCollection() {
    if (m_p) m_p->InternalRelease();
  }
  CHeldCollection(const CHeldCollection&) = delete;
  CHeldCollection& operator=(const CHeldCollection&) = delete;
  T* get() const { return m_p; }
  void reset(T* p) {
    if (m_p) m_p->InternalRelease();
    m_p = p;
  }
  T* release() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

 private:
  T* m_p;
};

}  // namespace

// --- The control list. ---

void CKTPControls::DoPropExchange(CKTPPropExchange* pPX) {
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* pParam = KTPGetPropExchangeParam(pPX);
  CKTPPropExchangeEnumeratorPtr pEnumerator(pPX->GetEnumerator(L"Control"));

  if (!pPX->IsLoading()) {
    DWORD nCount = 0;
    for (int i = 0; i < GetCount(); ++i) {
      if (IsPersistent(m_arrControls[i])) ++nCount;
    }
    POSITION pos = pEnumerator->GetPosition(nCount);
    for (int i = 0; i < GetCount() && pos; ++i) {
      CKTPControl* pControl = m_arrControls[i];
      if (!IsPersistent(pControl)) continue;
      CKTPPropExchangeSection secControl(pEnumerator->GetNext(pos));
      CObject* pObject = pControl;
      secControl->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPControl));
      pControl->DoPropExchange(secControl);
    }
    BOOL bOriginal = pParam && pParam->bSaveOriginalControls && m_pOriginalControls;
    PX_Bool(pPX, L"OriginalControls", bOriginal, FALSE);
    if (bOriginal) {
      CKTPPropExchangeSection secOriginal(pPX->GetSection(L"OriginalControls"));
      m_pOriginalControls->DoPropExchange(secOriginal);
    }
    BOOL bCustomized = FALSE;
    PX_Bool(pPX, L"CustomizedControls", bCustomized, FALSE);
    return;
  }

  // Everything is read into new objects first: a list that cannot be read
  // leaves this one as it was. A list read on its own is a load of its
  // own (its controls' icons wait for the end of it).
  CListNesting nesting;
  CKTPCommandBars* pCommandBars = KTPGetPropExchangeCommandBars(pPX, GetCommandBars());
  CKTPPersistLoad load(pPX, pCommandBars);
  CLoadedControls loaded;
  POSITION pos = pEnumerator->GetPosition();
  while (pos) {
    CKTPPersistLoad::CountControl(pPX);
    CKTPPropExchangeSection secControl(pEnumerator->GetNext(pos));
    CObject* pObject = nullptr;
    if (!secControl->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPControl)) || !pObject)
      AfxThrowArchiveException(CArchiveException::badClass);
    CKTPControl* pControl = DYNAMIC_DOWNCAST(CKTPControl, pObject);
    if (!pControl) {
      delete pObject;
      AfxThrowArchiveException(CArchiveException::badClass);
    }
    loaded.Add(pControl);
    // The control reads with this list's owner (actions, images) in reach.
    pControl->SetControls(this);
    pControl->DoPropExchange(secControl);
    pControl->SetControls(nullptr);
  }

  CHeldCollection<CKTPOriginalControls> original(nullptr);
  BOOL bOriginal = FALSE;
  if (pPX->GetSchema() > 2) {
    PX_Bool(pPX, L"OriginalControls", bOriginal, FALSE);
    if (bOriginal) {
      CHeldCollection<CKTPOriginalControls> read(new CKTPOriginalControls);
      read.get()->SetCommandBars(pCommandBars);
      CKTPPropExchangeSection secOriginal(pPX->GetSection(L"OriginalControls"));
      read.get()->DoPropExchange(secOriginal);
      original.reset(read.release());
    }
    BOOL bCustomized = FALSE;
    PX_Bool(pPX, L"CustomizedControls", bCustomized, FALSE);
    if (bCustomized) {
      // Kept by older versions; read past and dropped.
      CHeldCollection<CKTPControls> skipped(new CKTPControls);
      skipped.get()->SetCommandBars(pCommandBars);
      CKTPDroppedIcons dropped(pPX);
      CKTPPropExchangeSection secCustomized(pPX->GetSection(L"CustomizedControls"));
      skipped.get()->DoPropExchange(secCustomized);
    }
  }

  // All read: the new controls take the old ones' place.
  RemoveAll();
  for (INT_PTR i = 0; i < loaded.GetSize(); ++i) {
    CKTPControl* pControl = loaded.Detach(i);
    m_arrControls.Add(pControl);
    m_nChangedFrom = GetCount() - 1;
    OnControlAdded(pControl);
  }
  loaded.Clear();
  RefreshIndexes();
  if (bOriginal) SetOriginalControls(original.release());
  load.Commit();
}

// --- CKTPControl. ---

void CKTPControl::DoPropExchange(CKTPPropExchange* pPX) {
  const BOOL bLoading = pPX->IsLoading();
  const int nSchema = pPX->GetSchema();
  long lType = m_controlType, lId = m_nId;
  // Data without a kind (the forms keyed by name leave out a button's) give
  // a loading control its class's own, not a button's.
  PX_Long(pPX, L"Type", lType, bLoading ? static_cast<long>(m_controlType) : static_cast<long>(ktpControlButton));
  PX_Long(pPX, L"Id", lId, -1);
  if (bLoading) {
    // Bars and the paint manager take a control of a kind for that kind's
    // class: a kind the class cannot have (a button saved as a combo box)
    // refuses the load before anything of the control changed.
    if (!CanHaveType(static_cast<int>(lType))) AfxThrowArchiveException(CArchiveException::badClass);
    m_controlType = static_cast<int>(lType);
    m_nId = static_cast<int>(lId);
    CKTPCommandBars* pCommandBars =
        KTPGetPropExchangeCommandBars(pPX, m_pControls ? m_pControls->GetCommandBars() : nullptr);
    if (CKTPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(m_nId) : nullptr) SetAction(pAction);
  }

  long lIconId = m_nIconId, lTag = static_cast<long>(m_nTag), lFlags = static_cast<long>(m_dwFlags);
  long lHideFlags = static_cast<long>(m_dwHideFlags), lCustomIconId = m_nCustomIconId;
  PX_Long(pPX, L"IconId", lIconId, 0);
  PX_Bool(pPX, L"BeginGroup", m_bBeginGroup, FALSE);
  PX_Long(pPX, L"Tag", lTag, 0);
  PX_Long(pPX, L"Flags", lFlags, 0);
  PX_Long(pPX, L"HideFlags", lHideFlags, 0);
  PX_String(pPX, L"Caption", m_strCaption, L"");
  PX_String(pPX, L"ShortcutText", m_strShortcutText, L"");
  PX_String(pPX, L"TooltipText", m_strTooltipText, L"");
  PX_String(pPX, L"DescriptionText", m_strDescriptionText, L"");
  PX_String(pPX, L"Parameter", m_strParameter, L"");
  PX_Long(pPX, L"CustomIconId", lCustomIconId, 0);
  PX_String(pPX, L"CustomCaption", m_strCustomCaption, L"");
  if (bLoading) {
    m_nIconId = static_cast<int>(lIconId);
    m_nTag = static_cast<DWORD_PTR>(static_cast<ULONG>(lTag));
    m_dwFlags = static_cast<DWORD>(lFlags);
    m_dwHideFlags = static_cast<DWORD>(lHideFlags);
    m_nCustomIconId = static_cast<int>(lCustomIconId);
  }
  if (nSchema > 1) PX_String(pPX, L"Category", m_strCategory, L"");

  if (m_nCustomIconId > 0) {
    // A loaded icon waits with the rest of the load (a control read on its
    // own, outside any load, takes it at once).
    CKTPImageManager* pImageManager = bLoading ? KTPGetStagedIcons(pPX) : nullptr;
    if (!pImageManager) {
      CKTPCommandBars* pCommandBars =
          KTPGetPropExchangeCommandBars(pPX, m_pControls ? m_pControls->GetCommandBars() : nullptr);
      pImageManager = pCommandBars ? pCommandBars->GetImageManager() : GetImageManager();
    }
    CKTPPropExchangeSection secIcon(pPX->GetSection(L"CustomIcon"));
    if (pImageManager) pImageManager->DoPropExchange(static_cast<UINT>(m_nCustomIconId), secIcon);
  }

  if (nSchema > 3) {
    // The archive form writes every value; the forms keyed by name leave
    // out empty sets.
    const BOOL bAll = !pPX->IsAllowDefaultValues();
    if (bLoading || bAll || m_mapDocTemplatesExcluded.GetCount() > 0)
      PX_Serialize(pPX, L"DocTemplatesExcluded", &m_mapDocTemplatesExcluded);
    if (bLoading || bAll || m_mapDocTemplatesAssigned.GetCount() > 0)
      PX_Serialize(pPX, L"DocTemplatesAssigned", &m_mapDocTemplatesAssigned);
    PX_Bool(pPX, L"DefaultItem", m_bDefaultItem, FALSE);
  }
  if (nSchema > 6) PX_Bool(pPX, L"CloseSubMenuOnClick", m_bCloseSubMenuOnClick, TRUE);
  if (nSchema > 7) {
    long lCustomStyle = m_buttonCustomStyle;
    PX_Long(pPX, L"CustomStyle", lCustomStyle, -1);
    if (bLoading) {
      // Before schema 18 a stored 0 meant "none".
      if (nSchema < 18 && lCustomStyle == 0) lCustomStyle = -1;
      m_buttonCustomStyle = lCustomStyle >= -1 && lCustomStyle <= ktpButtonIconAndCaptionBelow
                                ? static_cast<int>(lCustomStyle)
                                : -1;
    }
  }
  if (nSchema > 16) {
    long lHelpId = m_nHelpId;
    PX_Long(pPX, L"HelpId", lHelpId, 0);
    if (bLoading) m_nHelpId = static_cast<int>(lHelpId);
  }
  if (nSchema > 17) {
    long lStyle = m_buttonStyle;
    PX_Long(pPX, L"Style", lStyle, 0);
    if (bLoading)
      m_buttonStyle = lStyle >= ktpButtonAutomatic && lStyle <= ktpButtonIconAndCaptionBelow ? static_cast<int>(lStyle)
                                                                                             : ktpButtonAutomatic;
  }
  if (nSchema > 18) {
    long lWidth = m_nWidth, lHeight = m_nHeight, lInterval = m_nExecuteOnPressInterval;
    PX_DPI_Long(pPX, L"Width", lWidth, 0);
    PX_DPI_LongY(pPX, L"Height", lHeight, 0);
    PX_Long(pPX, L"ExecuteOnPressInterval", lInterval, 0);
    if (bLoading) {
      // A negative length is refused (the control keeps its own); a huge one
      // is brought down.
      if (lWidth >= 0) m_nWidth = static_cast<int>(ktp_persist::ClampLong(lWidth, 0, ktp_persist::kMaxLength));
      if (lHeight >= 0) m_nHeight = static_cast<int>(ktp_persist::ClampLong(lHeight, 0, ktp_persist::kMaxLength));
      m_nExecuteOnPressInterval = static_cast<int>(ktp_persist::ClampLong(lInterval, 0, 0x7FFFFFFF));
    }
  }
  if (nSchema > 22) PX_String(pPX, L"ShortcutTextAuto", m_strShortcutTextAuto, L"");
  if (nSchema > 23) PX_String(pPX, L"KeyboardTip", m_strKeyboardTip, L"");
  if (nSchema > 25) {
    SIZE szIcon = m_szIcon;
    PX_Size(pPX, L"IconSize", szIcon, SIZE{0, 0});
    if (bLoading) {
      ktp_persist::ClampSize(szIcon, ktp_persist::kMaxIconLength);
      m_szIcon = szIcon;
    }
  }
  if (nSchema > 40)
    PX_String(pPX, L"CustomShortcutText", m_strCustomShortcutText, L"");
  else if (bLoading)
    m_strCustomShortcutText.Empty();
  if (bLoading) OnCaptionChanged();
}

// --- CKTPControlButton. ---

void CKTPControlButton::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControl::DoPropExchange(pPX);
  if (pPX->GetSchema() < 18) {
    long lStyle = m_buttonStyle;
    PX_Long(pPX, L"Style", lStyle, 0);
    if (pPX->IsLoading())
      m_buttonStyle = lStyle >= ktpButtonAutomatic && lStyle <= ktpButtonIconAndCaptionBelow ? static_cast<int>(lStyle)
                                                                                             : ktpButtonAutomatic;
  }
  if (pPX->GetSchema() > 43) {
    long lStyleEx = static_cast<long>(m_dwStyleEx);
    PX_Long(pPX, L"StyleEx", lStyleEx, 0);
    if (pPX->IsLoading()) m_dwStyleEx = static_cast<DWORD>(lStyleEx);
  }
}

// --- CKTPControlPopup. ---

void CKTPControlPopup::DoPropExchange(CKTPPropExchange* pPX) {
  // The popup's keys follow the control's, not the button's.
  CKTPControl::DoPropExchange(pPX);
  const BOOL bLoading = pPX->IsLoading();
  long lBarId = 0;
  if (!bLoading) lBarId = m_pCommandBar ? static_cast<long>(m_pCommandBar->m_nBarID) : 0;
  PX_Long(pPX, L"CommandBarId", lBarId, 0);
  if (bLoading) m_nCommandBarId = static_cast<int>(lBarId);
  const int nSchema = pPX->GetSchema();
  if (nSchema > 4 && nSchema < 18) {
    long lStyle = m_buttonStyle;
    PX_Long(pPX, L"Style", lStyle, 0);
    if (bLoading)
      m_buttonStyle = lStyle >= ktpButtonAutomatic && lStyle <= ktpButtonIconAndCaptionBelow ? static_cast<int>(lStyle)
                                                                                             : ktpButtonAutomatic;
  }
  if (nSchema > 43) {
    long lStyleEx = static_cast<long>(m_dwStyleEx);
    PX_Long(pPX, L"StyleEx", lStyleEx, 0);
    if (bLoading) m_dwStyleEx = static_cast<DWORD>(lStyleEx);
  }
}

void CKTPControlPopup::RestoreCommandBarList(void* pCommandBarList) {
  if (m_nCommandBarId == 0 || !pCommandBarList) return;
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  CKTPCommandBar* pBar = pList->FindBar(static_cast<UINT>(m_nCommandBarId));
  if (!pBar) return;
  // Found: the stored number is used up, linked or not. A bar above this
  // control (itself, a cycle), one too deep or shared too often stays away.
  m_nCommandBarId = 0;
  if (!pList->CanLink(this, pBar)) return;
  SetCommandBar(pBar);
  pList->OnLinked(pBar);
  pBar->RestoreCommandBarList(pCommandBarList);
}

// --- CKTPControlCustom. ---

void CKTPControlCustom::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControlButton::DoPropExchange(pPX);
  const BOOL bLoading = pPX->IsLoading();
  RECT rcBorders = m_rcBorders;
  SIZE szControl = m_szControl;
  long lVertical = m_nVerticalOptions;
  PX_DPI_Rect(pPX, L"Borders", rcBorders, RECT{0, 0, 0, 0});
  PX_DPI_Size(pPX, L"ControlSize", szControl, SIZE{0, 0});
  PX_Long(pPX, L"VerticalOptions", lVertical, ktpVerticalHide);
  if (bLoading) {
    ktp_persist::ClampRect(rcBorders, ktp_persist::kMaxButtonLength);
    ktp_persist::ClampSize(szControl, ktp_persist::kMaxLength);
    m_rcBorders = rcBorders;
    m_szControl = szControl;
    m_nVerticalOptions = lVertical >= ktpVerticalHide && lVertical <= ktpVerticalButton ? static_cast<int>(lVertical)
                                                                                       : ktpVerticalHide;
  }
  if (pPX->GetSchema() > 5) {
    long lControlId = m_nControlId;
    PX_Long(pPX, L"ControlId", lControlId, 0);
    if (bLoading) m_nControlId = static_cast<int>(lControlId);
  }
  if (!bLoading || m_nControlId == 0) return;
  // The hosted window: only the one the program registered for the id. A
  // dialog item of the site found by a stored id could be the view, the
  // status bar or a dock bar, which would then move into the bar.
  CKTPCommandBars* pCommandBars =
      KTPGetPropExchangeCommandBars(pPX, m_pControls ? m_pControls->GetCommandBars() : nullptr);
  if (!pCommandBars) return;
  if (HWND hWnd = pCommandBars->GetCustomControlWindow(m_nControlId)) {
    const CSize szKept = m_szControl;
    SetControl(hWnd);
    // The saved size wins over the window's present one.
    if (szKept.cx > 0 || szKept.cy > 0) m_szControl = szKept;
  }
}
