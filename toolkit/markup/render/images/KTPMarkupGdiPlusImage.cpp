#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiImage.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/images/KTPMarkupImageSource.h"
#include "toolkit/markup/render/images/KTPMarkupPictureDocument.h"
#include "toolkit/markup/script/KTPMarkupSystemTimers.h"

IMPLEMENT_DYNAMIC(CKTPMarkupGdiPlusImage, CKTPMarkupDeviceDependentImage)

namespace {

// FrameDimensionTime: the frames of an animation.
const GUID kFrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
constexpr PROPID kPropertyTagFrameDelay = 0x5100;
constexpr WORD kPropertyTypeLong = 4;

const KTPMARKUPIMAGETIMERS kSystemImageTimers = {&KTPMarkupSystemSetTimer, &KTPMarkupSystemKillTimer};
const KTPMARKUPIMAGETIMERS* g_pImageTimers = &kSystemImageTimers;

// The running animations, by thread and timer id. Window-less timers are
// told apart only by their ids, and they fire on the thread that set
// them. One locked map for every thread rather than a map per thread: an
// image let go on another thread (its last reference dropped there) must
// still leave the map of the thread its timer fires on, or that timer
// would find an image that is gone.
struct CAnimations {
  std::mutex lock;
  std::map<std::pair<DWORD, UINT_PTR>, CKTPMarkupGdiPlusImage*> images;
};
CAnimations& Animations() {
  // Never destroyed: a timer may fire while the process ends.
  static CAnimations* pAnimations = new CAnimations;
  return *pAnimations;
}

}  // namespace

UINT KTPMarkupGetFrameDelay(const Gdiplus::PropertyItem* pDelays, UINT nFrame) {
  // The property is read from the picture: it may hold fewer delays than
  // the picture has frames, or be of another type altogether.
  if (!pDelays || !pDelays->value || pDelays->type != kPropertyTypeLong) return 0;
  if (nFrame >= pDelays->length / sizeof(UINT)) return 0;
  return static_cast<const UINT*>(pDelays->value)[nFrame];
}

UINT KTPMarkupFrameDelayToElapse(UINT nDelay) {
  const ULONGLONG nElapse = static_cast<ULONGLONG>(nDelay) * 10;
  if (nElapse == 0) return 100;
  return nElapse > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(nElapse);
}

CKTPMarkupImageTimerOverride::CKTPMarkupImageTimerOverride(const KTPMARKUPIMAGETIMERS* pTimers)
    : m_pPrevious(g_pImageTimers) {
  g_pImageTimers = pTimers ? pTimers : &kSystemImageTimers;
}

CKTPMarkupImageTimerOverride::~CKTPMarkupImageTimerOverride() { g_pImageTimers = m_pPrevious; }

int KTPMarkupGetAnimatedImageCount() {
  CAnimations& animations = Animations();
  const DWORD dwThread = ::GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(animations.lock);
  int nCount = 0;
  for (const auto& entry : animations.images) nCount += entry.first.first == dwThread;
  return nCount;
}

CKTPMarkupGdiPlusImage::CKTPMarkupGdiPlusImage(IKTPMarkupDeviceDependentImageSite* pSite)
    : CKTPMarkupDeviceDependentImage(pSite) {}

CKTPMarkupGdiPlusImage::~CKTPMarkupGdiPlusImage() { Clear(); }

void CKTPMarkupGdiPlusImage::Clear() {
  StopTimer();
  m_szImage = SIZE{};
  m_nFrameCount = 0;
  m_nCurrentFrame = 0;
  m_bLoaded = FALSE;
  std::free(m_pFrameDelays);
  m_pFrameDelays = nullptr;
  if (m_pImage && m_pApi) m_pApi->GdipDisposeImage(m_pImage);
  m_pImage = nullptr;
  m_pApi = nullptr;
  // The icon and manager before the document: they draw its tree.
  if (m_pIcon) m_pIcon->InternalRelease();
  m_pIcon = nullptr;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = nullptr;
  if (m_pDocument) m_pDocument->Release();
  m_pDocument = nullptr;
}

BOOL CKTPMarkupGdiPlusImage::Load(LPCWSTR lpszSource, int nWidth, int nHeight) {
  Clear();
  if (!lpszSource) return FALSE;
  if (KTPMarkupImageSourceIsDigits(lpszSource)) return LoadCommand(lpszSource, nWidth, nHeight);

  KTP_SOURCE_LOCATION location;
  if (FAILED(KTPParseResourcePath(lpszSource, &location, nullptr))) return FALSE;
  if (location.nKind != 0 && location.nKind != 1) return FALSE;
  LPCWSTR lpszName = location.nKind == 0 ? location.szPath : location.lpszName;
  if (lpszName && !IS_INTRESOURCE(lpszName)) {
    if (KTPMarkupImageSourceEndsWith(lpszName, L".xaml")) return LoadVector(lpszSource, TRUE, nWidth, nHeight);
    if (KTPMarkupImageSourceEndsWith(lpszName, L".svg")) return LoadVector(lpszSource, FALSE, nWidth, nHeight);
  }

  CKTPMarkupStreamRef stream;
  if (SUCCEEDED(KTPOpenSourceStream(&location, &stream)) && stream.Get() && LoadPicture(stream.Get())) return TRUE;
  if (location.nKind == 1 && lpszName) return LoadResourceBitmap(lpszName, nWidth);
  return FALSE;
}

BOOL CKTPMarkupGdiPlusImage::LoadCommand(LPCWSTR lpszSource, int nWidth, int nHeight) {
  CKTPMarkupContext* pContext = GetMarkupContext();
  CKTPImageManager* pManager = pContext ? pContext->GetImageManager() : KTPImageManager();
  // A number too large for a command id names none.
  const ULONGLONG nCommand = std::wcstoull(lpszSource, nullptr, 10);
  if (!pManager || nCommand > 0xFFFFFFFFull) return FALSE;
  m_pIcon = KTPMarkupTakeImageIcon(pManager, static_cast<UINT>(nCommand), nWidth);
  if (!m_pIcon) return FALSE;
  m_pImageManager = pManager;
  m_pImageManager->InternalAddRef();
  m_bLoaded = TRUE;
  TakeIconSize(nWidth, nHeight);
  return TRUE;
}

void CKTPMarkupGdiPlusImage::TakeIconSize(int nWidth, int nHeight) {
  if (m_pIcon->GetKind() == CKTPImageManagerIcon::kindRaster)
    m_szImage = SIZE{m_pIcon->GetWidth(), m_pIcon->GetHeight()};
  else
    m_szImage = SIZE{KTPMarkupRequestedImageLength(nWidth), KTPMarkupRequestedImageLength(nHeight)};
}

BOOL CKTPMarkupGdiPlusImage::LoadPicture(IStream* pStream) {
  const KTPMarkupGdiPlusFunctions* pApi = KTPMarkupGetGdiPlus();
  if (!pApi || !KTPMarkupCheckImageHeader(pStream)) return FALSE;
  Gdiplus::GpImage* pImage = nullptr;
  if (pApi->GdipLoadImageFromStream(pStream, &pImage) != Gdiplus::Ok || !pImage) return FALSE;
  UINT nWidth = 0, nHeight = 0;
  if (pApi->GdipGetImageWidth(pImage, &nWidth) != Gdiplus::Ok ||
      pApi->GdipGetImageHeight(pImage, &nHeight) != Gdiplus::Ok || !KTPMarkupIsImageSizeAllowed(nWidth, nHeight)) {
    pApi->GdipDisposeImage(pImage);
    return FALSE;
  }
  m_pApi = pApi;
  m_pImage = pImage;
  m_szImage = SIZE{static_cast<LONG>(nWidth), static_cast<LONG>(nHeight)};
  m_bLoaded = TRUE;
  StartAnimation();
  return TRUE;
}

BOOL CKTPMarkupGdiPlusImage::LoadResourceBitmap(LPCWSTR lpszName, int nWidth) {
  m_pImageManager = KTPMarkupNewImageManager(GetMarkupContext());
  KTPMarkupLoadResourceIcons(m_pImageManager, lpszName);
  m_pIcon = KTPMarkupTakeImageIcon(m_pImageManager, 0, nWidth);
  if (!m_pIcon) return FALSE;
  m_szImage = SIZE{m_pIcon->GetWidth(), m_pIcon->GetHeight()};
  m_bLoaded = TRUE;
  return TRUE;
}

BOOL CKTPMarkupGdiPlusImage::LoadVector(LPCWSTR lpszSource, BOOL bMarkup, int nWidth, int nHeight) {
  const int nVectorWidth = KTPMarkupRequestedImageLength(nWidth);
  m_pImageManager = KTPMarkupNewImageManager(nullptr);
  if (!KTPMarkupLoadVectorIcon(m_pImageManager, lpszSource, GetMarkupContext(), bMarkup, nVectorWidth, &m_pDocument))
    return FALSE;
  m_pIcon = KTPMarkupTakeImageIcon(m_pImageManager, 0, nVectorWidth);
  if (!m_pIcon) return FALSE;
  m_szImage = SIZE{nVectorWidth, KTPMarkupRequestedImageLength(nHeight)};
  m_bLoaded = TRUE;
  return TRUE;
}

// ---- the animation -----------------------------------------------------------------

void CKTPMarkupGdiPlusImage::StartAnimation() {
  UINT nDimensions = 0;
  if (m_pApi->GdipImageGetFrameDimensionsCount(m_pImage, &nDimensions) != Gdiplus::Ok || nDimensions == 0) return;
  // Only the first dimension's frames are shown; a picture claiming more
  // dimensions than it could have is not asked for a list that large.
  if (nDimensions > 16) return;
  GUID dimensions[16] = {};
  if (m_pApi->GdipImageGetFrameDimensionsList(m_pImage, dimensions, nDimensions) != Gdiplus::Ok) return;
  UINT nFrames = 0;
  if (m_pApi->GdipImageGetFrameCount(m_pImage, &dimensions[0], &nFrames) != Gdiplus::Ok) return;
  m_nFrameCount = nFrames;

  UINT nSize = 0;
  if (m_pApi->GdipGetPropertyItemSize(m_pImage, kPropertyTagFrameDelay, &nSize) != Gdiplus::Ok ||
      nSize < sizeof(Gdiplus::PropertyItem))
    return;
  auto* pDelays = static_cast<Gdiplus::PropertyItem*>(std::malloc(nSize));
  if (!pDelays) return;
  if (m_pApi->GdipGetPropertyItem(m_pImage, kPropertyTagFrameDelay, nSize, pDelays) != Gdiplus::Ok) {
    std::free(pDelays);
    return;
  }
  m_pFrameDelays = pDelays;

  m_nCurrentFrame = 0;
  StopTimer();
  SelectCurrentFrame();
  if (m_pSite) m_pSite->OnImageChanged();
  if (m_nFrameCount > 1) StartTimer();
}

void CKTPMarkupGdiPlusImage::SelectCurrentFrame() {
  m_pApi->GdipImageSelectActiveFrame(m_pImage, &kFrameDimensionTime, m_nCurrentFrame);
}

void CKTPMarkupGdiPlusImage::StartTimer() {
  const UINT nDelay = KTPMarkupGetFrameDelay(m_pFrameDelays, m_nCurrentFrame);
  m_nCurrentFrame = (m_nCurrentFrame + 1) % m_nFrameCount;
  const UINT_PTR nId =
      g_pImageTimers->pfnSetTimer(nullptr, 0, KTPMarkupFrameDelayToElapse(nDelay), &AnimationTimerProc);
  if (nId == 0) return;
  m_nTimerId = nId;
  m_dwTimerThread = ::GetCurrentThreadId();
  CAnimations& animations = Animations();
  std::lock_guard<std::mutex> guard(animations.lock);
  animations.images[{m_dwTimerThread, nId}] = this;
}

void CKTPMarkupGdiPlusImage::StopTimer() {
  if (m_nTimerId == 0) return;
  {
    CAnimations& animations = Animations();
    std::lock_guard<std::mutex> guard(animations.lock);
    animations.images.erase({m_dwTimerThread, m_nTimerId});
  }
  // Only the thread that set a window-less timer can kill it; elsewhere the
  // timer fires once more on its thread, finds no image and is killed there.
  if (m_dwTimerThread == ::GetCurrentThreadId()) g_pImageTimers->pfnKillTimer(nullptr, m_nTimerId);
  m_nTimerId = 0;
  m_dwTimerThread = 0;
}

void CKTPMarkupGdiPlusImage::OnTimer() {
  StopTimer();
  if (!m_pImage) return;
  SelectCurrentFrame();
  if (m_pSite) m_pSite->OnImageChanged();
  if (m_nFrameCount > 1) StartTimer();
}

void CALLBACK CKTPMarkupGdiPlusImage::AnimationTimerProc(HWND, UINT, UINT_PTR nId, DWORD) {
  CKTPMarkupGdiPlusImage* pImage = nullptr;
  {
    CAnimations& animations = Animations();
    std::lock_guard<std::mutex> guard(animations.lock);
    const auto it = animations.images.find({::GetCurrentThreadId(), nId});
    if (it != animations.images.end()) pImage = it->second;
  }
  if (!pImage) {
    // The image went (or was let go on another thread, which could not
    // kill the timer): the timer would fire for ever.
    g_pImageTimers->pfnKillTimer(nullptr, nId);
    return;
  }
  // Nothing crosses the system's timer dispatch.
  try {
    pImage->OnTimer();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}
