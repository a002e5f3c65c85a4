// The status-bar and message-bar painters of the looks: each is made for its
// paint manager, has its family's base, is found by name, and paints a whole
// bar its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

using namespace themes_parts_test;

namespace {

// A whole status bar (text, stretching and bordered panes, gripper) drawn
// through one status-bar painter.
std::vector<DWORD> DrawStatusBar(CKTPPaintManager* pLook, CKTPStatusBarPaintManager* pPainter) {
  // Must come first: the drawing calls below use what the painter read here.
  pPainter->RefreshMetrics();
  CKTPStatusBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(0, 0, 200, 22));
  // One pane with text and a set width and one left as added, so the painter meets both kinds.
  CKTPStatusBarPane* pPane = bar.AddPane(1);
  pPane->SetText(L"Ready");
  pPane->SetWidth(60);
  bar.AddPane(2);
  // Places the panes; the loop below draws by their rectangles, so it has to run after the last
  // pane is added.
  bar.RecalcLayout();
  Canvas canvas(200, 22);
  // The background goes down first, as the separators, borders, texts and gripper are painted on
  // top of it.
  pPainter->FillStatusBar(canvas.DC(), &bar);
  for (int i = 0; i < bar.GetPaneCount(); ++i) {
    CKTPStatusBarPane* p = bar.GetPane(i);
    // Separators stand between panes, one pixel left of the pane that follows, so the first pane
    // gets none.
    if (i) pPainter->DrawPaneSeparator(canvas.DC(), p->GetRect().left - 1, p->GetRect().top, p->GetRect().bottom);
    // The last argument is true for the second pane and false for the first, so both values are
    // exercised in one bar.
    pPainter->DrawPaneBorder(canvas.DC(), p->GetRect(), p, i == 1);
    pPainter->DrawStatusBarPaneEntry(canvas.DC(), p->GetRect(), p);
  }
  pPainter->DrawGripper(canvas.DC(), bar.GetClientRect());
  return canvas.AllPixels();
}

// Works like DrawStatusBar for a message bar, with one plain button and the close button. The
// canvas takes the painter's own height, so two painters' results can differ in length as well as
// in pixels.
std::vector<DWORD> DrawMessageBar(CKTPPaintManager* pLook, CKTPMessageBarPaintManager* pPainter) {
  // Comes before GetBarHeight is asked, as the height sizes both the bar and the canvas.
  pPainter->RefreshMetrics();
  CKTPMessageBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(0, 0, 300, pPainter->GetBarHeight()));
  bar.AddButton(1, L"");
  bar.AddCloseButton();
  // Lays the two buttons out before the loop draws them from their own rectangles.
  bar.RecalcLayout();
  Canvas canvas(300, pPainter->GetBarHeight());
  pPainter->FillMessageBar(canvas.DC(), &bar);
  for (int i = 0; i < bar.GetButtonCount(); ++i) pPainter->DrawMessageBarButton(canvas.DC(), bar.GetButton(i));
  return canvas.AllPixels();
}

}  // namespace

TEST(ThemesParts, FamiliesPaintersKeepOwnerBaseAndName) {
  Look<> look;
  // The class name, a maker for the painter and its expected direct base. The maker returns a new
  // object that the caller must delete.
  struct Row {
    const char* pszName;
    std::function<CObject*(CKTPPaintManager*)> make;
    CRuntimeClass* pBase;
  };
  // The bases do not follow one pattern: the Windows 11 status bar stands on the Windows 10 one,
  // while the Windows 11 message bar stands directly on Office 2013. A change of base class has to
  // be made here too.
  const Row rows[] = {
      {"CKTPStatusBarThemeOfficeXP", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOfficeXP(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPStatusBarThemeOffice2003", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOffice2003(p); },
       RUNTIME_CLASS(CKTPStatusBarThemeOfficeXP)},
      {"CKTPStatusBarThemeVisualStudio2010",
       [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2010(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPStatusBarThemeVisualStudio2012",
       [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2012(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPStatusBarThemeOffice2013", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOffice2013(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPStatusBarThemeNativeWindows10",
       [](CKTPPaintManager* p) { return new CKTPStatusBarThemeNativeWindows10(p); },
       RUNTIME_CLASS(CKTPStatusBarThemeOffice2013)},
      {"CKTPStatusBarThemeNativeWindows11",
       [](CKTPPaintManager* p) { return new CKTPStatusBarThemeNativeWindows11(p); },
       RUNTIME_CLASS(CKTPStatusBarThemeNativeWindows10)},
      {"CKTPStatusBarThemeResource", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeResource(p); },
       RUNTIME_CLASS(CKTPStatusBarThemeOffice2003)},
      {"CKTPMessageBarThemeOffice2003", [](CKTPPaintManager* p) { return new CKTPMessageBarThemeOffice2003(p); },
       RUNTIME_CLASS(CKTPMessageBarPaintManager)},
      {"CKTPMessageBarThemeOffice2013", [](CKTPPaintManager* p) { return new CKTPMessageBarThemeOffice2013(p); },
       RUNTIME_CLASS(CKTPMessageBarPaintManager)},
      {"CKTPMessageBarThemeNativeWindows10",
       [](CKTPPaintManager* p) { return new CKTPMessageBarThemeNativeWindows10(p); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
      {"CKTPMessageBarThemeNativeWindows11",
       [](CKTPPaintManager* p) { return new CKTPMessageBarThemeNativeWindows11(p); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2013)},
      {"CKTPMessageBarThemeResource", [](CKTPPaintManager* p) { return new CKTPMessageBarThemeResource(p); },
       RUNTIME_CLASS(CKTPMessageBarThemeOffice2003)},
  };
  // Runs before the loop, whose lookups by name need the classes registered.
  KTPThemesRegisterClasses();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pszName);
    // Takes ownership of the new painter; deleting it as a CObject works because that destructor
    // is virtual.
    std::unique_ptr<CObject> p(row.make(look.Get()));
    CRuntimeClass* pClass = p->GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, row.pszName);
    // Compares the direct base, so a class put in between would fail here even though the old base
    // were still an ancestor.
    EXPECT_EQ(pClass->GetBaseClass(), row.pBase);
    // Compares pointers: the lookup must give the very class object the painter reports, not just
    // one of the same name.
    EXPECT_EQ(CRuntimeClass::FromName(row.pszName), pClass);
    // The rows hold plain CObject pointers, so the cast finds out which family the painter belongs
    // to before its owner is asked for.
    if (auto* pStatus = dynamic_cast<CKTPStatusBarPaintManager*>(p.get())) {
      EXPECT_EQ(pStatus->GetPaintManager(), look.Get());
    }
    if (auto* pMessage = dynamic_cast<CKTPMessageBarPaintManager*>(p.get())) {
      EXPECT_EQ(pMessage->GetPaintManager(), look.Get());
    }
  }
}

// The families' painters draw a whole bar through the same operations as
// their base: every one paints the bar, and a look's painters paint it
// their own way (a painter that fell back to its base would look the same).
TEST(ThemesParts, FamiliesPaintersDrawTheirOwnBars) {
  Look<> look;
  CKTPStatusBarPaintManager base(look.Get());
  // The reference picture. It is drawn over the same look as the others, so a difference can come
  // only from the painter.
  const std::vector<DWORD> baseBar = DrawStatusBar(look.Get(), &base);
  CKTPStatusBarThemeOfficeXP officeXP(look.Get());
  CKTPStatusBarThemeOffice2003 office2003(look.Get());
  CKTPStatusBarThemeVisualStudio2010 vs2010(look.Get());
  CKTPStatusBarThemeVisualStudio2012 vs2012(look.Get());
  CKTPStatusBarThemeOffice2013 office2013(look.Get());
  CKTPStatusBarThemeNativeWindows10 win10(look.Get());
  for (CKTPStatusBarPaintManager* p : std::initializer_list<CKTPStatusBarPaintManager*>{
           &officeXP, &office2003, &vs2010, &vs2012, &office2013, &win10}) {
    SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
    const std::vector<DWORD> bar = DrawStatusBar(look.Get(), p);
    EXPECT_NE(bar, baseBar);
    // No paper left means the painter covered the whole bar. The DIB holds a pixel as 0x00RRGGBB,
    // so this is red 1, green 254, blue 3; a COLORREF has red and blue the other way round.
    EXPECT_EQ(std::count(bar.begin(), bar.end(), DWORD{0x0001FE03}), 0);  // the paper, as the DIB holds it
  }

  CKTPMessageBarPaintManager baseMessage(look.Get());
  CKTPMessageBarThemeOffice2013 message2013(look.Get());
  // Either a different bar height or different pixels satisfies this, as each picture is taken at
  // its painter's own height.
  EXPECT_NE(DrawMessageBar(look.Get(), &message2013), DrawMessageBar(look.Get(), &baseMessage));
}
