#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"

#include <algorithm>
#include <climits>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

KTPCOMMANDBARS_PROPEXCHANGE_PARAM* KTPGetPropExchangeParam(CKTPPropExchange* pPX) {
  return pPX ? reinterpret_cast<KTPCOMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->m_dwData) : nullptr;
}

CKTPCommandBars* KTPGetPropExchangeCommandBars(CKTPPropExchange* pPX, CKTPCommandBars* pDefault) {
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* pParam = KTPGetPropExchangeParam(pPX);
  return pParam && pParam->pCommandBars ? pParam->pCommandBars : pDefault;
}

CKTPImageManager* KTPGetStagedIcons(CKTPPropExchange* pPX) {
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* pParam = KTPGetPropExchangeParam(pPX);
  if (!pParam) return nullptr;
  if (!pParam->pStagedIcons) pParam->pStagedIcons = new CKTPImageManager;
  return pParam->pStagedIcons;
}

void KTPApplyStagedIcons(CKTPImageManager* pStaged, CKTPImageManager* pTarget) {
  if (!pStaged || !pTarget || pStaged == pTarget) return;
  // Each set goes over in the form it was read in: the target makes its
  // own icons of it, with its own strips and handles.
  const auto& sets = pStaged->GetIconSets();
  for (POSITION pos = sets.GetStartPosition(); pos;) {
    UINT nCommand = 0;
    CKTPImageManagerIconSet* pSet = nullptr;
    sets.GetNextAssoc(pos, nCommand, pSet);
    try {
      CMemFile file;
      {
        CArchive ar(&file, CArchive::store);
        CKTPPropExchangeArchive px(ar);
        pStaged->DoPropExchange(nCommand, &px);
        ar.Close();
      }
      file.SeekToBegin();
      CArchive ar(&file, CArchive::load);
      CKTPPropExchangeArchive px(ar);
      pTarget->DoPropExchange(nCommand, &px);
    } catch (CException* e) {
      // Our own bytes: only memory can fail here; that icon stays as it was.
      e->Delete();
    }
  }
}

// --- Icons of lists read past. ---

CKTPDroppedIcons::CKTPDroppedIcons(CKTPPropExchange* pPX)
    : m_pParam(KTPGetPropExchangeParam(pPX)), m_pKept(m_pParam ? m_pParam->pStagedIcons : nullptr) {
  if (m_pParam) m_pParam->pStagedIcons = nullptr;
}

CKTPDroppedIcons::~CKTPDroppedIcons() {
  if (!m_pParam) return;
  if (m_pParam->pStagedIcons) m_pParam->pStagedIcons->InternalRelease();
  m_pParam->pStagedIcons = m_pKept;
}

// --- One load's owner record. ---

CKTPPersistLoad::CKTPPersistLoad(CKTPPropExchange* pPX, CKTPCommandBars* pCommandBars)
    : m_pPX(pPX), m_dwDataBefore(pPX ? pPX->m_dwData : 0), m_pParam(KTPGetPropExchangeParam(pPX)) {
  if (m_pParam || !pPX) return;
  m_param.pCommandBars = pCommandBars;
  m_pParam = &m_param;
  pPX->m_dwData = reinterpret_cast<DWORD_PTR>(&m_param);
}

CKTPPersistLoad::~CKTPPersistLoad() {
  if (!IsOutermost()) return;
  if (m_param.pStagedIcons) m_param.pStagedIcons->InternalRelease();
  m_pPX->m_dwData = m_dwDataBefore;
}

CKTPImageManager* CKTPPersistLoad::DetachStagedIcons() {
  if (!IsOutermost()) return nullptr;
  CKTPImageManager* pStaged = m_param.pStagedIcons;
  m_param.pStagedIcons = nullptr;
  return pStaged;
}

void CKTPPersistLoad::Commit() {
  if (!IsOutermost() || !m_param.pStagedIcons) return;
  CKTPCommandBars* pCommandBars = m_param.pCommandBars;
  KTPApplyStagedIcons(m_param.pStagedIcons, pCommandBars ? pCommandBars->GetImageManager() : KTPImageManager());
  m_param.pStagedIcons->InternalRelease();
  m_param.pStagedIcons = nullptr;
}

void CKTPPersistLoad::CountControl(CKTPPropExchange* pPX) {
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* pParam = KTPGetPropExchangeParam(pPX);
  if (pParam && ++pParam->nLoadedControls > kMaxLoadedControls)
    AfxThrowArchiveException(CArchiveException::badIndex, L"The command-bar layout (more than 10000 controls)");
}

namespace {
// The first number a bar that is not a tool bar gets when saved.
constexpr DWORD kFirstGeneratedBarId = 0x1000000;
// Room in a saving archive's map for the classes of a layout's bars and
// controls, beside the objects themselves.
constexpr size_t kClassesRoom = 64;

// The listed bars each hold one reference the walk took.
class CListedBars {
 public:
  CListedBars() = default;
  ~CListedBars() {
    for (INT_PTR i = 0; i < m_list.GetSize(); ++i) m_list[i]->InternalRelease();
  }
  CListedBars(const CListedBars&) = delete;
  CListedBars& operator=(const CListedBars&) = delete;
  CKTPCommandBarList m_list;
};

// Reads one bar: its class (one of pExpected's) and its keys.
CKTPCommandBar* ReadBar(CKTPPropExchange* pSection, CRuntimeClass* pExpected, CKTPCommandBars* pCommandBars) {
  CObject* pObject = nullptr;
  if (!pSection->ExchangeObjectInstance(&pObject, pExpected) || !pObject)
    AfxThrowArchiveException(CArchiveException::badClass);
  CKTPCommandBar* pBar = DYNAMIC_DOWNCAST(CKTPCommandBar, pObject);
  if (!pBar) {
    delete pObject;
    AfxThrowArchiveException(CArchiveException::badClass);
  }
  pBar->SetCommandBars(pCommandBars);
  try {
    pBar->DoPropExchange(pSection);
  } catch (...) {
    pBar->InternalRelease();
    throw;
  }
  return pBar;
}
}  // namespace

CKTPCommandBarsLayout::~CKTPCommandBarsLayout() { Clear(); }

void CKTPCommandBarsLayout::Clear() {
  if (m_pStagedIcons) m_pStagedIcons->InternalRelease();
  m_pStagedIcons = nullptr;
  // Popup controls hold their bars; the bars' own references go last.
  for (INT_PTR i = 0; i < m_arrToolBars.GetSize(); ++i) m_arrToolBars[i]->InternalRelease();
  for (INT_PTR i = 0; i < m_arrPopupBars.GetSize(); ++i) m_arrPopupBars[i]->InternalRelease();
  m_arrToolBars.RemoveAll();
  m_arrPopupBars.RemoveAll();
}

void CKTPCommandBarsLayout::SaveLayout(CKTPCommandBars* pCommandBars, CArchive& ar, BOOL bSaveOriginalControls) {
  CKTPPropExchangeArchive px(ar);
  SaveLayout(pCommandBars, px, bSaveOriginalControls);
}

void CKTPCommandBarsLayout::SaveLayout(CKTPCommandBars* pCommandBars, CKTPPropExchange& px,
                                       BOOL bSaveOriginalControls) {
  if (!pCommandBars || px.IsLoading()) return;
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM param;
  param.pCommandBars = pCommandBars;
  param.bSaveOriginalControls = bSaveOriginalControls;
  px.m_dwData = reinterpret_cast<DWORD_PTR>(&param);
  px.ExchangeSchema();

  // Number every bar first: the controls write their bars' numbers.
  CListedBars listed;
  DWORD nID = kFirstGeneratedBarId;
  const int nToolBars = pCommandBars->GetToolBarCount();
  for (int i = 0; i < nToolBars; ++i) pCommandBars->GetToolBarAt(i)->GenerateCommandBarList(nID, &listed.m_list, &param);
  if (CArchive* pArchive = px.GetPlainArchive()) {
    // The archive maps every bar and control it writes: room for them all
    // before the first is written, so that its map does not grow by steps
    // between the written file's own.
    size_t nObjects = kClassesRoom;
    for (INT_PTR i = 0; i < listed.m_list.GetSize(); ++i) {
      CKTPControls* pControls = listed.m_list[i]->GetControls();
      nObjects += 1 + static_cast<size_t>(pControls ? pControls->GetCount() : 0);
      CKTPControls* pOriginal = pControls && bSaveOriginalControls ? pControls->GetOriginalControls() : nullptr;
      if (pOriginal) nObjects += static_cast<size_t>(pOriginal->GetCount());
    }
    pArchive->SetStoreParams(static_cast<UINT>(std::min<size_t>(nObjects, UINT_MAX)));
  }
  CArray<CKTPCommandBar*, CKTPCommandBar*> arrOthers;
  for (INT_PTR i = 0; i < listed.m_list.GetSize(); ++i) {
    CKTPCommandBar* pBar = listed.m_list[i];
    CKTPToolBar* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pBar);
    if (!pToolBar || pCommandBars->FindIndex(pToolBar) < 0) arrOthers.Add(pBar);
  }

  auto writeBars = [&](LPCWSTR lpszSection, int nCount, auto getBar, CRuntimeClass* pExpected) {
    CKTPPropExchangeSection secBars(px.GetSection(lpszSection));
    CKTPPropExchangeEnumeratorPtr pEnumerator(secBars->GetEnumerator(L"Bar"));
    POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(nCount));
    for (int i = 0; i < nCount && pos; ++i) {
      CKTPCommandBar* pBar = getBar(i);
      CKTPPropExchangeSection secBar(pEnumerator->GetNext(pos));
      CObject* pObject = pBar;
      secBar->ExchangeObjectInstance(&pObject, pExpected);
      pBar->DoPropExchange(secBar);
    }
  };
  writeBars(L"ToolBars", nToolBars, [&](int i) -> CKTPCommandBar* { return pCommandBars->GetToolBarAt(i); },
            RUNTIME_CLASS(CKTPToolBar));
  writeBars(L"PopupBars", static_cast<int>(arrOthers.GetSize()), [&](int i) { return arrOthers[i]; },
            RUNTIME_CLASS(CKTPCommandBar));
  px.m_dwData = 0;  // the record dies here
}

void CKTPCommandBarsLayout::Read(CKTPCommandBars* pCommandBars, CArchive& ar) {
  if (!ar.IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly);
  CKTPPropExchangeArchive px(ar);
  Read(pCommandBars, px);
}

void CKTPCommandBarsLayout::Read(CKTPCommandBars* pCommandBars, CKTPPropExchange& px) {
  Clear();
  if (!px.IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly);
  try {
    CKTPPersistLoad load(&px, pCommandBars);
    px.ExchangeSchema();
    // Keys from a later version would be read as something else.
    if (px.GetSchema() > CKTPPropExchange::kCurrentSchema) AfxThrowArchiveException(CArchiveException::badSchema);

    auto readBars = [&](LPCWSTR lpszSection, CRuntimeClass* pExpected, auto add) {
      CKTPPropExchangeSection secBars(px.GetSection(lpszSection));
      CKTPPropExchangeEnumeratorPtr pEnumerator(secBars->GetEnumerator(L"Bar"));
      // Each bar takes at least its class from the data: a false count ends
      // with the data.
      POSITION pos = pEnumerator->GetPosition();
      while (pos) {
        CKTPPropExchangeSection secBar(pEnumerator->GetNext(pos));
        add(ReadBar(secBar, pExpected, pCommandBars));
      }
    };
    readBars(L"ToolBars", RUNTIME_CLASS(CKTPToolBar),
             [&](CKTPCommandBar* pBar) { m_arrToolBars.Add(static_cast<CKTPToolBar*>(pBar)); });
    readBars(L"PopupBars", RUNTIME_CLASS(CKTPCommandBar), [&](CKTPCommandBar* pBar) { m_arrPopupBars.Add(pBar); });

    // Popup controls find their bars among the other bars only: a tool bar
    // is never anyone's popup.
    CKTPCommandBarList list;
    for (INT_PTR i = 0; i < m_arrPopupBars.GetSize(); ++i) list.Add(m_arrPopupBars[i]);
    for (INT_PTR i = 0; i < m_arrToolBars.GetSize(); ++i) m_arrToolBars[i]->RestoreCommandBarList(&list);
    // The icons wait for Apply with the bars.
    m_pStagedIcons = load.DetachStagedIcons();
  } catch (...) {
    Clear();
    throw;
  }
}

void CKTPCommandBarsLayout::MoveToSavedPlace(CKTPCommandBars* pCommandBars, CKTPToolBar* pBar, int nPosition) {
  if (nPosition == pBar->GetPosition()) return;
  CWnd* pSite = pCommandBars->GetSite();
  const BOOL bPlaced = pBar->GetSafeHwnd() || pBar->m_pDockBar;
  if (!bPlaced || !pSite || !pSite->GetSafeHwnd()) {
    // Nowhere yet: the place is only remembered.
    if (nPosition >= ktpBarTop && nPosition <= ktpBarNone) pBar->m_barPosition = nPosition;
    return;
  }
  // A placed bar moves only as the dock bars move it; a place that is no
  // edge and not floating leaves it where it is.
  if (nPosition == ktpBarFloating)
    pCommandBars->FloatCommandBar(pBar);
  else if (nPosition >= ktpBarTop && nPosition <= ktpBarRight)
    pCommandBars->DockCommandBar(pBar, nPosition);
}

void CKTPCommandBarsLayout::Apply(CKTPCommandBars* pCommandBars) {
  if (!pCommandBars) return;
  // The icons first: the bars draw with them.
  KTPApplyStagedIcons(m_pStagedIcons, pCommandBars->GetImageManager());
  for (INT_PTR i = 0; i < m_arrToolBars.GetSize(); ++i) {
    CKTPToolBar* pLoaded = m_arrToolBars[i];
    CKTPToolBar* pExisting = pLoaded->m_nBarID != 0 ? pCommandBars->GetToolBar(pLoaded->m_nBarID) : nullptr;
    if (pExisting && pExisting->GetRuntimeClass() == pLoaded->GetRuntimeClass()) {
      // The merge keeps the bar where it is; the saved place is reached
      // through the owner's dock bars, which know the bar's row.
      pExisting->MergeCustomizedState(pLoaded, TRUE, IDNO);
      MoveToSavedPlace(pCommandBars, pExisting, pLoaded->GetPosition());
      pExisting->DelayRedraw();
      continue;
    }
    // The program's bar of that id is of another class, or the loaded bar
    // would be a second menu bar: the program's bars stay as they are, and
    // this one is dropped.
    if (pExisting || (pLoaded->IsKindOf(RUNTIME_CLASS(CKTPMenuBar)) && pCommandBars->GetMenuBar())) continue;
    // A bar the program does not make itself (the user's own): it joins
    // the owner where it was.
    pCommandBars->AddToolBar(pLoaded);
    CWnd* pSite = pCommandBars->GetSite();
    if (pSite && pSite->GetSafeHwnd()) {
      const int nPosition = pLoaded->GetPosition();
      const BOOL bPlaced = nPosition == ktpBarFloating ? pCommandBars->FloatCommandBar(pLoaded)
                           : nPosition >= ktpBarTop && nPosition <= ktpBarRight
                               ? pCommandBars->DockCommandBar(pLoaded, nPosition)
                               : pCommandBars->DockCommandBar(pLoaded, ktpBarTop);
      if (!bPlaced) pCommandBars->Remove(pLoaded);
    }
  }
  Clear();
  pCommandBars->SetLayoutChanged(FALSE);
  pCommandBars->RecalcFrameLayout(TRUE);
}

void CKTPCommandBarsLayout::LoadLayout(CKTPCommandBars* pCommandBars, CArchive& ar) {
  CKTPCommandBarsLayout layout;
  layout.Read(pCommandBars, ar);
  layout.Apply(pCommandBars);
}
