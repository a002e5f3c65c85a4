// Markup layout and drawing:
// - 1,000 bordered panels (a border with a frame and a background around a
//   panel with a background) rendered through the GDI back end, against the
//   same GDI calls (the fills, the origin moved to each element and back)
//   made directly;
// - one leaf's height changed in a tree of 1,111 elements and the tree laid
//   out again, against measuring and arranging the whole tree;
// - a chain of 1,000 nested borders laid out against ten chains of 100
//   (near 1: linear in the depth).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

namespace {

// A panel that lays its children out in rows of fixed cells, or stacks
// them from the top (the panels that do this for markup come later; the
// figures need only one of each).
class CBenchPanel : public CKTPMarkupPanel {
 public:
  int m_nColumns = 0;  // 0: a stack
  SIZE m_szCell = {};

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cx, int cy) override {
    SIZE sz = {};
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
      auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
      pChild->Measure(pDC, m_nColumns ? m_szCell.cx : cx, m_nColumns ? m_szCell.cy : cy);
      sz.cx = std::max(sz.cx, pChild->GetDesiredSize().cx);
      sz.cy += pChild->GetDesiredSize().cy;
    }
    if (m_nColumns) {
      const int nRows = (GetVisualChildrenCount() + m_nColumns - 1) / m_nColumns;
      return SIZE{m_nColumns * m_szCell.cx, nRows * m_szCell.cy};
    }
    return sz;
  }
  SIZE ArrangeOverride(int cx, int cy) override {
    int y = 0;
    for (int i = 0; i < GetVisualChildrenCount(); ++i) {
      auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
      if (m_nColumns) {
        const int x = (i % m_nColumns) * m_szCell.cx;
        const int yCell = (i / m_nColumns) * m_szCell.cy;
        pChild->Arrange(RECT{x, yCell, x + m_szCell.cx, yCell + m_szCell.cy});
      } else {
        const int cyChild = pChild->GetDesiredSize().cy;
        pChild->Arrange(RECT{0, y, cx, y + cyChild});
        y += cyChild;
      }
    }
    return SIZE{cx, cy};
  }
};

CBenchPanel* NewBenchPanel(CKTPMarkupContext* pContext) {
  auto* pPanel = new CBenchPanel();
  pPanel->SetMarkupContext(pContext);
  return pPanel;
}

CKTPMarkupBorder* NewBorder(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
}

void Layout(CKTPMarkupUIElement* pRoot, CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupDrawingContext dc(pContext);
  pRoot->Measure(&dc, cx, cy);
  pRoot->Arrange(RECT{0, 0, cx, cy});
}

// A 32-bit DIB in a memory DC.
struct Canvas {
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
  Canvas(int cx, int cy) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    hOld = ::SelectObject(hDC, hBitmap);
  }
  ~Canvas() {
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// An opaque fill as the GDI back end makes it.
void Fill(HDC hDC, const RECT& rc, COLORREF clr) {
  const COLORREF clrOld = ::SetBkColor(hDC, clr);
  ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(hDC, clrOld);
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_bordered_panels_render) {
  bench::StartToolkit();
  constexpr int kItems = 1000;
  constexpr int kColumns = 40;
  constexpr SIZE kCell = {20, 16};
  constexpr COLORREF kFrame = RGB(0, 0, 160), kBack = RGB(200, 220, 255), kInner = RGB(255, 255, 200);

  auto* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(FALSE);
  CBenchPanel* pRoot = NewBenchPanel(pContext);
  pRoot->m_nColumns = kColumns;
  pRoot->m_szCell = kCell;
  for (int i = 0; i < kItems; ++i) {
    CKTPMarkupBorder* pBorder = NewBorder(pContext);
    pBorder->SetValue(CKTPMarkupBorder::m_pBorderThicknessProperty, new CKTPMarkupThickness(1));
    pBorder->SetValue(CKTPMarkupBorder::m_pBorderBrushProperty, new CKTPMarkupSolidColorBrush(kFrame));
    pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, new CKTPMarkupSolidColorBrush(kBack));
    pBorder->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(2));
    CKTPMarkupPanel* pPanel =
        static_cast<CKTPMarkupPanel*>(pContext->CreateMarkupObject(CKTPMarkupPanel::GetClassType()));
    pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, new CKTPMarkupSolidColorBrush(kInner));
    pBorder->SetChild(pPanel);
    pRoot->GetChildren()->Add(pBorder);
  }
  const int cx = kColumns * kCell.cx, cy = (kItems / kColumns) * kCell.cy;
  Layout(pRoot, pContext, cx, cy);
  Canvas canvas(cx, cy);

  bench::Result result = bench::compare(
      kItems,
      [&] {
        CKTPMarkupDrawingContext dc(pContext, canvas.hDC);
        pRoot->Render(&dc);
      },
      [&] {
        // What the back end asks of GDI for the tree: each element's
        // origin moved to it and back, and its fills in its own
        // coordinates.
        const HDC hDC = canvas.hDC;
        const RECT rcCell = {0, 0, kCell.cx, kCell.cy};
        const RECT rcPanel = {0, 0, kCell.cx - 6, kCell.cy - 6};
        for (int i = 0; i < kItems; ++i) {
          const int x = (i % kColumns) * kCell.cx, y = (i / kColumns) * kCell.cy;
          ::OffsetViewportOrgEx(hDC, x, y, nullptr);
          Fill(hDC, RECT{0, 0, 1, rcCell.bottom}, kFrame);
          Fill(hDC, RECT{rcCell.right - 1, 0, rcCell.right, rcCell.bottom}, kFrame);
          Fill(hDC, RECT{0, 0, rcCell.right, 1}, kFrame);
          Fill(hDC, RECT{0, rcCell.bottom - 1, rcCell.right, rcCell.bottom}, kFrame);
          Fill(hDC, RECT{1, 1, rcCell.right - 1, rcCell.bottom - 1}, kBack);
          ::OffsetViewportOrgEx(hDC, 3, 3, nullptr);
          Fill(hDC, rcPanel, kInner);
          ::OffsetViewportOrgEx(hDC, -3, -3, nullptr);
          ::OffsetViewportOrgEx(hDC, -x, -y, nullptr);
        }
      },
      15);
  pRoot->Release();
  pContext->Release();
  result.note = "1,000 bordered panels through the GDI back end vs the same GDI calls made directly (at most 1.5)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_layout_one_leaf) {
  bench::StartToolkit();
  auto* pContext = new CKTPMarkupContext();
  // 1 + 10 + 100 stacks, 1,000 leaves; the middle leaf is handed out.
  auto tree = [pContext](CKTPMarkupBorder** ppLeaf) {
    CBenchPanel* pRoot = NewBenchPanel(pContext);
    for (int i = 0; i < 10; ++i) {
      CBenchPanel* pMiddle = NewBenchPanel(pContext);
      for (int j = 0; j < 10; ++j) {
        CBenchPanel* pLow = NewBenchPanel(pContext);
        for (int k = 0; k < 10; ++k) {
          CKTPMarkupBorder* pBox = NewBorder(pContext);
          pBox->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(2));
          pBox->SetValue(CKTPMarkupBorder::m_pBorderThicknessProperty, new CKTPMarkupThickness(1));
          pLow->GetChildren()->Add(pBox);
          if (ppLeaf && i == 4 && j == 4 && k == 4) *ppLeaf = pBox;
        }
        pMiddle->GetChildren()->Add(pLow);
      }
      pRoot->GetChildren()->Add(pMiddle);
    }
    Layout(pRoot, pContext, 400, 4000);
    return pRoot;
  };
  // One tree for each side: the baseline's sizes must not undo what the
  // incremental side keeps.
  CKTPMarkupBorder* pLeaf = nullptr;
  CBenchPanel* pIncremental = tree(&pLeaf);
  CBenchPanel* pWhole = tree(nullptr);
  int nHeight = 2, nWidth = 400;
  CKTPMarkupDrawingContext dc(pContext);

  bench::Result result = bench::compare(
      1,
      [&] {
        nHeight = nHeight == 2 ? 3 : 2;
        pLeaf->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(nHeight));
        pIncremental->Measure(&dc, 400, 4000);
        pIncremental->Arrange(RECT{0, 0, 400, 4000});
      },
      [&] {
        // Another width reaches every element: all are measured and
        // arranged anew.
        nWidth = nWidth == 400 ? 401 : 400;
        pWhole->Measure(&dc, nWidth, 4000);
        pWhole->Arrange(RECT{0, 0, nWidth, 4000});
      },
      15);
  pIncremental->Release();
  pWhole->Release();
  pContext->Release();
  result.note = "one leaf's Height changed, the tree of 1,111 laid out again vs the whole tree (at most 0.1)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_border_chain_depth) {
  bench::StartToolkit();
  auto* pContext = new CKTPMarkupContext();
  auto chain = [&](int nDepth) {
    CKTPMarkupBorder* pRoot = NewBorder(pContext);
    CKTPMarkupBorder* pLast = pRoot;
    for (int i = 1; i < nDepth; ++i) {
      CKTPMarkupBorder* pChild = NewBorder(pContext);
      pChild->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(1));
      pLast->SetChild(pChild);
      pLast = pChild;
    }
    return pRoot;
  };
  CKTPMarkupBorder* pDeep = chain(1000);
  std::vector<CKTPMarkupBorder*> shallow;
  for (int i = 0; i < 10; ++i) shallow.push_back(chain(100));
  CKTPMarkupDrawingContext dc(pContext);
  int nWidthDeep = 3000, nWidthShallow = 3000;
  auto layout = [&dc](CKTPMarkupBorder* pRoot, int cx) {
    pRoot->Measure(&dc, cx, 3000);
    pRoot->Arrange(RECT{0, 0, cx, 3000});
  };

  bench::Result result = bench::compare(
      1000,
      [&] {
        nWidthDeep = nWidthDeep == 3000 ? 3001 : 3000;
        layout(pDeep, nWidthDeep);
      },
      [&] {
        nWidthShallow = nWidthShallow == 3000 ? 3001 : 3000;
        for (CKTPMarkupBorder* p : shallow) layout(p, nWidthShallow);
      });
  pDeep->Release();
  for (CKTPMarkupBorder* p : shallow) p->Release();
  pContext->Release();
  result.note = "a chain of 1,000 nested borders laid out vs ten chains of 100 (near 1: linear)";
  return result;
}
