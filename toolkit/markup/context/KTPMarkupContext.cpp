#include "toolkit/markup/context/KTPMarkupContext.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/markup/elements/KTPMarkupVisual.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/images/KTPMarkupPictureDocument.h"

namespace {

// The character set the toolkit's resources are written in. The resource
// manager is a toolkit singleton, which exists only while the toolkit runs;
// a context made outside that time keeps the message font's own set.
BYTE ResourcesCharset(BYTE nFallback) {
  const CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (pApplication == nullptr || !pApplication->IsStarted()) return nFallback;
  try {
    return KTPResourceManager()->GetResourcesCharset();
  } catch (CException* e) {
    e->Delete();
  }
  return nFallback;
}

bool IsSameObject(const CKTPMarkupObject* pObject, const CKTPMarkupInputElement* pElement) {
  return pElement != nullptr && static_cast<const CKTPMarkupObject*>(pElement) == pObject;
}

// What input elements ask of their context that the context has so far:
// the mouse capture. Handler names, the context's own handlers and cursor
// queries join with the input routing and the delegate map.
void HookSetCapture(CKTPMarkupContext* pContext, CKTPMarkupInputElement* pElement) { pContext->SetCapture(pElement); }
void HookReleaseCapture(CKTPMarkupContext* pContext) { pContext->ReleaseCapture(); }
// An element's cursor changed: the hovered chain answers again.
void HookQueryCursor(CKTPMarkupContext* pContext) {
  if (pContext->GetHoveredElement()) pContext->HandleSetCursor();
}

bool IsAllZero(const RECT& rc) { return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0; }

struct LogFontIdentityHash {
  size_t operator()(const LOGFONTW* pLogFont) const { return KTPMarkupHashLogFont(*pLogFont); }
};
struct LogFontIdentityEqual {
  bool operator()(const LOGFONTW* p1, const LOGFONTW* p2) const { return KTPMarkupIsSameLogFont(*p1, *p2) != FALSE; }
};

}  // namespace

// Every font GetFont made, first to last through the fonts' own next
// pointers (the chain holds one reference of each), and an index from font
// identity to the font handed out for it. The index's keys point at the
// fonts' own LOGFONTs, which live as long as the chain holds the fonts.
struct CKTPMarkupContext::CFontChain {
  CKTPMarkupFont* pFirst = nullptr;
  CKTPMarkupFont* pLast = nullptr;
  int nCount = 0;
  std::unordered_map<const LOGFONTW*, CKTPMarkupFont*, LogFontIdentityHash, LogFontIdentityEqual> index;
};

// The cached pictures, by site first: an element that goes takes its own
// records with it in one step, whatever else is cached. Per site, the
// records of each source in the order they were loaded.
struct CKTPMarkupContext::CImageCache {
  struct Record {
    CKTPMarkupDeviceDependentImage* pImage;  // one reference
    int nWidth;
    int nHeight;
    const CRuntimeClass* pBackEnd;
  };
  using Sources = std::unordered_map<std::wstring, std::vector<Record>>;
  std::unordered_map<IKTPMarkupDeviceDependentImageSite*, Sources> sites;
  int nCount = 0;
  // The documents the pictures show, by kind and source; one reference each.
  std::unordered_map<std::wstring, CKTPMarkupPictureDocument*> documents;
};

CKTPMarkupContext::CKTPMarkupContext() {
  const CKTPNonClientMetrics metrics;
  m_lfDefault = metrics.lfMessageFont;
  m_lfDefault.lfCharSet = ResourcesCharset(m_lfDefault.lfCharSet);
  m_lfDefault.lfWidth = 0;
  m_lfDefault.lfEscapement = 0;
  m_lfDefault.lfOrientation = 0;
  m_lfDefault.lfWeight = 0;
  m_lfDefault.lfItalic = 0;
  m_lfDefault.lfUnderline = 0;
  m_lfDefault.lfStrikeOut = 0;
  KTPMarkupRegisterClasses();
  m_pKeyboardNavigation = new CKTPMarkupKeyboardNavigation(this);
}

CKTPMarkupContext::~CKTPMarkupContext() {
  ResetState();
  ResetScript();
  delete m_pExtensionRoot;
  m_pExtensionRoot = nullptr;
  SetImageManager(nullptr);
  DeleteFontChain();
  delete m_pDpi;
  m_pDpi = nullptr;
  delete m_pImageCache;
  m_pImageCache = nullptr;
  ReleaseInputRouting();
  DeleteDelegatesAndScriptItems();
}

LONG CKTPMarkupContext::AddRef() { return ::InterlockedIncrement(&m_nRef); }

LONG CKTPMarkupContext::Release() {
  const LONG nRef = ::InterlockedDecrement(&m_nRef);
  if (nRef == 0) delete this;
  return nRef;
}

void CKTPMarkupContext::SetHostWindow(HWND hWnd, LPCRECT lpClientRect) {
  m_hWnd = hWnd;
  if (lpClientRect)
    m_rcClient = *lpClientRect;
  else
    ::SetRectEmpty(&m_rcClient);
}

// ---- scaling -----------------------------------------------------------------

void CKTPMarkupContext::EnableDpiScaling(BOOL bEnable, HWND hWnd) {
  delete m_pDpi;
  m_pDpi = bEnable ? new CKTPDpi(hWnd) : nullptr;
}

int CKTPMarkupContext::ScaleX(int nValue) const { return m_pDpi ? m_pDpi->ScaleX(nValue) : nValue; }
float CKTPMarkupContext::ScaleX(float fValue) const { return m_pDpi ? m_pDpi->ScaleX(fValue) : fValue; }
double CKTPMarkupContext::ScaleX(double dValue) const { return m_pDpi ? m_pDpi->ScaleX(dValue) : dValue; }
int CKTPMarkupContext::ScaleY(int nValue) const { return m_pDpi ? m_pDpi->ScaleY(nValue) : nValue; }
float CKTPMarkupContext::ScaleY(float fValue) const { return m_pDpi ? m_pDpi->ScaleY(fValue) : fValue; }
double CKTPMarkupContext::ScaleY(double dValue) const { return m_pDpi ? m_pDpi->ScaleY(dValue) : dValue; }

SIZE CKTPMarkupContext::ScaleSize(SIZE sz) const {
  return SIZE{ScaleX(static_cast<int>(sz.cx)), ScaleY(static_cast<int>(sz.cy))};
}

// ---- objects -----------------------------------------------------------------

CKTPMarkupObject* CKTPMarkupContext::CreateMarkupObject(const CKTPMarkupType* pType) {
  // Every object made here holds a reference of the context.
  if (m_nMarkupObjectLimit > 0 && m_nRef >= m_nMarkupObjectLimit) return nullptr;
  return pType ? pType->CreateObject(this) : nullptr;
}

void CKTPMarkupContext::OnObjectReleased(CKTPMarkupObject* pObject) {
  if (IsSameObject(pObject, m_pHoveredElement)) m_pHoveredElement = nullptr;
  if (IsSameObject(pObject, m_pMouseRoot)) m_pMouseRoot = nullptr;
  if (IsSameObject(pObject, m_pCapturedElement)) ReleaseCapture();
  // The reference the object held; the context may go with it.
  Release();
}

// ---- fonts -------------------------------------------------------------------

CKTPMarkupFont* CKTPMarkupContext::GetFont(const LOGFONTW& lf) {
  if (m_pFontChain == nullptr) m_pFontChain = new CFontChain;
  CFontChain& chain = *m_pFontChain;

  const auto it = chain.index.find(&lf);
  if (it != chain.index.end() && it->second->GetSafeHandle() != nullptr) {
    it->second->AddRef();
    return it->second;
  }

  // A new font, appended; the chain keeps the reference it was made with.
  auto* pFont = new CKTPMarkupFont(this, lf);
  if (chain.pLast)
    chain.pLast->m_pNextFont = pFont;
  else
    chain.pFirst = pFont;
  chain.pLast = pFont;
  ++chain.nCount;
  // The index points at the newest font of an identity: one whose GDI font
  // failed stays in the chain (for release) but is not found again.
  if (it != chain.index.end()) chain.index.erase(it);
  chain.index.emplace(&pFont->m_lf, pFont);

  pFont->AddRef();
  return pFont;
}

int CKTPMarkupContext::GetFontCount() const { return m_pFontChain ? m_pFontChain->nCount : 0; }

void CKTPMarkupContext::ForgetFont(CKTPMarkupFont* pFont) {
  pFont->m_pOwnerContext = nullptr;
  if (m_pFontChain == nullptr) return;
  CFontChain& chain = *m_pFontChain;
  const auto it = chain.index.find(&pFont->m_lf);
  if (it != chain.index.end() && it->second == pFont) chain.index.erase(it);
  CKTPMarkupFont* pPrevious = nullptr;
  for (CKTPMarkupFont* p = chain.pFirst; p; pPrevious = p, p = p->m_pNextFont) {
    if (p != pFont) continue;
    if (pPrevious)
      pPrevious->m_pNextFont = p->m_pNextFont;
    else
      chain.pFirst = p->m_pNextFont;
    if (chain.pLast == p) chain.pLast = pPrevious;
    --chain.nCount;
    break;
  }
  pFont->m_pNextFont = nullptr;
}

void CKTPMarkupContext::DeleteFontChain() {
  // ResetState has emptied it; no font points at it any more.
  delete m_pFontChain;
  m_pFontChain = nullptr;
}

// ---- images ------------------------------------------------------------------

CKTPImageManager* CKTPMarkupContext::GetImageManager() const {
  return m_pImageManager ? m_pImageManager : KTPImageManager();
}

void CKTPMarkupContext::SetImageManager(CKTPImageManager* pImageManager) {
  if (pImageManager) pImageManager->InternalAddRef();
  CKTPImageManager* pOld = m_pImageManager;
  m_pImageManager = pImageManager;
  if (pOld) pOld->InternalRelease();
}

COLORREF CKTPMarkupContext::GetMaskColor() const {
  const COLORREF clrMask = GetImageManager()->GetMaskColor();
  return clrMask == static_cast<COLORREF>(-1) ? RGB(0, 255, 0) : clrMask;
}

namespace {
// Releases images taken out of the cache. The cache is changed first and
// the images let go after: an image going may let a tree of its own go
// (a markup picture), whose elements reach back into a cache.
void ReleaseAll(std::vector<CKTPMarkupDeviceDependentImage*>& images) {
  for (CKTPMarkupDeviceDependentImage* pImage : images) pImage->Release();
  images.clear();
}
}  // namespace

CKTPMarkupDeviceDependentImage* CKTPMarkupContext::LoadImage(LPCWSTR lpszSource, int nWidth, int nHeight,
                                                             CKTPMarkupDeviceContext* pDeviceContext,
                                                             IKTPMarkupDeviceDependentImageSite* pSite) {
  if (!lpszSource || !pDeviceContext) return nullptr;
  const CRuntimeClass* pBackEnd = pDeviceContext->GetRuntimeClass();
  if (m_pImageCache) {
    const auto itSite = m_pImageCache->sites.find(pSite);
    if (itSite != m_pImageCache->sites.end()) {
      const auto itSource = itSite->second.find(lpszSource);
      if (itSource != itSite->second.end()) {
        for (const CImageCache::Record& record : itSource->second) {
          if (record.nWidth == nWidth && record.nHeight == nHeight && record.pBackEnd == pBackEnd) {
            record.pImage->AddRef();
            return record.pImage;
          }
        }
      }
    }
  }

  CKTPMarkupDeviceDependentImage* pImage = pDeviceContext->CreateImage(pSite);
  if (!pImage) return nullptr;
  BOOL bLoaded = FALSE;
  try {
    bLoaded = pImage->Load(lpszSource, nWidth, nHeight);
  } catch (...) {
    pImage->Release();
    throw;
  }
  if (!bLoaded) {
    pImage->Release();
    return nullptr;
  }

  if (!m_pImageCache) m_pImageCache = new CImageCache;
  std::vector<CImageCache::Record>& records = m_pImageCache->sites[pSite][lpszSource];
  std::vector<CKTPMarkupDeviceDependentImage*> dropped;
  while (static_cast<int>(records.size()) >= kMaxImagesPerSource) {
    dropped.push_back(records.front().pImage);
    records.erase(records.begin());
    --m_pImageCache->nCount;
  }
  records.push_back(CImageCache::Record{pImage, nWidth, nHeight, pBackEnd});
  ++m_pImageCache->nCount;
  pImage->AddRef();
  ReleaseAll(dropped);
  return pImage;
}

void CKTPMarkupContext::ClearImageCache() {
  if (!m_pImageCache) return;
  std::vector<CKTPMarkupDeviceDependentImage*> dropped;
  for (auto& site : m_pImageCache->sites)
    for (auto& source : site.second)
      for (const CImageCache::Record& record : source.second) dropped.push_back(record.pImage);
  m_pImageCache->sites.clear();
  m_pImageCache->nCount = 0;
  std::unordered_map<std::wstring, CKTPMarkupPictureDocument*> documents;
  documents.swap(m_pImageCache->documents);
  ReleaseAll(dropped);
  // After the pictures that show them.
  for (auto& document : documents) document.second->Release();
}

namespace {

std::wstring PictureDocumentKey(LPCWSTR lpszSource, BOOL bMarkup) {
  return std::wstring(bMarkup ? L"m:" : L"s:") + lpszSource;
}

}  // namespace

CKTPMarkupPictureDocument* CKTPMarkupContext::FindPictureDocument(LPCWSTR lpszSource, BOOL bMarkup) const {
  if (!m_pImageCache || !lpszSource) return nullptr;
  const auto it = m_pImageCache->documents.find(PictureDocumentKey(lpszSource, bMarkup));
  return it != m_pImageCache->documents.end() ? it->second : nullptr;
}

void CKTPMarkupContext::KeepPictureDocument(LPCWSTR lpszSource, BOOL bMarkup, CKTPMarkupPictureDocument* pDocument) {
  if (!lpszSource || !pDocument) return;
  if (!m_pImageCache) m_pImageCache = new CImageCache;
  pDocument->AddRef();
  CKTPMarkupPictureDocument*& pKept = m_pImageCache->documents[PictureDocumentKey(lpszSource, bMarkup)];
  CKTPMarkupPictureDocument* pPrevious = pKept;
  pKept = pDocument;
  if (pPrevious) pPrevious->Release();
}

void CKTPMarkupContext::ReleaseImages(IKTPMarkupDeviceDependentImageSite* pSite) {
  if (!m_pImageCache) return;
  const auto itSite = m_pImageCache->sites.find(pSite);
  if (itSite == m_pImageCache->sites.end()) return;
  std::vector<CKTPMarkupDeviceDependentImage*> dropped;
  for (auto& source : itSite->second)
    for (const CImageCache::Record& record : source.second) dropped.push_back(record.pImage);
  m_pImageCache->sites.erase(itSite);
  m_pImageCache->nCount -= static_cast<int>(dropped.size());
  ReleaseAll(dropped);
}

int CKTPMarkupContext::GetCachedImageCount() const { return m_pImageCache ? m_pImageCache->nCount : 0; }

// ---- repainting the host -----------------------------------------------------

namespace {
// The visual of an object, or NULL.
CKTPMarkupVisual* VisualOf(const CKTPMarkupObject* pObject) {
  return static_cast<CKTPMarkupVisual*>(
      KTPMarkupDynamicCast(CKTPMarkupVisual::GetClassType(), const_cast<CKTPMarkupObject*>(pObject)));
}

RECT ToHost(RECT rc, const CKTPMarkupVisual* pVisual) {
  const POINT pt = pVisual->GetRootOffset();
  ::OffsetRect(&rc, pt.x, pt.y);
  return rc;
}
}  // namespace

RECT CKTPMarkupContext::GetClientBoundingRect(const CKTPMarkupObject* pElement) const {
  const CKTPMarkupVisual* pVisual = VisualOf(pElement);
  return pVisual ? ToHost(pVisual->GetBoundRect(), pVisual) : RECT{};
}

void CKTPMarkupContext::InvalidateElement(CKTPMarkupObject* pElement) {
  if (m_nFreezeCount > 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
  CKTPMarkupVisual* pVisual = VisualOf(pElement);
  if (pVisual == nullptr) return;
  const RECT rc = ToHost(pVisual->GetUpdateRect(), pVisual);
  // An element with no area leaves nothing to repaint (an all-zero
  // rectangle would mean the whole host).
  if (::IsRectEmpty(&rc)) return;
  InvalidateHost(&rc, TRUE);
}

void CKTPMarkupContext::InvalidateAll() {
  if (m_nFreezeCount > 0) return;
  InvalidateHost(nullptr, TRUE);
}

void CKTPMarkupContext::FreezeUpdates() { ++m_nFreezeCount; }

void CKTPMarkupContext::UnfreezeUpdates() {
  if (m_nFreezeCount <= 0) return;
  if (--m_nFreezeCount == 0) InvalidateHost(nullptr, FALSE);
}

void CKTPMarkupContext::InvalidateHost(LPCRECT lpRect, BOOL bImmediate) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
  ++m_work.nInvalidations;
  RECT rc = {};
  LPCRECT lpArea = nullptr;
  if (lpRect && !IsAllZero(*lpRect)) {
    rc = *lpRect;
    lpArea = &rc;
  } else if (!IsAllZero(m_rcClient)) {
    rc = m_rcClient;
    lpArea = &rc;
  }
  if (bImmediate) {
    ::InvalidateRect(m_hWnd, lpArea, FALSE);
    return;
  }
  // The host may repaint by itself (and answer non-zero); the copy keeps
  // the context's own rectangle out of the host's reach.
  if (::SendMessageW(m_hWnd, KTP_WM_MARKUPUPDATEHOST, 0, reinterpret_cast<LPARAM>(lpArea)) != 0) return;
  // The host's answer may have destroyed it.
  if (!::IsWindow(m_hWnd)) return;
  ::InvalidateRect(m_hWnd, lpArea, FALSE);
  ::UpdateWindow(m_hWnd);
}

// ---- input state ---------------------------------------------------------------

void CKTPMarkupContext::SetCapture(CKTPMarkupInputElement* pElement) {
  if (pElement == m_pCapturedElement) return;
  if (m_hWnd) ::SetCapture(m_hWnd);
  m_pCapturedElement = pElement;
}

void CKTPMarkupContext::ReleaseCapture() {
  m_pCapturedElement = nullptr;
  // Only the host's own capture ends here: another window of the thread may
  // have taken it meanwhile, and that capture is not the markup's to end.
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// ---- letting go ----------------------------------------------------------------

CKTPMarkupDrawingContext* CKTPMarkupContext::GetMeasuringContext() {
  if (m_pMeasuringContext == nullptr) m_pMeasuringContext = new CKTPMarkupDrawingContext(this);
  return m_pMeasuringContext;
}

void CKTPMarkupContext::ResetState() {
  // First: it holds a font of the chain let go below.
  delete m_pMeasuringContext;
  m_pMeasuringContext = nullptr;
  ClearImageCache();
  m_pHoveredElement = nullptr;
  m_pMouseRoot = nullptr;
  if (m_pCapturedElement) ReleaseCapture();

  if (m_pFontChain == nullptr) return;
  // The chain is emptied before any font is released, and each font is
  // detached first: a font that a text run or a drawing context still holds
  // outlives the chain, and its destructor must find nothing to unlink.
  CKTPMarkupFont* pFont = m_pFontChain->pFirst;
  m_pFontChain->pFirst = nullptr;
  m_pFontChain->pLast = nullptr;
  m_pFontChain->nCount = 0;
  m_pFontChain->index.clear();
  while (pFont) {
    CKTPMarkupFont* pNext = pFont->m_pNextFont;
    pFont->m_pNextFont = nullptr;
    pFont->m_pOwnerContext = nullptr;
    pFont->Release();
    pFont = pNext;
  }
}

void CKTPMarkupContext::Cleanup() {
  ResetState();
  ResetScript();
  delete m_pExtensionRoot;
  m_pExtensionRoot = nullptr;
  SetImageManager(nullptr);
  DeleteFontChain();
}

CKTPMarkupStaticExtension* CKTPMarkupContext::GetExtensionRoot() {
  if (m_pExtensionRoot == nullptr) m_pExtensionRoot = KTPMarkupCreateStaticExtensionRoot();
  return m_pExtensionRoot;
}

CKTPMarkupDelegate* KTPMarkupContextGetDelegateHook(CKTPMarkupContext* pContext, LPCWSTR lpszName);
void KTPMarkupContextScriptCall(void (*pfn)(void*), void* pv);

void KTPMarkupInstallContextHooks() {
  KTPMARKUPINPUTCONTEXTHOOKS hooks = {};
  hooks.pfnSetCapture = &HookSetCapture;
  hooks.pfnReleaseCapture = &HookReleaseCapture;
  hooks.pfnQueryCursor = &HookQueryCursor;
  hooks.pfnGetDelegate = &KTPMarkupContextGetDelegateHook;
  KTPMarkupSetInputContextHooks(&hooks);
  KTPMarkupSetScriptCallHook(&KTPMarkupContextScriptCall);
}
