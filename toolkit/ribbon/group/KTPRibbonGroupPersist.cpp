// A ribbon group's saved keys: its options, its controls and its two
// buttons. Loading reads everything into new objects first, so that data
// that cannot be read leaves the group as it was.

#include <memory>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"

namespace {

// A command target made for reading, released unless handed over.
template <class T>
struct CRibbonGroupReleaser {
  void operator()(T* p) const {
    if (p) p->InternalRelease();
  }
};
template <class T>
using CRibbonGroupHeld = std::unique_ptr<T, CRibbonGroupReleaser<T>>;

}  // namespace

void CKTPRibbonGroup::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  ktp_ribbon::CLoadDepth depth;

  // The keys go through locals because the same calls write when saving and read when loading.
  // Passing the members themselves would leave a half-read group if a later section threw.
  long lId = m_nId, lIconId = m_nIconId;
  BOOL bShowOptionButton = m_bShowOptionButton;
  CString strCaption = m_strCaption;
  BOOL bControlsGrouping = m_bControlsGrouping;
  BOOL bControlsCentering = m_bControlsCentering;
  BOOL bVisible = m_bVisible;
  PX_Long(pPX, L"Id", lId, 0);
  PX_Long(pPX, L"IconId", lIconId, 0);
  PX_Bool(pPX, L"ShowOptionButton", bShowOptionButton, FALSE);
  PX_String(pPX, L"Caption", strCaption, L"");
  PX_Bool(pPX, L"ControlsGrouping", bControlsGrouping, FALSE);
  PX_Bool(pPX, L"ControlsCentering", bControlsCentering, FALSE);
  PX_Bool(pPX, L"Visible", bVisible, TRUE);

  if (!pPX->IsLoading()) {
    {
      CKTPPropExchangeSection secControls(pPX->GetSection(L"Controls"));
      CKTPPropExchangeEnumeratorPtr pEnumerator(secControls->GetEnumerator(L"Control"));
      DWORD nCount = 0;
      // Temporary controls are not saved, and the count is needed before the first section is
      // requested. It must use the same test as the writing loop: with three controls, one of them
      // temporary, nCount is 2 and two sections are written.
      for (int i = 0; i < GetCount(); ++i) {
        if (!m_arrControls[i]->IsTemporary()) ++nCount;
      }
      POSITION pos = pEnumerator->GetPosition(nCount);
      for (int i = 0; i < GetCount() && pos; ++i) {
        CKTPControl* pControl = m_arrControls[i];
        if (pControl->IsTemporary()) continue;
        CKTPPropExchangeSection secControl(pEnumerator->GetNext(pos));
        CObject* pObject = pControl;
        // Exchanges the object's class ahead of its keys, since loading has to create the object
        // before it can read into it.
        secControl->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPControl));
        pControl->DoPropExchange(secControl);
      }
    }
    {
      CKTPPropExchangeSection secOption(pPX->GetSection(L"ControlGroupOption"));
      m_pControlGroupOption->DoPropExchange(secOption);
    }
    CKTPPropExchangeSection secPopup(pPX->GetSection(L"ControlGroupPopup"));
    m_pControlGroupPopup->DoPropExchange(secPopup);
    return;
  }

  // The collection the group is read for, when the section says (checked
  // for its class: the data decides which object a section belongs to).
  CKTPRibbonGroups* pOwner = ktp_ribbon::GetExchangeOwnerAs<CKTPRibbonGroups>(pPX);
  // An owner named by the section takes precedence, even over a ribbon the group already has; with
  // no ribbon found, the parent bar's controls serve.
  CKTPRibbonBar* pOwnerRibbon = pOwner ? pOwner->GetRibbonBar() : m_pRibbonBar;
  CKTPControls* pBarControls = pOwnerRibbon ? pOwnerRibbon->GetControls() : GetBarControls();

  ktp_ribbon::CRibbonLoad load(pPX, pOwnerRibbon ? pOwnerRibbon->GetCommandBars()
                                                 : m_pParentBar ? m_pParentBar->GetCommandBars() : nullptr);
  ktp_ribbon::CLoadedObjects<CKTPControl> loaded;
  {
    CKTPPropExchangeSection secControls(pPX->GetSection(L"Controls"));
    CKTPPropExchangeEnumeratorPtr pEnumerator(secControls->GetEnumerator(L"Control"));
    POSITION pos = pEnumerator->GetPosition();
    while (pos) {
      CKTPPropExchangeSection secControl(pEnumerator->GetNext(pos));
      // An ordinary control: never one of the ribbon's own pieces.
      CKTPControl* pControl = ktp_ribbon::ReadObjectOf<CKTPControl>(secControl, TRUE);
      // Handed to the holder before its keys are read, so that a throw while reading them does not
      // leak the control.
      loaded.Add(pControl);
      ktp_ribbon::ReadControlKeys(pControl, secControl, pBarControls);
    }
  }
  CRibbonGroupHeld<CKTPRibbonGroupOption> option(new CKTPRibbonGroupOption());
  {
    CKTPPropExchangeSection secOption(pPX->GetSection(L"ControlGroupOption"));
    ktp_ribbon::ReadControlKeys(option.get(), secOption, pBarControls);
  }
  CRibbonGroupHeld<CKTPRibbonGroupControlPopup> popup(new CKTPRibbonGroupControlPopup(nullptr));
  {
    CKTPPropExchangeSection secPopup(pPX->GetSection(L"ControlGroupPopup"));
    ktp_ribbon::ReadControlKeys(popup.get(), secPopup, pBarControls);
  }

  // Everything was read: the group takes it over.
  if (pOwner) {
    // Set before the controls are attached, because the collection they enter is found through the
    // parent bar.
    m_pParent = pOwner;
    if (pOwnerRibbon) {
      m_pRibbonBar = pOwnerRibbon;
      m_pParentBar = pOwnerRibbon;
    }
  }
  m_nId = static_cast<int>(lId);
  m_nIconId = static_cast<int>(lIconId);
  m_bShowOptionButton = bShowOptionButton;
  m_strCaption = strCaption;
  m_bControlsGrouping = bControlsGrouping;
  m_bControlsCentering = bControlsCentering;
  m_bVisible = bVisible;

  RemoveAll();
  // Attach, unlike Add, keeps the id each control was read with; -1 appends, so the saved order is
  // kept.
  for (size_t i = 0; i < loaded.size(); ++i) Attach(loaded.Detach(i), -1);
  // The group's own buttons stay the same objects and only take over what was read, as they may
  // already sit in the bar's controls.
  m_pControlGroupOption->Copy(option.get());
  // Follows Copy so that the group's id wins whatever the button's section held.
  m_pControlGroupOption->SetID(m_nId);
  m_pControlGroupPopup->Copy(popup.get());
  m_pControlGroupPopup->SetGroup(this);
  // Commit runs in every case, being tested first. A group whose buttons are not yet in the bar is
  // not bound here; that happens when it joins a tab.
  if (load.Commit() && IsAttached()) BindAction();
}
