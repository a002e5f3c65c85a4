#pragma once
// What the looks tests share: a paint manager owned for the test, a tab
// manager hosted without a window, and a 32-bit canvas to read pixels from.

#include <windows.h>

#include <cstdlib>
#include <memory>

#include "platform/gdi/DibSection.h"
#include "platform/platform.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace tab_looks_test {

// A colour member's "no colour".
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

struct ReleasePaintManager {
  void operator()(CKTPTabPaintManager* p) const { p->InternalRelease(); }
};
using PaintManagerPtr = std::unique_ptr<CKTPTabPaintManager, ReleasePaintManager>;

inline PaintManagerPtr MakePaintManager() { return PaintManagerPtr(new CKTPTabPaintManager()); }

// A tab row without a window: rectangles are set by the test, nothing is
// laid out behind its back.
class TabHost : public CKTPTabManager {
 public:
  explicit TabHost(CKTPTabPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void Reposition() override {}
  void RedrawControl(LPCRECT, BOOL) override {}
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem* pItem, BOOL, CSize&) const override { return pItem == nullptr; }
  void SetHighlighted(CKTPTabManagerItem* pItem) { m_pHighlighted = pItem; }
  void SetPressed(CKTPTabManagerItem* pItem) { m_pPressed = pItem; }

 private:
  CKTPTabPaintManager* m_pPaintManager;
};

// A memory DC over a top-down 32-bit bitmap filled with one colour.
class Canvas {
 public:
  Canvas(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255)) : m_size(cx, cy) {
    m_dib.Create(cx, cy);
    m_dc.CreateCompatibleDC(nullptr);
    m_hOld = m_dc.SelectObject(m_dib.GetSafeHandle());
    m_dc.FillSolidRect(0, 0, cx, cy, clrFill);
  }
  ~Canvas() { m_dc.SelectObject(m_hOld); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* DC() { return &m_dc; }
  COLORREF At(int x, int y) {
    ::GdiFlush();
    return m_dc.GetPixel(x, y);
  }
  CSize Size() const { return m_size; }

 private:
  CDibSection m_dib;
  CDC m_dc;
  HGDIOBJ m_hOld = nullptr;
  CSize m_size;
};

inline bool Near(COLORREF a, COLORREF b, int nTolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

}  // namespace tab_looks_test
