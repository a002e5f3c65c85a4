/*
 * Builds the brush that a theme's accent leaf hands out and keeps it current. Update fills an
 * empty leaf and a change of ambient property 0 refreshes a filled one; both go through Build,
 * which chooses the colour and stores a new brush. Construction enters the leaf in a process-wide
 * list and subscribes it to the application, and destruction undoes both. ForgetProvider walks
 * that list, so it reaches leaves in whatever tree they sit.
 */
#include "toolkit/markup/extensions/KTPMarkupThemeBrushStaticExtension.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPPaintManagerCustomAccentColorProvider.h"
#include "toolkit/markup/extensions/KTPMarkupAmbientColorsStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Every living leaf, so that a provider that goes can be forgotten by all.
struct CThemeBrushLeaves {
  std::mutex lock;
  std::vector<CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty*> leaves;
};

CThemeBrushLeaves& ThemeBrushLeaves() {
  // Allocated and not deleted, so a leaf destroyed during static teardown still finds a living
  // mutex and vector.
  static CThemeBrushLeaves* const pLeaves = new CThemeBrushLeaves;  // lives to the end of the process
  return *pLeaves;
}

}  // namespace

CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::
    CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(LPCWSTR lpszName, int nAccentIndex,
                                                                IKTPPaintManagerCustomAccentColorProvider* pProvider)
    : CKTPMarkupStaticExtensionProperty(lpszName, nullptr), m_nAccentIndex(nAccentIndex), m_pProvider(pProvider) {
  {
    // The inner block releases the mutex before the leaf subscribes, so the list is not locked
    // during that call.
    CThemeBrushLeaves& all = ThemeBrushLeaves();
    std::lock_guard<std::mutex> guard(all.lock);
    all.leaves.push_back(this);
  }
  KTPMarkupObserveApplication(this);
}

CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::
    ~CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty() {
  KTPMarkupStopObservingApplication(this);
  CThemeBrushLeaves& all = ThemeBrushLeaves();
  std::lock_guard<std::mutex> guard(all.lock);
  all.leaves.erase(std::remove(all.leaves.begin(), all.leaves.end(), this), all.leaves.end());
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::ForgetProvider(
    IKTPPaintManagerCustomAccentColorProvider* pProvider) {
  if (!pProvider) return;
  CThemeBrushLeaves& all = ThemeBrushLeaves();
  std::lock_guard<std::mutex> guard(all.lock);
  for (CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty* pLeaf : all.leaves)
    if (pLeaf->m_pProvider == pProvider) pLeaf->m_pProvider = nullptr;
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::Update() {
  if (PeekValue() == nullptr) Build();
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::OnAmbientPropertyChanged(CKTPApplication*,
                                                                                           int nProperty) {
  // Unlike Update, this replaces a brush that already exists.
  if (nProperty == 0) Build();
}

void CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::Build() {
  // The system's accent needs the running toolkit (its colour manager);
  // without one the leaf stays as it is.
  const CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (pApplication == nullptr || !pApplication->IsStarted()) return;
  // -1 means "no colour yet" and cannot clash with a real RGB COLORREF, whose top byte is 0. With
  // property 2 at 0 and a provider answering 0x0000FF, the brush is red; if it answers -1, the
  // second test fetches the system accent.
  COLORREF clr = static_cast<COLORREF>(-1);
  if (KTPMarkupGetAmbientValue(2) == 0 && m_pProvider) clr = m_pProvider->GetCustomAccentColor(m_nAccentIndex);
  if (clr == static_cast<COLORREF>(-1)) clr = KTPGetAccentColor(m_nAccentIndex);
  SetValue(new CKTPMarkupSolidColorBrush(clr));
}
