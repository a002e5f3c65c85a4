#pragma once
// CMiniFrameWnd: a small floating tool frame (a palette, a floating bar's
// frame), owned by a main frame. With MFS_SYNCACTIVE its caption follows the
// owner's activation: WM_FLOATSTATUS from the owner turns it active or
// inactive, and it tells others asking through WM_FLOATSTATUS that it keeps
// in step (FS_SYNCACTIVE). It is usually a member of what shows it, so its
// object is not deleted with its window (m_bAutoDelete is FALSE).

#include <windows.h>

#include "platform/frame/FrameWnd.h"

// Mini-frame style bits (the low word of the window style).
constexpr DWORD MFS_SYNCACTIVE = 0x00000100L;    // caption active while the owner is
constexpr DWORD MFS_4THICKFRAME = 0x00000200L;   // sized from the edges only, not the corners
constexpr DWORD MFS_THICKFRAME = 0x00000400L;    // a sizing border
constexpr DWORD MFS_MOVEFRAME = 0x00000800L;     // dragged by its border too
constexpr DWORD MFS_BLOCKSYSMENU = 0x00001000L;  // no system menu from the caption

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  CMiniFrameWnd();

  using CFrameWnd::Create;
  // A tool window owned by pParentWnd; WS_POPUP and a caption are implied.
  virtual BOOL Create(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd = nullptr, UINT nID = 0);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd = nullptr, UINT nID = 0);
  using CWnd::CreateEx;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
