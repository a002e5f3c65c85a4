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
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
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
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"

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

using Bar = commandbars_test::WindowlessBar;

using commandbars_test::MakeSquareIcon;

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
