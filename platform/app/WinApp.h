#pragma once
// The application object and the program's entry point.
//
// A program defines exactly one static object of a CWinApp subclass. The
// layer's wWinMain (linked in with CWinApp) records the instance and command
// line, then calls InitInstance: when it returns FALSE, ExitInstance runs at
// once and its value is the process exit code; when it returns TRUE, Run pumps
// the thread's messages until WM_QUIT and its value (ExitInstance's) is the
// exit code. No C++ exception leaves the entry point: one escaping InitInstance
// or Run still gets ExitInstance called, and the process then ends with -1.
//
// m_pMainWnd is cleared when that window is destroyed or its object goes
// away, so it never dangles. The wait-cursor members follow the platform:
// BeginWaitCursor/EndWaitCursor/RestoreWaitCursor call DoWaitCursor(1/-1/0).

#include <windows.h>
#include <shobjidl.h>

#include <mutex>
#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/string/String.h"

class CWnd;
class CException;
class CRecentFileList;
class CDocTemplate;
// The collections' opaque place (collections/CollectionElements.h), named
// again here since the application object sits below the collections.
struct PlatformCollectionPosition;
using POSITION = PlatformCollectionPosition*;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  ~CWinThread() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // Pumps messages until WM_QUIT; returns ExitInstance(). Whenever the queue
  // is empty, OnIdle runs with a count starting at 0 and rising while it
  // answers TRUE; the count starts over after a message that IsIdleMessage
  // accepts.
  virtual int Run();
  // Idle work; TRUE asks for another call (with lCount + 1) while the queue
  // stays empty. At 0 the main window and its descendants with objects get
  // WM_IDLEUPDATECMDUI (their command states); a derived class calls the
  // base first and adds its own work at higher counts.
  virtual BOOL OnIdle(LONG lCount);
  // Whether the queue emptying after pMsg is a reason for idle work
  // (AfxIsIdleMessage).
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // Offers a message to the window objects from its target up to the main window.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
  // Decides what a window procedure returns when a handler threw e while
  // handling pMsg (the caller deletes e): -1 for WM_CREATE, 0 otherwise.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

  CWnd* m_pMainWnd = nullptr;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;

 protected:
  int m_nQuitCode = 0;  // wParam of the WM_QUIT that ended Run
  bool m_bRunning = false;

  friend class CWnd;
  DECLARE_MESSAGE_MAP()
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;

  // Adds nCode (1, -1, or 0 to re-show) to the wait-cursor count and shows the
  // wait cursor while it is positive, restoring the saved cursor at 0.
  virtual void DoWaitCursor(int nCode);
  void BeginWaitCursor() { DoWaitCursor(1); }
  void EndWaitCursor() { DoWaitCursor(-1); }
  void RestoreWaitCursor() { DoWaitCursor(0); }

  // Taskbar button progress and overlays. The interface is created on first
  // request (COM must be initialised on the calling thread) and belongs to
  // the application; null while interaction is off or unavailable.
  BOOL EnableTaskbarInteraction(BOOL bEnable = TRUE);
  BOOL IsTaskbarInteractionEnabled() const { return m_bTaskbarInteraction; }
  ITaskbarList3* GetITaskbarList3();

  HICON LoadIcon(UINT nIDResource) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCWSTR lpszCursorName) const;

  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCWSTR m_pszAppName = nullptr;

  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;

  // ---- profile settings and recent files (Profile.cpp) ------------------------
  // After SetRegistryKey the settings live under
  // HKCU\Software\<key>\<profile name>\<section> (the profile name is the
  // application's name); before it, in the INI file m_pszProfileName (the
  // application's name with ".INI", in the Windows folder). A missing value
  // reads as the default. Writing a null entry removes the whole section, a
  // null value (of WriteProfileString) the one entry.
  void SetRegistryKey(LPCWSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  // HKCU\Software\<key>\<profile name>, opened or created; the caller closes
  // it. Null before SetRegistryKey or on failure.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCWSTR lpszSection);
  UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);
  CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
  // Makes the recent-file list of nMaxMRU entries (none for 0) and reads it
  // from the profile; SaveStdProfileSettings writes it back.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  // Puts the path at the top of the recent-file list, when there is one.
  virtual void AddToRecentFileList(LPCWSTR lpszPathName);

  // ---- document templates (frame/DocTemplateList.cpp) --------------------------
  // The application owns every template it lists and deletes them when it
  // goes. A null template, or one already listed, is not added again, so a
  // template is never deleted twice. The walk gives the templates in the
  // order they were added; a position that lies outside the list ends the
  // walk with null.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;

  LPCWSTR m_pszRegistryKey = nullptr;  // null: the profile is an INI file
  LPCWSTR m_pszProfileName = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;  // owned by the application

 private:
  void ReleaseTaskbarList();
  // The profile's name when the program gave none: the application's name.
  void EnsureProfileName();
  CString m_strRegistryKey;
  CString m_strProfileName;

  // Kept as their base so that this layer, below the frames, can delete them.
  std::vector<CCmdTarget*> m_docTemplates;

  BOOL m_bTaskbarInteraction = FALSE;
  ITaskbarList3* m_pTaskbarList3 = nullptr;
  std::mutex m_taskbarLock;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

// This layer hosts no ActiveX controls; the call records the request so that
// a later container can honour it.
void AfxEnableControlContainer();
BOOL AfxIsControlContainerEnabled();

// The body of the entry point; exposed so tests and special hosts can call it.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
