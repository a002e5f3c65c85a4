#pragma once
// CKTPMarkupKtpScript: the "ktp:Script" element. It carries script code,
// written inline or read from "Source" (a file or a resource), and hands it
// to its markup context when it is loaded; the context runs the code of a
// whole tree once the tree is built. "Language" names the scripting engine
// ("JScript" when unset); every script of one build must name the same one.
// "Requires" is accepted and has no effect.

#include "toolkit/markup/extensions/KTPMarkupExtension.h"

class CKTPMarkupKtpScript : public CKTPMarkupExtension {
  DECLARE_MARKUPCLASS(CKTPMarkupKtpScript)

 public:
  CKTPMarkupKtpScript() = default;
  ~CKTPMarkupKtpScript() override;

  // Text pieces accumulate into the code; inline text beside a "Source"
  // is a load error. Anything else goes to the object base.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  // Adds the inline code, or the decoded text of the source, to the
  // context's scripts. Load errors: the source's path, stream or read
  // failure with its HRESULT's text, and what the context raises.
  void OnLoaded(CKTPMarkupBuilder* pBuilder) override;

  // The inline code collected so far (NULL before any text).
  BSTR GetContent() const { return m_bstrContent; }

  static CKTPMarkupDependencyProperty* m_pLanguageProperty;
  static CKTPMarkupDependencyProperty* m_pSourceProperty;
  static CKTPMarkupDependencyProperty* m_pRequiresProperty;

 private:
  BSTR m_bstrContent = nullptr;
};
