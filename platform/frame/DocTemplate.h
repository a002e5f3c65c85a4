#pragma once
// CDocTemplate: ties a document class to the frame and view classes that show
// it and to the resources of one id (menu, icon, and the document string:
// seven substrings separated by '\n', read with GetDocString).

#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "platform/string/String.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex {
    windowTitle = 0,      // the main frame's title (single-document programs)
    docName = 1,          // the base of new documents' names ("Doc" gives "Doc1")
    fileNewName = 2,      // the type's name in the new-file list
    filterName = 3,       // the open dialog's filter description
    filterExt = 4,        // its extension (".txt")
    regFileTypeId = 5,    // the type's registry id
    regFileTypeName = 6,  // the type's readable registry name
  };

  // The document string is loaded from the string resource nIDResource.
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~CDocTemplate() override;

  // FALSE (and an empty string) when the substring is missing or empty.
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

  // A new document of the template's class, attached to the template.
  virtual CDocument* CreateNewDocument();
  // A new frame for pDoc, made with LoadFrame from the template's resources.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  // Names a new document: the docName substring with a running number.
  virtual void SetDefaultTitle(CDocument* pDocument);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  HMENU m_hMenuShared = nullptr;  // the menu an MDI child of this template shows
  CString m_strDocStrings;

 protected:
  UINT m_nUntitledCount = 0;
};
