#pragma once
// What the ribbon's loaders share. Saved ribbons are untrusted input: every
// failure is a CArchiveException, and each loader reads into new objects and
// changes the ribbon only when all of its part was read.
//
// - The owner of a section (the tab row a tab is read for, the groups a group
//   is read for) travels in the section's second data word, which sections do
//   not inherit, and is checked for its class before it is used.
// - A group holds only ordinary controls: the ribbon's own pieces (the tab
//   row, a group's option and popup buttons, the quick-access buttons, the
//   system button) are refused wherever a group's or the quick-access
//   toolbar's controls are read, so that a group can never hold a tab row
//   holding groups again.
// - However the data nests, the ribbon's loaders go no deeper than
//   kMaxLoadDepth on one thread.
// - A load that is refused changes nothing outside the ribbon either: while
//   a ribbon part is read, groups that join a bar take no action from the
//   owner (none is made or captioned), and custom icons wait in the load's
//   staging manager (CRibbonLoad).
// UI thread only.

#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"

class CKTPCommandBars;
class CKTPControl;
class CKTPControls;
class CKTPPropExchange;

namespace ktp_ribbon {

// Tab row, tab, groups, group, controls, with room for the popups that show
// copies of them.
constexpr int kMaxLoadDepth = 8;

void SetExchangeOwner(CKTPPropExchange* pPX, CObject* pOwner);
CObject* GetExchangeOwner(CKTPPropExchange* pPX);

// The section's owner when it is a T (or derived), else null.
template <class T>
T* GetExchangeOwnerAs(CKTPPropExchange* pPX) {
  CObject* pOwner = GetExchangeOwner(pPX);
  return pOwner && pOwner->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(pOwner) : nullptr;
}

// Whether the class is one of the ribbon's own pieces (or derived from one),
// which belong to the bar or to a group and never sit among ordinary controls.
BOOL IsRibbonInternalClass(const CRuntimeClass* pClass);
// Whether a quick-access entry may be of the class: whatever the toolbar's
// add command copies there (ordinary controls, a group's option and popup
// buttons), never the tab row, the quick-access buttons or the system
// button.
BOOL IsQuickAccessClass(const CRuntimeClass* pClass);

// The object a section holds: made from its stored class, which must be
// pExpected or derived (and, with bRefuseInternal, none of the ribbon's own
// pieces); anything else is released and throws CArchiveException
// (badClass). The caller gets the object's one reference.
CCmdTarget* ReadObject(CKTPPropExchange* pSection, CRuntimeClass* pExpected, BOOL bRefuseInternal);

template <class T>
T* ReadObjectOf(CKTPPropExchange* pSection, BOOL bRefuseInternal = FALSE) {
  return static_cast<T*>(ReadObject(pSection, RUNTIME_CLASS(T), bRefuseInternal));
}

// Reads a control's keys with the bar's owner (actions, images) in reach
// through pBarControls, which the control does not join.
void ReadControlKeys(CKTPControl* pControl, CKTPPropExchange* pSection, CKTPControls* pBarControls);

// Objects read so far, each with its one reference; those not handed over
// are disposed of (by default released) when the holder goes.
template <class T>
class CLoadedObjects {
 public:
  using Dispose = void (*)(T*);
  explicit CLoadedObjects(Dispose pfnDispose = [](T* p) { p->InternalRelease(); }) : m_pfnDispose(pfnDispose) {}
  ~CLoadedObjects() {
    for (T* p : m_objects) {
      if (p) m_pfnDispose(p);
    }
  }
  CLoadedObjects(const CLoadedObjects&) = delete;
  CLoadedObjects& operator=(const CLoadedObjects&) = delete;

  void Add(T* p) { m_objects.push_back(p); }
  size_t size() const { return m_objects.size(); }
  // The object leaves with its reference.
  T* Detach(size_t i) {
    T* p = m_objects[i];
    m_objects[i] = nullptr;
    return p;
  }

 private:
  std::vector<T*> m_objects;
  Dispose m_pfnDispose;
};

// One level of the ribbon's loading; throws when the levels already entered
// on this thread reach kMaxLoadDepth.
class CLoadDepth {
 public:
  CLoadDepth();
  ~CLoadDepth();
  CLoadDepth(const CLoadDepth&) = delete;
  CLoadDepth& operator=(const CLoadDepth&) = delete;
};

// One load of a ribbon part, from its start to its end. While any is open
// on the thread, groups joining a bar take no action from the owner
// (IsHoldingActions). Custom icons read go to the load's staging manager
// (the outer load's, inside a saved layout). Commit, once all was read and
// taken over: an outermost load gives the icons to the owner's image
// manager and answers TRUE, and its caller then gives the groups it loaded
// their actions (CKTPRibbonBar::BindGroupActions); a load inside another
// (a saved layout) answers FALSE and leaves both to it, the groups getting
// their actions when the layout's bar is copied into the program's.
// Without Commit nothing of it reaches the owner.
class CRibbonLoad {
 public:
  CRibbonLoad(CKTPPropExchange* pPX, CKTPCommandBars* pCommandBars);
  ~CRibbonLoad();
  CRibbonLoad(const CRibbonLoad&) = delete;
  CRibbonLoad& operator=(const CRibbonLoad&) = delete;

  BOOL Commit();

 private:
  CKTPPersistLoad m_load;
  BOOL m_bHolding = TRUE;
};

// TRUE while a ribbon load is open on this thread.
BOOL IsHoldingActions();

// Brings a loaded context colour into the colour tables' range (0 to 7);
// anything else is an ordinary tab.
inline int ClampContextColor(long lColor) { return lColor >= 0 && lColor <= 7 ? static_cast<int>(lColor) : 0; }

}  // namespace ktp_ribbon
