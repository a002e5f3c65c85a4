// The system colours the markup frames' parts are read in.
#include "toolkit/commandbars/frame/markup/KTPFrameSystemColors.h"

namespace {

// Supplies the system colours that markup frames compare, from a replaceable function or else
// GetSysColor, and keeps snapshots of them, so that a frame can tell whether its parts were read
// in other colours.
KTPFrameSystemColorFn g_pfnFrameSystemColor = nullptr;

}  // namespace

void KTPSetFrameSystemColorSource(KTPFrameSystemColorFn pfn) { g_pfnFrameSystemColor = pfn; }

COLORREF KTPFrameSystemColor(int nIndex) {
  return g_pfnFrameSystemColor ? g_pfnFrameSystemColor(nIndex) : ::GetSysColor(nIndex);
}

void CKTPFrameSystemColors::Read() {
  for (int i = 0; i < kCount; ++i) m_clr[i] = KTPFrameSystemColor(i);
}

BOOL CKTPFrameSystemColors::HaveChanged() const {
  // An unchanged set is the longest case: kCount lookups before FALSE.
  for (int i = 0; i < kCount; ++i)
    if (m_clr[i] != KTPFrameSystemColor(i)) return TRUE;
  return FALSE;
}

bool CKTPFrameSystemColors::operator==(const CKTPFrameSystemColors& other) const {
  for (int i = 0; i < kCount; ++i)
    if (m_clr[i] != other.m_clr[i]) return false;
  return true;
}
