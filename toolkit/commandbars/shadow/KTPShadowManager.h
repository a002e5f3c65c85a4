#pragma once
// Drop shadows of popups: each shadowed edge of a popup is a small top-level
// window of its own beside it (a right strip, a bottom strip and, for popups
// with a complex region, a one-pixel corner piece), layered and blended
// where the system allows it, else an opaque strip in the shadow colour.
//
// CKTPShadowManager: one per paint manager (the paint manager holds the
// creator's reference); the looks write its options and colour directly.
// Each shadow window in use holds a reference on the manager, so the
// manager outlives every shadow it made.
//
// Making and destroying the windows is the dearest part of showing a
// shadow, so the manager keeps a few hidden ones of each kind that came off
// popups removed by RemoveShadow and gives them to the next popups: a kept
// window is unhooked, cut-outs dropped, and holds no reference; it is
// re-placed, re-hooked and repainted when taken again. The manager
// destroys the kept windows when it goes.
//
// CShadowWnd: attaches itself to its popup through the hook manager, so it
// hides when the popup hides, shows (without activation) when it shows, and
// goes when the popup is destroyed. Mouse input falls through it.
//
// Exclusions accumulate: a shadow keeps clear of every rectangle excluded
// from it (the drop-down source it was opened from and each neighbouring
// popup of its group), not only of the last one.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/commandbars/input/KTPHookManager.h"

// Option bits of CKTPShadowManager::m_nShadowOptions.
enum KTPShadowOption {
  // Show shadows whatever the system's drop-shadow setting and the display
  // say, and blend them at half strength.
  ktpShadowAlways = 0x1,
  // Keep each new shadow clear of the rectangle passed with it.
  ktpShadowClipExclude = 0x2,
};

// Kinds of shadow window.
enum KTPShadowKind {
  ktpShadowRight = 0,
  ktpShadowBottom = 1,
  ktpShadowCorner = 2,
};

typedef BOOL(WINAPI* PFNKTPUPDATELAYEREDWINDOW)(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc,
                                                  POINT* pptSrc, COLORREF crKey, BLENDFUNCTION* pblend,
                                                  DWORD dwFlags);

class CKTPShadowManager : public CKTPCmdTarget {
 public:
  class CShadowWnd;

  // The shadows of the manager, oldest first.
  class CShadowList : public CList<CShadowWnd*, CShadowWnd*> {
   public:
    CShadowList() : CList<CShadowWnd*, CShadowWnd*>(10) {}
  };

  class CShadowWnd : public CWnd, public CKTPHookManagerHookAble {
   public:
    CShadowWnd(CKTPShadowManager* pManager, CWnd* pOwner, BOOL bRect, BOOL bKey);
    ~CShadowWnd() override;

    // Creates the window when it does not exist yet, drops any region and
    // places it beside rcOwner (screen coordinates) as nKind says; a window
    // taken again is repainted even when its size stays. FALSE when the
    // window cannot be created.
    BOOL Create(int nKind, CRect rcOwner);
    // Keeps the part of the shadow under rc (screen coordinates) clear, in
    // addition to whatever was excluded before.
    void ExcludeRect(CRect rc);

    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    int m_nKind = ktpShadowRight;
    // A window region has been set by clipping.
    BOOL m_bRegion = FALSE;
    // The popup casting the shadow; null once the shadow is being destroyed.
    CWnd* m_pOwnerWnd = nullptr;
    HWND m_hOwnerWnd = nullptr;
    // Shadows of one key keep clear of each other's popups.
    BOOL m_bKey = FALSE;
    // Made for a plain rectangle: does not follow size changes.
    BOOL m_bRect = FALSE;
    CKTPShadowManager* m_pManager = nullptr;
    // Kept by the manager for reuse: no owner, and no reference held.
    BOOL m_bPooled = FALSE;

   protected:
    // The picture handed to the layered update, kept with the window and
    // made again only when its size changes.
    class CPicture {
     public:
      CPicture() = default;
      ~CPicture() { Reset(); }
      CPicture(const CPicture&) = delete;
      CPicture& operator=(const CPicture&) = delete;
      // The bits of a cx by cy picture selected into GetDC(); null when it
      // cannot be made.
      DWORD* Prepare(HWND hWnd, int cx, int cy);
      HDC GetDC() const { return m_hDC; }
      void Reset();

     private:
      HDC m_hDC = nullptr;
      HBITMAP m_hBitmap = nullptr;
      HGDIOBJ m_hOldBitmap = nullptr;
      DWORD* m_pBits = nullptr;
      CSize m_size{0, 0};
    };

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point);
    // Fills the layered window with the blended shadow of its kind.
    void UpdateLayeredShadow(int cx, int cy);

    CPicture m_picture;

    DECLARE_MESSAGE_MAP()
  };

  CKTPShadowManager();
  ~CKTPShadowManager() override;

  // Adds the shadows of a popup window. rcExclude (screen coordinates) is
  // kept clear when ktpShadowClipExclude is set; shadows of one bKey keep
  // clear of each other's popups.
  void SetShadow(CWnd* pWnd, const CRect& rcExclude, BOOL bKey);
  // Adds right and bottom shadows around a rectangle on behalf of pWnd
  // (control popups); only when both option bits are set.
  void SetShadowRect(CRect rc, CWnd* pWnd);
  // Removes every shadow of pWnd; their windows are kept for later shadows
  // while there is room, else destroyed.
  void RemoveShadow(CWnd* pWnd);
  // Moves and stretches pWnd's shadows after its width changed by cx and
  // its height by cy.
  void ResizeShadows(CWnd* pWnd, int cx, int cy);

  // The thickness of a shadow strip.
  int GetShadowSize() const { return m_bAlphaShadow ? 4 : 2; }
  const CShadowList& GetShadows() const { return m_lstShadow; }

  CShadowWnd* CreateShadow(int nKind, CRect rcOwner, CRect rcExclude, CWnd* pOwner, BOOL bRect, BOOL bKey);
  // Takes pShadow off the list and destroys it and its window.
  void DestroyShadow(CShadowWnd* pShadow);

  // Hidden windows kept for reuse, at most this many of each kind.
  static constexpr int kPooledPerKind = 4;

  // Shadow windows are registered with CS_SAVEBITS | CS_OWNDC when set.
  BOOL m_bSaveBits = TRUE;
  // Null when the system has none; a host may put its own in its place.
  PFNKTPUPDATELAYEREDWINDOW m_pfnUpdateLayeredWindow = nullptr;
  // Blended shadows are possible (not a low-colour display, and layered
  // windows can be updated); fixed at construction.
  BOOL m_bAlphaShadow = FALSE;
  // KTPShadowOption bits.
  int m_nShadowOptions = 0;
  COLORREF m_clrShadow = 0;

 protected:
  // Takes pShadow off the list and keeps its window hidden for a later
  // shadow of its kind, or destroys it when the pool is full.
  void ReleaseShadow(CShadowWnd* pShadow);
  // A kept shadow of nKind whose window suits a popup owned by hParent,
  // taken out of the pool; null when there is none.
  CShadowWnd* TakePooledShadow(int nKind, HWND hParent);

  CShadowList m_lstShadow;
  // Kept windows, oldest first.
  CShadowList m_lstPooled;
};

// The pixels of a blended shadow of nKind, cx by cy, as premultiplied BGRA
// words in rows from the bottom up (row 0 is the window's bottom row).
// nStrength is 2 for full and 1 for half strength. Pixels the shadow does
// not cover are left as they are (callers start from zero).
void KTPFillShadowBits(DWORD* pBits, int nKind, int cx, int cy, COLORREF clrShadow, int nStrength);
