#pragma once
// Builds a plain dialog template in memory for tests: a caption, a font and
// a list of controls of the system's predefined classes.

#include <windows.h>

#include <vector>

namespace platform_test {

class DialogTemplate {
 public:
  DialogTemplate(const wchar_t* caption, DWORD style, short cx, short cy) {
    dword(style | DS_SETFONT);
    dword(0);
    countAt_ = words_.size();
    words_.push_back(0);
    words_.push_back(10);
    words_.push_back(10);
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // standard class
    text(caption);
    words_.push_back(8);
    text(L"MS Shell Dlg");
  }

  // cls: 0x80 button, 0x81 edit, 0x82 static.
  DialogTemplate& add(WORD cls, WORD id, DWORD style, short x, short y, short cx, short cy, const wchar_t* title) {
    if (words_.size() % 2) words_.push_back(0);  // items start on a DWORD boundary
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(cls);
    text(title);
    words_.push_back(0);  // no creation data
    ++words_[countAt_];
    return *this;
  }

  LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

 private:
  void dword(DWORD v) {
    words_.push_back(LOWORD(v));
    words_.push_back(HIWORD(v));
  }
  void text(const wchar_t* s) {
    for (; *s; ++s) words_.push_back(static_cast<WORD>(*s));
    words_.push_back(0);
  }
  std::vector<WORD> words_;
  size_t countAt_ = 0;
};

}  // namespace platform_test
