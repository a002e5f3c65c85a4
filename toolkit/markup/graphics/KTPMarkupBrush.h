#pragma once
// Brushes: how an area, a stroke or text is painted.
//
// CKTPMarkupBrush is the base every brush derives from; its text form is a
// colour ("#RRGGBB", "#AARRGGBB" or a colour name), which makes a solid
// brush. GetColor gives the one COLORREF that stands for a brush where GDI
// pens and plain fills need one. Brushes keep their data in dependency
// properties, so a brush shared by several elements is one object, and a
// change of its colour is a property change.
//
// CKTPMarkupBrushKey names a system colour's brush by its GetSysColor index
// (a resource key the static extensions hand out); it is resolved where a
// resource is looked up.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupColor;

class CKTPMarkupBrush : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupBrush)

 public:
  CKTPMarkupBrush() = default;

  // A colour text becomes a new CKTPMarkupSolidColorBrush (one reference)
  // with the text's alpha; anything else gives NULL.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

  // ---- after the markup operations ----
  // The COLORREF (no alpha) that stands for the brush: 0 here.
  virtual COLORREF GetColor() const;
};

class CKTPMarkupSolidColorBrush : public CKTPMarkupBrush {
  DECLARE_MARKUPCLASS(CKTPMarkupSolidColorBrush)

 public:
  // Without a colour (automation reads opaque black, GetColor 0).
  CKTPMarkupSolidColorBrush();
  // Opaque.
  explicit CKTPMarkupSolidColorBrush(COLORREF clr);
  CKTPMarkupSolidColorBrush(BYTE nAlpha, COLORREF clr);

  // The Color value, or NULL.
  CKTPMarkupColor* GetColorValue() const;
  // The Color value's RGB, 0 without one.
  COLORREF GetColor() const override;
  // The other object is exactly a solid brush with the same RGB; alpha is
  // not compared, so half-transparent and opaque red count as no change.
  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;

  // "Color" (VT_I4, DISPID 100): alpha << 24 | COLORREF.
  static CKTPMarkupDependencyProperty* m_pColorProperty;

 protected:
  // Automation of "Color": opaque black without a colour; a written value
  // below 0x1000000 is an opaque COLORREF, a larger one carries its alpha
  // in the top byte. A shared value (frozen) refuses the write.
  long OleGetColor() const;
  void OleSetColor(long nValue);

  DECLARE_DISPATCH_MAP()
};

class CKTPMarkupBrushKey : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupBrushKey)

 public:
  // 0 for keys made by markup.
  explicit CKTPMarkupBrushKey(int nKey = 0);

  int GetKey() const { return m_nKey; }

 private:
  int m_nKey;
};
