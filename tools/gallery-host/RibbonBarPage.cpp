// The "ribbon-bar" page: a ribbon in a frame, in the ribbon's bitmap look
// (theme 6) with the product theme, drawn as it paints itself: the
// quick-access toolbar above the ribbon, below it, and overflowing behind
// its more button; the minimised ribbon; the level-1 keyboard tips (the
// quick-access digits, the tabs' letters) marked where the tips stand.
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/CommandBarsPage.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kRibbonBarTheme = 6;

// A frame of the given width, off screen, with a ribbon of four tabs whose
// first shows three groups of buttons, and nQuick quick-access buttons.
class RibbonBarScene {
 public:
  // Builds the scene in the order the parts depend on each other: frame window, command bars sited
  // on it, look, ribbon, tabs, then layout. If no ribbon comes back it stops early, and the other
  // methods test for that null.
  RibbonBarScene(CKTPPaintManager* pLook, int nWidth, int nQuick) {
    // The frame is a member, not a heap object, so it must not delete itself when its window is
    // destroyed.
    m_frame.m_bAutoDelete = FALSE;
    // nWidth is the outer width of the window, borders included, so the ribbon's client area comes
    // out narrower. At 720 the frame spans x from -4000 to -3280.
    m_frame.Create(nullptr, L"Report - Kestro", WS_OVERLAPPEDWINDOW, CRect(-4000, 0, -4000 + nWidth, 500));
    // Shows the window without taking the focus from whatever the user is working in.
    m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    m_owner = new CKTPCommandBars();
    m_owner->SetSite(&m_frame);
    m_owner->SetPaintManager(pLook);
    // Commands without handlers in this frame still show as a program's would.
    m_owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    // The cast yields null if the bar is not a ribbon. The pointer is only borrowed; the
    // destructor releases the owner, not the ribbon.
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    if (!m_pRibbon) return;
    const wchar_t* tabs[] = {L"&Home", L"&Insert", L"&Layout", L"&View"};
    for (const wchar_t* caption : tabs) m_pRibbon->AddTab(caption);
    const wchar_t* groups[][4] = {{L"Clipboard", L"Paste", L"Cut", L"Copy"},
                                  {L"Font", L"Bold", L"Italic", L"Underline"},
                                  {L"Editing", L"Find", L"Replace", L"Select"}};
    // Groups and buttons share one counter: Clipboard is 500 with buttons 501 to 503, Font starts
    // at 504, Editing at 508 and ends at 511. That stays clear of the quick-access ids from 600.
    int nId = 500;
    for (auto& group : groups) {
      CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(group[0], nId++);
      for (int i = 1; i < 4; ++i) pGroup->Add(ktpControlButton, nId++)->SetCaption(group[i]);
    }
    const wchar_t* quick[] = {L"Save", L"Undo", L"Redo", L"Print", L"Open", L"New", L"Mail", L"Zoom",
                              L"Spell", L"Find", L"Help", L"Copy"};
    // The second test is the size of the table above, so a larger nQuick is cut to twelve.
    for (int i = 0; i < nQuick && i < 12; ++i) {
      auto* pButton = new CKTPControlButton();
      pButton->SetCaption(quick[i]);
      m_pRibbon->GetQuickAccessControls()->Add(pButton, 600 + i);
    }
    // Only the first tab has groups, so it must be the selected one before the layout is worked
    // out.
    m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(0));
    Relayout();
  }
  ~RibbonBarScene() {
    // The command bars go before the frame they are sited on. DestroyWindow is called here while
    // m_frame is still a whole object; the handle test covers a frame that was never created.
    if (m_owner) m_owner->InternalRelease();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  RibbonBarScene(const RibbonBarScene&) = delete;
  RibbonBarScene& operator=(const RibbonBarScene&) = delete;

  CKTPRibbonBar* ribbon() const { return m_pRibbon; }
  CKTPCommandBars* owner() const { return m_owner; }
  void Relayout() {
    if (!m_pRibbon) return;
    // The frame's layout comes first, as it settles the space in which the ribbon then arranges
    // itself.
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    MSG msg;
    // Lets messages posted by the layout take effect before drawing. The limit of 100 keeps the
    // loop from running forever if handling a message keeps bringing up a new one, as an
    // unvalidated WM_PAINT does.
    for (int i = 0; i < 100 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessageW(&msg);
  }
  // Draws the ribbon at (x, y) of the board; its height.
  int Draw(Board& board, int x, int y) {
    // Callers add the result to their y, so a missing ribbon simply takes up no height.
    if (!m_pRibbon || !m_pRibbon->GetSafeHwnd()) return 0;
    CRect rc;
    m_pRibbon->GetClientRect(&rc);
    CDC* pDC = board.dc();
    const int nSaved = pDC->SaveDC();
    // The ribbon draws from its own client origin, so the origin is moved to its place on the
    // board. The clip that follows is in the moved coordinates, and RestoreDC undoes both.
    pDC->SetViewportOrg(x, y);
    ::IntersectClipRect(pDC->m_hDC, 0, 0, rc.Width(), rc.Height());
    m_pRibbon->DrawCommandBar(pDC, rc);
    pDC->RestoreDC(nSaved);
    board.frame(RECT{x - 1, y - 1, x + rc.Width() + 1, y + rc.Height() + 1}, RGB(160, 160, 160));
    return rc.Height();
  }

 private:
  CFrameWnd m_frame;
  CKTPCommandBars* m_owner = nullptr;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

// Every picture gets a new scene in its own block, so a toolbar moved below or a minimised ribbon
// does not affect the next one, and each frame is gone before the next is made.
void shootRibbonBarScenes(Album& album, CKTPPaintManager* pLook) {
  {
    Board board(760, 600);
    int y = board.heading(12, 8, 736, L"Quick-access toolbar above the ribbon, below it, and overflowing");
    {
      RibbonBarScene scene(pLook, 720, 3);
      board.text(12, y, L"Above (in the caption), three commands");
      // The label stands at y and the ribbon 20 below it, so adding 34 to the height leaves 14
      // pixels before the next label.
      y += scene.Draw(board, 20, y + 20) + 34;
    }
    {
      RibbonBarScene scene(pLook, 720, 3);
      if (scene.ribbon()) {
        // SendMessage returns only after the command has been handled, so the layout that follows
        // already sees the toolbar's new place.
        scene.ribbon()->SendMessage(WM_COMMAND, ktpRibbonIdQuickAccessBelow);
        scene.Relayout();
      }
      board.text(12, y, L"Below the ribbon");
      y += scene.Draw(board, 20, y + 20) + 34;
    }
    {
      RibbonBarScene scene(pLook, 420, 12);
      board.text(12, y, L"Twelve commands on a narrow frame: the rest behind the more button");
      scene.Draw(board, 20, y + 20);
    }
    album.save(L"quick-access",
               L"The quick-access toolbar in the caption above the ribbon, below the ribbon, and twelve commands on "
               L"a narrow frame, where the ones that do not fit hide and the more button takes the customise "
               L"button's place.",
               board);
  }
  {
    Board board(760, 330);
    int y = board.heading(12, 8, 736, L"The minimised ribbon and the level-1 keyboard tips");
    {
      RibbonBarScene scene(pLook, 720, 3);
      if (scene.ribbon()) scene.ribbon()->SetRibbonMinimized(TRUE);
      scene.Relayout();
      board.text(12, y, L"Minimised: caption, quick access and tabs only");
      y += scene.Draw(board, 20, y + 20) + 34;
    }
    {
      RibbonBarScene scene(pLook, 720, 3);
      board.text(12, y, L"Alt: the digits of the quick-access commands and the letters of the tabs (red marks)");
      const int yRibbon = y + 20;
      // Drawn before the tips are read, so that the marks land on top of the ribbon.
      scene.Draw(board, 20, yRibbon);
      if (scene.ribbon()) {
        scene.owner()->ShowKeyboardTips(scene.ribbon(), 1);
        auto& tips = scene.owner()->GetKeyboardTips();
        for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
          const CPoint pt = tips[i]->GetAnchor();
          // Adds the same offset the ribbon was drawn at, 20 and yRibbon, to the tip's anchor. An
          // anchor at (100, 30) gives a mark from x 110 to 132 and from yRibbon + 30 to yRibbon +
          // 46.
          const RECT rc{20 + pt.x - 10, yRibbon + pt.y, 20 + pt.x + 12, yRibbon + pt.y + 16};
          board.fill(rc, RGB(255, 255, 225));
          board.frame(rc, RGB(200, 40, 40));
          board.centredText(rc, static_cast<LPCWSTR>(tips[i]->GetTipText()), RGB(0, 0, 0));
        }
        // Comes after the loop because tips refers to the owner's own list, and before the scene
        // is torn down.
        scene.owner()->HideKeyboardTips();
      }
    }
    album.save(L"minimised-and-tips",
               L"The minimised ribbon (no groups), and the ribbon's level-1 keyboard tips as Alt shows them: 1 to 3 "
               L"for the quick-access commands, a letter for each tab; each mark stands where the tip's window "
               L"stands.",
               board);
  }
}

}  // namespace

void shootRibbonBarPage(Album& album) {
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  // The bitmap look has nothing to draw from without this theme, so the page records a miss and
  // saves no picture.
  if (!productTheme.loaded()) {
    album.miss(L"quick-access", L"The ribbon bar in its bitmap look.", L"KestroTheme.ini could not be loaded");
    return;
  }
  // Declared after the theme scope, so the look is made while the theme is loaded and destroyed
  // before it is let go.
  LookAtDpi look(kRibbonBarTheme, 96);
  shootRibbonBarScenes(album, look.look());
}

}  // namespace galleryhost
