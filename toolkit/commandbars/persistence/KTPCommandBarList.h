#pragma once
// CKTPCommandBarList: the bars of one saved layout, numbered while saving
// (GenerateCommandBarList) and looked up by BarID while popup controls are
// linked to them again after loading (RestoreCommandBarList).
//
// Loaded data is untrusted: the ids it stores may make a popup contain
// itself, go round in a cycle, nest without end or share one bar so often
// that a recursive copy would unfold into millions of controls. The list
// therefore also carries the state of the linking walk, and a link is
// refused (the control keeps no popup bar) when
// - the bar is the control's own bar or lies above it on its chain (the
//   bars being linked right now, and the bar's parents);
// - the control's bar is already kMaxNesting popups deep;
// - sharing the bar again would make the bars unfold into more than
//   kMaxUnfoldedControls controls.
// Each bar is walked into once; a bar linked a second time is shared.
//
// The list holds no references: whoever fills it keeps its bars alive
// (GenerateCommandBarList takes one on each bar it adds and the saver
// releases them; a loader holds the bars it made). UI thread only.

#include <windows.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPControl;

class CKTPCommandBarList : public CArray<CKTPCommandBar*, CKTPCommandBar*> {
 public:
  static constexpr int kMaxNesting = 32;
  static constexpr long kMaxUnfoldedControls = 50000;

  // Saving: whether the bar is listed already (the list may have been
  // filled by Add as well).
  BOOL Contains(CKTPCommandBar* pBar) const;
  // Saving: appends the bar once. FALSE when it was listed already.
  BOOL AddOnce(CKTPCommandBar* pBar);
  // Saving: whether another listed bar than pBar carries the id.
  BOOL IsIdTaken(UINT nBarID, CKTPCommandBar* pBar) const;
  // Loading: the first listed bar with the id; null when none.
  CKTPCommandBar* FindBar(UINT nBarID) const;

  // The linking walk. BeginRestore: FALSE when the bar was walked into
  // already or is being walked now (the caller then does nothing);
  // otherwise the bar is on the walk until EndRestore.
  BOOL BeginRestore(CKTPCommandBar* pBar);
  void EndRestore(CKTPCommandBar* pBar);
  // Whether the control may take pBar as its popup bar (see above).
  BOOL CanLink(CKTPControl* pControl, CKTPCommandBar* pBar) const;
  // Called once a link is made: a bar walked into before is now shared,
  // and its unfolded size counts once more.
  void OnLinked(CKTPCommandBar* pBar);
  // The bars' controls counted as a recursive copy would make them.
  long GetUnfoldedControls() const { return m_nUnfolded; }

 private:
  void Reindex() const;
  // How many popups deep the bar sits: the bars on the walk and the
  // parents above the first of them.
  int GetNesting(CKTPCommandBar* pBar) const;

  mutable std::unordered_map<UINT, CKTPCommandBar*> m_mapById;
  mutable std::unordered_set<CKTPCommandBar*> m_setBars;
  mutable INT_PTR m_nIndexed = 0;
  std::vector<CKTPCommandBar*> m_arrWalk;
  std::unordered_set<CKTPCommandBar*> m_setWalk;
  // Bars walked into, with the controls they unfold into.
  std::unordered_map<CKTPCommandBar*, long> m_mapDone;
  long m_nUnfolded = 0;
};
