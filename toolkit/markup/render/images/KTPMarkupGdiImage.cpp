/*
 * Loads a picture from a file, a resource or a command id and keeps it as one icon of an image
 * manager. Load drops the previous icon, picks a loader by the source's prefix, and then takes the
 * size from the icon the loader left. File and resource sources get a manager of their own, while
 * command ids use the shared one. The object holds one reference each to the manager, the icon
 * and, for vector pictures, the document they draw, and gives the document back last.
 */
#include "toolkit/markup/render/images/KTPMarkupGdiImage.h"

#include <cwchar>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPImageManagerVectorImage.h"
#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/render/images/KTPMarkupImageSource.h"
#include "toolkit/markup/render/images/KTPMarkupPictureDocument.h"

IMPLEMENT_DYNAMIC(CKTPMarkupGdiImage, CKTPMarkupDeviceDependentImage)

CKTPImageManager* KTPMarkupNewImageManager(CKTPMarkupContext* pContext) {
  // The caller owns the new manager's reference; CKTPMarkupGdiImage gives it back in ReleaseIcon.
  auto* pManager = new CKTPImageManager();
  // A manager of one picture: copying it into a strip shared with other
  // icons of its size would only add work to its load and its release.
  pManager->m_bUseSharedStrips = FALSE;
  if (pContext) pManager->SetMaskColor(pContext->GetMaskColor());
  return pManager;
}

// Tries the resource module first, then the loader's own lookup by name, and last the manager's
// SetIcons by name. The last step also runs when a bitmap was found but the manager refused it.
BOOL KTPMarkupLoadResourceIcons(CKTPImageManager* pManager, LPCWSTR lpszName) {
  BOOL bAlpha = FALSE;
  HBITMAP hBitmap = nullptr;
  if (HMODULE hModule = AfxGetResourceHandle()) hBitmap = CKTPImageManager::LoadBitmapOrPNG(hModule, lpszName, &bAlpha);
  if (!hBitmap) hBitmap = CKTPImageManager::LoadBitmapOrPNG(lpszName, &bAlpha);
  if (hBitmap) {
    CBitmap bitmap;
    // The CBitmap now owns the handle and deletes it at the end of this block, whether or not
    // SetIcons succeeds.
    bitmap.Attach(hBitmap);
    if (pManager->SetIcons(bitmap, nullptr, 1, 0, 0, 0, bAlpha)) return TRUE;
  }
  return pManager->SetIcons(lpszName, 0, 0, 0);
}

BOOL KTPMarkupLoadVectorIcon(CKTPImageManager* pManager, LPCWSTR lpszSource, CKTPMarkupContext* pOwner,
                             BOOL bMarkup, int nWidth, CKTPMarkupPictureDocument** ppDocument) {
  *ppDocument = CKTPMarkupPictureDocument::Load(pOwner, lpszSource, bMarkup);
  // The document is stored before the icon is made, so when SetVectorIcon fails the caller still
  // holds a reference to release.
  return *ppDocument && pManager->SetVectorIcon((*ppDocument)->GetHandle(), 0, nWidth,
                                                CKTPImageManagerIcon::stateNormal);
}

CKTPMarkupGdiImage::CKTPMarkupGdiImage(IKTPMarkupDeviceDependentImageSite* pSite)
    : CKTPMarkupDeviceDependentImage(pSite) {}

CKTPMarkupGdiImage::~CKTPMarkupGdiImage() {
  // The icon and manager first: they draw the document's tree.
  ReleaseIcon();
  ReleaseDocument();
}

// The pointers are cleared, so a second call does nothing; Load and the destructor both call this.
void CKTPMarkupGdiImage::ReleaseIcon() {
  if (m_pIcon) m_pIcon->InternalRelease();
  m_pIcon = nullptr;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = nullptr;
}

void CKTPMarkupGdiImage::ReleaseDocument() {
  if (m_pDocument) m_pDocument->Release();
  m_pDocument = nullptr;
}

CKTPImageManager* CKTPMarkupGdiImage::NewImageManager() const {
  return KTPMarkupNewImageManager(GetMarkupContext());
}

BOOL CKTPMarkupGdiImage::Load(LPCWSTR lpszSource, int nWidth, int nHeight) {
  // The old picture goes before the source is looked at, so a failed load leaves no picture rather
  // than the previous one.
  ReleaseIcon();
  m_szImage = SIZE{};
  m_bLoaded = FALSE;
  if (!lpszSource) return FALSE;

  if (KTPMarkupImageSourceHasPrefix(lpszSource, L"file://"))
    LoadFile(lpszSource, nWidth);
  else if (KTPMarkupImageSourceHasPrefix(lpszSource, L"res://"))
    LoadResource(lpszSource, nWidth);
  else
    LoadCommand(lpszSource, nWidth);

  // The icon alone decides the result; the loaders return nothing.
  if (!m_pIcon) return FALSE;
  // A vector icon has no pixel size of its own and takes the requested one, with lengths out of
  // range as 0: a request of 40000 by 24 gives 0 by 24.
  if (m_pIcon->GetKind() == CKTPImageManagerIcon::kindRaster)
    m_szImage = SIZE{m_pIcon->GetWidth(), m_pIcon->GetHeight()};
  else
    m_szImage = SIZE{KTPMarkupRequestedImageLength(nWidth), KTPMarkupRequestedImageLength(nHeight)};
  return TRUE;
}

void CKTPMarkupGdiImage::LoadFile(LPCWSTR lpszSource, int nWidth) {
  m_pImageManager = NewImageManager();
  if (KTPMarkupImageSourceEndsWith(lpszSource, L"ico")) {
    KTP_SOURCE_LOCATION location;
    // The order of these tests matters: location is read only once parsing has succeeded, and the
    // file is checked before the manager opens it.
    if (SUCCEEDED(KTPParseResourcePath(lpszSource, &location, nullptr)) && location.nKind == 0 &&
        SUCCEEDED(KTPCheckSourceFile(location.szPath, kKTPMaxSourceFileBytes)) &&
        m_pImageManager->SetIconFromIcoFile(location.szPath, 0, 0, 0))
      m_bLoaded = TRUE;
  } else if (KTPMarkupImageSourceEndsWith(lpszSource, L"xaml")) {
    m_bLoaded = LoadVector(lpszSource, TRUE, nWidth);
  } else if (KTPMarkupImageSourceEndsWith(lpszSource, L"svg")) {
    m_bLoaded = LoadVector(lpszSource, FALSE, nWidth);
  } else {
    KTP_SOURCE_LOCATION location;
    BOOL bAlpha = FALSE;
    // The loader opens the path itself: it is checked to be a file within
    // the cap first.
    HBITMAP hBitmap = SUCCEEDED(KTPParseResourcePath(lpszSource, &location, nullptr)) && location.nKind == 0 &&
                              SUCCEEDED(KTPCheckSourceFile(location.szPath, kKTPMaxSourceFileBytes))
                          ? CKTPImageManager::LoadImageFromFile(location.szPath, &bAlpha)
                          : nullptr;
    if (hBitmap) {
      CBitmap bitmap;
      bitmap.Attach(hBitmap);
      m_pImageManager->SetIcons(bitmap, nullptr, 1, 0, 0, 0, bAlpha);
    }
  }
  // The branches above put their picture in the manager under id 0, and this lookup fetches it
  // with a reference for m_pIcon.
  m_pIcon = KTPMarkupTakeImageIcon(m_pImageManager, 0, nWidth);
}

BOOL CKTPMarkupGdiImage::LoadVector(LPCWSTR lpszSource, BOOL bMarkup, int nWidth) {
  // Load has already released the icon and manager that drew the old document, so its reference
  // can go now. Without this, the new pointer would overwrite it and leak the reference.
  ReleaseDocument();
  return KTPMarkupLoadVectorIcon(m_pImageManager, lpszSource, GetMarkupContext(), bMarkup,
                                 KTPMarkupRequestedImageLength(nWidth), &m_pDocument);
}

void CKTPMarkupGdiImage::LoadResource(LPCWSTR lpszSource, int nWidth) {
  m_pImageManager = NewImageManager();
  // The result is not needed here: the lookup of icon 0 below shows whether there is a picture.
  KTPMarkupLoadResourceIcons(m_pImageManager, KTPMarkupImageSourceResourceName(lpszSource));
  m_pIcon = KTPMarkupTakeImageIcon(m_pImageManager, 0, nWidth);
}

void CKTPMarkupGdiImage::LoadCommand(LPCWSTR lpszSource, int nWidth) {
  CKTPMarkupContext* pContext = GetMarkupContext();
  m_pImageManager = pContext ? pContext->GetImageManager() : KTPImageManager();
  // This manager is borrowed from the context or the program, unlike the new ones in LoadFile and
  // LoadResource. The extra reference lets ReleaseIcon treat them alike.
  if (m_pImageManager) m_pImageManager->InternalAddRef();
  // Text that does not start with a number reads as 0 and so asks for command 0.
  m_pIcon = KTPMarkupTakeImageIcon(m_pImageManager, static_cast<UINT>(_wtoi(lpszSource)), nWidth);
  m_bLoaded = m_pIcon != nullptr;
}

// The added reference is the caller's own, apart from the manager's, and must be released
// separately.
CKTPImageManagerIcon* KTPMarkupTakeImageIcon(CKTPImageManager* pManager, UINT nCommand, int nWidth) {
  CKTPImageManagerIcon* pIcon = pManager ? pManager->GetImage(nCommand, nWidth) : nullptr;
  if (pIcon) pIcon->InternalAddRef();
  return pIcon;
}
