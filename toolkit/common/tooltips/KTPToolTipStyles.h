#pragma once
// The owner-drawn tooltip looks of a tooltip context: gradients (Luna,
// Office), the flat Office 2013 look, rich text and markup. Each changes only
// sizing, background and content of CKTPToolTipContextToolTip.
//
// Markup tips parse their text with the markup services (KTPMarkup.h); while
// those answer "nothing" the text is shown as in the Office look.

#include "toolkit/common/tooltips/KTPRichRender.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"

class CKTPMarkupContext;
class CKTPMarkupUIElement;

// Luna: a warm vertical gradient framed in the system theme's colour.
class CKTPToolTipContext::CLunaToolTip : public CKTPToolTipContextToolTip {
 public:
  using CKTPToolTipContextToolTip::CKTPToolTipContextToolTip;
  void DrawBackground(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;
  // The gradient's ends and the frame for a system theme (KTPColorManager).
  static void GetColors(int nSystemTheme, COLORREF clrBack, COLORREF* pclrFrom, COLORREF* pclrTo,
                        COLORREF* pclrFrame);
};

// Office: a light-to-dark blue gradient with a grey frame.
class CKTPToolTipContext::COfficeToolTip : public CKTPToolTipContextToolTip {
 public:
  using CKTPToolTipContextToolTip::CKTPToolTipContextToolTip;
  void DrawBackground(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;

  // The colours of the look. The toolkit carries no resource images, so
  // these are the look's own defaults.
  static constexpr COLORREF kLight = RGB(255, 255, 255);
  static constexpr COLORREF kDark = RGB(201, 217, 239);
  static constexpr COLORREF kBorder = RGB(118, 118, 118);
};

// Office 2013: white, a light grey frame, grey text, its own spacing; no image.
class CKTPToolTipContext::COffice2013ToolTip : public CKTPToolTipContextToolTip {
 public:
  using CKTPToolTipContextToolTip::CKTPToolTipContextToolTip;
  CSize GetToolSize(KTPTOOLTIPTOOL* pTool) override;
  void DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;
  void DrawBackground(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;

  static constexpr COLORREF kFrame = RGB(190, 190, 190);
  static constexpr COLORREF kText = RGB(93, 93, 93);

 private:
  CRect GetInset2013() const;
};

// Rich text (RTF or plain) through the windowless rich-text renderer.
class CKTPToolTipContext::CRichEditToolTip : public CKTPToolTipContextToolTip {
 public:
  using CKTPToolTipContextToolTip::CKTPToolTipContextToolTip;
  CSize GetToolSize(KTPTOOLTIPTOOL* pTool) override;
  void DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;
  CKTPRichRender& GetRenderer() { return m_render; }

 private:
  CKTPRichRender m_render;
};

// Markup text in the Office look; plain text when it does not parse.
class CKTPToolTipContext::CMarkupToolTip : public CKTPToolTipContext::COfficeToolTip {
 public:
  explicit CMarkupToolTip(CKTPToolTipContext* pContext);
  ~CMarkupToolTip() override;
  CSize GetToolSize(KTPTOOLTIPTOOL* pTool) override;
  void DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;

 private:
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  CKTPMarkupUIElement* m_pElement = nullptr;
};
