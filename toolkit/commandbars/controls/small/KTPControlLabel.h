#pragma once
// The label controls (kind 8): a plain caption, a caption written in markup,
// and a picture. A label is never highlighted and never executes; in
// customise mode the mouse drags it. UI thread only.
//
// A markup label parses its caption whenever the caption or the theme
// changes; a caption that does not parse (or a program without the markup
// engine) leaves it without element, and it is then measured and drawn as a
// plain label.
#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"

class CKTPMarkupUIElement;

class CKTPControlLabel : public CKTPControl {
  DECLARE_SERIAL(CKTPControlLabel)
 public:
  CKTPControlLabel();
  ~CKTPControlLabel() override;

  int GetSelected() const override { return FALSE; }
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKTPControlMarkupLabel : public CKTPControlLabel {
  DECLARE_SERIAL(CKTPControlMarkupLabel)
 public:
  CKTPControlMarkupLabel();
  ~CKTPControlMarkupLabel() override;

  void OnThemeChanged() override;
  void OnCaptionChanged() override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The parsed caption, or null.
  CKTPMarkupUIElement* GetMarkupElement() const { return m_pMarkupElement; }

 protected:
  void RebuildMarkup();
  // The font the element gets as its default: the paint manager's regular
  // font, or the stock GUI font without one.
  HFONT GetMarkupFont() const;

  CKTPMarkupUIElement* m_pMarkupElement = nullptr;  // owned
};

class CKTPControlBitmap : public CKTPControlLabel {
  DECLARE_SERIAL(CKTPControlBitmap)
 public:
  CKTPControlBitmap();
  ~CKTPControlBitmap() override;

  // (0, 0) without a picture for the control's id.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
