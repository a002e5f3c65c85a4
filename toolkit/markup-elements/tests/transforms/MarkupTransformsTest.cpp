// Render transforms: the matrix each kind builds (pivots, centres, shear
// factors, explicit matrices, DPI), the container's content and its load
// errors, changes through scripts re-measuring and repainting the element,
// back pointers that outlive their objects, and elements drawn, hit and
// repainted through their transforms on each back end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup-elements/tests/transforms/TransformsTestFixture.h"
#include "toolkit/markup-elements/transforms/KTPMarkupGdiPlusTransform.h"
#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

using shapes_test::Load;
using shapes_test::Narrow;
using shapes_test::NewContext;
using namespace transforms_test;

namespace {

// ---- the matrices -------------------------------------------------------------------------

struct MatrixRow {
  const wchar_t* transform;  // the markup of the container's child
  int nDpi;
  POINT origin;  // the container's pivot
  // Points of the element's coordinates and where the matrix puts them;
  // none: the transform gives no matrix.
  std::vector<std::pair<Gdiplus::PointF, Gdiplus::PointF>> mapped;
};

using P = Gdiplus::PointF;

// Each row is loaded in a context of its own DPI, its container is given the row's origin, and the
// matrix built on an identity maps the row's points. The identity adds nothing, so what is
// measured is the transform alone.
TEST(MarkupTransformsMatrix, EachKindMapsPointsAsItsStepsSay) {
  // Two rows traced: with origin (5,5) and CenterX 10 the pivot is (15,5), so (25,5), ten to the
  // right of it, turns to ten below it, (15,15). With AngleY 45 the factor is 1 and CenterX 4 is
  // taken off first, so (10,0) drops by (10 - 4) * 1 and lands on (10,6).
  const MatrixRow rows[] = {
      // Clockwise on the screen, about the container's origin moved by the
      // centre.
      {L"<RotateTransform Angle='90'/>", 96, {0, 0}, {{P(10, 0), P(0, 10)}, {P(0, 0), P(0, 0)}}},
      {L"<RotateTransform Angle='90'/>", 96, {50, 20}, {{P(50, 20), P(50, 20)}, {P(60, 20), P(50, 30)}}},
      {L"<RotateTransform Angle='90' CenterX='10'/>", 96, {0, 0}, {{P(20, 0), P(10, 10)}}},
      {L"<RotateTransform Angle='90' CenterX='10'/>", 96, {5, 5}, {{P(15, 5), P(15, 5)}, {P(25, 5), P(15, 15)}}},
      {L"<ScaleTransform ScaleX='2' ScaleY='2' CenterX='10' CenterY='10'/>", 96, {0, 0},
       {{P(10, 10), P(10, 10)}, {P(20, 20), P(30, 30)}}},
      // An unset scale collapses its axis.
      {L"<ScaleTransform ScaleX='2'/>", 96, {0, 0}, {{P(5, 7), P(10, 0)}}},
      // The shear factor is the angle over 45, not its tangent.
      {L"<SkewTransform AngleX='45'/>", 96, {0, 0}, {{P(0, 10), P(10, 10)}, {P(3, 0), P(3, 0)}}},
      {L"<SkewTransform AngleX='22.5'/>", 96, {0, 0}, {{P(0, 10), P(5, 10)}}},
      {L"<SkewTransform AngleY='45' CenterX='4'/>", 96, {0, 0}, {{P(10, 0), P(10, 6)}}},
      // A translation ignores the origin.
      {L"<TranslateTransform X='10' Y='20'/>", 96, {50, 50}, {{P(0, 0), P(10, 20)}, {P(5, 5), P(15, 25)}}},
      {L"<MatrixTransform Matrix='1 0 0 1 10 20'/>", 96, {50, 50}, {{P(0, 0), P(10, 20)}}},
      {L"<MatrixTransform Matrix='2 0 0 3 0 0 99'/>", 96, {0, 0}, {{P(1, 1), P(2, 3)}}},
      {L"<MatrixTransform Matrix='1 0 0 1 10'/>", 96, {0, 0}, {}},
      {L"<MatrixTransform/>", 96, {0, 0}, {}},
      // Scales, centres and moves written in markup scale with the DPI like
      // lengths (a ScaleX of 2 at 144 DPI scales by 3); angles do not.
      {L"<ScaleTransform ScaleX='2' ScaleY='2'/>", 144, {0, 0}, {{P(1, 1), P(3, 3)}}},
      {L"<TranslateTransform X='10' Y='-2'/>", 144, {0, 0}, {{P(0, 0), P(15, -3)}}},
      {L"<RotateTransform Angle='90'/>", 144, {0, 0}, {{P(10, 0), P(0, 10)}}},
  };
  for (const MatrixRow& row : rows) {
    SCOPED_TRACE(Narrow(row.transform) + " at " + std::to_string(row.nDpi));
    // The DPI belongs to the context, so rows cannot share one.
    CKTPMarkupContext* pContext = NewContext(row.nDpi);
    {
      // The inner block makes the loaded tree and the matrices go before the context is released
      // below it.
      Load load(pContext, TransformedBorder(row.transform));
      ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
      CKTPMarkupRenderTransform* pContainer = ContainerOf(load.Root());
      ASSERT_NE(pContainer, nullptr);
      // The pivot is set by hand, so a row's expected points depend on its own numbers and not on
      // the border's 40 x 20 size.
      pContainer->SetOrigin(row.origin.x, row.origin.y);
      CMatrix identity(NewIdentity());
      ASSERT_NE(identity.get(), nullptr);
      // CreateMatrix returns a new matrix that the caller deletes and leaves the one passed in
      // with its owner, hence the two smart pointers.
      CMatrix matrix(pContainer->CreateMatrix(identity.get()));
      // A row without points expects no matrix at all. The loop below then has nothing to run
      // over, so a null matrix is not mapped.
      ASSERT_EQ(matrix.get() != nullptr, !row.mapped.empty());
      for (const auto& pair : row.mapped) {
        // Map gives NaN when GDI+ fails, and NaN is near no number, so a failed call cannot pass
        // as a match. The tolerance absorbs the rounding of single-precision floats.
        const P p = Map(matrix, pair.first);
        EXPECT_NEAR(p.X, pair.second.X, 1e-3) << pair.first.X << "," << pair.first.Y;
        EXPECT_NEAR(p.Y, pair.second.Y, 1e-3) << pair.first.X << "," << pair.first.Y;
      }
    }
    pContext->Release();
  }
}

// The order shows in the numbers: the rotation takes (10,0) to (0,10) and the current move of 100
// then gives (100,10). The other way round the point would first go to (110,0) and end at (0,110).
TEST(MarkupTransformsMatrix, TheTransformActsBeforeTheCurrentMatrix) {
  CKTPMarkupContext* pContext = NewContext();
  {
    Load load(pContext, TransformedBorder(L"<RotateTransform Angle='90'/>"));
    ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
    CMatrix current(NewIdentity());
    current->Translate(POINT{100, 0});
    CMatrix matrix(ContainerOf(load.Root())->CreateMatrix(current.get()));
    ASSERT_NE(matrix.get(), nullptr);
    const P p = Map(matrix, P(10, 0));
    EXPECT_NEAR(p.X, 100, 1e-3);
    EXPECT_NEAR(p.Y, 10, 1e-3);
    // Without a GDI+ matrix to start from there is nothing to build on.
    EXPECT_EQ(ContainerOf(load.Root())->CreateMatrix(nullptr), nullptr);
  }
  pContext->Release();
}

// ---- content ------------------------------------------------------------------------------

TEST(MarkupTransformsContent, TheContainerTakesOneTransformAndNothingElse) {
  // The rows share one context, so a load that follows a failed one also has to give its own
  // result.
  CKTPMarkupContext* pContext = NewContext();
  const struct {
    const wchar_t* content;
    const wchar_t* error;  // empty: loads
  } rows[] = {
      {L"<SkewTransform AngleX='1'/>", L""},
      {L"<RotateTransform/><SkewTransform/>",
       L"'CKTPMarkupRenderTransform' already has a child and cannot add 'CKTPMarkupGdiPlusSkewTransform'. "
       L"'CKTPMarkupRenderTransform' can accept only one child."},
      {L"<Border/>", L"Cannot add content to an object of type 'CKTPMarkupRenderTransform'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.content));
    Load load(pContext, std::wstring(L"<Border><Border.RenderTransform><RenderTransform>") + row.content +
                            L"</RenderTransform></Border.RenderTransform></Border>");
    // The whole text is compared, and a row that loads must leave the error empty.
    EXPECT_EQ(load.Error(), row.error);
    if (!*row.error) {
      CKTPMarkupRenderTransform* pContainer = ContainerOf(load.Root());
      ASSERT_NE(pContainer, nullptr);
      ASSERT_NE(pContainer->GetTransform(), nullptr);
      EXPECT_TRUE(pContainer->GetTransform()->IsKindOfType(CKTPMarkupSkewTransform::GetClassType()));
      // The container keeps its child under the property of the child's kind, so the skew property
      // and GetTransform must give the same object.
      EXPECT_EQ(pContainer->GetValue(CKTPMarkupRenderTransform::m_pSkewTransformProperty),
                pContainer->GetTransform());
      // Both back pointers are checked, from the transform to its container and from the container
      // to its element; a change of the transform needs the two of them to reach the element.
      EXPECT_EQ(pContainer->GetTransform()->GetOwner(), pContainer);
      EXPECT_EQ(pContainer->GetOwnerElement(), load.Root());
    }
  }
  pContext->Release();
}

// ---- changes and lifetimes ----------------------------------------------------------------

class MarkupTransformsChange : public ::testing::Test {
 protected:
  // Runs once, before the first test creates a layout element in its context.
  static void SetUpTestSuite() { markup_layout_test::RegisterTestClasses(); }
  void SetUp() override { m_pContext = NewContext(); }
  // The tests release their elements before they return, so the context is still there when those
  // go.
  void TearDown() override { m_pContext->Release(); }

  // A measured element holding a rotation.
  CTestLayoutElement* NewRotatedElement(CKTPMarkupGdiPlusRotateTransform** ppTransform) {
    // The caller gets the element's reference and has to release it.
    CTestLayoutElement* pElement = markup_layout_test::NewElement(m_pContext, 40, 20);
    *ppTransform = static_cast<CKTPMarkupGdiPlusRotateTransform*>(
        m_pContext->CreateMarkupObject(CKTPMarkupGdiPlusRotateTransform::GetClassType()));
    auto* pContainer = static_cast<CKTPMarkupRenderTransform*>(
        m_pContext->CreateMarkupObject(CKTPMarkupRenderTransform::GetClassType()));
    // The container holds its own reference after this call, so the creator's is released next.
    // The pointer handed back is therefore borrowed and lasts only as long as the container keeps
    // the transform.
    pContainer->SetContentObject(nullptr, *ppTransform);
    (*ppTransform)->Release();
    // SetValue takes over the reference it is given, which is why the container is not released
    // here.
    pElement->SetValue(CKTPMarkupUIElement::m_pRenderTransformProperty, pContainer);
    // The layout comes before the reset, so that the counts a test reads hold only what its own
    // changes caused.
    markup_layout_test::Layout(pElement, m_pContext, 100, 100);
    pElement->ResetCounts();
    return pElement;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

TEST_F(MarkupTransformsChange, AScriptsChangeOfAngleMeasuresTheElementAgain) {
  // Script engines are COM objects, so the apartment has to exist before the engine starts and
  // until it is gone.
  markup_test::ComApartment apartment;
  CKTPMarkupGdiPlusRotateTransform* pTransform = nullptr;
  CTestLayoutElement* pElement = NewRotatedElement(&pTransform);
  {
    // The engine and the site end with this block, before the element they refer to is released.
    markup_test::ScriptSite site;
    site.Add(L"element", pElement->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));
    ASSERT_EQ(engine.Run(L"var t = element.RenderTransform; t.Angle = 45; t.CenterX = 3;"), S_OK)
        << Narrow(site.lastError);
    // CenterY was not written and reads as 0.
    EXPECT_EQ(engine.Eval(L"t.Angle + ',' + t.CenterX + ',' + t.CenterY"), L"45,3,0");
  }
  EXPECT_EQ(pTransform->GetAngle(), 45.0);
  // One for each of the two assignments, Angle and CenterX; reading the values back adds none.
  EXPECT_EQ(pElement->m_nInvalidateMeasure, 2);
  pElement->Release();
}

TEST_F(MarkupTransformsChange, ATransformOutlivingItsElementAndContainerChangesSafely) {
  CKTPMarkupGdiPlusRotateTransform* pTransform = nullptr;
  CTestLayoutElement* pElement = NewRotatedElement(&pTransform);
  CKTPMarkupRenderTransform* pContainer = pTransform->GetOwner();
  ASSERT_NE(pContainer, nullptr);
  // A script keeps the container and the transform; the element goes.
  pContainer->AddRef();
  // With a reference to each of the two, the element, the container and the transform can end one
  // after another, from the outside in.
  pTransform->AddRef();
  pElement->Release();
  // The dying element has to clear the container's pointer to it. The change of angle that follows
  // still finds a container but no element, and a stale pointer would be followed there.
  EXPECT_EQ(pContainer->GetOwnerElement(), nullptr);
  pTransform->SetAngle(30);
  // The container goes too.
  pContainer->Release();
  EXPECT_EQ(pTransform->GetOwner(), nullptr);
  // Now there is no container either. The call has no expectation of its own; it must simply
  // return without reaching for an owner.
  pTransform->SetAngle(60);
  pTransform->Release();
}

TEST_F(MarkupTransformsChange, AContainerMovedToAnotherElementForgetsTheFirst) {
  CKTPMarkupGdiPlusRotateTransform* pTransform = nullptr;
  CTestLayoutElement* pFirst = NewRotatedElement(&pTransform);
  CKTPMarkupRenderTransform* pContainer = pTransform->GetOwner();
  CTestLayoutElement* pSecond = markup_layout_test::NewElement(m_pContext, 10, 10);
  markup_layout_test::Layout(pSecond, m_pContext, 100, 100);
  // Each element's SetValue uses up one reference, so the second element needs one more.
  pContainer->AddRef();
  pSecond->SetValue(CKTPMarkupUIElement::m_pRenderTransformProperty, pContainer);
  // Drops what setting the property itself counted, so the single invalidation expected below
  // comes from SetAngle.
  pSecond->ResetCounts();
  // The first element still holds the container as its value. When it goes, it must not clear an
  // owner that is by now the second element.
  pFirst->Release();
  EXPECT_EQ(pContainer->GetOwnerElement(), pSecond);
  pTransform->SetAngle(10);
  EXPECT_EQ(pSecond->m_nInvalidateMeasure, 1);
  // A transform replaced in its container has no owner any more.
  CKTPMarkupAutoPtr<CKTPMarkupGdiPlusRotateTransform> pKept(pTransform);
  // The smart pointer above releases at the end of the test without having added a reference, so
  // this one pays for it and keeps the transform alive after its replacement.
  pTransform->AddRef();
  auto* pOther = static_cast<CKTPMarkupGdiPlusRotateTransform*>(
      m_pContext->CreateMarkupObject(CKTPMarkupGdiPlusRotateTransform::GetClassType()));
  // The container takes over the new transform's reference, as the elements do, so pOther is not
  // released here.
  pContainer->SetValue(CKTPMarkupRenderTransform::m_pRotateTransformProperty, pOther);
  EXPECT_EQ(pTransform->GetOwner(), nullptr);
  EXPECT_EQ(pOther->GetOwner(), pContainer);
  // Drops the last reference to the container, and with it pOther; pKept goes when the body ends,
  // before TearDown releases the context.
  pSecond->Release();
}

}  // namespace
