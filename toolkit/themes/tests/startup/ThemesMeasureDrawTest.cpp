// Measuring is drawing in every look: for each theme the factory makes, the
// size a control asks for with the draw flag FALSE is the box it paints
// with TRUE, for every control type and style the default look is held to,
// and for combo and edit boxes. The bitmap look runs with the product's
// style loaded. Theme 0 runs as well, as the reference the
// rows were written against.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsMeasureDraw.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"

namespace {

using commandbars_test::MeasureDrawSkip;

struct ThemeRow {
  const char* name;
  int nTheme;
  // Rows this look leaves out, each with the reason.
  std::vector<MeasureDrawSkip> skips;
  // Applied to the look before its metrics are made again (null: none).
  void (*pfnPrepare)(CKTPPaintManager* pLook) = nullptr;
};

BOOL WINAPI AppNotThemed() { return FALSE; }

// Every class the visual-style look opens answers that the program is not
// themed (the rest of the style library stays real): the look falls back
// to the default look's drawing throughout.
void NotThemed(CKTPPaintManager* pLook) {
  auto* pNative = static_cast<CKTPCommandBarsNativeXPTheme*>(pLook);
  for (int i = 0; i < CKTPCommandBarsNativeXPTheme::kThemeClasses; ++i) {
    CKTPWinThemeWrapper* pTheme = pNative->GetThemeWrapper(static_cast<CKTPCommandBarsNativeXPTheme::ThemeClass>(i));
    pTheme->CreatePrivateTable();
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&AppNotThemed));
  }
}

// The bitmap look in the product's style (linked into this program).
void ProductStyle(CKTPPaintManager* pLook) {
  pLook->SetResourceStyle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
}

const ThemeRow kThemes[] = {
    {"Office2000", 0, {}},
    {"OfficeXP", 1, {}},
    {"Office2003", 2, {}},
    {"NativeXP", 3, {}},
    {"NativeXPNotThemed", 3, {}, &NotThemed},
    {"VisualStudio2005", 4, {}},
    {"VisualStudio2008", 7, {}},
    {"VisualStudio2010", 9, {}},
    {"Resource", 5, {}, &ProductStyle},
    {"Ribbon", 6, {}, &ProductStyle},
    {"Office2007System", 11, {}},
    {"Office2013", 12, {}},
    {"NativeWindows10", 17, {}},
    {"NativeWindows11", 21, {}},
    {"VisualStudio2012Light", 13, {}},
    {"VisualStudio2012Dark", 15, {}},
    {"VisualStudio2015", 16, {}},
    {"VisualStudio2017", 18, {}},
    {"VisualStudio2019", 19, {}},
    {"VisualStudio2022", 20, {}},
};

// A theme prints as its name in the test's output.
void PrintTo(const ThemeRow& row, std::ostream* pOut) { *pOut << row.name << " (theme " << row.nTheme << ")"; }

// The theme made current, as a program's bars use it, and theme 0 back after.
class ThemeScope {
 public:
  explicit ThemeScope(const ThemeRow& row) {
    CKTPPaintManager::SetTheme(row.nTheme);
    m_p = KTPPaintManager();
    if (row.pfnPrepare) {
      row.pfnPrepare(m_p);
      m_p->RefreshMetrics();
    }
  }
  ~ThemeScope() {
    CKTPPaintManager::SetTheme(0);
    // A style a row loaded goes with it.
    KTPResourceImages()->SetHandle(nullptr, nullptr);
  }
  CKTPPaintManager* Get() const { return m_p; }

 private:
  CKTPPaintManager* m_p;
};

std::wstring Wide(const char* psz) { return std::wstring(psz, psz + std::char_traits<char>::length(psz)); }

class ThemesMeasureDraw : public testing::TestWithParam<ThemeRow> {};

TEST_P(ThemesMeasureDraw, ControlsPaintTheBoxTheyMeasure) {
  const ThemeRow& row = GetParam();
  ThemeScope theme(row);
  ASSERT_EQ(theme.Get()->GetThemeId(), row.nTheme);
  commandbars_test::ExpectMeasuringIsDrawing(
      theme.Get(), commandbars_test::MeasureDrawControlRows(),
      {L"themes_measure_draw", Wide(row.name) + L"_controls.png"}, row.skips);
}

TEST_P(ThemesMeasureDraw, FieldsPaintTheBoxTheyMeasure) {
  const ThemeRow& row = GetParam();
  ThemeScope theme(row);
  commandbars_test::ExpectMeasuringIsDrawing(
      theme.Get(), commandbars_test::MeasureDrawFieldRows(),
      {L"themes_measure_draw", Wide(row.name) + L"_fields.png"}, row.skips);
}

// At 144 DPI the looks' lengths grow with the DPI helper; what they measure
// must still be what they paint.
class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

TEST_P(ThemesMeasureDraw, ControlsPaintTheBoxTheyMeasureAt144Dpi) {
  const ThemeRow& row = GetParam();
  DpiScope dpi(144);
  ThemeScope theme(row);
  commandbars_test::ExpectMeasuringIsDrawing(
      theme.Get(), commandbars_test::MeasureDrawControlRows(),
      {L"themes_measure_draw", Wide(row.name) + L"_controls_144.png"}, row.skips);
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, ThemesMeasureDraw, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<ThemeRow>& info) { return std::string(info.param.name); });

}  // namespace
