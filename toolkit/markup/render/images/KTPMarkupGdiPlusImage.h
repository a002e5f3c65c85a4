#pragma once
// CKTPMarkupGdiPlusImage: the picture the GDI+ back end draws. Pictures are
// loaded with GDI+ (animated GIFs included); command ids, resource bitmaps
// and vector pictures go through an image manager as the GDI kind's do:
//
// - digits only: a command id of the markup context's image manager;
// - any other text is read by the toolkit's resource-path parser: a file
//   ("file://" or a plain path, relative to the program's folder) or a
//   resource ("res://"). A name ending in ".xaml" is markup drawn as a
//   vector icon, ".svg" an SVG vector icon (both read once per source for
//   the markup context, CKTPMarkupPictureDocument); anything else is decoded by GDI+, and a resource GDI+
//   cannot decode is loaded as the GDI kind loads resources.
//
// Pictures are untrusted: a header claiming more than the cap of
// KTPMarkupImageSource.h is refused before GDI+ decodes it, and so is a
// decoded size beyond it.
//
// An animated picture (more than one frame and a frame-delay property)
// shows each frame for its own delay (hundredths of a second; 0, or a frame
// the property has no delay for, shows 100 ms) and loops for ever, moved on
// by a window-less thread timer of the loading thread that asks the site to
// repaint. Clear and destruction stop the timer; a late timer event for an
// image that is gone finds nothing and only stops its timer.

#include <windows.h>

#include <gdiplus.h>

#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"

class CKTPImageManager;
class CKTPImageManagerIcon;
class CKTPMarkupContext;
class CKTPMarkupPictureDocument;
struct KTPMarkupGdiPlusFunctions;

class CKTPMarkupGdiPlusImage : public CKTPMarkupDeviceDependentImage {
  DECLARE_DYNAMIC(CKTPMarkupGdiPlusImage)

 public:
  explicit CKTPMarkupGdiPlusImage(IKTPMarkupDeviceDependentImageSite* pSite);
  // Everything Clear does.
  ~CKTPMarkupGdiPlusImage() override;

  BOOL Load(LPCWSTR lpszSource, int nWidth, int nHeight) override;
  // Stops the animation and lets the picture, the frame delays, the icon,
  // the image manager and the private markup context go.
  void Clear();

  // ---- what the back end draws ----
  // The GDI+ picture (owned), NULL without one.
  Gdiplus::GpImage* GetGdiPlusImage() const { return m_pImage; }
  // The table the picture was loaded with.
  const KTPMarkupGdiPlusFunctions* GetFunctions() const { return m_pApi; }
  // The image-manager icon of a command id, resource or vector source.
  CKTPImageManagerIcon* GetIcon() const { return m_pIcon; }

  // ---- the animation ----
  UINT GetFrameCount() const { return m_nFrameCount; }
  // The frame shown next when the timer fires.
  UINT GetCurrentFrame() const { return m_nCurrentFrame; }
  // 0 while no timer runs.
  UINT_PTR GetTimerId() const { return m_nTimerId; }

 private:
  BOOL LoadCommand(LPCWSTR lpszSource, int nWidth, int nHeight);
  BOOL LoadPicture(IStream* pStream);
  BOOL LoadResourceBitmap(LPCWSTR lpszName, int nWidth);
  BOOL LoadVector(LPCWSTR lpszSource, BOOL bMarkup, int nWidth, int nHeight);
  // The picture's size from the icon: raster icons their own, vector
  // icons the size asked for.
  void TakeIconSize(int nWidth, int nHeight);
  void StartAnimation();
  void SelectCurrentFrame();
  void StartTimer();
  void StopTimer();
  // The timer of this image fired on its thread.
  void OnTimer();
  static void CALLBACK AnimationTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nId, DWORD dwTime);

  Gdiplus::GpImage* m_pImage = nullptr;
  const KTPMarkupGdiPlusFunctions* m_pApi = nullptr;
  UINT m_nFrameCount = 0;
  UINT m_nCurrentFrame = 0;
  Gdiplus::PropertyItem* m_pFrameDelays = nullptr;  // malloc'd, as read
  UINT_PTR m_nTimerId = 0;
  DWORD m_dwTimerThread = 0;
  CKTPImageManager* m_pImageManager = nullptr;
  CKTPImageManagerIcon* m_pIcon = nullptr;
  CKTPMarkupPictureDocument* m_pDocument = nullptr;  // one reference
};

// The delay of a frame in hundredths of a second from a frame-delay
// property (an array of 32-bit delays): 0 when the property is missing, is
// not such an array or holds no delay for that frame.
UINT KTPMarkupGetFrameDelay(const Gdiplus::PropertyItem* pDelays, UINT nFrame);
// The timer's period for a delay: ten times it in milliseconds, 100 for 0,
// at most the system's longest timer.
UINT KTPMarkupFrameDelayToElapse(UINT nDelay);

// The window-less thread timers the animation runs on (the system's
// SetTimer and KillTimer with no window), replaceable by tests.
struct KTPMARKUPIMAGETIMERS {
  UINT_PTR(WINAPI* pfnSetTimer)(HWND hWnd, UINT_PTR nIdEvent, UINT nElapse, TIMERPROC pfnTimerProc);
  BOOL(WINAPI* pfnKillTimer)(HWND hWnd, UINT_PTR nIdEvent);
};
// Puts the caller's timers in force for as long as it lives (the table is
// borrowed); the system's come back at its end. For tests; one thread.
class CKTPMarkupImageTimerOverride {
 public:
  explicit CKTPMarkupImageTimerOverride(const KTPMARKUPIMAGETIMERS* pTimers);
  ~CKTPMarkupImageTimerOverride();
  CKTPMarkupImageTimerOverride(const CKTPMarkupImageTimerOverride&) = delete;
  CKTPMarkupImageTimerOverride& operator=(const CKTPMarkupImageTimerOverride&) = delete;

 private:
  const KTPMARKUPIMAGETIMERS* m_pPrevious;
};
// How many animated images have a timer running on the calling thread.
int KTPMarkupGetAnimatedImageCount();
