#pragma once
// The colour-state sets of the flat looks: one set per kind of control, each
// colour a CKTPPaintManagerColor whose standard value RefreshColors reads
// from the loaded theme INI (KTPIniColor) by section and key, with a
// built-in default for every key. A set is made with all colours unset; its
// owning look calls RefreshColors from its RefreshMetrics and reads the
// members directly when it draws. RefreshColors writes only standard
// values, so a custom value the application set stays in force.
//
// The button sets (menu, menu title bar, ribbon, tool bar) are reference-
// counted command targets and embedded in their look; the check-box,
// check-mark and combo-box sets are plain classes. UI thread only.
#include <windows.h>

#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPResourceImages.h"

// One colour of a set: the member it fills, its key and its default.
template <class TSet>
struct KTPColorSetKey {
  CKTPPaintManagerColor TSet::*pColor;
  LPCWSTR lpszKey;
  COLORREF clrDefault;
};

// Reads each key of the section into its colour's standard value.
template <class TSet, size_t nCount>
void KTPRefreshColorSet(TSet* pSet, LPCWSTR lpszSection, const KTPColorSetKey<TSet> (&keys)[nCount]) {
  for (const KTPColorSetKey<TSet>& key : keys)
    (pSet->*key.pColor).SetStandardValue(KTPIniColor(lpszSection, key.lpszKey, key.clrDefault));
}

// The eighteen colours of a button in its six states (normal, highlight,
// pushed, disabled, checked, checked and highlighted): text, background,
// border. The kinds below add their own colours after these.
class CKTPColorSetStateButton : public CKTPCmdTarget {
 public:
  CKTPColorSetStateButton() = default;
  ~CKTPColorSetStateButton() override = default;

  virtual void RefreshColors() = 0;

  CKTPPaintManagerColor m_clrTextNormal;
  CKTPPaintManagerColor m_clrTextHighlight;
  CKTPPaintManagerColor m_clrTextPushed;
  CKTPPaintManagerColor m_clrTextDisabled;
  CKTPPaintManagerColor m_clrTextChecked;
  CKTPPaintManagerColor m_clrTextCheckedHighlight;
  CKTPPaintManagerColor m_clrBackNormal;
  CKTPPaintManagerColor m_clrBackHighlight;
  CKTPPaintManagerColor m_clrBackPushed;
  CKTPPaintManagerColor m_clrBackDisabled;
  CKTPPaintManagerColor m_clrBackChecked;
  CKTPPaintManagerColor m_clrBackCheckedHighlight;
  CKTPPaintManagerColor m_clrBorderNormal;
  CKTPPaintManagerColor m_clrBorderHighlight;
  CKTPPaintManagerColor m_clrBorderPushed;
  CKTPPaintManagerColor m_clrBorderDisabled;
  CKTPPaintManagerColor m_clrBorderChecked;
  CKTPPaintManagerColor m_clrBorderCheckedHighlight;

 protected:
  // The eighteen keys ("ButtonText" ... "ButtonBorderCheckedHighlight") of
  // the section. The kinds share every default but those of the checked
  // and highlighted background and border, which they pass.
  void RefreshButtonColors(LPCWSTR lpszSection, COLORREF clrBackCheckedHighlight,
                           COLORREF clrBorderCheckedHighlight);
};

// Menu rows ("CommandBars.Menu"), and the menu's face, border, gripper and
// separator.
class CKTPColorSetStateMenu : public CKTPColorSetStateButton {
 public:
  void RefreshColors() override;

  CKTPPaintManagerColor m_clrBack;
  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrGripper;
  CKTPPaintManagerColorGradient m_grcSeparator;  // light, dark
};

// The title bar of a menu ("CommandBars.MenuTitleBar"). Only its own four
// colours are read: its button colours stay as they are.
class CKTPColorSetStateMenuTitleBar : public CKTPColorSetStateButton {
 public:
  void RefreshColors() override;

  CKTPPaintManagerColor m_clrText;
  CKTPPaintManagerColor m_clrTextInactive;
  CKTPPaintManagerColor m_clrTextBack;
  CKTPPaintManagerColor m_clrTextBackInactive;
};

// The ribbon's buttons ("CommandBars.Ribbon") and its tabs in an inactive
// window.
class CKTPColorSetStateRibbon : public CKTPColorSetStateButton {
 public:
  void RefreshColors() override;

  CKTPPaintManagerColor m_clrTabTextInactive;
  CKTPPaintManagerColor m_clrTabBackInactive;
};

// Tool-bar buttons ("CommandBars.Toolbar") and the bars' faces, borders,
// edit borders, gripper, disabled icons and separator.
class CKTPColorSetStateToolbar : public CKTPColorSetStateButton {
 public:
  void RefreshColors() override;

  CKTPPaintManagerColor m_clrBack;
  CKTPPaintManagerColor m_clrActiveBack;
  CKTPPaintManagerColor m_clrInactiveBack;
  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrActiveBorder;
  CKTPPaintManagerColor m_clrInactiveBorder;
  CKTPPaintManagerColor m_clrEditBorder;
  CKTPPaintManagerColor m_clrGripper;
  CKTPPaintManagerColor m_clrDisabledIcon;
  CKTPPaintManagerColorGradient m_grcSeparator;  // light, dark
};

// Check boxes ("CommandBars.CheckBox"): mark, background and border, each
// normal, pushed, highlighted and disabled.
class CKTPColorSetStateCheckBox {
 public:
  CKTPColorSetStateCheckBox() = default;
  virtual ~CKTPColorSetStateCheckBox() = default;
  virtual void RefreshColors();

  CKTPPaintManagerColor m_clrMark;
  CKTPPaintManagerColor m_clrMarkPushed;
  CKTPPaintManagerColor m_clrMarkHighlight;
  CKTPPaintManagerColor m_clrMarkDisabled;
  CKTPPaintManagerColor m_clrBack;
  CKTPPaintManagerColor m_clrBackHighlight;
  CKTPPaintManagerColor m_clrBackPushed;
  CKTPPaintManagerColor m_clrBackDisabled;
  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrBorderPushed;
  CKTPPaintManagerColor m_clrBorderHighlight;
  CKTPPaintManagerColor m_clrBorderDisabled;
};

// The check mark of checked menu items and buttons ("CommandBars"): the
// mark and the square behind it, normal, highlighted, pushed, disabled.
class CKTPColorSetStateCheckMark {
 public:
  CKTPColorSetStateCheckMark() = default;
  virtual ~CKTPColorSetStateCheckMark() = default;
  virtual void RefreshColors();

  CKTPPaintManagerColor m_clrMarkNormal;
  CKTPPaintManagerColor m_clrMarkHighlight;
  CKTPPaintManagerColor m_clrMarkPushed;
  CKTPPaintManagerColor m_clrMarkDisabled;
  CKTPPaintManagerColor m_clrBackNormal;
  CKTPPaintManagerColor m_clrBackHighlight;
  CKTPPaintManagerColor m_clrBackPushed;
  CKTPPaintManagerColor m_clrBackDisabled;
};

// Combo boxes ("CommandBars"): the box's background and border, then the
// drop-down button's background, border and marker, each normal,
// highlighted, dropped and disabled.
class CKTPColorSetStateComboBox {
 public:
  CKTPColorSetStateComboBox() = default;
  virtual ~CKTPColorSetStateComboBox() = default;
  virtual void RefreshColors();

  CKTPPaintManagerColor m_clrBackNormal;
  CKTPPaintManagerColor m_clrBackHighlight;
  CKTPPaintManagerColor m_clrBackDropped;
  CKTPPaintManagerColor m_clrBackDisabled;
  CKTPPaintManagerColor m_clrBorderNormal;
  CKTPPaintManagerColor m_clrBorderHighlight;
  CKTPPaintManagerColor m_clrBorderDropped;
  CKTPPaintManagerColor m_clrBorderDisabled;
  CKTPPaintManagerColor m_clrDropDownBackNormal;
  CKTPPaintManagerColor m_clrDropDownBackHighlight;
  CKTPPaintManagerColor m_clrDropDownBackDropped;
  CKTPPaintManagerColor m_clrDropDownBackDisabled;
  CKTPPaintManagerColor m_clrDropDownBorderNormal;
  CKTPPaintManagerColor m_clrDropDownBorderHighlight;
  CKTPPaintManagerColor m_clrDropDownBorderDropped;
  CKTPPaintManagerColor m_clrDropDownBorderDisabled;
  CKTPPaintManagerColor m_clrDropDownMarkerNormal;
  CKTPPaintManagerColor m_clrDropDownMarkerHighlight;
  CKTPPaintManagerColor m_clrDropDownMarkerDropped;
  CKTPPaintManagerColor m_clrDropDownMarkerDisabled;
};
