#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"

IMPLEMENT_DYNAMIC(CKTPMarkupDeviceDependentImage, CObject)

namespace {
// The image draws in progress on this thread (CKTPMarkupImageNesting). A
// plain thread_local: a counter needs no clean-up, and a tree draws only on
// its own thread.
thread_local int t_nImageDrawDepth = 0;

constexpr int kUnboundedImageLength = 32000;
}  // namespace

CKTPMarkupDeviceDependentImage::CKTPMarkupDeviceDependentImage(IKTPMarkupDeviceDependentImageSite* pSite)
    : m_pSite(pSite) {}

int CKTPMarkupDeviceDependentImage::Release() {
  const int nRef = --m_nRefCount;
  if (nRef == 0) delete this;
  return nRef;
}

CKTPMarkupContext* CKTPMarkupDeviceDependentImage::GetMarkupContext() const {
  return m_pSite ? m_pSite->GetMarkupContext() : nullptr;
}

int KTPMarkupRequestedImageLength(int nLength) {
  return nLength <= 0 || nLength > kUnboundedImageLength ? 0 : nLength;
}

CKTPMarkupImageNesting::CKTPMarkupImageNesting() : m_bAllowed(t_nImageDrawDepth < kMaxDepth) {
  ++t_nImageDrawDepth;
}

CKTPMarkupImageNesting::~CKTPMarkupImageNesting() { --t_nImageDrawDepth; }

int CKTPMarkupImageNesting::GetDepth() { return t_nImageDrawDepth; }
