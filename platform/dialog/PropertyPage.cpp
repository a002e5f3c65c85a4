/*
 * Creates property pages as child windows, whatever window styles their templates ask for. Both
 * ways of creation copy the template, rewrite the styles in the copy with childTemplate and pass
 * it to CreateFromTemplate. A resource comes with its size, but a template in memory does not, so
 * CreateIndirect first measures it with TemplateWalker. The page also replaces the dialog's
 * closing behaviour, since it does not end itself.
 */
#include "platform/dialog/PropertyPage.h"

#include <cstring>
#include <vector>

#include "platform/core/Module.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// Walks a dialog template (either layout) to learn its size in bytes, so that
// a copy can be made; 0 when the template is malformed beyond a sane size.
class TemplateWalker {
 public:
  explicit TemplateWalker(const BYTE* p) : m_base(p), m_p(p) {}

  size_t size() {
    const auto* words = reinterpret_cast<const WORD*>(m_base);
    // An extended template opens with version 1 and the signature 0xFFFF; in the classic layout
    // these bytes are the style.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    DWORD style = 0;
    WORD items = 0;
    if (extended) {
      std::memcpy(&style, m_base + 12, sizeof style);
      std::memcpy(&items, m_base + 16, sizeof items);
      // The fixed header: version, signature, help id, extended style, style, item count and four
      // coordinates make 2+2+4+4+4+2+8 = 26 bytes. The classic one has no version, signature or
      // help id, which leaves 18.
      m_p += 26;
    } else {
      std::memcpy(&style, m_base, sizeof style);
      std::memcpy(&items, m_base + 8, sizeof items);
      m_p += 18;
    }
    skipNameOrOrdinal();  // menu
    skipNameOrOrdinal();  // class
    skipString();         // title
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
      m_p += extended ? 6 : 2;  // point size (and weight, italic, charset)
      skipString();
    }
    for (WORD i = 0; i < items; ++i) {
      // Items start on 4-byte boundaries counted from the template's start, not from its address:
      // after offset 46 the next item is at 48.
      align();
      m_p += extended ? 24 : 18;
      skipNameOrOrdinal();  // class
      skipNameOrOrdinal();  // title
      WORD extra = word();
      if (extended) {
        m_p += extra;
      } else if (extra != 0) {
        // For 4 bytes of creation data the classic count is 6, and 6 - 2 moves on by 4; the
        // extended count is 4 and is used as it is.
        m_p += extra - sizeof(WORD);  // the count includes itself
      }
      if (static_cast<size_t>(m_p - m_base) > kLimit) return 0;
    }
    return static_cast<size_t>(m_p - m_base);
  }

 private:
  static constexpr size_t kLimit = 1 << 20;
  WORD word() {
    WORD w;
    std::memcpy(&w, m_p, sizeof w);
    m_p += sizeof w;
    return w;
  }
  void align() {
    while ((m_p - m_base) % 4 != 0) ++m_p;
  }
  void skipString() {
    while (word() != 0 && static_cast<size_t>(m_p - m_base) < kLimit) {
    }
  }
  void skipNameOrOrdinal() {
    // 0xFFFF announces a one-word ordinal and 0 means empty. Any other word is already the first
    // character of a string, so skipString continues from the second.
    WORD first = word();
    if (first == 0xFFFF) {
      m_p += sizeof(WORD);
    } else if (first != 0) {
      skipString();
    }
  }
  const BYTE* m_base;
  const BYTE* m_p;
};

// A copy of the template with the page's child styles in its header.
std::vector<BYTE> childTemplate(const BYTE* source, size_t size) {
  std::vector<BYTE> copy(source, source + size);
  const auto* words = reinterpret_cast<const WORD*>(source);
  const bool extended = words[0] == 1 && words[1] == 0xFFFF;
  // The extended header stores the extended style before the style, at 8 and 12; the classic one
  // has the style first, at 0 and 4.
  BYTE* styleAt = copy.data() + (extended ? 12 : 0);
  BYTE* exStyleAt = copy.data() + (extended ? 8 : 4);
  DWORD style;
  DWORD exStyle;
  std::memcpy(&style, styleAt, sizeof style);
  std::memcpy(&exStyle, exStyleAt, sizeof exStyle);
  style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | DS_MODALFRAME | DS_CENTER | DS_SYSMODAL);
  // DS_CONTROL and WS_EX_CONTROLPARENT let Tab move between the page's controls and those of the
  // surrounding dialog.
  style |= WS_CHILD | DS_CONTROL;
  exStyle &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_APPWINDOW);
  exStyle |= WS_EX_CONTROLPARENT;
  std::memcpy(styleAt, &style, sizeof style);
  std::memcpy(exStyleAt, &exStyle, sizeof exStyle);
  return copy;
}

}  // namespace

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CPropertyPage::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
  // Without a name the page uses the template given to its constructor.
  if (lpszTemplateName == nullptr) lpszTemplateName = m_lpszTemplateName;
  if (lpszTemplateName == nullptr) return FALSE;
  const TemplateResource found = TakeTemplateResource(lpszTemplateName, pParentWnd);
  const BYTE* bytes = found.bytes;
  const DWORD size = found.size;
  HINSTANCE module = found.module;
  // 18 bytes is the classic header; childTemplate reads and writes within the first 16.
  if (bytes == nullptr || size < 18) return FALSE;
  std::vector<BYTE> page = childTemplate(bytes, size);
  m_bModal = false;
  // The copy has to last only for this call, which creates the controls before it returns.
  return CreateFromTemplate(reinterpret_cast<LPCDLGTEMPLATEW>(page.data()),
                            m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, module);
}

BOOL CPropertyPage::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  const auto* bytes = reinterpret_cast<const BYTE*>(lpDialogTemplate);
  const size_t size = TemplateWalker(bytes).size();
  if (size == 0) return FALSE;
  std::vector<BYTE> page = childTemplate(bytes, size);
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  m_bModal = false;
  return CreateFromTemplate(reinterpret_cast<LPCDLGTEMPLATEW>(page.data()),
                            m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, AfxGetResourceHandle());
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// FALSE when a DDX function refuses the page's data.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// The base version would save and call EndDialog on the page itself, for instance when Enter
// produces IDOK; OnCancel is empty for the same reason.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}
