#pragma once
// CKTPTabClientWnd: the MDI client of a frame shown as tabs, the children
// grouped into workspaces (tab groups), each with its own row of tabs. This
// is the client as far as the command bars use it: its workspaces and their
// tabs, the grouping options, nested clients, the questions the window
// list and the workspace commands ask, and the refresh after a theme
// change. Creating and drawing the tab rows and moving children between
// groups are not here.
//
// Attach subclasses a frame's MDI client window (the object must outlive
// the attachment; it is detached when the window goes). The client owns its
// workspaces; a workspace is a tab manager whose tabs hold the MDI
// children's window handles. Nested clients are linked, not owned.
// UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/tabs/manager/KTPTabManager.h"

class CKTPTabPaintManager;
class CMDIFrameWnd;

class CKTPTabClientWnd : public CWnd {
  DECLARE_DYNAMIC(CKTPTabClientWnd)
 public:
  // The workspace commands the client answers for.
  enum WorkspaceCommand {
    ktpWorkspaceMovePrevious = 9155,
    ktpWorkspaceMoveNext = 9156,
    ktpWorkspaceNewHorizontal = 9157,
    ktpWorkspaceNewVertical = 9158,
    ktpWorkspaceClose = 9248,
  };

  // One tab group: a row of tabs over some of the MDI children.
  class CWorkspace : public CKTPTabManager {
   public:
    explicit CWorkspace(CKTPTabClientWnd* pClient) : m_pClient(pClient) {}

    // A tab for an MDI child with its caption (appended).
    CKTPTabManagerItem* AddChild(HWND hWndChild, LPCWSTR lpszCaption);
    // The tab whose MDI child is hWnd; null when none.
    CKTPTabManagerItem* TabWorkspaceFindItem(HWND hWnd) const;
    // Hot-tracks the row for a point in the workspace window's client
    // coordinates.
    void TabWorkspaceMouseMove(int x, int y);
    // The window the row is drawn in: its own when set, else the client's.
    HWND GetWorkspaceWindow() const;
    void SetWorkspaceWindow(HWND hWnd) { m_hWndWorkspace = hWnd; }
    CKTPTabClientWnd* GetClient() const { return m_pClient; }

    CKTPTabPaintManager* GetPaintManager() const override;
    void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
    void Reposition() override;

   private:
    CKTPTabClientWnd* m_pClient;
    HWND m_hWndWorkspace = nullptr;
  };

  CKTPTabClientWnd();
  ~CKTPTabClientWnd() override;

  // Subclasses pFrame's MDI client; FALSE without one or when it is taken.
  BOOL Attach(CMDIFrameWnd* pFrame);
  // Gives the MDI client window back.
  void Detach();
  BOOL IsAttached() const { return m_bAttached; }
  // The tab client a frame's MDI client is attached to, among this thread's
  // permanent window objects; null when pSite is no MDI frame or its client
  // is a plain one.
  static CKTPTabClientWnd* FromFrame(CWnd* pSite);

  // --- Workspaces. ---
  CWorkspace* AddWorkspace();
  int GetWorkspaceCount() const { return static_cast<int>(m_arrWorkspaces.GetSize()); }
  CWorkspace* GetWorkspace(int nIndex) const;
  // Its position; -1 when it is not one of this client's.
  int IndexOfWorkspace(const CWorkspace* pWorkspace) const;
  // The workspace whose selection is the client's active tab (the first
  // when none was made active).
  CWorkspace* GetActiveWorkspace() const;
  void SetActiveWorkspace(CWorkspace* pWorkspace) { m_pActiveWorkspace = pWorkspace; }

  // --- Items across workspaces. ---
  int GetItemCount() const;
  // The nIndex-th tab counting through the workspaces in order; null for a
  // negative or too large index.
  CKTPTabManagerItem* GetItemAcrossWorkspaces(int nIndex) const;
  // The first tab of any workspace, in order, for the window; null when none.
  CKTPTabManagerItem* FindItemByWindow(HWND hWnd) const;

  // --- Nested clients. ---
  // Links pNested under this client (it becomes nested, this its parent).
  void AddNestedClient(CKTPTabClientWnd* pNested);
  // This client, then its nested clients depth first in list order.
  void CollectTabClients(CArray<CKTPTabClientWnd*, CKTPTabClientWnd*>& arrClients);
  CKTPTabClientWnd* GetRootTabClient();
  void CollectAllTabClients(CArray<CKTPTabClientWnd*, CKTPTabClientWnd*>& arrClients);
  // Over all clients, the first whose window's parent is the foreground
  // window: its active tab's window; 0 when none matches or it has no tab
  // selected.
  HWND GetForegroundActiveChild();

  // Whether a workspace command applies to the active MDI child's tab;
  // *ppItem (when given) receives that tab. FALSE without grouping, an
  // active child or its tab; TRUE for commands the client does not know.
  BOOL IsWorkspaceCommandAvailable(UINT nCommand, CKTPTabManagerItem** ppItem = nullptr);

  // Lays the client out again and replays the cursor over the tabs; with
  // bRecalcLayout and grouping on, the frame's layout follows. Nothing
  // while detached or while a refresh runs.
  void Refresh(BOOL bRecalcLayout);
  // The screen point in the coordinates the tabs hit-test in: the client
  // window's with grouping, else the first workspace's window's.
  void ScreenToClientForTabs(CPoint& pt) const;
  // A mouse move at pt (as ScreenToClientForTabs gives it) to the tabs.
  void ForwardMouseMove(CPoint pt);

  // --- Options. ---
  BOOL m_bEnableGroups = FALSE;       // children grouped into workspaces
  BOOL m_bHorizSplitting = TRUE;      // groups stacked top to bottom
  BOOL m_bShowWorkspaceTabs = TRUE;   // each workspace shows its row
  // Hot tracking of the tabs goes through this paint manager (not owned;
  // null: no hot tracking).
  CKTPTabPaintManager* m_pPaintManager = nullptr;

 protected:
  // Places the workspaces; the tab rows follow their paint manager.
  virtual void RecalcLayout();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CArray<CWorkspace*, CWorkspace*> m_arrWorkspaces;
  CWorkspace* m_pActiveWorkspace = nullptr;
  BOOL m_bNested = FALSE;
  CKTPTabClientWnd* m_pParentClient = nullptr;
  CKTPTabClientWnd* m_pFirstNested = nullptr;
  CKTPTabClientWnd* m_pNextNested = nullptr;
  BOOL m_bRefreshing = FALSE;
  BOOL m_bAttached = FALSE;
  CMDIFrameWnd* m_pFrame = nullptr;
};
