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
// controls are written. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPPropExchange;
class CKTPToolBar;

struct KTPCOMMANDBARS_PROPEXCHANGE_PARAM {
  CKTPCommandBars* pCommandBars = nullptr;
  BOOL bSaveOriginalControls = TRUE;
};

// The exchange's owner record, or null when it has none.
KTPCOMMANDBARS_PROPEXCHANGE_PARAM* KTPGetPropExchangeParam(CKTPPropExchange* pPX);
// The owner a loading bar or control is for: the record's, else pDefault.
CKTPCommandBars* KTPGetPropExchangeCommandBars(CKTPPropExchange* pPX, CKTPCommandBars* pDefault);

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
  // (the owner unchanged) when the data cannot be read.
  static void LoadLayout(CKTPCommandBars* pCommandBars, CArchive& ar);

  // The two halves of LoadLayout. Read fills this object with new bars
  // (nothing of the owner changes; throws as LoadLayout does, leaving this
  // object empty); Apply gives them to the owner and empties this object.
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
  CArray<CKTPToolBar*, CKTPToolBar*> m_arrToolBars;
  CArray<CKTPCommandBar*, CKTPCommandBar*> m_arrPopupBars;
};
