// The part painters of the Office XP, Office 2003 and Visual Studio 2010
// families: each is made for its paint manager, has its family's base, is
// found by name, and draws the status or message bar exactly as its base.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace {

// Base and derived painters both start from this colour, so a pixel that one paints and the other
// leaves alone shows up as a difference.
constexpr COLORREF kPaper = RGB(1, 254, 3);

// The command bars' canvas on the paper above, read back whole.
class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  // Copies the pixels out, so the result outlives the canvas. It reads Width() times Height()
  // 32-bit values in one run, as rows of that depth have no padding: a 200 x 22 canvas gives 4400
  // values.
  std::vector<DWORD> Pixels() {
    const uint32_t* pBits = Bits();
    return std::vector<DWORD>(pBits, pBits + static_cast<size_t>(Width()) * Height());
  }
};

// Owns the look that the painters are made for. The look is reference counted, so it is given up
// with InternalRelease rather than delete. The tests declare their Look first, so that it is
// destroyed after the painters that point to it.
class Look {
 public:
  Look() : m_p(new CKTPCommandBarsOffice2000Theme()) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

// A whole status bar (text, stretching and bordered panes, gripper) drawn
// through one status-bar painter.
std::vector<DWORD> DrawStatusBar(CKTPPaintManager* pLook, CKTPStatusBarPaintManager* pPainter) {
  pPainter->RefreshMetrics();
  CKTPStatusBar bar;
  // The bar gets the same look whichever painter is under test, so a difference in the result
  // comes from pPainter.
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(0, 0, 200, 22));
  CKTPStatusBarPane* pPane = bar.AddPane(1);
  pPane->SetText(L"Ready");
  pPane->SetWidth(60);
  bar.AddPane(2);
  bar.RecalcLayout();
  Canvas canvas(200, 22);
  pPainter->FillStatusBar(canvas.DC(), &bar);
  for (int i = 0; i < bar.GetPaneCount(); ++i) {
    CKTPStatusBarPane* p = bar.GetPane(i);
    // A separator goes one pixel left of its pane's left edge, and the first pane gets none.
    if (i) pPainter->DrawPaneSeparator(canvas.DC(), p->GetRect().left - 1, p->GetRect().top, p->GetRect().bottom);
    // The last argument is true for the second pane alone, so both values of the flag are drawn.
    pPainter->DrawPaneBorder(canvas.DC(), p->GetRect(), p, i == 1);
    pPainter->DrawStatusBarPaneEntry(canvas.DC(), p->GetRect(), p);
  }
  pPainter->DrawGripper(canvas.DC(), bar.GetClientRect());
  return canvas.Pixels();
}

// Bar and canvas take their height from the painter, which is why its metrics are refreshed first.
// Two painters with different heights give vectors of different lengths, so the comparison fails
// on size as well as on colour.
std::vector<DWORD> DrawMessageBar(CKTPPaintManager* pLook, CKTPMessageBarPaintManager* pPainter) {
  pPainter->RefreshMetrics();
  CKTPMessageBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(0, 0, 300, pPainter->GetBarHeight()));
  bar.AddButton(1, L"");
  bar.AddCloseButton();
  bar.RecalcLayout();
  Canvas canvas(300, pPainter->GetBarHeight());
  pPainter->FillMessageBar(canvas.DC(), &bar);
  for (int i = 0; i < bar.GetButtonCount(); ++i) pPainter->DrawMessageBarButton(canvas.DC(), bar.GetButton(i));
  return canvas.Pixels();
}

}  // namespace

TEST(ThemesParts, FamiliesPaintersKeepOwnerBaseAndName) {
  Look look;
  // The painters need their owner when constructed, so each row carries a small factory function
  // instead of relying on creation by run-time class.
  struct Row {
    const char* pszName;
    std::function<CObject*(CKTPPaintManager*)> make;
    CRuntimeClass* pBase;
  };
  const Row rows[] = {
      {"CKTPStatusBarThemeOfficeXP", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOfficeXP(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPStatusBarThemeOffice2003", [](CKTPPaintManager* p) { return new CKTPStatusBarThemeOffice2003(p); },
       RUNTIME_CLASS(CKTPStatusBarThemeOfficeXP)},
      {"CKTPStatusBarThemeVisualStudio2010",
       [](CKTPPaintManager* p) { return new CKTPStatusBarThemeVisualStudio2010(p); },
       RUNTIME_CLASS(CKTPStatusBarPaintManager)},
      {"CKTPMessageBarThemeOffice2003", [](CKTPPaintManager* p) { return new CKTPMessageBarThemeOffice2003(p); },
       RUNTIME_CLASS(CKTPMessageBarPaintManager)},
  };
  // Called directly so that the look-up by name below does not depend on the start-up object
  // having run.
  KTPThemesRegisterClasses();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pszName);
    std::unique_ptr<CObject> p(row.make(look.Get()));
    CRuntimeClass* pClass = p->GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, row.pszName);
    // GetBaseClass gives the immediate parent, so the Office 2003 status bar row expects the
    // Office XP painter and not the common base above it.
    EXPECT_EQ(pClass->GetBaseClass(), row.pBase);
    EXPECT_EQ(CRuntimeClass::FromName(row.pszName), pClass);
    // The row only knows a CObject, so the casts find out which kind of painter it is. The cast
    // that does not fit gives null and its owner check is skipped.
    if (auto* pStatus = dynamic_cast<CKTPStatusBarPaintManager*>(p.get()))
      EXPECT_EQ(pStatus->GetPaintManager(), look.Get());
    if (auto* pMessage = dynamic_cast<CKTPMessageBarPaintManager*>(p.get()))
      EXPECT_EQ(pMessage->GetPaintManager(), look.Get());
  }
}

// Until their families' own drawing lands they draw as their base, pixel
// for pixel.
TEST(ThemesParts, FamiliesPaintersDrawAsTheirBase) {
  // The plain base painter's drawing is the reference for all three status bar painters, including
  // Office 2003, whose direct parent is the Office XP one. The expectations do not stop the test,
  // so one run reports each painter that differs.
  Look look;
  CKTPStatusBarPaintManager base(look.Get());
  const std::vector<DWORD> expected = DrawStatusBar(look.Get(), &base);
  CKTPStatusBarThemeOfficeXP officeXP(look.Get());
  CKTPStatusBarThemeOffice2003 office2003(look.Get());
  CKTPStatusBarThemeVisualStudio2010 vs2010(look.Get());
  EXPECT_EQ(DrawStatusBar(look.Get(), &officeXP), expected);
  EXPECT_EQ(DrawStatusBar(look.Get(), &office2003), expected);
  EXPECT_EQ(DrawStatusBar(look.Get(), &vs2010), expected);

  CKTPMessageBarPaintManager baseMessage(look.Get());
  CKTPMessageBarThemeOffice2003 message2003(look.Get());
  EXPECT_EQ(DrawMessageBar(look.Get(), &message2003), DrawMessageBar(look.Get(), &baseMessage));
}
