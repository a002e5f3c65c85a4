#pragma once
// CView: the child window that shows a document inside a frame. A derived
// class draws in OnDraw; commands reach the view first, then its document.
// Views are heap objects made by a frame (CFrameWnd::CreateView) and delete
// themselves when their window goes.

#include <windows.h>

#include "platform/wnd/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Draws the document; called with the paint DC.
  virtual void OnDraw(CDC* pDC) = 0;
  // Before the view is first shown: the base calls OnUpdate.
  virtual void OnInitialUpdate();
  // The document changed (CDocument::UpdateAllViews): the base repaints.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // The frame made this view the active one, or took that away.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  // Whether the view shows pDocItem (an item of its document) as selected;
  // the base selects nothing. Views of documents with embedded items answer it.
  virtual BOOL IsSelected(const CObject* pDocItem) const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCTW lpcs);
  void OnDestroy();
  void OnPaint();
  LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

  CDocument* m_pDocument = nullptr;

 private:
  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};
