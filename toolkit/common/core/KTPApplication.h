#pragma once
// The toolkit's process-wide application object.
//
// KTPApplication() hands out the one CKTPApplication, made during static
// initialisation on the thread that runs it (the programs' main thread).
// KTPInitializeApplication(mode) starts the toolkit once: COM for the calling
// thread and GDI+ from the system folder's "GdiPlus.dll"; every later call
// returns the first call's result and does nothing else. Shutdown() tells the
// application observers, in three complete passes (before, during, after) and
// latest registered first in each pass, that the toolkit goes down, then stops
// GDI+ and COM; only the first call acts, also when an observer calls it
// again from inside a pass. After that KTPApplication() throws
// a COleException* (E_FAIL). Start-up and shutdown belong to the main
// thread; observers may be added and removed from any thread (under the
// application's exclusive lock, which also serialises singleton creation).

#include <windows.h>
#include <oaidl.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPObservable.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPApplication;
class CKTPComInitializer;

// What an application observer hears. Every operation does nothing unless
// overridden. Singleton holders destroy their object in OnApplicationShutdown.
struct IKTPApplicationEvents {
  virtual ~IKTPApplicationEvents() = default;
  virtual void OnBeforeApplicationShutdown(CKTPApplication* pApplication) { (void)pApplication; }
  virtual void OnApplicationShutdown(CKTPApplication* pApplication) { (void)pApplication; }
  virtual void OnAfterApplicationShutdown(CKTPApplication* pApplication) { (void)pApplication; }
  virtual void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) {
    (void)pApplication;
    (void)nProperty;
  }
};

class CKTPApplication : public CObject,
                        public CKTPObservable<CKTPApplication, IKTPApplicationEvents>,
                        public CKTPSynchronized {
  DECLARE_DYNAMIC(CKTPApplication)
 public:
  CKTPApplication();
  ~CKTPApplication() override;

  // mode: 0 = the toolkit's default (OLE on the creating thread); otherwise
  // the bits of CKTPComInitializer. TRUE when COM and GDI+ run.
  BOOL Startup(int nMode);
  void Shutdown();

  BOOL IsStarted() const { return m_bStarted; }
  BOOL IsShutDown() const { return m_bShutDown; }
  DWORD GetCreatingThreadId() const { return m_dwCreatingThread; }
  HMODULE GetGdiPlusModule() const { return m_gdiPlus.GetModule(); }

  // Ambient properties 0 to 2 (no range check): accent colour, frame colour,
  // accent brushes. Empty before start-up.
  VARIANT& GetAmbientProperty(int nIndex) { return m_ambient[nIndex]; }
  // Sets ambient property 0 to 2 to a copy of the value and tells the
  // observers (OnAmbientPropertyChanged) on the calling thread. Another
  // index, or a value that cannot be copied, changes nothing and tells no
  // one. The programs themselves never change one; themes that follow an
  // accent colour listen.
  void SetAmbientProperty(int nIndex, const VARIANT& value);

  // The object while it exists and is not shut down; null otherwise. For the
  // exit-time code that must not throw.
  static CKTPApplication* GetIfAlive();

 private:
  BOOL m_bStarted = FALSE;
  CKTPComInitializer* m_pComInitializer = nullptr;
  DWORD m_dwCreatingThread = 0;
  BOOL m_bShuttingDown = FALSE;  // set on entry to Shutdown
  BOOL m_bShutDown = FALSE;      // set at its end
  CGdiPlusSession m_gdiPlus;
  VARIANT m_ambient[3];
};

// The process-wide application object. Throws COleException* (E_FAIL)
// once the toolkit was shut down.
CKTPApplication& KTPApplication();

// The toolkit's one-time start-up; see the header comment.
BOOL KTPInitializeApplication(int nMode);

// What static initialisation registered, 0 when the system refused: the
// clipboard formats "KTP ToolBar Image" and "Alpha Bitmap Image", the window
// message "WM_HOOKMANAGER_SINKREMOVED" that subclassers exchange, and
// "KTPNotificationSinkMTOnEvent", which carries a notification to a sink on
// another thread.
WORD KTPGetToolBarImageClipboardFormat();
WORD KTPGetAlphaBitmapClipboardFormat();
UINT KTPGetSinkRemovedMessage();
UINT KTPGetNotificationSinkMTMessage();
