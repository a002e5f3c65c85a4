// Measuring is drawing in every look: for each theme the factory makes, the
// size a control asks for with the draw flag FALSE is the box it paints
// with TRUE, for every control type and style the default look is held to,
// and for combo and edit boxes. Theme 0 runs as well, as the reference the
// rows were written against.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsMeasureDraw.h"

namespace {

using commandbars_test::MeasureDrawSkip;

struct ThemeRow {
  const char* name;
  int nTheme;
  // Rows this look leaves out, each with the reason.
  std::vector<MeasureDrawSkip> skips;
};

const ThemeRow kThemes[] = {
    {"Office2000", 0, {}},
    {"OfficeXP", 1, {}},
    {"Office2003", 2, {}},
    {"NativeXP", 3, {}},
    {"VisualStudio2005", 4, {}},
    {"VisualStudio2008", 7, {}},
    {"VisualStudio2010", 9, {}},
};

// A theme prints as its name in the test's output.
void PrintTo(const ThemeRow& row, std::ostream* pOut) { *pOut << row.name << " (theme " << row.nTheme << ")"; }

// The theme made current, as a program's bars use it, and theme 0 back after.
class ThemeScope {
 public:
  explicit ThemeScope(int nTheme) {
    CKTPPaintManager::SetTheme(nTheme);
    m_p = KTPPaintManager();
  }
  ~ThemeScope() { CKTPPaintManager::SetTheme(0); }
  CKTPPaintManager* Get() const { return m_p; }

 private:
  CKTPPaintManager* m_p;
};

std::wstring Wide(const char* psz) { return std::wstring(psz, psz + std::char_traits<char>::length(psz)); }

class ThemesMeasureDraw : public testing::TestWithParam<ThemeRow> {};

TEST_P(ThemesMeasureDraw, ControlsPaintTheBoxTheyMeasure) {
  const ThemeRow& row = GetParam();
  ThemeScope theme(row.nTheme);
  ASSERT_EQ(theme.Get()->GetThemeId(), row.nTheme);
  commandbars_test::ExpectMeasuringIsDrawing(
      theme.Get(), commandbars_test::MeasureDrawControlRows(),
      {L"themes_measure_draw", Wide(row.name) + L"_controls.png"}, row.skips);
}

TEST_P(ThemesMeasureDraw, FieldsPaintTheBoxTheyMeasure) {
  const ThemeRow& row = GetParam();
  ThemeScope theme(row.nTheme);
  commandbars_test::ExpectMeasuringIsDrawing(
      theme.Get(), commandbars_test::MeasureDrawFieldRows(),
      {L"themes_measure_draw", Wide(row.name) + L"_fields.png"}, row.skips);
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, ThemesMeasureDraw, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<ThemeRow>& info) { return std::string(info.param.name); });

}  // namespace
