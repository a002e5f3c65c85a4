#pragma once
// Saving and loading the bars of a CKTPCommandBars as one layout, through
// the archive form of the property exchange.
//
// A layout is: the schema marker, the owner's tool bars (each its class and
// its own keys, the menu bar among them), then every other bar their
// controls reach (popup bars, numbered by GenerateCommandBarList so that
// each popup control stores the number of its bar). Loading reads all of
// it into new bars, links popup controls to the loaded bars again
// (RestoreCommandBarList) and only then touches the owner: a tool bar with
// the id of one the owner has is merged into it (MergeCustomizedState,
// applied without asking), another one is added. Whatever goes wrong while
// reading throws CArchiveException* and leaves the owner's bars as they
// were. Loaded data is untrusted throughout (see CKTPCommandBarList for
// popup links; the control lists nest at most a few levels).
//
// The exchange's owner record (m_dwData, copied into every section) is a
// KTPCOMMANDBARS_PROPEXCHANGE_PARAM: bars loading with it take its owner,
// controls find their actions there, and saving asks it whether original
// controls are written. A load also keeps there what must wait until all
// of it was read: the custom icons of its controls (staged in an image
// manager of their own and given to the owner's only by Apply) and the
// number of controls read (more than kMaxLoadedControls refuse the load).
// UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPImageManager;
class CKTPPropExchange;
class CKTPToolBar;

struct KTPCOMMANDBARS_PROPEXCHANGE_PARAM {
  CKTPCommandBars* pCommandBars = nullptr;
  BOOL bSaveOriginalControls = TRUE;
  // Loading: the custom icons read so far (made on the first one), and the
  // controls read so far in every list of the load.
  CKTPImageManager* pStagedIcons = nullptr;
  long nLoadedControls = 0;
};

// The exchange's owner record, or null when it has none.
KTPCOMMANDBARS_PROPEXCHANGE_PARAM* KTPGetPropExchangeParam(CKTPPropExchange* pPX);
// The owner a loading bar or control is for: the record's, else pDefault.
CKTPCommandBars* KTPGetPropExchangeCommandBars(CKTPPropExchange* pPX, CKTPCommandBars* pDefault);
// Loading: the image manager a control reads its custom icon into (the
// load's staging one, made on first use); null without an owner record.
CKTPImageManager* KTPGetStagedIcons(CKTPPropExchange* pPX);
// Gives every icon set of pStaged to pTarget (a set replaces the target's
// set of that command). Never throws.
void KTPApplyStagedIcons(CKTPImageManager* pStaged, CKTPImageManager* pTarget);

// While a control list that the load reads past and drops is read (a
// customised MDI menu the bar has already, an older version's customised
// set), its controls' custom icons go to a scratch manager dropped with it:
// they belong to no control that stays.
class CKTPDroppedIcons {
 public:
  explicit CKTPDroppedIcons(CKTPPropExchange* pPX);
  ~CKTPDroppedIcons();
  CKTPDroppedIcons(const CKTPDroppedIcons&) = delete;
  CKTPDroppedIcons& operator=(const CKTPDroppedIcons&) = delete;

 private:
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* m_pParam;
  CKTPImageManager* m_pKept;
};

// The owner record of one load, set up by whoever starts reading (a layout,
// or a control list read on its own) and passed on to every section made
// afterwards. Inside a load that set one up already it only lends the outer
// record. Counting a control throws once the load has more than
// kMaxLoadedControls: each control may make windows, and a process has
// some ten thousand window handles in all.
class CKTPPersistLoad {
 public:
  static constexpr long kMaxLoadedControls = 10000;

  CKTPPersistLoad(CKTPPropExchange* pPX, CKTPCommandBars* pCommandBars);
  // Gives the exchange its former record back; icons still staged are dropped.
  ~CKTPPersistLoad();
  CKTPPersistLoad(const CKTPPersistLoad&) = delete;
  CKTPPersistLoad& operator=(const CKTPPersistLoad&) = delete;

  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* GetParam() const { return m_pParam; }
  BOOL IsOutermost() const { return m_pParam == &m_param; }
  // The staged icons leave with the caller (null when none; always null
  // for a load inside another, whose icons wait for the outer one).
  CKTPImageManager* DetachStagedIcons();
  // The load went through: an outermost load gives its staged icons to
  // the image manager they are for.
  void Commit();

  // One more control read; throws CArchiveException* (badIndex) past the
  // limit.
  static void CountControl(CKTPPropExchange* pPX);

 private:
  CKTPPropExchange* m_pPX;
  DWORD_PTR m_dwDataBefore;
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM m_param;
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM* m_pParam;
};

class CKTPCommandBarsLayout {
 public:
  CKTPCommandBarsLayout() = default;
  ~CKTPCommandBarsLayout();
  CKTPCommandBarsLayout(const CKTPCommandBarsLayout&) = delete;
  CKTPCommandBarsLayout& operator=(const CKTPCommandBarsLayout&) = delete;

  // Writes the owner's bars. The archive must be storing.
  static void SaveLayout(CKTPCommandBars* pCommandBars, CArchive& ar, BOOL bSaveOriginalControls = TRUE);
  // The same through a given storing exchange (a form that records what it
  // writes, say); its owner record is set for the call.
  static void SaveLayout(CKTPCommandBars* pCommandBars, CKTPPropExchange& px, BOOL bSaveOriginalControls = TRUE);
  // Reads a layout and applies it to the owner; throws CArchiveException*
  // (the owner, its bars and places, its options and its image manager's
  // icons unchanged) when the data cannot be read.
  static void LoadLayout(CKTPCommandBars* pCommandBars, CArchive& ar);

  // The two halves of LoadLayout. Read fills this object with new bars
  // (nothing of the owner changes; throws as LoadLayout does, leaving this
  // object empty); Apply gives them, and the custom icons read, to the
  // owner and empties this object. A loaded tool bar merged into one the
  // owner has moves to its saved place only through the owner's dock bars;
  // one whose id the owner's bar of another class has, or a second menu
  // bar, is dropped.
  void Read(CKTPCommandBars* pCommandBars, CArchive& ar);
  void Read(CKTPCommandBars* pCommandBars, CKTPPropExchange& px);
  void Apply(CKTPCommandBars* pCommandBars);
  // Drops what Read made.
  void Clear();

  // What Read made (held by this object).
  int GetToolBarCount() const { return static_cast<int>(m_arrToolBars.GetSize()); }
  CKTPToolBar* GetToolBar(int nIndex) const { return m_arrToolBars[nIndex]; }
  int GetPopupBarCount() const { return static_cast<int>(m_arrPopupBars.GetSize()); }
  CKTPCommandBar* GetPopupBar(int nIndex) const { return m_arrPopupBars[nIndex]; }

  // Control lists (originals, skipped customised sets) nest no deeper.
  static constexpr int kMaxListNesting = 4;

 private:
  // A merged bar goes where the layout had it: docked on an edge or
  // floating, through the owner; a bar without a window takes the place
  // as it is.
  static void MoveToSavedPlace(CKTPCommandBars* pCommandBars, CKTPToolBar* pBar, int nPosition);

  CKTPImageManager* m_pStagedIcons = nullptr;
  CArray<CKTPToolBar*, CKTPToolBar*> m_arrToolBars;
  CArray<CKTPCommandBar*, CKTPCommandBar*> m_arrPopupBars;
};
