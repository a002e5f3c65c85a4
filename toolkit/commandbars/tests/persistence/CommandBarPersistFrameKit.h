#pragma once
// A real frame for loading layouts into: a frame window with a view, a
// status bar and an edit the program lends to a custom control, an owner
// with its own image manager and bars docked on every edge and one
// floating, custom icons and a customised menu bar. State() writes down
// everything a load may touch (bars, their controls and places, the dock
// bars' rows, the icons, the hosted and the frame's own windows, the
// owner's options and the layout saved again) so that a test compares the
// whole of it before and after a load.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CommandBarPersistKit.h"
#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestIcons.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/images/KTPImageManager.h"

namespace persist_frame {

using namespace persist_test;

constexpr UINT kLeftId = 110;
constexpr UINT kRightId = 111;
constexpr UINT kBottomId = 112;
constexpr UINT kFloatingId = 113;
constexpr UINT kManyId = 114;
constexpr int kEditId = 4242;       // the edit the program lends
constexpr int kCustomIcon = 50001;  // a control's custom icon
constexpr int kCustomIcon2 = 50002;
constexpr int kCustomIcon3 = 50003;  // on the customised MDI menu
constexpr int kCustomIcon4 = 50004;  // on a second one
constexpr UINT kOtherMDIMenuId = 131;

// A text for the state's lines (other characters as '?').
inline std::string Narrow(const CString& str) {
  std::string out;
  for (int i = 0; i < str.GetLength(); ++i) out += str[i] > 31 && str[i] < 127 ? static_cast<char>(str[i]) : '?';
  return out;
}

using commandbars_test::SetSolidIcon;

// The three layouts the corpus starts from.
enum class Variant { kDefault, kCustomised, kManyControls };

class Frame {
 public:
  explicit Frame(Variant variant = Variant::kDefault) {
    CCommandBarsTestTheme::Install();
    m_frame.m_bAutoDelete = FALSE;
    m_frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700));
    m_view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame,
                    AFX_IDW_PANE_FIRST);
    m_status.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame,
                      AFX_IDW_STATUS_BAR);
    m_edit.CreateEx(0, L"EDIT", L"hosted", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &m_frame, kEditId);
    m_owner.reset(new commandbar_test::CTestOwner);
    m_owner->SetSite(&m_frame);
    CKTPImageManager* pImages = new CKTPImageManager;
    m_owner->SetImageManager(pImages);
    pImages->InternalRelease();
    m_owner->SetCustomControlWindow(kEditId, m_edit.m_hWnd);
    Build(variant);
    // The first save numbers the popup bars; from then on saving changes
    // nothing.
    SaveBytes(m_owner.get());
  }
  ~Frame() {
    m_owner.reset();
    if (m_edit.GetSafeHwnd()) m_edit.DestroyWindow();
    if (m_status.GetSafeHwnd()) m_status.DestroyWindow();
    if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  CKTPCommandBars* Owner() const { return m_owner.get(); }
  CFrameWnd& Window() { return m_frame; }
  HWND Edit() const { return m_edit.m_hWnd; }
  HWND View() const { return m_view.m_hWnd; }
  HWND Status() const { return m_status.m_hWnd; }

  // Everything a load may change, one line per part.
  std::string State() {
    std::string out;
    CKTPCommandBars* pOwner = m_owner.get();
    for (int i = 0; i < pOwner->GetToolBarCount(); ++i) DescribeBar(out, pOwner->GetToolBarAt(i), 0);
    for (int nEdge = 0; nEdge < 4; ++nEdge) {
      out += "dock " + std::to_string(nEdge) + ":";
      if (CKTPDockBar* pDockBar = pOwner->GetDockBar(nEdge)) {
        CArray<CKTPToolBar*, CKTPToolBar*>& bars = pDockBar->GetBars();
        for (INT_PTR i = 0; i < bars.GetSize(); ++i)
          out += bars[i] ? " " + std::to_string(bars[i]->m_nBarID) : std::string(" |");
        out += " at " + Rect(pDockBar->GetSafeHwnd());
      }
      out += "\n";
    }
    out += "icons " + Hash(IconBytes()) + "\n";
    for (HWND hWnd : {Edit(), View(), Status()}) out += "window " + Window(hWnd) + "\n";
    out += "options " + Options() + "\n";
    out += "saved " + Hash(SaveBytes(pOwner)) + "\n";
    return out;
  }

  Bytes IconBytes() {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      m_owner->GetImageManager()->Serialize(ar);
      ar.Close();
    }
    return BytesOf(file);
  }

  // What a load that went through must still hold: every docked bar is
  // listed by the dock bar of its place and by no other, every bar has its
  // class's kind, the frame's own windows stay the frame's, and a custom
  // control hosts the lent edit or nothing. Empty when all holds.
  std::string Broken() {
    std::string out;
    CKTPCommandBars* pOwner = m_owner.get();
    for (int i = 0; i < pOwner->GetToolBarCount(); ++i) {
      CKTPToolBar* pBar = pOwner->GetToolBarAt(i);
      const std::string name = "bar " + std::to_string(pBar->m_nBarID);
      const int nClassType = pBar->IsKindOf(RUNTIME_CLASS(CKTPMenuBar)) ? ktpBarTypeMenuBar : ktpBarTypeNormal;
      if (pBar->GetType() != nClassType) out += name + " has kind " + std::to_string(pBar->GetType()) + "\n";
      for (int nEdge = 0; nEdge < 4; ++nEdge) {
        CKTPDockBar* pDockBar = pOwner->GetDockBar(nEdge);
        const bool bListed = pDockBar && pDockBar->FindBar(pBar) > 0;
        const bool bShould = pBar->m_pDockBar == pDockBar && pDockBar;
        if (bListed != bShould) out += name + " listed wrongly by dock bar " + std::to_string(nEdge) + "\n";
        if (bShould && pBar->GetPosition() != nEdge)
          out += name + " says place " + std::to_string(pBar->GetPosition()) + " in dock bar " +
                 std::to_string(nEdge) + "\n";
      }
      if (pBar->m_pDockBar && ::GetParent(pBar->GetSafeHwnd()) != pBar->m_pDockBar->GetSafeHwnd())
        out += name + " is not its dock bar's child\n";
      for (int c = 0; c < pBar->GetControlCount(); ++c) {
        auto* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, pBar->GetControl(c));
        if (pCustom && pCustom->GetControl() && pCustom->GetControl() != Edit())
          out += name + " hosts a window that was not lent\n";
      }
    }
    for (HWND hWnd : {View(), Status()})
      if (::GetParent(hWnd) != m_frame.m_hWnd) out += "a frame window left the frame\n";
    int nMenuBars = 0;
    for (int i = 0; i < pOwner->GetToolBarCount(); ++i) {
      CKTPToolBar* pBar = pOwner->GetToolBarAt(i);
      if (pBar->IsKindOf(RUNTIME_CLASS(CKTPMenuBar))) ++nMenuBars;
      for (int j = 0; j < i; ++j)
        if (pBar->m_nBarID != 0 && pOwner->GetToolBarAt(j)->m_nBarID == pBar->m_nBarID)
          out += "two bars " + std::to_string(pBar->m_nBarID) + "\n";
    }
    if (nMenuBars > 1) out += "more than one menu bar\n";
    return out;
  }

 private:
  void Build(Variant variant) {
    CKTPCommandBars* pOwner = m_owner.get();
    BuildFullLayout(pOwner);
    CKTPImageManager* pImages = pOwner->GetImageManager();
    SetSolidIcon(pImages, kCustomIcon, RGB(200, 0, 0));

    // The standard bar hosts the lent edit and shows a custom icon.
    CKTPToolBar* pStandard = pOwner->GetToolBar(kStandardId);
    auto* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, pStandard->GetControls()->FindControl(ktpControlCustom, 401, FALSE, FALSE));
    if (pCustom) pCustom->SetControl(m_edit.m_hWnd);
    pStandard->GetControls()->GetAt(0)->m_nCustomIconId = kCustomIcon;
    // The menu bar is customised: originals first, then a change.
    CKTPToolBar* pMenuBar = pOwner->GetToolBar(kMenuBarId);
    pMenuBar->GetControls()->CreateOriginalControls();
    AddButton(pMenuBar, 150, L"&Tools");
    pMenuBar->GetControls()->GetAt(0)->SetCaption(L"&Document");

    auto addBar = [&](UINT nId, LPCWSTR lpszTitle, int nButtons) {
      auto* pBar = new CKTPToolBar;
      pBar->m_nBarID = nId;
      pBar->SetTitle(lpszTitle);
      pOwner->AddToolBar(pBar);
      pBar->InternalRelease();
      for (int i = 0; i < nButtons; ++i) AddButton(pBar, static_cast<int>(nId) * 100 + i, L"Button");
      return pBar;
    };
    CKTPToolBar* pLeft = addBar(kLeftId, L"Left", 4);
    CKTPToolBar* pRight = addBar(kRightId, L"Right", 3);
    CKTPToolBar* pFloating = addBar(kFloatingId, L"Floating", 5);
    if (variant == Variant::kManyControls) {
      CKTPToolBar* pMany = addBar(kManyId, L"Many", 0);
      for (int i = 0; i < 60; ++i) {
        CKTPControlPopup* pPopup = AddPopup(pMany, L"Many");
        for (int j = 0; j < 30; ++j) AddButton(pPopup->GetCommandBar(), 20000 + i * 30 + j, L"Item");
      }
    }
    if (variant == Variant::kCustomised) {
      // The user moved, renamed, removed and added, and gave another icon.
      SetSolidIcon(pImages, kCustomIcon2, RGB(0, 0, 200));
      pStandard->GetControls()->GetAt(1)->m_nCustomIconId = kCustomIcon2;
      pStandard->GetControls()->GetAt(2)->SetCaption(L"Keep");
      pLeft->GetControls()->Remove(pLeft->GetControls()->GetAt(0));
      AddButton(pRight, 999, L"Added");
      pMenuBar->GetControls()->GetAt(1)->SetCaption(L"&Change");
      // ... and customised a second document's menu; an item of each
      // document's menu has an icon of its own.
      SetSolidIcon(pImages, kCustomIcon3, RGB(0, 200, 0));
      SetSolidIcon(pImages, kCustomIcon4, RGB(200, 200, 0));
      auto* pMDIMenus = static_cast<CKTPMenuBar*>(pMenuBar)->GetMDIMenus();
      auto* pInfo = new CKTPMenuBarMDIMenuInfo(pOwner, kOtherMDIMenuId);
      pInfo->m_bChanged = TRUE;
      pMDIMenus->SetAt(kOtherMDIMenuId, pInfo);
      pInfo->InternalRelease();
      pInfo->m_pControls->Add(ktpControlButton, 35010)->m_nCustomIconId = kCustomIcon4;
      if (CKTPMenuBarMDIMenuInfo* pFirst = pMDIMenus->Lookup(kMDIMenuId))
        pFirst->m_pControls->Add(ktpControlButton, 35011)->m_nCustomIconId = kCustomIcon3;
    }

    // Docked on every edge, one floating.
    const struct {
      UINT nId;
      int nPosition;
    } places[] = {{kMenuBarId, ktpBarTop},  {kStandardId, ktpBarTop}, {kFormatId, ktpBarBottom},
                  {kLeftId, ktpBarLeft},    {kRightId, ktpBarRight}, {kUserBarId, ktpBarBottom},
                  {kManyId, ktpBarTop}};
    for (const auto& place : places) {
      int nPosition = place.nPosition;
      if (variant == Variant::kCustomised && place.nId == kLeftId) nPosition = ktpBarRight;
      if (CKTPToolBar* pBar = pOwner->GetToolBar(place.nId)) pOwner->DockCommandBar(pBar, nPosition);
    }
    if (variant == Variant::kCustomised)
      pOwner->DockCommandBar(pFloating, ktpBarBottom);  // the user docked it
    else
      pOwner->FloatCommandBar(pFloating);
    pOwner->RecalcFrameLayout(FALSE);
  }

  static std::string Hash(const Bytes& bytes) {
    unsigned long long h = 1469598103934665603ull;
    for (BYTE b : bytes) h = (h ^ b) * 1099511628211ull;
    char text[40];
    std::snprintf(text, sizeof(text), "%zu:%016llx", bytes.size(), h);
    return text;
  }

  std::string Rect(HWND hWnd) const {
    if (!hWnd) return "-";
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, m_frame.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    char text[64];
    std::snprintf(text, sizeof(text), "(%ld,%ld,%ld,%ld)", rc.left, rc.top, rc.right, rc.bottom);
    return text;
  }

  std::string Window(HWND hWnd) const {
    char text[160];
    std::snprintf(text, sizeof(text), "parent %p visible %d style %08lx proc %p at ",
                  static_cast<void*>(::GetParent(hWnd)), ::IsWindowVisible(hWnd) ? 1 : 0,
                  static_cast<unsigned long>(::GetWindowLongPtrW(hWnd, GWL_STYLE)),
                  reinterpret_cast<void*>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)));
    return text + Rect(hWnd);
  }

  std::string Options() const {
    CKTPCommandBarsOptions* p = m_owner->GetCommandBarsOptions();
    char text[200];
    std::snprintf(text, sizeof(text), "%d %d %d %d %d %d %d %d %d %d %d %d used %d rare %d customise %d %d",
                  p->bShowStatusBarText, p->bShowShortcutKeys, p->bAlwaysShowFullMenus, p->bLargeIcons,
                  p->nAnimationType, p->nKeyboardCues, p->bDirty, p->nAccelMode, p->bShowKeyboardTips,
                  p->bKeepMenuPerDocTemplate, static_cast<int>(p->szToolBarIcons.cx), p->bTextBelowIcons,
                  static_cast<int>(p->mapUsedCommands.GetCount()), static_cast<int>(p->arrRarelyUsedCommands.GetSize()),
                  m_owner->IsCustomizeMode(), m_owner->IsCustomizable());
    return text;
  }

  void DescribeControls(std::string& out, CKTPControls* pControls, int nDepth, const char* pszKind) {
    if (!pControls) return;
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      const std::string caption = Narrow(pControl->GetCaption());
      char text[256];
      std::snprintf(text, sizeof(text), "%*s%s %s id %d kind %d flags %lx hide %lx icon %d '%s'", nDepth * 2 + 2, "",
                    pszKind, pControl->GetRuntimeClass()->m_lpszClassName, pControl->GetID(), pControl->GetType(),
                    static_cast<unsigned long>(pControl->GetFlags()),
                    static_cast<unsigned long>(pControl->GetHideFlags()), pControl->m_nCustomIconId,
                    caption.c_str());
      out += text;
      if (auto* pCustom = DYNAMIC_DOWNCAST(CKTPControlCustom, pControl))
        out += pCustom->GetControl() == Edit() ? " hosts the edit" : pCustom->GetControl() ? " hosts another" : "";
      out += "\n";
      if (CKTPCommandBar* pPopup = pControl->GetCommandBar(); pPopup && nDepth < 4)
        DescribeBar(out, pPopup, nDepth + 1);
    }
  }

  void DescribeBar(std::string& out, CKTPCommandBar* pBar, int nDepth) {
    char text[200];
    auto* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pBar);
    std::snprintf(text, sizeof(text), "%*sbar %s id %u kind %d place %d dock %d flags %lx title '%s' at ",
                  nDepth * 2, "", pBar->GetRuntimeClass()->m_lpszClassName, pBar->m_nBarID, pBar->GetType(),
                  pBar->GetPosition(),
                  pToolBar && pToolBar->m_pDockBar ? pToolBar->m_pDockBar->GetPosition() : -1,
                  static_cast<unsigned long>(pBar->GetFlags()), Narrow(pBar->GetTitle()).c_str());
    out += text + Rect(pBar->GetSafeHwnd()) + "\n";
    DescribeControls(out, pBar->GetControls(), nDepth, "control");
    DescribeControls(out, pBar->GetControls()->GetOriginalControls(), nDepth, "original");
  }

  CFrameWnd m_frame;
  CWnd m_view;
  CWnd m_status;
  CWnd m_edit;
  Held<CKTPCommandBars> m_owner;
};

// The first line where two states part, for a failure message.
inline std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  if (n == a.size() && n == b.size()) return std::string();
  const size_t nStart = a.rfind('\n', n == 0 ? 0 : n - 1);
  const size_t nFrom = nStart == std::string::npos ? 0 : nStart + 1;
  return "before: " + a.substr(nFrom, a.find('\n', nFrom) - nFrom) + "\n after: " +
         b.substr(nFrom, b.find('\n', nFrom) - nFrom);
}

}  // namespace persist_frame
