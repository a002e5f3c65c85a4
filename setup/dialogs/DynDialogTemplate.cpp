/*
 * Builds a dialog template in memory in two passes. TemplateSize adds up the pieces that
 * WriteTemplate then puts down through Writer, and both depend on byAtom and textBytes, so a
 * change to the layout has to be made on both sides. The size comes first because Writer checks no
 * bounds and relies on dest being large enough.
 */
#include "setup/dialogs/DynDialogTemplate.h"

#include <cstring>
#include <cwchar>

#include "setup/dialogs/DynDialogItemEx.h"

namespace dyn_template {
namespace {

// Includes the terminator and takes null as empty: null gives 2 bytes, "OK" gives 6.
size_t textBytes(LPCWSTR text) { return (std::wcslen(text != nullptr ? text : L"") + 1) * sizeof(WCHAR); }

// 62 becomes 64; 64 stays 64.
size_t alignUp4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

bool byAtom(const CDynDialogItemEx& item) { return item.m_nType >= kDynTypeButton && item.m_nType <= kDynTypeComboBox; }

size_t classBytes(const CDynDialogItemEx& item) {
  return byAtom(item) ? 2 * sizeof(WORD) : textBytes(item.m_strClassName);
}

// DLGITEMTEMPLATE (18 bytes), class, title, creation-data size word.
size_t itemBytes(const CDynDialogItemEx& item) {
  return sizeof(DLGITEMTEMPLATE) + classBytes(item) + textBytes(item.m_strText) + sizeof(WORD);
}

class Writer {
 public:
  explicit Writer(BYTE* dest) : base_(dest), at_(dest) {}
  void bytes(const void* data, size_t n) {
    std::memcpy(at_, data, n);
    at_ += n;
  }
  void word(WORD w) { bytes(&w, sizeof w); }
  void text(LPCWSTR s) { bytes(s != nullptr ? s : L"", textBytes(s)); }
  // Measured from base_, not from the address, to agree with TemplateSize. Skipped bytes are left
  // as they were.
  void align4() { at_ = base_ + alignUp4(static_cast<size_t>(at_ - base_)); }

 private:
  BYTE* base_;
  BYTE* at_;
};

}  // namespace

size_t TemplateSize(LPCWSTR caption, LPCWSTR face, const std::vector<const CDynDialogItemEx*>& items) {
  // Header (18), menu and class words (4), font size word (2).
  size_t size = 24 + textBytes(caption) + textBytes(face);
  // Pads before an item, never after the last. With caption "Hi" and an empty face the header ends
  // at 24 + 6 + 2 = 32; a button "OK" adds 18 + 4 + 6 + 2 = 30, so a second item starts at 64, not
  // 62.
  for (const CDynDialogItemEx* item : items) size = alignUp4(size) + itemBytes(*item);
  return size;
}

void WriteTemplate(BYTE* dest, const DLGTEMPLATE& header, LPCWSTR caption, WORD pointSize, LPCWSTR face,
                   const std::vector<const CDynDialogItemEx*>& items) {
  Writer out(dest);
  // DLGTEMPLATE is 18 bytes on the wire; the struct may carry padding.
  out.bytes(&header.style, 4);
  out.bytes(&header.dwExtendedStyle, 4);
  out.word(header.cdit);
  out.word(static_cast<WORD>(header.x));
  out.word(static_cast<WORD>(header.y));
  out.word(static_cast<WORD>(header.cx));
  out.word(static_cast<WORD>(header.cy));
  out.word(0);  // no menu
  out.word(0);  // the default dialog class
  out.text(caption);
  out.word(pointSize);
  out.text(face);
  for (const CDynDialogItemEx* item : items) {
    out.align4();
    out.bytes(&item->m_dwStyle, 4);
    out.bytes(&item->m_dwExStyle, 4);
    out.word(static_cast<WORD>(item->m_rect.left));
    out.word(static_cast<WORD>(item->m_rect.top));
    // The template holds width and height, not right and bottom.
    out.word(static_cast<WORD>(item->m_rect.right - item->m_rect.left));
    out.word(static_cast<WORD>(item->m_rect.bottom - item->m_rect.top));
    out.word(static_cast<WORD>(item->m_nID));
    if (byAtom(*item)) {
      out.word(0xFFFF);
      out.word(static_cast<WORD>(item->m_nType));
    } else {
      out.text(item->m_strClassName);
    }
    out.text(item->m_strText);
    out.word(0);  // no creation data
  }
}

}  // namespace dyn_template
