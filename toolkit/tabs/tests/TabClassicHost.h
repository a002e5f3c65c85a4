#pragma once
// A tab row for the classic appearances' tests: a paint manager with one
// appearance, a window-less tab manager with three empty-captioned tabs in
// the fixed layout (70 pixels each, row height 20 unless the appearance
// needs more), laid out in a 300 x 200 control, and a 32-bit canvas to
// draw it on and read its pixels back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Rectangles in failure messages.
inline void PrintTo(const CRect& rc, std::ostream* os) {
  *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace classic {

constexpr int kTabLength = 70;
constexpr int kRowHeight = 20;
const CRect kControl(0, 0, 300, 200);

// The plain colours the shape and image tests give the header and the
// selected, normal and hot tabs.
constexpr COLORREF kHeader = RGB(90, 90, 90);
constexpr COLORREF kSelected = RGB(200, 0, 0);
constexpr COLORREF kNormal = RGB(0, 200, 200);
constexpr COLORREF kHot = RGB(250, 150, 0);

class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill) : m_w(w) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_dc.CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    m_dc.FillSolidRect(0, 0, w, h, fill);
  }
  ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  CDC* DC() { return &m_dc; }
  // As a COLORREF, to compare with the colours the test set.
  COLORREF At(int x, int y) {
    ::GdiFlush();
    const uint32_t p = m_bits[y * m_w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  const uint32_t* Bits() {
    ::GdiFlush();
    return m_bits;
  }

 private:
  int m_w;
  uint32_t* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  CDC m_dc;
};

class Tabs : public CKTPTabManager {
 public:
  explicit Tabs(CKTPTabPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void RedrawControl(LPCRECT, BOOL) override {}
  void Reposition() override {}
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  BOOL HasFocus() const override { return m_bFocus; }
  void SetHot(int nIndex) { m_pHighlighted = GetItem(nIndex); }
  void SetPressed(int nIndex) { m_pPressed = GetItem(nIndex); }

  BOOL m_bFocus = FALSE;

 private:
  CKTPTabPaintManager* m_pPaintManager;
};

// nRowHeight 0 keeps the row height the appearance measured.
class Row {
 public:
  Row(int nAppearance, int nPosition, int nSelected, int nRowHeight = kRowHeight, int nCount = 3)
      : m_pPaintManager(new CKTPTabPaintManager), m_tabs(m_pPaintManager) {
    m_pPaintManager->m_bShowIcons = FALSE;
    m_pPaintManager->m_nFixedTabWidth = kTabLength;
    m_pPaintManager->SetLayout(ktpTabLayoutFixed);
    m_pPaintManager->SetAppearance(nAppearance);
    m_pPaintManager->SetPosition(nPosition);
    if (nRowHeight) Theme()->m_nRowHeight = nRowHeight;
    // A vertical row is too short for three tabs: the header's arrows and
    // close button stay hidden, so the tables read the appearance alone.
    CKTPTabManagerNavigateButtons& buttons = m_tabs.GetNavigateButtons();
    for (int i = 0; i < buttons.GetSize(); ++i) buttons[i]->SetFlags(ktpTabNavigateButtonNone);
    for (int i = 0; i < nCount; ++i) m_tabs.AddItem(i);
    m_tabs.SetCurSel(nSelected);
    Layout();
  }
  ~Row() {
    m_tabs.DeleteAllItems();
    m_pPaintManager->InternalRelease();
  }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  void Layout() {
    Canvas measure(1, 1, 0);
    m_rcClient = m_pPaintManager->RepositionTabControl(&m_tabs, measure.DC(), kControl);
  }
  void Draw(Canvas& canvas) { m_pPaintManager->DrawTabControl(&m_tabs, canvas.DC(), kControl); }

  CKTPTabPaintManager* PaintManager() { return m_pPaintManager; }
  CKTPTabPaintManagerTheme* Theme() { return m_pPaintManager->GetAppearanceSet(); }
  CKTPTabPaintManagerColorSet* Colors() { return m_pPaintManager->GetColorSet(); }
  Tabs& TabManager() { return m_tabs; }
  CKTPTabManagerItem* Item(int i) { return m_tabs.GetItem(i); }
  CRect ItemRect(int i) { return m_tabs.GetItem(i)->GetRect(); }
  CRect Client() const { return m_rcClient; }

 private:
  CKTPTabPaintManager* m_pPaintManager;
  Tabs m_tabs;
  CRect m_rcClient;
};

// One row of a geometry table: the first tab is selected; the client frame
// is the default frame (style 0).
struct Geometry {
  int nPosition;
  CRect rcHeader;
  CRect rcItem;    // of the first tab
  CRect rcBounds;  // what the paint manager clips the first tab's drawing against
  CRect rcClient;
};

inline void ExpectGeometry(int nAppearance, const Geometry& g, int nRowHeight = classic::kRowHeight) {
  SCOPED_TRACE(testing::Message() << "appearance " << nAppearance << ", position " << g.nPosition);
  Row row(nAppearance, g.nPosition, 0, nRowHeight);
  EXPECT_EQ(row.TabManager().GetHeaderRect(), g.rcHeader);
  EXPECT_EQ(row.ItemRect(0), g.rcItem);
  EXPECT_EQ(row.Theme()->GetItemBounds(row.Item(0)), g.rcBounds);
  EXPECT_EQ(row.Client(), g.rcClient);
}

}  // namespace classic
