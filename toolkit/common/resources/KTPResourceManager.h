#pragma once
// The one place the toolkit loads its own resources through, and the
// language those resources are in: the code page the text converters use,
// the font character set, and whether message boxes read right to left.
//
// Every loader searches the resource module first (GetResourceHandle: none
// in this system, so "the module" means the program itself to the system's
// finders and is skipped where a loader needs it set), then the class
// library's resource module. Loaders answer NULL, FALSE or 0 at the first
// failing step and never throw. The manager is process-wide and used from
// the UI thread.
#include <windows.h>

#include "platform/platform.h"

struct KTP_RESOURCE_LANGUAGE {
  WORD wLanguage;
  UINT nCodePage;  // 0: the system's ANSI code page
  LPCWSTR lpszEncoding;
  LPCWSTR lpszCaption;
  LPCWSTR lpszLang;
  LPCWSTR lpszSubLang;
  BYTE nCharSet;
};

// A tool bar's own loading of a tool-bar resource from the class library's
// current resource module; the resource manager decides which module that
// is while it runs (the command bars' bars answer it).
class IKTPToolBarResourceLoad {
 public:
  virtual BOOL LoadToolBarResource(UINT nID) = 0;

 protected:
  ~IKTPToolBarResourceLoad() = default;
};

class CKTPResourceManager {
 public:
  CKTPResourceManager();
  virtual ~CKTPResourceManager();
  CKTPResourceManager(const CKTPResourceManager&) = delete;
  CKTPResourceManager& operator=(const CKTPResourceManager&) = delete;

  virtual CString LoadString(UINT nID, BOOL* pbError = nullptr);
  virtual BOOL LoadString(CString* pString, UINT nID);
  virtual BOOL LoadMenu(CMenu* pMenu, UINT nID);
  // Runs the tool bar's own loading with the class library's resource
  // module switched to the resource module when one is set (put back also
  // when the loading throws); answers whether the tool bar loaded.
  virtual BOOL LoadToolBar(IKTPToolBarResourceLoad* pToolBar, UINT nID);
  virtual BOOL LoadBitmap(CBitmap* pBitmap, LPCWSTR lpszName);
  virtual BOOL LoadBitmap(CBitmap* pBitmap, UINT nID);
  virtual HCURSOR LoadCursor(UINT nID);
  virtual LPCDLGTEMPLATE LoadDialogTemplate(UINT nID);
  virtual HGLOBAL LoadDialogTemplate2(LPCWSTR lpszName);
  virtual BOOL LoadHTML(CString* pText, LPCWSTR lpszName);
  virtual BOOL LoadHTML(CString* pText, UINT nID);
  virtual HICON LoadIcon(int nID, int nSize);
  virtual HICON LoadIcon(LPCWSTR lpszName, int cx, int cy);
  virtual BOOL LoadXAML(CString* pText, UINT nID);
  virtual BOOL LoadSVG(CString* pText, UINT nID);
  virtual HICON CreateIconFromResource(HMODULE hModule, LPCWSTR lpszName, int cx, int cy);
  virtual void Close();
  virtual WORD GetResourcesLangID() const;
  virtual void UpdateResourcesLangID();

  void SetResourcesLangID(WORD wLanguage);
  // The language UpdateResourcesLangID settles on for a module: the first
  // language other than English met, else English when present, else 0.
  static WORD DetectResourcesLangID(HMODULE hModule);
  static const KTP_RESOURCE_LANGUAGE* GetLanguageInfo(WORD wLanguage);
  const KTP_RESOURCE_LANGUAGE* GetLanguage() const { return m_pLanguage; }
  BYTE GetResourcesCharset() const;
  int GetMenuString(CMenu* pMenu, UINT nIDItem, CString& rString, UINT nFlags) const;
  static HMODULE GetResourceHandle();
  // Searches the resource module (NULL: the program), then the class
  // library's; *phModule names the module of the last search.
  static HRSRC FindResource(HMODULE* phModule, LPCWSTR lpszName, LPCWSTR lpszType);
  // Searches the given module first (NULL: the program), then the class
  // library's resource module when that is another one.
  static HRSRC FindResource(HMODULE* phModule, HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType);
  static int LoadStringFromModule(HMODULE hModule, UINT nID, CString& rString);
  int ShowMessageBox(LPCWSTR lpszText, UINT nType) const;
  // The style ShowMessageBox hands to the system: right-to-left reading
  // added for the Hebrew and Arabic code pages.
  UINT MessageBoxStyle(UINT nType) const;

 private:
  BOOL LoadTextResource(CString* pText, UINT nID, LPCWSTR lpszType);

  HINSTANCE m_hResourceDll = nullptr;
  const KTP_RESOURCE_LANGUAGE* m_pLanguage;
  BOOL m_bLanguageSet = FALSE;
  BYTE m_nSystemCharSet = DEFAULT_CHARSET;
};

// The process's resource manager, made on first use.
CKTPResourceManager* KTPResourceManager();

// The type a resource of that name exists under in the module: "#N" for a
// numbered type, the type's name otherwise; empty when none.
CString KTPFindResourceType(HMODULE hModule, LPCWSTR lpszName);

// The resource type a file name's ending stands for (".png" -> "PNG",
// ".bmp" -> RT_BITMAP, ...); NULL for any other ending, or for a name that
// is nothing but the ending.
LPCWSTR KTPResourceTypeFromExtension(LPCWSTR lpszFileName);

// Text converters in the code page of the resource language.
class CKTPA2W {
 public:
  CKTPA2W(LPCSTR lpszText, int nLength = -1);
  ~CKTPA2W();
  CKTPA2W(const CKTPA2W&) = delete;
  CKTPA2W& operator=(const CKTPA2W&) = delete;
  operator LPCWSTR() const { return m_pBuffer ? m_pBuffer : L""; }
  int GetLength() const { return m_nLength; }

 private:
  LPWSTR m_pBuffer = nullptr;
  int m_nLength = -1;
};

class CKTPW2A {
 public:
  CKTPW2A(LPCWSTR lpszText, int nLength = -1);
  ~CKTPW2A();
  CKTPW2A(const CKTPW2A&) = delete;
  CKTPW2A& operator=(const CKTPW2A&) = delete;
  operator LPCSTR() const { return m_pBuffer ? m_pBuffer : ""; }
  int GetLength() const { return m_nLength; }

 private:
  LPSTR m_pBuffer = nullptr;
  int m_nLength = -1;
};
