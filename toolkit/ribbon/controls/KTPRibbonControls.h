#pragma once
// The ribbon bar's two control collections.
//
// CKTPRibbonControls is the bar's own collection. Besides the ordinary
// controls it holds the ribbon's pieces: the tab row, the quick-access
// buttons and the group-scroll buttons (kept through RemoveAll and Remove),
// every group's controls (each run before its group's option and popup
// buttons, which are kept while they belong to it), the system button and
// the quick-access controls. Order: the system button first, then the
// quick-access controls in their order, then the rest. Only the ordinary
// controls are saved and copied with it; the groups, the tab row and the
// quick-access toolbar save their own.
//
// CKTPRibbonQuickAccessControls holds the quick-access toolbar's controls;
// each is also a member of the bar's collection (which gives its index) and
// carries the quick-access mark while it is here. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControls.h"

class CKTPRibbonBar;

class CKTPRibbonControls : public CKTPControls {
  DECLARE_DYNCREATE(CKTPRibbonControls)
 public:
  CKTPRibbonControls();

  // Clones of the source's controls that this collection saves.
  void Copy(CKTPControls* pControls, BOOL bRecursive = FALSE) override;
  // FALSE for temporary controls, group controls, the system button,
  // quick-access members, the tab row and the group-scroll buttons.
  BOOL IsPersistent(CKTPControl* pControl) const override;
  // A control leaving the bar leaves its group, the quick-access toolbar or
  // the system-button place too.
  void OnControlRemoved(CKTPControl* pControl) override;
  // TRUE for a group's own buttons (while they belong to it), the tab row,
  // the quick-access buttons and the group-scroll buttons.
  BOOL IsKept(CKTPControl* pControl) const override;

  CKTPRibbonBar* GetRibbonBar() const;
};

class CKTPRibbonQuickAccessControls : public CKTPControls {
  DECLARE_DYNCREATE(CKTPRibbonQuickAccessControls)
 public:
  CKTPRibbonQuickAccessControls();
  ~CKTPRibbonQuickAccessControls() override;

  // The commands the customise menu offers as check items (null until
  // made): controls of the program's, each standing for the command a check
  // item adds to the toolbar or takes off it.
  CKTPControls* GetCommandList() const { return m_pCommandList; }
  CKTPControls* CreateCommandList();

  // Takes the control out (the later ones move up), then OnControlRemoved
  // and one release; a control not here is ignored.
  void Remove(CKTPControl* pControl) override;
  // The control also enters the bar's collection (after the system button),
  // gets the quick-access mark and a second reference.
  void OnControlAdded(CKTPControl* pControl) override;
  // Clears the mark and takes the control out of the bar's collection.
  void OnControlRemoved(CKTPControl* pControl) override;
  // Only the parent bar: indexes and collection pointers are the bar's.
  void RefreshIndexes() override;
  // Reads into new objects and refuses the ribbon's own pieces.
  void DoPropExchange(CKTPPropExchange* pPX) override;

  // The first control with the same id, kind and class, visible when the
  // overflow flag is ignored; null when none.
  CKTPControl* FindDuplicate(CKTPControl* pControl) const;
  CKTPRibbonBar* GetRibbonBar() const;

 private:
  CKTPControls* m_pCommandList = nullptr;  // owned
};
