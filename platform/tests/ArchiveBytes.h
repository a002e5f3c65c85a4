// What the archive tests share: an archive stored into bytes and loaded back
// from them, the cause of an archive exception, and a source that cannot
// tell its length (like a pipe), against which no count can be checked.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace archive_bytes {

using Bytes = std::vector<BYTE>;

// The bytes fn writes through a storing archive.
template <class Fn>
Bytes store(Fn fn) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    fn(ar);
    ar.Close();
  }
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Runs fn on a loading archive over a copy of bytes.
template <class Fn>
void load(Bytes bytes, Fn fn) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  fn(ar);
}

// The archive exception's cause, or -1 when nothing was thrown.
template <class Fn>
int archiveCause(Fn fn) {
  try {
    fn();
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

class CUnsizedFile : public CFile {
 public:
  explicit CUnsizedFile(Bytes bytes) : m_bytes(std::move(bytes)) {}
  UINT Read(void* lpBuf, UINT nCount) override {
    const UINT take = static_cast<UINT>(std::min<size_t>(nCount, m_bytes.size() - m_position));
    std::memcpy(lpBuf, m_bytes.data() + m_position, take);
    m_position += take;
    return take;
  }
  ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
  ULONGLONG GetPosition() const override { AfxThrowNotSupportedException(); }

 private:
  Bytes m_bytes;
  size_t m_position = 0;
};

// Writes each value (as a byte, a word and a double word) at every offset of
// valid and asks passes(mutated) of each copy. Returns where the first copy
// that did not pass was mutated, or an empty text when all passed.
template <class Passes>
std::string firstFailingMutation(const Bytes& valid, std::initializer_list<BYTE> bytes,
                                 std::initializer_list<WORD> words, std::initializer_list<DWORD> dwords,
                                 Passes passes) {
  for (size_t offset = 0; offset < valid.size(); ++offset) {
    auto fails = [&](const void* value, size_t size) {
      Bytes copy = valid;
      std::memcpy(copy.data() + offset, value, std::min(size, copy.size() - offset));
      return !passes(copy);
    };
    for (const BYTE value : bytes)
      if (fails(&value, 1)) return "byte " + std::to_string(value) + " at " + std::to_string(offset);
    for (const WORD value : words)
      if (fails(&value, 2)) return "word " + std::to_string(value) + " at " + std::to_string(offset);
    for (const DWORD value : dwords)
      if (fails(&value, 4)) return "dword " + std::to_string(value) + " at " + std::to_string(offset);
  }
  return {};
}

}  // namespace archive_bytes
