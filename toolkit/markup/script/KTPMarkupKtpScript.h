#pragma once
// CKTPMarkupKtpScript: the "ktp:Script" element. It carries script code,
// written inline or read from "Source" (a file or a resource), and hands it
// to its markup context when it is loaded; the context runs the code of a
// whole tree once the tree is built. "Language" names the scripting engine
// ("JScript" when unset); every script of one build must name the same one.
// "Requires" is accepted and has no effect.
//
// Scripts run only where the context's host enabled them: elsewhere the
// element is a load error before any source is read. A source follows the
// rules of every source (a file or a resource, never a device or a pipe,
// KTPStreams.h); a file must be named as a script (".js" or ".vbs") and
// what it holds must be script text within kMaxSourceBytes. A file that is
// not is refused without a word of what it holds: a script error quotes
// the line it stops at, and markup must not read any file into an error.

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

  // The longest source read as script text.
  static constexpr ULONG kMaxSourceBytes = 4u << 20;
  // Whether decoded source text is script text: no NUL and no control
  // character besides tab, line breaks and form feed.
  static BOOL IsScriptText(const wchar_t* lpszText, UINT nLength);
  // Whether a source file's name ends in a script's extension.
  static BOOL IsScriptFileName(const wchar_t* lpszPath);

  // The inline code collected so far (NULL before any text).
  BSTR GetContent() const { return m_bstrContent; }

  static CKTPMarkupDependencyProperty* m_pLanguageProperty;
  static CKTPMarkupDependencyProperty* m_pSourceProperty;
  static CKTPMarkupDependencyProperty* m_pRequiresProperty;

 private:
  BSTR m_bstrContent = nullptr;
};
