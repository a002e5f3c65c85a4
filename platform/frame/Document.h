#pragma once
// CDocument: the data a frame's views show, with its title and path. It
// keeps the list of its views (they add and remove themselves) and takes
// the commands the active view passes on, then hands them to its template.
// The document does not own its views; whoever made it (a template, a test)
// deletes it after its views are gone.

#include <windows.h>

#include <vector>

#include "platform/collections/CollectionElements.h"
#include "platform/core/CmdTarget.h"
#include "platform/string/String.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNCREATE(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  // Sets the title and brings the titles of the frames showing it up to date.
  virtual void SetTitle(LPCWSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // The full path; the title becomes the file's title, and with bAddToMRU
  // the path goes to the application's recent-file list.
  virtual void SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU = TRUE);

  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  // Tells every view but pSender that the document changed.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  // The frames of the views update their titles.
  void UpdateFrameCounts();

  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bModified = FALSE;

 private:
  std::vector<CView*> m_views;
};
