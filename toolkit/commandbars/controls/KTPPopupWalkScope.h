#pragma once
// CKTPPopupWalkScope: one walk of this thread through the popup bars below
// a control or a control list (a deep copy, a comparison), from its
// outermost call to its end. A scope opened while another one is open
// joins it.
//
// Popup bars a program builds form a graph, not a tree: two controls may
// open the same bar, and a control may open a bar above itself. Following
// every path would go round a loop for ever, and down a chain of bars each
// opened by two controls of the bar above once per path, 2^n times for n
// bars. So the walk keeps
// - the bars it is inside (its path): a bar opened again from inside itself
//   is not entered again, nor is any bar more than kMaxDepth bars down;
// - the clone it made of each bar: the copies of two controls that open
//   one bar open one clone, as the originals share the bar;
// - the pairs of bars it found equal, so that each pair is compared once.
// UI thread only.

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CKTPCommandBar;

class CKTPPopupWalkScope {
 public:
  // Bars nest deeper than this only through a loop.
  static constexpr int kMaxDepth = 32;

  CKTPPopupWalkScope();
  // The outermost scope lets go of the bars it kept.
  ~CKTPPopupWalkScope();
  CKTPPopupWalkScope(const CKTPPopupWalkScope&) = delete;
  CKTPPopupWalkScope& operator=(const CKTPPopupWalkScope&) = delete;

  // Puts the bar on the walk's path; FALSE (and nothing changes) when it is
  // on it already or the path is kMaxDepth bars long. A TRUE answer is
  // paired with Leave.
  BOOL Enter(CKTPCommandBar* pBar);
  void Leave(CKTPCommandBar* pBar);

  // The clone made of the bar in this walk; null when none was made.
  CKTPCommandBar* FindClone(CKTPCommandBar* pSource) const;
  // Keeps the clone of the bar (both held until the walk ends).
  void KeepClone(CKTPCommandBar* pSource, CKTPCommandBar* pClone);

  // Whether the two bars' controls were found equal in this walk.
  BOOL WasFoundEqual(CKTPCommandBar* pBar, CKTPCommandBar* pOther) const;
  void KeepEqual(CKTPCommandBar* pBar, CKTPCommandBar* pOther);

 private:
  struct CState {
    std::vector<CKTPCommandBar*> arrPath;
    std::map<CKTPCommandBar*, CKTPCommandBar*> mapClones;
    std::set<std::pair<CKTPCommandBar*, CKTPCommandBar*>> setEqual;
  };
  // The walk open on this thread, if any.
  static thread_local CState* s_pOpenWalk;
  // The outermost scope's state (this scope's own when it is the outermost).
  CState* m_pState;
  std::unique_ptr<CState> m_pOwnState;
};
