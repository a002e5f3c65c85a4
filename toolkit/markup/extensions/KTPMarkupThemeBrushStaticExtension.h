#pragma once
// A leaf that themes add for their accent brushes.
//
// The brush is built on first use and again whenever the application's
// accent colour (ambient property 0) changes: with application ambient
// property 2 set, the colour is the system's accent (KTPGetAccentColor) for
// the accent index; otherwise the theme's provider is asked, and its "none"
// (-1) falls back to the system's accent. Elements holding an earlier brush
// keep it; the next lookup gets the new one. The provider is not counted: it
// belongs to the theme that added the leaf, which calls ForgetProvider as it
// goes (the tree may outlive it: a look's context keeps the leaves of a
// frame painter the look has replaced). A NULL provider counts as one that
// has no colour.

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"

struct IKTPPaintManagerCustomAccentColorProvider;

class CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty : public CKTPMarkupStaticExtensionProperty,
                                                                    public IKTPApplicationEvents {
 public:
  CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(LPCWSTR lpszName, int nAccentIndex,
                                                              IKTPPaintManagerCustomAccentColorProvider* pProvider);
  ~CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty() override;

  // Builds the brush when there is none yet.
  void Update() override;
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;

  int GetAccentIndex() const { return m_nAccentIndex; }
  IKTPPaintManagerCustomAccentColorProvider* GetProvider() const { return m_pProvider; }

  // Every leaf of any tree that asks pProvider asks nobody from now on.
  static void ForgetProvider(IKTPPaintManagerCustomAccentColorProvider* pProvider);

 private:
  void Build();

  int m_nAccentIndex;
  IKTPPaintManagerCustomAccentColorProvider* m_pProvider;
};
