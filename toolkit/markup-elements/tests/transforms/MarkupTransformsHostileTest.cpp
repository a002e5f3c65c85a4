// Transform values at the limits, each case in a child process of this
// program with a time limit: numbers written out to 1e308 and past the
// float range, NaN and infinity texts, and the same values set from code
// as scripts could. Every value ends in a load error, in no matrix (the
// element draws untransformed) or in a finite matrix, and the element is
// drawn on both back ends, hit tested and asked for its repaint area
// without a crash or a hang.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup-elements/tests/transforms/TransformsTestFixture.h"
#include "toolkit/markup-elements/transforms/KTPMarkupGdiPlusTransform.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

using shapes_test::Load;
using shapes_test::Narrow;
using namespace transforms_test;

namespace {

constexpr DWORD kTimeLimitMs = 60000;
const wchar_t kCaseVariable[] = L"KTP_TRANSFORM_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_TRANSFORM_HOSTILE_SUMMARY";

// ---- The child side. ----

struct Outcomes {
  int loaded = 0;
  int errors = 0;
  int matrices = 0;
  int none = 0;
  int odd = 0;  // a matrix that is not finite, or a load error of another form
  int drawn = 0;

  // Draws the element on a back end, hits it on a grid and asks for its
  // repaint area.
  void Exercise(CKTPMarkupContext* pContext, CKTPMarkupUIElement* pRoot) {
    markup_layout_test::Layout(pRoot, pContext, 60, 60);
    CTestCanvas canvas(80, 80);
    {
      CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
      pRoot->Render(&dc);
    }
    for (int y = -10; y < 80; y += 7)
      for (int x = -10; x < 80; x += 7) pRoot->InputHitTest(x, y);
    pRoot->GetUpdateRect();
    ++drawn;
  }

  // The matrix the element's transform gives from the identity, as a
  // render through GDI+ would ask for it; kept as the element's render
  // matrix so that hit tests and repaint areas go through it.
  void Matrix(CKTPMarkupUIElement* pRoot) {
    CKTPMarkupRenderTransform* pContainer = ContainerOf(pRoot);
    if (pContainer == nullptr) return;
    pContainer->SetOrigin(20, 10);
    CMatrix identity(NewIdentity());
    CKTPMarkupTransformationMatrix* pMatrix = pContainer->CreateMatrix(identity.get());
    if (pMatrix == nullptr) {
      ++none;
      return;
    }
    ++matrices;
    auto* pGdiPlus = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusTransformationMatrix, pMatrix);
    Gdiplus::REAL elements[6] = {};
    if (pGdiPlus == nullptr ||
        pGdiPlus->GetFunctions()->GdipGetMatrixElements(pGdiPlus->GetMatrix(), elements) != Gdiplus::Ok)
      ++odd;
    for (Gdiplus::REAL f : elements) odd += !std::isfinite(f);
    pRoot->SetRenderMatrix(pMatrix);
    for (int y = -10; y < 80; y += 7)
      for (int x = -10; x < 80; x += 7) pRoot->InputHitTest(x, y);
    pRoot->GetUpdateRect();
  }

  // A transform's markup on a border, at a DPI, on both back ends.
  void Markup(const std::wstring& transform, int nDpi) {
    for (BOOL bGdiPlus : {FALSE, TRUE}) {
      CKTPMarkupContext* pContext = shapes_test::NewContext(nDpi, bGdiPlus);
      {
        Load load(pContext, TransformedBorder(transform, L"Background='#0000FF' RenderTransformOrigin='0.5,0.5'"));
        if (load.Root() == nullptr) {
          ++errors;
          if (load.Error().rfind(L"Cannot convert string in attribute ", 0) != 0) ++odd;
        } else {
          ++loaded;
          Exercise(pContext, load.Root());
          Matrix(load.Root());
          Exercise(pContext, load.Root());
        }
      }
      pContext->Release();
    }
  }

  // A transform made in code with one value set as a script could set it.
  void Coded(const std::function<CKTPMarkupTransform*(CKTPMarkupContext*)>& make) {
    for (BOOL bGdiPlus : {FALSE, TRUE}) {
      CKTPMarkupContext* pContext = shapes_test::NewContext(96, bGdiPlus);
      {
        Load load(pContext, TransformedBorder(L"<TranslateTransform/>", L"Background='#0000FF'"));
        CKTPMarkupRenderTransform* pContainer = ContainerOf(load.Root());
        if (pContainer == nullptr) {
          ++odd;
        } else {
          ++loaded;
          CKTPMarkupTransform* pTransform = make(pContext);
          // In a container of its own, as markup would put it there.
          auto* pFresh = static_cast<CKTPMarkupRenderTransform*>(
              pContext->CreateMarkupObject(CKTPMarkupRenderTransform::GetClassType()));
          pFresh->SetContentObject(nullptr, pTransform);
          pTransform->Release();
          load.Root()->SetValue(CKTPMarkupUIElement::m_pRenderTransformProperty, pFresh);
          Exercise(pContext, load.Root());
          Matrix(load.Root());
          Exercise(pContext, load.Root());
        }
      }
      pContext->Release();
    }
  }

  std::string Summary() const {
    return "loaded=" + std::to_string(loaded) + " errors=" + std::to_string(errors) +
           " matrices=" + std::to_string(matrices) + " none=" + std::to_string(none) + " odd=" + std::to_string(odd) +
           " drawn=" + std::to_string(drawn);
  }
};

// Numbers as hostile markup writes them.
std::vector<std::wstring> HostileTexts() {
  return {L"1" + std::wstring(308, L'0'),
          L"-1" + std::wstring(308, L'0'),
          L"17" + std::wstring(307, L'0'),  // past the double range once scaled to 144 DPI
          L"4" + std::wstring(38, L'0'),    // past the float range
          L"3" + std::wstring(38, L'0'),    // just inside it
          L"0." + std::wstring(400, L'0') + L"1",
          L"1e308",
          L"NaN",
          L"Infinity",
          L"-Infinity",
          L"inf",
          L"1000000000000",
          L"-0"};
}

void MarkupLimits(Outcomes& o) {
  static const wchar_t* const kForms[] = {
      L"<RotateTransform Angle='%'/>",           L"<RotateTransform Angle='45' CenterX='%' CenterY='%'/>",
      L"<ScaleTransform ScaleX='%' ScaleY='%'/>", L"<ScaleTransform ScaleX='%' ScaleY='1'/>",
      L"<ScaleTransform ScaleX='2' ScaleY='2' CenterX='%'/>",
      L"<SkewTransform AngleX='%' AngleY='%'/>", L"<TranslateTransform X='%' Y='1'/>",
      L"<MatrixTransform Matrix='1 0 0 1 % 0'/>", L"<MatrixTransform Matrix='% % % % % %'/>",
  };
  for (const wchar_t* lpszForm : kForms)
    for (const std::wstring& number : HostileTexts())
      for (int nDpi : {96, 144}) {
        std::wstring text;
        for (const wchar_t* p = lpszForm; *p; ++p) text += *p == L'%' ? number : std::wstring(1, *p);
        o.Markup(text, nDpi);
      }
}

void CodedLimits(Outcomes& o) {
  const double kValues[] = {std::nan(""), INFINITY, -INFINITY, DBL_MAX, -DBL_MAX, 3.5e38, FLT_MAX, 1e30, -1e30,
                            1e-30,        DBL_MIN,  0.0};
  for (double d : kValues) {
    o.Coded([d](CKTPMarkupContext* pContext) {
      auto* p = static_cast<CKTPMarkupRotateTransform*>(
          pContext->CreateMarkupObject(CKTPMarkupGdiPlusRotateTransform::GetClassType()));
      p->SetAngle(d);
      p->SetCenterX(d);
      return p;
    });
    o.Coded([d](CKTPMarkupContext* pContext) {
      auto* p = static_cast<CKTPMarkupScaleTransform*>(
          pContext->CreateMarkupObject(CKTPMarkupGdiPlusScaleTransform::GetClassType()));
      p->SetScaleX(d);
      p->SetScaleY(d);
      return p;
    });
    o.Coded([d](CKTPMarkupContext* pContext) {
      auto* p = static_cast<CKTPMarkupSkewTransform*>(
          pContext->CreateMarkupObject(CKTPMarkupGdiPlusSkewTransform::GetClassType()));
      p->SetAngleX(d);
      p->SetCenterY(d);
      return p;
    });
    o.Coded([d](CKTPMarkupContext* pContext) {
      auto* p = static_cast<CKTPMarkupTranslateTransform*>(
          pContext->CreateMarkupObject(CKTPMarkupGdiPlusTranslateTransform::GetClassType()));
      p->SetX(d);
      return p;
    });
    o.Coded([d](CKTPMarkupContext* pContext) {
      auto* p = static_cast<CKTPMarkupMatrixTransform*>(
          pContext->CreateMarkupObject(CKTPMarkupGdiPlusMatrixTransform::GetClassType()));
      auto* pValues = new CKTPMarkupDoubleCollection();
      for (float f : {static_cast<float>(d), 0.0f, 0.0f, static_cast<float>(d), 1.0f, static_cast<float>(d)})
        pValues->Add(f);
      p->SetValue(CKTPMarkupMatrixTransform::m_pMatrixProperty, pValues);
      return p;
    });
  }
}

struct HostileCase {
  const char* name;
  std::function<void(Outcomes&)> body;
  const char* expected;  // a regular expression the summary must match
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"markup-limits", MarkupLimits,
       "loaded=[1-9][0-9]* errors=[1-9][0-9]* matrices=[1-9][0-9]* none=[1-9][0-9]* odd=0 drawn=[1-9][0-9]*"},
      {"coded-limits", CodedLimits,
       "loaded=[1-9][0-9]* errors=0 matrices=[1-9][0-9]* none=[1-9][0-9]* odd=0 drawn=[1-9][0-9]*"},
  };
  return cases;
}

markup_test::HostileChildResult RunChild(const char* lpszCase) {
  const std::wstring name(lpszCase, lpszCase + strlen(lpszCase));
  return markup_test::RunHostileChild({L"MarkupTransformsHostileChild.RunsTheCaseItIsGiven",
                                       L"ktp_transform_",
                                       kCaseVariable,
                                       kSummaryVariable,
                                       name,
                                       {},
                                       kTimeLimitMs});
}

}  // namespace

// The child: runs the case its parent named and writes what it ended in.
TEST(MarkupTransformsHostileChild, RunsTheCaseItIsGiven) {
  const std::wstring wideName = markup_test::HostileEnvironment(kCaseVariable);
  const std::string name(wideName.begin(), wideName.end());
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile cases";
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    Outcomes outcomes;
    c.body(outcomes);
    ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), outcomes.Summary()));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupTransformsHostile, ValuesAtTheLimitsEndInALoadErrorNoMatrixOrAFiniteOne) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = RunChild(c.name);
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
    EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary;
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name, dwSpent, kTimeLimitMs, child.summary.c_str());
  }
  ::DeleteFileW(markup_test::HostileTempPath(L"ktp_transform_", L"output.txt").c_str());
}
