#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {
CKTPFrameShadowSystem g_frameShadowSystemOverride;
bool g_bFrameShadowSystemOverride = false;
}  // namespace

const CKTPFrameShadowSystem& KTPFrameShadowSystemBound() {
  static const CKTPFrameShadowSystem bound;
  return bound;
}

const CKTPFrameShadowSystem& KTPFrameShadowSystem() {
  return g_bFrameShadowSystemOverride ? g_frameShadowSystemOverride : KTPFrameShadowSystemBound();
}

void KTPSetFrameShadowSystem(const CKTPFrameShadowSystem* pSystem) {
  if (pSystem) g_frameShadowSystemOverride = *pSystem;
  g_bFrameShadowSystemOverride = pSystem != nullptr;
}

void IKTPFrameShadowManagerEvents::OnFrameShadowCreated(CKTPFrameShadowManager*, HWND, CKTPFrameShadow*) {}
void IKTPFrameShadowManagerEvents::OnFrameShadowDestroyed(CKTPFrameShadowManager*, HWND, CKTPFrameShadow*) {}
void IKTPFrameShadowManagerEvents::OnFrameShadowStateChanged(CKTPFrameShadowManager*, int, int) {}

CKTPFrameShadowManager::CKTPFrameShadowManager() {}
CKTPFrameShadowManager::~CKTPFrameShadowManager() {}

CKTPFrameShadow* CKTPFrameShadowManager::EnableShadow(CWnd* pFrame, COLORREF clrShadow, int nSize, int nCorner,
                                                      int nOffsetX, int nOffsetY, BYTE nAlpha) {
  return EnableShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr, clrShadow, nSize, nCorner, nOffsetX, nOffsetY,
                      nAlpha);
}
CKTPFrameShadow* CKTPFrameShadowManager::EnableShadow(HWND, COLORREF, int, int, int, int, BYTE) { return nullptr; }
void CKTPFrameShadowManager::RemoveShadow(HWND) {}
void CKTPFrameShadowManager::RemoveShadow(CWnd* pFrame) { RemoveShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr); }
CKTPFrameShadow* CKTPFrameShadowManager::FindShadow(HWND) const { return nullptr; }
CKTPFrameShadow* CKTPFrameShadowManager::FindShadow(CWnd* pFrame) const {
  return FindShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr);
}
int CKTPFrameShadowManager::GetBlend(float*, float*) const { return 0; }
void CKTPFrameShadowManager::SetBlend(int, const float*, const float*) {}
void CKTPFrameShadowManager::SetOptions(int nOptions) { m_nOptions = nOptions; }
void CKTPFrameShadowManager::SetDefaults(COLORREF, int, int, int, int, BYTE) {}
void CKTPFrameShadowManager::OnSessionChange(BOOL, BOOL) {}
CKTPSystemVersion* CKTPFrameShadowManager::GetSystemVersion() const {
  return m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
}
int CKTPFrameShadowManager::GetShadowCount() const { return 0; }
int CKTPFrameShadowManager::GetThreadHookCount(DWORD) const { return 0; }
int CKTPFrameShadowManager::GetHookCount() const { return 0; }
HWND CKTPFrameShadowManager::GetSessionListenerWindow() const { return nullptr; }
void CKTPFrameShadowManager::AttachHook(DWORD) {}
void CKTPFrameShadowManager::DetachHook(DWORD) {}
int CKTPFrameShadowManager::ComputeState() const { return 0; }
void CKTPFrameShadowManager::ChangeState(int) {}
void CKTPFrameShadowManager::OnFrameMessage(const CWPRETSTRUCT&) {}

CKTPFrameShadowManager* KTPFrameShadowManager() {
  static CKTPSingleton<CKTPFrameShadowManager> holder;
  return holder.GetInstance();
}
