#pragma once
// What the script element tests share: markup built in a context with its
// error text, members read and called through automation, and a context
// that offers scripts one more item ("Host": the markup text it is given,
// and ways to let go of the tree and the context's scripts from a script).
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"

namespace script_test {

// The prefix declaration markup with script elements carries.
constexpr wchar_t kKtp[] = L"xmlns:ktp='urn:ktp-markup'";

// A host object for scripts: "Text" (read), "ReleaseTree" (drops the
// reference handed to it), "Cleanup" (resets the context's scripts, fonts
// and images, as a host letting go does).
class CHostItem : public CCmdTarget {
 public:
  explicit CHostItem(CKTPMarkupContext* pContext) : m_pContext(pContext) { EnableAutomation(); }
  std::wstring text;
  CKTPMarkupUIElement* pTree = nullptr;  // one reference, dropped by ReleaseTree
  int nReleases = 0;

 protected:
  BSTR GetText() { return ::SysAllocString(text.c_str()); }
  void ReleaseTree();
  void CleanupContext();
  DECLARE_DISPATCH_MAP()

 private:
  CKTPMarkupContext* m_pContext;
};

// A context that runs scripts and adds "Host" to what they see.
class CHostContext : public CKTPMarkupContext {
 public:
  CHostContext();
  void GetScriptItemNames(CStringList& names) override;
  HRESULT GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown) override;
  CHostItem* Host() { return m_pHost; }

 protected:
  ~CHostContext() override;

 private:
  CHostItem* m_pHost;
};

// Builds the text in the context: the root (one reference) or NULL with
// the builder's error text.
CKTPMarkupUIElement* Build(CKTPMarkupContext* pContext, const std::wstring& text, std::wstring* pError = nullptr);

// A member read through automation, as text ("(error 0x...)" when the read
// fails, "(null)" for an empty value).
std::wstring Read(CKTPMarkupObject* pObject, LPCWSTR lpszMember);
// The Tag of the named element of the tree.
std::wstring TagOf(CKTPMarkupObject* pRoot, LPCWSTR lpszName);

// A file of the bytes in the temporary folder; its path (the file is the
// caller's to delete).
std::wstring WriteTempFile(const wchar_t* lpszName, const std::string& bytes);

// Raises MouseLeftButtonUp (or Down) on the named element; whether it was
// handled.
bool Click(CKTPMarkupObject* pRoot, LPCWSTR lpszName, bool bDown = false);

}  // namespace script_test
