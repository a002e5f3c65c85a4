#pragma once
// What the flat look's pixel tests share: a canvas on paper no look paints
// with, a look whose every colour-table entry has a colour of its own (so
// each pixel names the entry it came from), bars without windows, and a
// small raster icon.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace officexp_test {

// Paper no look paints with: every pixel that still has it was left alone.
constexpr COLORREF kPaper = RGB(1, 254, 3);
constexpr int kNone = -1;

// Entry i of the table gets a colour no other entry, the paper, black or
// white has.
inline COLORREF Distinct(int i) { return RGB(10 + i * 3, 200 - i * 3, 20 + (i * 53) % 200); }

// The command bars' canvas on the paper above; pictures go to this
// look's scratch folder.
class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  using commandbars_test::Canvas::Save;
  void Save(LPCWSTR lpszName, int nScale) { Save(L"themes_officexp", lpszName, nScale); }
};

using LookPtr = std::unique_ptr<CKTPCommandBarsOfficeXPTheme, void (*)(CKTPCommandBarsOfficeXPTheme*)>;

// A look of the test's own (not the current one), metrics refreshed and
// every colour distinct.
inline LookPtr MakeLook() {
  auto* p = new CKTPCommandBarsOfficeXPTheme();
  p->RefreshMetrics();
  for (int i = 0; i < KTP_PAINTMANAGER_COLORS; ++i) p->GetColorTableEntry(i).SetCustomValue(Distinct(i));
  return {p, [](CKTPCommandBarsOfficeXPTheme* q) { q->InternalRelease(); }};
}

// A bar without a window and the controls it owns.
class Bar {
 public:
  Bar(int nType, int nPosition, CKTPCommandBar* p = nullptr) : m_p(p ? p : new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
  }
  ~Bar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    if (m_p->GetSafeHwnd()) m_p->DestroyWindow();
    m_p->InternalRelease();
  }
  template <class T = CKTPControl>
  T* Add(int nType, CRect rc, int nStyle = ktpButtonIcon) {
    T* pControl = new T();
    pControl->SetType(nType);
    pControl->SetStyle(nStyle);
    pControl->SetParent(m_p);
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    m_controls.push_back(pControl);
    return pControl;
  }
  // A control in the bar's own collection (which holds it), laid out at
  // rc: the rows a bar without a window is measured by.
  CKTPControl* AddToRow(CRect rc) {
    CKTPControl* pControl = m_p->GetControls()->Add(ktpControlButton, 1);
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    return pControl;
  }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

// A 16x16 raster icon without alpha: a dark 10x10 square at (3, 3), the
// rest transparent through the mask.
inline HICON MakeSquareIcon() {
  const int n = 16;
  const int nStride = (n * 3 + 3) & ~3;
  std::vector<uint8_t> bits24(static_cast<size_t>(n) * nStride, 0);
  std::vector<uint8_t> mask(n * n / 8, 0xFF);
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) {
      bits24[y * nStride + x * 3 + 2] = 0x80;  // dark red
      mask[(y * n + x) / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    }
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = n;
  bmi.bmiHeader.biHeight = -n;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  HDC hdc = ::GetDC(nullptr);
  HBITMAP hColour = ::CreateDIBitmap(hdc, &bmi.bmiHeader, CBM_INIT, bits24.data(), &bmi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hdc);
  HBITMAP hMask = ::CreateBitmap(n, n, 1, 1, mask.data());
  ICONINFO info{TRUE, 0, 0, hMask, hColour};
  HICON hIcon = ::CreateIconIndirect(&info);
  ::DeleteObject(hColour);
  ::DeleteObject(hMask);
  return hIcon;
}

struct IconHolder {
  IconHolder() : p(new CKTPImageManagerIcon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr))) {
    // Eligible for derived images, so that it gets a shadow.
    CKTPImageManagerIconHandle handle(MakeSquareIcon(), TRUE, FALSE);
    p->SetIcon(handle);
  }
  ~IconHolder() { p->InternalRelease(); }
  CKTPImageManagerIcon* p;
};

template <class T>
struct Held {
  explicit Held(T* p) : p(p) {}
  ~Held() { p->InternalRelease(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return p; }
  T* p;
};

// A field control on a tool bar, measured (which writes its label and
// button widths) and then drawn alone on paper.
template <class T>
struct Field {
  explicit Field(T* p) : bar(ktpBarTypeNormal, ktpBarTop), pControl(p) {
    pControl->SetCaption(L"Find");
    pControl->SetParent(bar.Get());
    pControl->SetRect(CRect(4, 4, 154, 26));
    pControl->SetRowRect(CRect(4, 4, 154, 26));
  }
  ~Field() {
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
  }
  Bar bar;
  T* pControl;
};

}  // namespace officexp_test
