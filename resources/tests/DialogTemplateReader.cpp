/*
 * Decodes an extended dialog template resource of a loaded module into a DialogTemplate, so its
 * caption, font and controls can be examined without creating a window. A bounds-checked cursor
 * walks the bytes strictly in stored order, since strings of varying length leave no later field
 * at a fixed offset. A missing resource, a template that is not extended or data that ends early
 * gives nullopt.
 */
#include "DialogTemplateReader.h"

#include <cstring>

namespace {

class Cursor {
 public:
  Cursor(const BYTE* begin, const BYTE* end) : m_p(begin), m_begin(begin), m_end(end) {}
  bool ok() const { return m_ok; }
  template <class T>
  T read() {
    T value{};
    if (m_p + sizeof(T) > m_end) {
      m_ok = false;
      return value;
    }
    std::memcpy(&value, m_p, sizeof(T));
    m_p += sizeof(T);
    return value;
  }
  std::wstring readString() {
    std::wstring s;
    for (WORD c = read<WORD>(); m_ok && c; c = read<WORD>()) s.push_back(static_cast<wchar_t>(c));
    return s;
  }
  // A name or an ordinal (0xFFFF followed by the number); returns the ordinal.
  WORD readNameOrOrdinal(std::wstring& name) {
    // The first word decides the form: 0 means absent, 0xFFFF announces a number, and any other
    // value is already the first character of the name. FFFF 0080 returns 0x80 and leaves name
    // untouched.
    const WORD first = read<WORD>();
    if (first == 0) return 0;
    if (first == 0xFFFF) return read<WORD>();
    name.push_back(static_cast<wchar_t>(first));
    name += readString();
    return 0;
  }
  void skip(size_t n) {
    if (m_p + n > m_end) m_ok = false;
    m_p += n;
  }
  void alignDword() {
    while ((m_p - m_begin) % 4) ++m_p;
  }

 private:
  const BYTE* m_p;
  const BYTE* m_begin;
  const BYTE* m_end;
  // Never set back to true, so one check after many reads covers them all.
  bool m_ok = true;
};

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplate(HMODULE hModule, WORD id) {
  HRSRC hRes = FindResourceW(hModule, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!hRes) return std::nullopt;
  HGLOBAL hData = LoadResource(hModule, hRes);
  const auto* pData = static_cast<const BYTE*>(LockResource(hData));
  if (!pData) return std::nullopt;
  Cursor in(pData, pData + SizeofResource(hModule, hRes));

  DialogTemplate t;
  const WORD version = in.read<WORD>();
  const WORD signature = in.read<WORD>();
  t.extended = version == 1 && signature == 0xFFFF;
  if (!t.extended) return std::nullopt;
  in.read<DWORD>();  // help id
  t.exStyle = in.read<DWORD>();
  t.style = in.read<DWORD>();
  const WORD count = in.read<WORD>();
  in.read<short>();
  in.read<short>();
  t.cx = in.read<short>();
  t.cy = in.read<short>();
  std::wstring ignored;
  in.readNameOrOrdinal(ignored);  // menu
  in.readNameOrOrdinal(ignored);  // class
  t.caption = in.readString();
  // The font fields exist only with this style bit; reading them without it would consume the
  // first item.
  if (t.style & DS_SETFONT) {
    t.pointSize = in.read<WORD>();
    t.weight = in.read<WORD>();
    in.read<BYTE>();
    in.read<BYTE>();
    t.face = in.readString();
  }
  for (WORD i = 0; i < count && in.ok(); ++i) {
    in.alignDword();
    DialogItem item;
    in.read<DWORD>();  // help id
    item.exStyle = in.read<DWORD>();
    item.style = in.read<DWORD>();
    const short x = in.read<short>(), y = in.read<short>(), cx = in.read<short>(), cy = in.read<short>();
    // Stored as position and size: x 7 and cx 50 give right 57.
    item.rect = RECT{x, y, x + cx, y + cy};
    item.id = in.read<DWORD>();
    item.classAtom = in.readNameOrOrdinal(item.className);
    item.textOrdinal = in.readNameOrOrdinal(item.text);
    in.skip(in.read<WORD>());
    t.items.push_back(item);
  }
  if (!in.ok()) return std::nullopt;
  return t;
}
