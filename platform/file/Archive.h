#pragma once
// CArchive: the library's binary serialisation over a CFile.
//
// An archive either stores (writes) or loads (reads), never both; a call of
// the other direction throws CArchiveException (readOnly or writeOnly). All
// values are little-endian, in the library's documented layout: fixed-size
// primitives (bool and char one byte, wchar_t two), counts (WriteCount),
// strings with their length prefix, and objects with class records and
// back-references, so that an object written twice comes back as one.
//
// Loading treats the bytes as untrusted:
// - a string length or count larger than the archive can still deliver
//   throws endOfFile before anything is allocated ("can still deliver": the
//   rest of the file when its length is known, otherwise strings are read in
//   bounded chunks so that a false length costs only what was read);
// - a class or object reference outside what the archive has read, or a class
//   that is not serialisable or not derived from the class asked for, throws
//   badClass before any object is made; a stored schema the class does not
//   accept throws badSchema;
// - objects nest at most kMaxObjectDepth deep (genericException beyond).
// An object whose Serialize throws while loading is deleted, and its
// references in the archive read as null from then on.
//
// Read returns fewer bytes at the end of the data; the >> operators throw
// endOfFile instead. The buffer pointers are public for peeking: FillBuffer(n)
// makes n more bytes than m_lpBufMax - m_lpBufCur available at m_lpBufCur
// (endOfFile when the data ends first).
// Closing or destroying a storing archive writes its buffer to the file; the
// file itself stays open and is the caller's. One thread at a time.

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/file/ArchiveException.h"
#include "platform/file/File.h"
#include "platform/string/String.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  static constexpr int kMaxObjectDepth = 256;

  // lpBuf is accepted for compatibility; the archive always uses its own
  // buffer of nBufSize bytes (at least 128).
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }

  // The schema of the object being loaded; each call after the first for the
  // same object returns (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  // Storing: writes the buffer to the file. Loading: gives unread buffered
  // bytes back to a seekable file, so its position is the archive's.
  void Flush();
  void Close();  // Flush, then detach from the file
  void Abort();  // detach without writing anything
  void FillBuffer(UINT nAdditionalBytesNeeded);

  // Counts: 16 bits below 0xFFFF, else 0xFFFF and 32 bits below 0xFFFFFFFF,
  // else 0xFFFFFFFF and 64 bits.
  DWORD_PTR ReadCount();
  void WriteCount(DWORD_PTR dwCount);

  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  // The class record; null for a null record. pObTag receives the tag when the
  // record is an object reference instead (then the result is null); without
  // pObTag such a record throws badClass.
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void WriteClass(const CRuntimeClass* pClassRef);
  // Enters an object into the archive's map as if it had been written or read
  // here, so that later references to it resolve.
  void MapObject(const CObject* pOb);
  // Storing: room in the map for nHashSize objects and classes, made now, so
  // that the map does not grow while they are written. A saver that knows
  // how many objects it writes keeps the map's growth away from a memory
  // file's growth: each larger table made between two of the file's steps
  // would lie just past the file and make it move. What was mapped stays
  // mapped; more objects than that still fit (the map grows then), and room
  // that memory cannot be found for is not made. nBlockSize is accepted for
  // the library's signature.
  void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);

  CArchive& operator<<(BYTE by) { return StoreValue(by); }
  CArchive& operator<<(WORD w) { return StoreValue(w); }
  CArchive& operator<<(LONG l) { return StoreValue(l); }
  CArchive& operator<<(DWORD dw) { return StoreValue(dw); }
  CArchive& operator<<(float f) { return StoreValue(f); }
  CArchive& operator<<(double d) { return StoreValue(d); }
  CArchive& operator<<(int i) { return StoreValue(i); }
  CArchive& operator<<(short w) { return StoreValue(w); }
  CArchive& operator<<(char ch) { return StoreValue(ch); }
  CArchive& operator<<(wchar_t ch) { return StoreValue(ch); }
  CArchive& operator<<(unsigned u) { return StoreValue(u); }
  CArchive& operator<<(bool b) { return StoreValue(static_cast<BYTE>(b ? 1 : 0)); }
  CArchive& operator<<(LONGLONG n) { return StoreValue(n); }
  CArchive& operator<<(ULONGLONG n) { return StoreValue(n); }
  // Text goes through CString; a bare pointer would otherwise become a bool.
  CArchive& operator<<(const wchar_t*) = delete;
  CArchive& operator<<(const char*) = delete;

  CArchive& operator>>(BYTE& by) { return LoadValue(by); }
  CArchive& operator>>(WORD& w) { return LoadValue(w); }
  CArchive& operator>>(LONG& l) { return LoadValue(l); }
  CArchive& operator>>(DWORD& dw) { return LoadValue(dw); }
  CArchive& operator>>(float& f) { return LoadValue(f); }
  CArchive& operator>>(double& d) { return LoadValue(d); }
  CArchive& operator>>(int& i) { return LoadValue(i); }
  CArchive& operator>>(short& w) { return LoadValue(w); }
  CArchive& operator>>(char& ch) { return LoadValue(ch); }
  CArchive& operator>>(wchar_t& ch) { return LoadValue(ch); }
  CArchive& operator>>(unsigned& u) { return LoadValue(u); }
  CArchive& operator>>(bool& b);
  CArchive& operator>>(LONGLONG& n) { return LoadValue(n); }
  CArchive& operator>>(ULONGLONG& n) { return LoadValue(n); }

  // Strings: a length prefix and the characters, no terminator. A CString is
  // written as UTF-16: the byte 0xFF and the word 0xFFFE, then the length as
  // a byte below 0xFF, else 0xFF and a word below 0xFFFE, else 0xFFFF and a
  // double word below 0xFFFFFFFF, else that and 64 bits. Without the 0xFFFE
  // marker the characters are narrow, in the ANSI code page.
  friend CArchive& operator<<(CArchive& ar, const CString& str);
  friend CArchive& operator>>(CArchive& ar, CString& str);

  BYTE* m_lpBufCur;
  BYTE* m_lpBufMax;
  CString m_strFileName;

 private:
  struct LoadEntry {
    void* pointer;
    bool isClass;
  };

  // The objects and classes a storing archive has written, with their
  // indices: one table probed in place and doubled when half full, so that
  // storing thousands of objects takes a few heap blocks rather than one per
  // object (blocks that would land between the growing file's steps and make
  // a memory file move at every step).
  class StoreMap {
   public:
    // The index of p, 0 when it has none.
    DWORD Find(const void* p) const;
    // Adds p (never null) with nIndex; false when p has an index already.
    bool Add(const void* p, DWORD nIndex);
    // Room for nCount entries without growing.
    void Reserve(size_t nCount);

   private:
    struct Slot {
      const void* key;
      DWORD index;
    };
    size_t SlotOf(const void* p) const;
    // Moves the entries to a table of nSlots (a power of two, more than
    // twice the entries), made before anything changes.
    void Rehash(size_t nSlots);
    std::vector<Slot> m_slots;  // empty, or a power of two slots; a null key is free
    size_t m_nCount = 0;
  };

  template <class T>
  CArchive& StoreValue(T value) {
    if (IsLoading()) ThrowCause(CArchiveException::readOnly);
    if (m_lpBufMax - m_lpBufCur < static_cast<ptrdiff_t>(sizeof(T))) Flush();
    std::memcpy(m_lpBufCur, &value, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
  }
  template <class T>
  CArchive& LoadValue(T& value) {
    if (IsStoring()) ThrowCause(CArchiveException::writeOnly);
    if (m_lpBufMax - m_lpBufCur < static_cast<ptrdiff_t>(sizeof(T))) {
      FillBuffer(static_cast<UINT>(sizeof(T) - (m_lpBufMax - m_lpBufCur)));
    }
    std::memcpy(&value, m_lpBufCur, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
  }

  [[noreturn]] void ThrowCause(int cause) const;
  void ReadExactly(void* lpBuf, size_t nCount);
  // Bytes the archive can still deliver; ~0 when the file cannot tell.
  ULONGLONG Deliverable() const;
  void RequireDeliverable(ULONGLONG nBytes) const;
  void CheckMapRoom() const;
  ULONGLONG ReadStringLength(bool& bUnicode);

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_buffer;
  BYTE* m_lpBufStart;
  bool m_bLengthKnown;
  UINT m_nObjectSchema;
  int m_nDepth;
  DWORD m_nMapCount;  // next index of the store map; 0 is the null reference
  StoreMap m_storeMap;
  std::vector<LoadEntry> m_loadArray;
  std::unordered_map<const CRuntimeClass*, UINT> m_loadSchemas;
};

CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
