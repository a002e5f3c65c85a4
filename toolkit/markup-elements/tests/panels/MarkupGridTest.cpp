// The grid, its definitions and lengths, and the uniform grid: one table of
// layouts for each panel (the sizing rules' edge cases, indexes outside the
// definitions, lengths near the int range's end and negative ones), length
// texts at 96 and 144 DPI, definitions and their collections from markup
// and scripts, and the re-layout a definition or a child's cell starts.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup-elements/panels/KTPMarkupUniformGrid.h"
#include "toolkit/markup-elements/tests/panels/PanelLayoutTable.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

namespace {

using namespace panel_layout_test;
using markup_input_test::Dispatch;
using markup_input_test::I4;
using shapes_test::Load;
using shapes_test::Narrow;
using shapes_test::NewContext;

// Stands for three things in the expectations: an unbounded offer at measure, the edge at which
// saturated lengths stop, and the maximum of a definition that sets none.
constexpr int kMax = INT_MAX;

// One definition as a row writes it: the length, and the minimum and
// maximum when given.
struct Def {
  // One of the ktpMarkupGridUnit values; it decides whether dValue is read as pixels or as a star
  // weight.
  int nUnit;
  // A double, so that a row can write lengths no int holds, such as 3e9 pixels or a weight of
  // 1.5e308.
  double dValue;
  // Negative means not given: AddDefinitions then leaves the definition's own default in place. A
  // minimum of 0 would be set explicitly.
  int nMin = -1;
  int nMax = -1;
};
Def Px(double d) { return Def{ktpMarkupGridUnitPixel, d}; }
Def Star(double d = 1.0) { return Def{ktpMarkupGridUnitStar, d}; }
// The 1.0 is the value the text "auto" converts to as well; no column width is expected from it.
Def Auto() { return Def{ktpMarkupGridUnitAuto, 1.0}; }
// Takes its definition by value and returns the changed copy, so it can wrap another helper in a
// table row, as in WithMin(Star(), 80).
Def WithMin(Def def, int nMin) {
  def.nMin = nMin;
  return def;
}

// Serves columns and rows alike, since both kinds set their length, minimum and maximum under the
// same names. It must return void because a failed ASSERT_TRUE returns from it; that ends this
// function only, and the caller goes on with the definitions added so far.
template <class TDefinition>
void AddDefinitions(CKTPMarkupDefinitionCollection* pCollection, const std::vector<Def>& defs) {
  for (const Def& def : defs) {
    auto* p = new TDefinition();
    // The value comes before the unit in this constructor, the reverse of the order in Def.
    p->SetLength(new CKTPMarkupGridLength(def.dValue, def.nUnit));
    if (def.nMin >= 0) p->SetMinLength(def.nMin);
    if (def.nMax >= 0) p->SetMaxLength(def.nMax);
    // Add hands the definition to the collection, so nothing is released here. The order of the
    // calls is the order of the column or row indexes.
    ASSERT_TRUE(pCollection->Add(p));
  }
}

// Packs the definitions into a function that a layout row keeps and runs later on its new panel.
// Tests may also call the result directly on a grid they made. With no rows given the grid has no
// row definitions at all, which is a case of its own and not the same as one star row.
Configure Table(std::vector<Def> columns, std::vector<Def> rows = {}) {
  // The vectors are captured by copy because the function outlives this call and the temporary
  // lists written in the table.
  return [columns, rows](CKTPMarkupPanel* pPanel) {
    // Unchecked cast: a Table belongs only in rows run with the grid's type.
    auto* pGrid = static_cast<CKTPMarkupGrid*>(pPanel);
    AddDefinitions<CKTPMarkupColumnDefinition>(pGrid->GetColumnDefinitions(), columns);
    AddDefinitions<CKTPMarkupRowDefinition>(pGrid->GetRowDefinitions(), rows);
  };
}

// Gives a child its cell through the grid's attached properties. The argument order is column
// before row, then column span before row span: Cell(1, 0, 3, 2) starts in column 1, row 0 and
// covers three columns and two rows. Indexes are passed on as written, so that negative and too
// large ones reach the grid.
Attach Cell(int nColumn, int nRow = 0, int nColumnSpan = 1, int nRowSpan = 1) {
  return [=](CKTPMarkupUIElement* p) {
    CKTPMarkupGrid::SetColumn(p, nColumn);
    CKTPMarkupGrid::SetRow(p, nRow);
    // A span of 1 is left unset, so ordinary cells also test the default span. Column and row are
    // set even when they are 0.
    if (nColumnSpan != 1) CKTPMarkupGrid::SetColumnSpan(p, nColumnSpan);
    if (nRowSpan != 1) CKTPMarkupGrid::SetRowSpan(p, nRowSpan);
  };
}

// Holds one context per test for the layout and drawing cases. The length and definition tests are
// plain TESTs, some of which need a context at a DPI of their own.
class MarkupGrid : public ::testing::Test {
 protected:
  // Registered before a test runs because NewCell creates the children by this element's markup
  // type.
  static void SetUpTestSuite() { RegisterFixedSizeElement(); }
  void SetUp() override { m_pContext = NewContext(); }
  // The context goes last: a test releases the grid it made before it returns.
  void TearDown() override { m_pContext->Release(); }

  // Creates the object through the context, as markup elements are, and leaves the reference to
  // the caller, who releases a grid when done or hands a child to a panel.
  template <class T>
  T* New() {
    return static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
  }
  // A child with a fixed wish of sz. It also remembers the size it was last offered in
  // m_szOffered, which the measure test reads.
  CFixedSizeElement* NewCell(SIZE sz) { return NewFixed(m_pContext, sz); }

  // Measures and arranges the panel as the framework element calls it,
  // then checks its wish and every child's rectangle.
  void Run(CKTPMarkupType* pPanelType, const std::vector<LayoutRow>& rows) {
    RunLayoutRows(m_pContext, pPanelType, rows);
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- the grid's layout -------------------------------------------------------------------------

TEST_F(MarkupGrid, SizesColumnsAndRowsByPixelsContentAndStars) {
  // Children of this size add nothing to the wish or to an auto column, so the rectangles show
  // what the definitions alone give.
  const SIZE kNone = {0, 0};
  // A row reads: name, definitions, size measured with, size arranged in, children (content, cell,
  // expected rectangle), wish. Auto, star and 100 pixels in 300 leave the star 300 - 50 - 100 =
  // 150, yet the wish is 150 because the star's child is empty. Two stars in 100 would get 50
  // each; a minimum of 80 leaves the other 20. Weights 1.5e308, 1.5e308 and 0.75e308 overflow a
  // double when added, but must still share 100 as 40, 40 and 20. After a saturated column the
  // next one starts and ends at kMax.
  Run(CKTPMarkupGrid::GetClassType(),
      {
          {"no definitions: every child over the whole grid",
           {},
           {200, 100},
           {200, 100},
           {{{50, 30}, {}, {0, 0, 200, 100}}, {{80, 10}, {}, {0, 0, 200, 100}}},
           {80, 30}},
          {"stars 1 and 2 share 300",
           Table({Star(1), Star(2)}),
           {300, 100},
           {300, 100},
           {{kNone, Cell(0), {0, 0, 100, 100}}, {kNone, Cell(1), {100, 0, 300, 100}}},
           {0, 0}},
          {"auto, star and pixel in 300: the auto column takes its content",
           Table({Auto(), Star(), Px(100)}),
           {300, 100},
           {300, 20},
           {{{50, 20}, Cell(0), {0, 0, 50, 20}}, {kNone, Cell(1), {50, 0, 200, 20}}, {kNone, Cell(2), {200, 0, 300, 20}}},
           {150, 20}},
          {"a minimum raised by the share is taken back from the other star",
           Table({WithMin(Star(), 80), Star()}),
           {100, 100},
           {100, 10},
           {{kNone, Cell(0), {0, 0, 80, 10}}, {kNone, Cell(1), {80, 0, 100, 10}}},
           {80, 0}},
          {"a span over two auto columns splits its width equally",
           Table({Auto(), Auto()}),
           {300, 100},
           {100, 10},
           {{{100, 10}, Cell(0, 0, 2), {0, 0, 100, 10}}, {kNone, Cell(0), {0, 0, 50, 10}}, {kNone, Cell(1), {50, 0, 100, 10}}},
           {100, 10}},
          {"column 5 of 3 is the last; a span past the end stops there",
           Table({Px(100), Px(100), Px(100)}),
           {300, 100},
           {300, 10},
           {{{10, 10}, Cell(5), {200, 0, 300, 10}},
            {{10, 10}, Cell(2, 0, 4), {200, 0, 300, 10}},
            {{10, 10}, Cell(1, 0, 4), {100, 0, 300, 10}}},
           {300, 10}},
          {"negative indexes go to the first column and row",
           Table({Px(100), Px(100)}, {Px(50), Px(50)}),
           {200, 100},
           {200, 100},
           {{{10, 10}, Cell(-3, -1), {0, 0, 100, 50}}, {{10, 10}, Cell(1, INT_MIN, 1, 2), {100, 0, 200, 100}}},
           {200, 100}},
          {"40,000 wide: star columns size to their content, then share the width",
           Table({Star(1), Star(2)}),
           {40000, 100},
           {40000, 10},
           {{{250, 10}, Cell(0), {0, 0, 13334, 10}}, {{250, 10}, Cell(1), {13334, 0, 40000, 10}}},
           {500, 10}},
          {"stars whose content is wider than the grid keep their content's width",
           Table({Star(1), Star(2)}),
           {300, 100},
           {300, 10},
           {{{250, 10}, Cell(0), {0, 0, 250, 10}}, {{250, 10}, Cell(1), {250, 0, 500, 10}}},
           {500, 10}},
          {"a star row measures to its content and takes the whole height at arrange",
           Table({}, {Star()}),
           {100, 500},
           {100, 500},
           {{{20, 30}, {}, {0, 0, 100, 500}}},
           {20, 30}},
          {"pixel columns wider than the grid keep their widths",
           Table({Px(100), Px(100), Px(100)}),
           {240, 100},
           {240, 10},
           {{kNone, Cell(0), {0, 0, 100, 10}}, {kNone, Cell(1), {100, 0, 200, 10}}, {kNone, Cell(2), {200, 0, 300, 10}}},
           {300, 0}},
          {"pixel lengths past the int range saturate and never wrap",
           Table({Px(3e9), Px(1e300)}),
           {300, 100},
           {300, 10},
           {{kNone, Cell(0), {0, 0, kMax, 10}}, {kNone, Cell(1), {kMax, 0, kMax, 10}}},
           {kMax, 0}},
          {"a negative pixel length is an empty column",
           Table({Px(-50), Px(100)}),
           {300, 100},
           {300, 10},
           {{kNone, Cell(0), {0, 0, 0, 10}}, {kNone, Cell(1), {0, 0, 100, 10}}},
           {100, 0}},
          {"a negative star weight gets the column's minimum, the other star the rest",
           Table({WithMin(Star(-1), 5), Star(1)}),
           {100, 100},
           {100, 10},
           {{kNone, Cell(0), {0, 0, 5, 10}}, {kNone, Cell(1), {5, 0, 100, 10}}},
           {5, 0}},
          {"star weights at the double range's end share as their ratio",
           Table({Star(1.5e308), Star(1.5e308), Star(0.75e308)}),
           {100, 100},
           {100, 10},
           {{kNone, Cell(0), {0, 0, 40, 10}}, {kNone, Cell(1), {40, 0, 80, 10}}, {kNone, Cell(2), {80, 0, 100, 10}}},
           {0, 0}},
          {"a Collapsed child takes no room in its auto column",
           Table({Auto(), Auto()}),
           {300, 100},
           {300, 10},
           {{{40, 10}, kCollapsed, kUnchecked}, {{30, 10}, Cell(1), {0, 0, 30, 10}}},
           {30, 10}},
      });
}

TEST_F(MarkupGrid, MeasuresStarCellsInTheirShareAndAutoCellsUnbounded) {
  auto* pGrid = New<CKTPMarkupGrid>();
  // The function is applied to the grid directly, without the layout table, because this test
  // checks what the children are offered and not where they end up.
  Table({Auto(), Star(1), Star(3), Px(40)}, {Px(25), Auto()})(pGrid);
  // Each child's cell with the size the grid must offer it. An auto column or row offers an
  // unbounded length, and a span that includes one is unbounded as well. The last child spans both
  // stars and the pixel column, 85 + 255 + 40 = 380 wide, and the pixel and auto rows, so its
  // height is kMax.
  const struct {
    Attach attach;
    SIZE szOffered;
  } cells[] = {
      {Cell(0), {kMax, 25}},
      // 400 - 40 - 20 (the auto column's content) = 340, shared 1 : 3.
      {Cell(1, 1), {85, kMax}},
      {Cell(2), {255, 25}},
      {Cell(1, 0, 3, 2), {380, kMax}},
  };
  // Kept in the order of cells, so that the check can pair child and expectation by index. The
  // pointers stay valid while the grid holds the children.
  std::vector<CFixedSizeElement*> children;
  for (const auto& cell : cells) {
    // The width of 20 matters: it is the content of the auto column, and the star shares expected
    // above are what remains after it.
    CFixedSizeElement* p = NewCell({20, 5});
    cell.attach(p);
    ASSERT_TRUE(pGrid->GetChildren()->Add(p));
    children.push_back(p);
  }
  // Measuring draws nothing, so this drawing context gets no device context; the drawing test
  // passes one.
  CKTPMarkupDrawingContext dc(m_pContext);
  // MeasureOverride is called directly, so 400 by 300 reaches the grid's own sizing as it is.
  pGrid->MeasureOverride(&dc, 400, 300);
  for (size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(Text(children[i]->m_szOffered), Text(cells[i].szOffered)) << "child " << i;
  // Above 32000 the star columns are measured as auto ones.
  pGrid->MeasureOverride(&dc, 40000, 300);
  // Child 2 sits in the column of weight 3. Its width goes from 255 to unbounded, while the height
  // stays at the 25 of its pixel row: the limit changes only the star direction that passed it.
  EXPECT_EQ(Text(children[2]->m_szOffered), Text(SIZE{kMax, 25}));
  pGrid->Release();
}

// ---- lengths -----------------------------------------------------------------------------------

TEST(MarkupGridLength, ReadsAutoStarsAndPixelsAndRefusesAnythingElse) {
  // Marks the texts that must be refused. It cannot be confused with a unit, as -1 is none.
  constexpr int kNoValue = -1;
  // The rules behind the rows: "auto" must be the whole text, in any case, so a blank after it is
  // refused. A star may only come last, once, with an optional number before it; blanks around
  // that number are accepted. Negative numbers are read as they are, and the grid deals with them
  // at layout. Infinite values and NaN are refused. A written star weight is scaled like a pixel
  // length, 2.5 to 3.75 at 144 DPI, but a bare star stays 1.
  const struct {
    // A string object and not a literal pointer, so that the last row can be built: 17 and 307
    // zeros is 1.7e308, which a double still holds, while 1.5 times that is not finite.
    std::wstring text;
    int nDpi;
    int nUnit;
    double dValue;  // at 144 DPI the written number times 1.5
  } rows[] = {
      {L"auto", 96, ktpMarkupGridUnitAuto, 1.0},
      {L"AUTO", 144, ktpMarkupGridUnitAuto, 1.0},
      {L"Auto", 96, ktpMarkupGridUnitAuto, 1.0},
      {L"Auto ", 96, kNoValue, 0},
      {L"*", 96, ktpMarkupGridUnitStar, 1.0},
      {L"*", 144, ktpMarkupGridUnitStar, 1.0},
      {L"2.5*", 96, ktpMarkupGridUnitStar, 2.5},
      {L"2.5*", 144, ktpMarkupGridUnitStar, 3.75},
      {L" 2.5 *", 96, ktpMarkupGridUnitStar, 2.5},
      {L"-2*", 96, ktpMarkupGridUnitStar, -2.0},
      {L"*2", 96, kNoValue, 0},
      {L"2*x", 96, kNoValue, 0},
      {L"2**", 96, kNoValue, 0},
      {L"**", 96, kNoValue, 0},
      {L"100", 96, ktpMarkupGridUnitPixel, 100.0},
      {L"100", 144, ktpMarkupGridUnitPixel, 150.0},
      {L"-20", 96, ktpMarkupGridUnitPixel, -20.0},
      {L"100px", 96, kNoValue, 0},
      {L"", 96, kNoValue, 0},
      {L"NaN", 96, kNoValue, 0},
      {L"inf*", 96, kNoValue, 0},
      {L"1e400", 96, kNoValue, 0},
      // Finite as written, past the double range once scaled.
      {L"17" + std::wstring(307, L'0') + L"*", 144, kNoValue, 0},
  };
  for (const auto& row : rows) {
    const std::wstring& text = row.text;
    // Cut to 20 characters because the last text is 310 long.
    SCOPED_TRACE(Narrow(text.substr(0, 20)) + " at " + std::to_string(row.nDpi));
    // The scale belongs to the context, so each row makes one at its own DPI.
    CKTPMarkupContext* pContext = NewContext(row.nDpi);
    {
      // The block ends the builder and both pointers before the context is released below.
      CKTPMarkupBuilder builder(pContext);
      CKTPMarkupAutoPtr<CKTPMarkupString> pText(new CKTPMarkupString(text.c_str()));
      // A refusal shows as a null result and not as an exception, unlike a grid given the wrong
      // collection. The builder carries the context whose scale is applied.
      CKTPMarkupAutoPtr<CKTPMarkupObject> pLength(KTPMarkupConvertGridLength(&builder, pText, nullptr));
      if (row.nUnit == kNoValue) {
        EXPECT_EQ(pLength.Get(), nullptr);
      } else {
        ASSERT_NE(pLength.Get(), nullptr);
        auto* p = static_cast<CKTPMarkupGridLength*>(pLength.Get());
        EXPECT_EQ(p->GetUnit(), row.nUnit);
        EXPECT_DOUBLE_EQ(p->GetValue(), row.dValue);
      }
    }
    pContext->Release();
  }
}

// ---- definitions -------------------------------------------------------------------------------

TEST(MarkupGridDefinitions, LoadFromMarkupScaledToTheContext) {
  // 144 DPI scales by 1.5, so no expected number equals the written one: 10 becomes 15 and 20
  // becomes 30.
  CKTPMarkupContext* pContext = NewContext(144);
  {
    // The block lets the loaded tree go before its context is released.
    Load load(pContext,
              L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='2.5*'/><ColumnDefinition MinWidth='10'/>"
              L"</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='100'/>"
              L"<RowDefinition Height='Auto' MaxHeight='20'/></Grid.RowDefinitions></Grid>");
    auto* pGrid = load.RootAs<CKTPMarkupGrid>();
    ASSERT_NE(pGrid, nullptr) << Narrow(load.Error());
    CKTPMarkupColumnDefinitionCollection* pColumns = pGrid->GetColumnDefinitions();
    CKTPMarkupRowDefinitionCollection* pRows = pGrid->GetRowDefinitions();
    ASSERT_EQ(pColumns->GetCount(), 2);
    ASSERT_EQ(pRows->GetCount(), 2);
    // The parents form a chain: a definition's parent is its collection, and the collection's
    // parent is the grid.
    EXPECT_EQ(pColumns->GetParent(), pGrid);
    EXPECT_EQ(pRows->GetDefinition(1)->GetParent(), pRows);
    // The star weight is scaled too, to 3.75. This does not change a layout in which each star has
    // a written number, but it does beside a bare star, which keeps weight 1.
    EXPECT_DOUBLE_EQ(pColumns->GetDefinition(0)->GetLength()->GetValue(), pContext->ScaleX(2.5));
    EXPECT_EQ(pColumns->GetDefinition(1)->GetLength()->GetUnit(), ktpMarkupGridUnitStar) << "one star when unset";
    EXPECT_EQ(pColumns->GetDefinition(1)->GetMinLength(), 15);
    // The expected height uses the horizontal scale, as the column's width does: 150 here.
    EXPECT_DOUBLE_EQ(pRows->GetDefinition(0)->GetLength()->GetValue(), pContext->ScaleX(100.0));
    EXPECT_EQ(pRows->GetDefinition(1)->GetMaxLength(), 30);
  }
  // Three ways to fail: a definition of the other kind, a number past the double range and a
  // misplaced star. Each must fail the whole load, with no root and some error text; the wording
  // is left open here.
  for (const wchar_t* lpszText :
       {L"<Grid><Grid.ColumnDefinitions><RowDefinition/></Grid.ColumnDefinitions></Grid>",
        L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='1e400'/></Grid.ColumnDefinitions></Grid>",
        L"<Grid><Grid.RowDefinitions><RowDefinition Height='*2'/></Grid.RowDefinitions></Grid>"}) {
    Load load(pContext, lpszText);
    EXPECT_EQ(load.Root(), nullptr) << Narrow(lpszText);
    EXPECT_FALSE(load.Error().empty());
  }
  pContext->Release();
}

TEST(MarkupGridDefinitions, TheGridTakesOnlyACollectionOfTheKindThatIsNoOtherGrids) {
  CKTPMarkupContext* pContext = NewContext();
  auto* pGrid = static_cast<CKTPMarkupGrid*>(pContext->CreateMarkupObject(CKTPMarkupGrid::GetClassType()));
  auto* pOther = static_cast<CKTPMarkupGrid*>(pContext->CreateMarkupObject(CKTPMarkupGrid::GetClassType()));
  // This collection has no grid yet, so only its kind can be the reason it is refused.
  CKTPMarkupAutoPtr<CKTPMarkupObject> pRows(new CKTPMarkupRowDefinitionCollection());
  // Remembered to show that a refused value leaves the grid with the very collection it had, not
  // with a new or empty one.
  CKTPMarkupColumnDefinitionCollection* pOriginal = pGrid->GetColumnDefinitions();
  const struct {
    const char* name;
    CKTPMarkupObject* pValue;
  } refused[] = {
      {"nothing", nullptr},
      {"rows for the columns", pRows},
      {"another grid's columns", pOther->GetColumnDefinitions()},
  };
  for (const auto& row : refused) {
    // Stays empty when nothing is thrown, so a value accepted by mistake fails the comparison
    // below.
    std::wstring error;
    try {
      pGrid->SetPropertyObject(nullptr, CKTPMarkupGrid::m_pColumnDefinitionsProperty, row.pValue);
    } catch (CKTPMarkupBuilderException* pException) {
      // The text is copied out before Delete, which ends the exception object.
      CString strError;
      pException->GetErrorMessage(strError);
      error = static_cast<LPCWSTR>(strError);
      pException->Delete();
    }
    EXPECT_EQ(error, L"CKTPMarkupColumnDefinitionCollection class expected") << row.name;
    EXPECT_EQ(pGrid->GetColumnDefinitions(), pOriginal) << row.name;
  }
  // The refused attempt must not have taken the collection from its owner either.
  EXPECT_EQ(pOther->GetColumnDefinitions()->GetParent(), pOther);

  // A collection of the right kind without a parent is the one case accepted. The pointer here
  // keeps a reference of its own, so the collection is still there to be asked for its parent
  // after the grid is released.
  CKTPMarkupAutoPtr<CKTPMarkupColumnDefinitionCollection> pColumns(new CKTPMarkupColumnDefinitionCollection());
  pGrid->SetPropertyObject(nullptr, CKTPMarkupGrid::m_pColumnDefinitionsProperty, pColumns);
  EXPECT_EQ(pGrid->GetColumnDefinitions(), pColumns.Get());
  EXPECT_EQ(pColumns->GetParent(), pGrid);
  pGrid->Release();
  EXPECT_EQ(pColumns->GetParent(), nullptr) << "a collection that outlives its grid points at nothing";
  pOther->Release();
  pContext->Release();
}

// A member call through IDispatch; the scode of its error, S_OK when none.
SCODE Call(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args, VARIANT* pResult) {
  ::VariantInit(pResult);
  EXCEPINFO info = {};
  // GetIDispatch(FALSE) adds no reference, so there is no interface to release afterwards.
  const HRESULT hr =
      markup_input_test::Invoke(pObject->GetIDispatch(FALSE), dispid, wFlags, std::move(args), pResult, &info);
  // A member that raises an error returns DISP_E_EXCEPTION for each kind of error; the code that
  // tells them apart, such as E_INVALIDARG, is in the scode. Other failures come back as the
  // result itself.
  const SCODE sc = hr == DISP_E_EXCEPTION ? info.scode : hr;
  // Must follow the reading of the scode, since it clears the structure.
  markup_input_test::ClearExcepInfo(info);
  return sc;
}

TEST(MarkupGridDefinitions, ScriptsReadAndWriteDefinitionsAndTheirCollections) {
  CKTPMarkupContext* pContext = NewContext();
  auto* pGrid = static_cast<CKTPMarkupGrid*>(pContext->CreateMarkupObject(CKTPMarkupGrid::GetClassType()));
  auto* pOther = static_cast<CKTPMarkupGrid*>(pContext->CreateMarkupObject(CKTPMarkupGrid::GetClassType()));
  CKTPMarkupColumnDefinitionCollection* pColumns = pGrid->GetColumnDefinitions();
  CKTPMarkupRowDefinitionCollection* pRows = pGrid->GetRowDefinitions();
  auto* pColumn = new CKTPMarkupColumnDefinition();
  auto* pRow = new CKTPMarkupRowDefinition();
  // Created by its tag name, so this file needs no header for the border. It serves as the child
  // whose cell is set, and as an object that is no definition.
  auto* pBorder = static_cast<CKTPMarkupObject*>(pContext->CreateMarkupObject(CKTPMarkupType::LookupTag(L"Border")));
  auto* pCell = static_cast<CKTPMarkupUIElement*>(pBorder);
  // As a child of the grid the border is let go together with it.
  ASSERT_TRUE(pGrid->GetChildren()->Add(pCell));
  IDispatch* pColumnDispatch = pColumn->GetIDispatch(FALSE);
  // For rows whose result is not looked at. No row expects this number, so it cannot hide a real
  // answer.
  constexpr LONG kNoAnswer = LONG_MIN;
  constexpr WORD kGet = DISPATCH_PROPERTYGET, kPut = DISPATCH_PROPERTYPUT, kCall = DISPATCH_METHOD;

  // The rows run in order on the same objects, and later ones depend on earlier ones. The column
  // must have been added before adding it again or inserting it elsewhere can be refused as a
  // second parent. Count is 1 only if the dropped row, the repeated column and the border all left
  // the collection alone. The Pixel unit comes from setting Width to 120, and the refused units 3
  // and -1 must leave it so.
  const struct {
    const char* name;
    CKTPMarkupObject* pTarget;
    DISPID dispid;
    WORD wFlags;
    std::vector<VARIANT> args;
    SCODE sc;
    LONG nResult;
  } rows[] = {
      {"a new column's unit is star", pColumn, 203, kGet, {}, S_OK, ktpMarkupGridUnitStar},
      {"and its MaxWidth unbounded", pColumn, 202, kGet, {}, S_OK, kMax},
      {"MinWidth unset", pColumn, 201, kGet, {}, S_OK, 0},
      {"Add a row to the columns: dropped", pColumns, 2, kCall, {Dispatch(pRow->GetIDispatch(FALSE))}, S_OK, kNoAnswer},
      {"Add the column", pColumns, 2, kCall, {Dispatch(pColumnDispatch)}, S_OK, kNoAnswer},
      {"Add it again: a second parent", pColumns, 2, kCall, {Dispatch(pColumnDispatch)}, E_INVALIDARG, kNoAnswer},
      {"Insert it into another grid", pOther->GetColumnDefinitions(), 3, kCall, {I4(0), Dispatch(pColumnDispatch)},
       E_INVALIDARG, kNoAnswer},
      {"Add a border", pColumns, 2, kCall, {Dispatch(pBorder->GetIDispatch(FALSE))}, E_INVALIDARG, kNoAnswer},
      {"Count", pColumns, 1, kGet, {}, S_OK, 1},
      {"the row goes to the rows", pRows, 2, kCall, {Dispatch(pRow->GetIDispatch(FALSE))}, S_OK, kNoAnswer},
      {"MaxHeight set", pRow, 202, kPut, {I4(33)}, S_OK, kNoAnswer},
      {"Width set in pixels", pColumn, 200, kPut, {I4(120)}, S_OK, kNoAnswer},
      {"UnitType Pixel", pColumn, 203, kGet, {}, S_OK, ktpMarkupGridUnitPixel},
      {"UnitType 3 is no unit", pColumn, 203, kPut, {I4(3)}, E_INVALIDARG, kNoAnswer},
      {"UnitType -1 neither", pColumn, 203, kPut, {I4(-1)}, E_INVALIDARG, kNoAnswer},
      {"and the unit stays", pColumn, 203, kGet, {}, S_OK, ktpMarkupGridUnitPixel},
      {"SetColumn of the border", pGrid, 600, kCall, {Dispatch(pBorder->GetIDispatch(FALSE)), I4(4)}, S_OK, kNoAnswer},
      {"GetColumn", pGrid, 604, kCall, {Dispatch(pBorder->GetIDispatch(FALSE))}, S_OK, 4},
      {"SetRowSpan below 1", pGrid, 603, kCall, {Dispatch(pBorder->GetIDispatch(FALSE)), I4(-2)}, S_OK, kNoAnswer},
      {"GetRowSpan reads at least 1", pGrid, 607, kCall, {Dispatch(pBorder->GetIDispatch(FALSE))}, S_OK, 1},
      {"GetRow of a definition", pGrid, 606, kCall, {Dispatch(pColumnDispatch)}, E_INVALIDARG, kNoAnswer},
      {"ColumnDefinitions is read-only", pGrid, 608, kPut, {Dispatch(pColumns->GetIDispatch(FALSE))},
       CTL_E_SETNOTSUPPORTED, kNoAnswer},
  };
  for (const auto& row : rows) {
    VARIANT result;
    // The arguments are copied for the call, because Call takes them by value and the row is
    // constant.
    EXPECT_EQ(Call(row.pTarget, row.dispid, row.wFlags, row.args, &result), row.sc) << row.name;
    if (row.nResult != kNoAnswer) {
      // Checked first because lVal means something only in a VT_I4 result.
      EXPECT_EQ(result.vt, VT_I4) << row.name;
      EXPECT_EQ(result.lVal, row.nResult) << row.name;
    }
    ::VariantClear(&result);
  }
  // Counted again from C++, after the calls that followed the script's own Count.
  EXPECT_EQ(pColumns->GetCount(), 1);
  // The refused Insert must not leave the column in the second grid.
  EXPECT_EQ(pOther->GetColumnDefinitions()->GetCount(), 0);
  EXPECT_EQ(pRow->GetMaxLength(), 33);

  // "UnitType" keeps the value truncated and changes the unit.
  pColumn->SetLength(new CKTPMarkupGridLength(120.7, ktpMarkupGridUnitPixel));
  VARIANT result;
  // Only the unit is written, so the 120.7 set from C++ passes through the property's whole number
  // and becomes 120.
  EXPECT_EQ(Call(pColumn, 203, kPut, {I4(ktpMarkupGridUnitStar)}, &result), S_OK);
  EXPECT_EQ(pColumn->GetLength()->GetUnit(), ktpMarkupGridUnitStar);
  EXPECT_DOUBLE_EQ(pColumn->GetLength()->GetValue(), 120.0);

  // The collections reach scripts through the grid, items in order.
  ASSERT_EQ(Call(pGrid, 608, kGet, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  // The same interface pointer and not merely an equal collection: a script gets the grid's live
  // object, and what it adds there reaches the grid.
  EXPECT_EQ(result.pdispVal, pColumns->GetIDispatch(FALSE));
  ::VariantClear(&result);
  // Member 0 is the default one in IDispatch, so this is what a script calls when it writes the
  // index straight after the collection.
  ASSERT_EQ(Call(pColumns, 0, kCall, {I4(0)}, &result), S_OK);
  EXPECT_EQ(result.pdispVal, pColumnDispatch);
  ::VariantClear(&result);
  // Index 1 is one past the single column. It succeeds with an empty object instead of raising an
  // error, so a script has to test the answer.
  EXPECT_EQ(Call(pColumns, 0, kCall, {I4(1)}, &result), S_OK);
  EXPECT_EQ(result.pdispVal, nullptr);
  ::VariantClear(&result);

  // Both grids go before the context that created them.
  pOther->Release();
  pGrid->Release();
  pContext->Release();
}

TEST_F(MarkupGrid, ADefinitionOrACellChangeLaysTheGridOutAgain) {
  auto* pGrid = New<CKTPMarkupGrid>();
  // Two equal stars of 200 give 100 each, which puts the child of column 1 at 100 to 200 in the
  // first check.
  Table({Star(), Star()})(pGrid);
  CFixedSizeElement* pCell = NewCell({10, 10});
  CKTPMarkupGrid::SetColumn(pCell, 1);
  ASSERT_TRUE(pGrid->GetChildren()->Add(pCell));
  CKTPMarkupDrawingContext dc(m_pContext);
  // Measured and arranged once first, so that a later arrange in the same rectangle has a finished
  // layout it could simply keep.
  pGrid->Measure(&dc, 200, 50);
  pGrid->Arrange(RECT{0, 0, 200, 50});
  EXPECT_EQ(Text(pCell->GetFinalRect()), Text(RECT{100, 0, 200, 50}));

  // The grid is the root here: when its wish changes the host would lay
  // it out again; an arrange in the same rectangle does only when the
  // change measured the grid.
  const auto arrangedAfter = [&](const std::function<void()>& change) {
    // The change must start the measuring by itself: no Measure call follows, only the arrange. A
    // change that failed to do so would leave the child's old rectangle, and the comparison would
    // show it.
    change();
    pGrid->Arrange(RECT{0, 0, 200, 50});
    return Text(pCell->GetFinalRect());
  };
  // The changes add up, each check starting from the columns the last one left. Here the first
  // column becomes 150 pixels and the star keeps the remaining 50.
  EXPECT_EQ(arrangedAfter([&] {
              pGrid->GetColumnDefinitions()->GetDefinition(0)->SetLength(
                  new CKTPMarkupGridLength(150, ktpMarkupGridUnitPixel));
            }),
            Text(RECT{150, 0, 200, 50}))
      << "a definition's width";
  // The star could have 50 but stops at 20; the 30 left over go to no column.
  EXPECT_EQ(arrangedAfter([&] { pGrid->GetColumnDefinitions()->GetDefinition(1)->SetMaxLength(20); }),
            Text(RECT{150, 0, 170, 50}))
      << "a definition's maximum";
  EXPECT_EQ(arrangedAfter([&] { CKTPMarkupGrid::SetColumn(pCell, 0); }), Text(RECT{0, 0, 150, 50}))
      << "the child's column";
  // The child keeps the number 0 while the columns shift under it, so it lands in the new column
  // of 30 pixels. Removing that column gives it the 150 pixels back.
  EXPECT_EQ(arrangedAfter([&] {
              auto* pFirst = new CKTPMarkupColumnDefinition();
              pFirst->SetLength(new CKTPMarkupGridLength(30, ktpMarkupGridUnitPixel));
              pGrid->GetColumnDefinitions()->Insert(0, pFirst);
            }),
            Text(RECT{0, 0, 30, 50}))
      << "a column inserted first: the child's column 0 is the new one";
  EXPECT_EQ(arrangedAfter([&] { pGrid->GetColumnDefinitions()->RemoveAt(0); }), Text(RECT{0, 0, 150, 50}))
      << "the column removed";
  EXPECT_EQ(arrangedAfter([] {}), Text(RECT{0, 0, 150, 50})) << "nothing changed";
  pGrid->Release();
}

// A grid from markup drawn through the GDI back end: an auto column, two
// stars sharing what the pixel column leaves, a pixel row over a star row,
// children spanning both ways. Saved to be looked at; the samples avoid
// every edge.
TEST_F(MarkupGrid, DrawsEachChildInItsCells) {
  // Switches GDI+ off for this context so that the GDI back end draws, the one the saved picture
  // is named after.
  m_pContext->EnableGdiPlus(FALSE);
  Load load(m_pContext,
            L"<Grid Background='Silver'>"
            L"<Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='*'/>"
            L"<ColumnDefinition Width='2*'/><ColumnDefinition Width='30'/></Grid.ColumnDefinitions>"
            L"<Grid.RowDefinitions><RowDefinition Height='20'/><RowDefinition/></Grid.RowDefinitions>"
            L"<Border Width='20' Height='10' Background='Red'/>"
            L"<Border Grid.Column='1' Background='Blue'/>"
            L"<Border Grid.Column='2' Grid.RowSpan='2' Background='Green'/>"
            L"<Border Grid.Row='1' Grid.ColumnSpan='2' Background='Yellow'/>"
            L"<Border Grid.Column='3' Grid.Row='1' Background='Purple'/>"
            L"</Grid>");
  ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
  CTestCanvas canvas(200, 100);
  // Layout has to come before Render, which draws the elements at the rectangles they were
  // arranged in.
  markup_layout_test::Layout(load.Root(), m_pContext, 200, 100);
  {
    // The block ends the drawing context before the canvas is saved and its pixels are read.
    CKTPMarkupDrawingContext dc(m_pContext, canvas.GetDC());
    load.Root()->Render(&dc);
  }
  canvas.SaveForViewing("Grid_Gdi");
  // Columns 0-20 (auto), 20-70 and 70-170 (1 and 2 stars of 150), 170-200;
  // rows 0-20 and 20-100.
  const struct {
    // Two points must show the grid's own Silver: (10, 2) lies above the red border, which is 10
    // high in the middle of a row of 20, and (185, 10) is in a cell without a child. (120, 90)
    // shows the green border's second row, and (40, 60) the yellow one's second column.
    int x, y;
    COLORREF clr;
  } samples[] = {
      {10, 10, RGB(255, 0, 0)},   {10, 2, RGB(192, 192, 192)},   {45, 10, RGB(0, 0, 255)},
      {120, 10, RGB(0, 128, 0)},  {120, 90, RGB(0, 128, 0)},     {40, 60, RGB(255, 255, 0)},
      {185, 60, RGB(128, 0, 128)}, {185, 10, RGB(192, 192, 192)},
  };
  for (const auto& sample : samples)
    EXPECT_EQ(canvas.Pixel(sample.x, sample.y), sample.clr)
        << "(" << sample.x << ", " << sample.y << "): 0x" << std::hex << canvas.Pixel(sample.x, sample.y);
}

// ---- the uniform grid --------------------------------------------------------------------------

Configure Uniform(int nColumns, int nRows, int nFirstColumn = 0) {
  // Zero means the property is not set at all, so the panel computes the count. Negative numbers
  // are not zero and do reach the setters, which is how the rows test that they count as none.
  return [=](CKTPMarkupPanel* pPanel) {
    auto* p = static_cast<CKTPMarkupUniformGrid*>(pPanel);
    if (nColumns) p->SetColumns(nColumns);
    if (nRows) p->SetRows(nRows);
    if (nFirstColumn) p->SetFirstColumn(nFirstColumn);
  };
}

// Makes nCount equal children. The expected rectangles are for the first of them; the rest are
// left unchecked, so a row needs to list only the cells that tell something.
std::vector<Child> Children(int nCount, SIZE sz, std::vector<RECT> expected = {}) {
  std::vector<Child> children;
  for (int i = 0; i < nCount; ++i)
    children.push_back({sz, {}, i < static_cast<int>(expected.size()) ? expected[i] : kUnchecked});
  return children;
}

TEST_F(MarkupGrid, AUniformGridFillsEqualCellsRowByRow) {
  // The middle child is collapsed and the third is expected in the second cell. Two children
  // count, which makes 2 by 2 cells of 50 by 25 in 100 by 50.
  std::vector<Child> collapsed = Children(3, {10, 10}, {{0, 0, 50, 25}, kUnchecked, {50, 0, 100, 25}});
  collapsed[1].attach = kCollapsed;
  // The widest child and the tallest sizes are combined: 45 wide and 25 high in 2 columns and 3
  // rows wish for 90 by 75.
  std::vector<Child> twoSizes = {{{40, 10}, {}, kUnchecked}, {{45, 25}, {}, kUnchecked}};
  // With neither count given the grid is the smallest square that holds the children: 3 by 3 for
  // nine, 4 by 4 for ten. With one given the other is rounded up, so two rows of five children
  // need three columns. Empty cells before the first child count too: 5 + 1 in three columns make
  // two rows. Cell sizes are whole pixels, 100 / 3 = 33, and the odd pixel stays free. In the last
  // row, adding the first column to the largest count would pass the int range, yet one row must
  // result.
  Run(CKTPMarkupUniformGrid::GetClassType(),
      {
          {"nine children: 3 by 3", {}, {90, 90}, {100, 90}, Children(9, {10, 10}, {{0, 0, 33, 30}, {33, 0, 66, 30},
           {66, 0, 99, 30}, {0, 30, 33, 60}}), {30, 30}},
          {"ten children: 4 by 4", {}, {400, 400}, {400, 400}, Children(10, {10, 10}, {{0, 0, 100, 100}}), {40, 40}},
          {"three columns after one empty cell",
           Uniform(3, 0, 1),
           {90, 60},
           {90, 60},
           Children(5, {10, 10}, {{30, 0, 60, 30}, {60, 0, 90, 30}, {0, 30, 30, 60}, {30, 30, 60, 60}, {60, 30, 90, 60}}),
           {30, 20}},
          {"a first column not below the columns is ignored",
           Uniform(3, 0, 3),
           {90, 30},
           {90, 30},
           Children(3, {10, 10}, {{0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}}),
           {30, 10}},
          {"two rows of five children: three columns", Uniform(0, 2), {90, 60}, {90, 60},
           Children(5, {10, 10}, {{0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}, {0, 30, 30, 60}}), {30, 20}},
          {"cells of 50 by 20 measure each child; the largest sizes count", Uniform(2, 3), {100, 60}, {100, 60},
           twoSizes, {90, 75}},
          {"cells narrower than a pixel put every child at the left", Uniform(3, 1), {2, 10}, {2, 10},
           Children(3, {0, 0}, {{0, 0, 0, 10}, {0, 0, 0, 10}, {0, 0, 0, 10}}), {0, 0}},
          {"a Collapsed child uses no cell and does not count: 2 by 2", {}, {100, 50}, {100, 50}, collapsed, {20, 20}},
          {"negative columns are computed", Uniform(-2, 0), {100, 100}, {100, 100},
           Children(4, {10, 10}, {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}}), {20, 20}},
          {"negative rows with no columns are computed, never 0 columns", Uniform(0, -3), {90, 90}, {90, 90},
           Children(5, {10, 10}, {{0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}, {0, 30, 30, 60}}), {30, 30}},
          {"negative rows with columns: rows computed", Uniform(2, -1), {100, 100}, {100, 100},
           Children(3, {10, 10}, {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}}), {20, 20}},
          {"a negative first column is none", Uniform(2, 0, -5), {100, 100}, {100, 100},
           Children(2, {10, 10}, {{0, 0, 50, 100}, {50, 0, 100, 100}}), {20, 10}},
          {"huge counts saturate the wish", Uniform(kMax, kMax), {100, 100}, {100, 100},
           Children(1, {10, 10}, {{0, 0, 0, 0}}), {kMax, kMax}},
          {"a first column beside the largest column count still makes one row", Uniform(kMax, 0, 2), {100, 100},
           {100, 100}, Children(1, {10, 10}, {{0, 0, 0, 100}}), {kMax, 10}},
      });
}

}  // namespace
