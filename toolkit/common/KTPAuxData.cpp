/*
 * Keeps the right-to-left setting in process-wide values that free functions read without creating
 * the singleton; they stay zero until SetRightToLeft runs.
 */
#include "toolkit/common/KTPAuxData.h"

#include <atomic>

#include "toolkit/common/KTPSingleton.h"

namespace {
std::atomic<DWORD> g_dwDrawTextRtlFlags{0};
std::atomic<DWORD> g_dwWindowRtlExStyle{0};
std::atomic<BOOL> g_bRightToLeft{FALSE};
}  // namespace

void CKTPAuxData::SetRightToLeft(BOOL bRightToLeft) {
  m_bRightToLeft = bRightToLeft != FALSE;
  // Each store is atomic alone, not the three together, so another thread may read a mix
  // meanwhile.
  g_dwDrawTextRtlFlags = m_bRightToLeft ? DT_RTLREADING : 0;
  g_dwWindowRtlExStyle = m_bRightToLeft ? WS_EX_RTLREADING : 0;
  g_bRightToLeft = m_bRightToLeft;
}

CKTPAuxData* KTPAuxData() {
  static CKTPSingleton<CKTPAuxData> holder;
  return holder.GetInstance();
}

DWORD KTPGetDrawTextRtlFlags() { return g_dwDrawTextRtlFlags; }
DWORD KTPGetWindowRtlExStyle() { return g_dwWindowRtlExStyle; }
BOOL KTPIsRightToLeft() { return g_bRightToLeft; }
