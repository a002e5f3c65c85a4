/*
 * Turns one resource id and a set of runtime classes into documents and frames. The constructor
 * loads the id's string and menu; GetDocString cuts substrings out of that string, and
 * SetDefaultTitle builds numbered titles from one of them. CreateNewDocument attaches the new
 * document to the template, and CreateNewFrame passes the document, view class and template down
 * in a creation context.
 */
#include "platform/frame/DocTemplate.h"

#include "platform/core/Module.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
  m_strDocStrings.LoadString(nIDResource);
  LPCWSTR menuName = MAKEINTRESOURCEW(nIDResource);
  HINSTANCE hModule = AfxFindResourceHandle(menuName, RT_MENU);
  // The resource is looked up before loading, so a template whose id has no menu simply keeps
  // m_hMenuShared null.
  if (hModule != nullptr && ::FindResourceW(hModule, menuName, RT_MENU) != nullptr) {
    m_hMenuShared = ::LoadMenuW(hModule, menuName);
  }
}

CDocTemplate::~CDocTemplate() {
  if (m_hMenuShared != nullptr) ::DestroyMenu(m_hMenuShared);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  int start = 0;
  // Skips index separators. For "A\nDoc\nB" and index 1 the newline at 1 gives start 2, the next
  // one is at 5, and Mid(2, 3) yields "Doc".
  for (int i = 0; i < static_cast<int>(index); ++i) {
    int newline = m_strDocStrings.Find(L'\n', start);
    if (newline < 0) return FALSE;
    start = newline + 1;
  }
  int end = m_strDocStrings.Find(L'\n', start);
  rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* pDoc = dynamic_cast<CDocument*>(object);
  if (pDoc == nullptr) {
    // The class made something other than a CDocument; the caller only gets null, so the object
    // has to be deleted here.
    delete object;
    return nullptr;
  }
  pDoc->SetDocTemplate(this);
  return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pFrameClass == nullptr) return nullptr;
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass->CreateObject();
  auto* pFrame = dynamic_cast<CFrameWnd*>(object);
  if (pFrame == nullptr) {
    delete object;
    return nullptr;
  }
  // A frame whose window got as far as WM_NCDESTROY deleted itself there.
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName)) name = L"Untitled";
  CString title;
  title.Format(L"%s%u", static_cast<LPCWSTR>(name), ++m_nUntitledCount);
  pDocument->SetTitle(title);
}
