/*
 * Moves values, strings and object graphs between memory and a CFile through one buffer, in one
 * direction per archive. Storing fills the buffer and empties it with Flush; loading consumes from
 * m_lpBufCur up to m_lpBufMax and refills from the file. WriteObject and ReadObject handle the
 * class record, enter the object in a map, then call its Serialize, which may come back here for
 * nested objects. Both directions number classes and objects from 1 in stream order, so a
 * reference is only a number and the two numberings must stay in step.
 */
#include "platform/file/Archive.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Object and class tags of the documented layout.
constexpr WORD kNullTag = 0;
// The first word of a record tells its kind: 0 is null, 1 to 0x7FFE an object index, 0x7FFF
// announces a 32-bit tag, 0x8001 to 0xFFFE is a class index with the top bit set, and 0xFFFF
// starts a new class record.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Stays below the kBigClassTag bit, so an index combined with that flag can always be taken apart
// again.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Room asked for beyond this many entries is left to the map's own growth:
// kept at most half full, the table holds 4 Mi slots of 16 bytes for them
// on this 64-bit target, 64 MB.
constexpr size_t kMaxStoreRoom = 1u << 20;

constexpr UINT kNotSerialisable = 0xFFFF;
constexpr int kMinBufferSize = 128;
// A class name longer than this is not one of ours.
constexpr WORD kMaxClassName = 64;
// Strings arrive in chunks of this many bytes when the file cannot tell how
// much it holds, so a false length costs at most what was really there.
constexpr size_t kStringChunk = 64 * 1024;

constexpr ULONGLONG kUnknown = std::numeric_limits<ULONGLONG>::max();

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_lpBufCur(nullptr),
      m_lpBufMax(nullptr),
      m_pFile(pFile),
      m_nMode(nMode),
      m_lpBufStart(nullptr),
      m_bLengthKnown(false),
      m_nObjectSchema(static_cast<UINT>(-1)),
      m_nDepth(0),
      m_nMapCount(1) {
  if (pFile == nullptr) AfxThrowInvalidArgException();
  // The minimum keeps the buffer larger than any primitive, so an 8-byte value fits once
  // StoreValue has flushed or LoadValue has refilled.
  m_buffer.resize(static_cast<size_t>(std::max(nBufSize, kMinBufferSize)));
  m_lpBufStart = m_buffer.data();
  m_lpBufCur = m_lpBufStart;
  // m_lpBufMax depends on the direction: when loading it ends the bytes read so far (none yet),
  // when storing it ends the buffer itself.
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_buffer.size();
  // Entry 0 stands for the null reference, so the first class or object read gets index 1,
  // matching m_nMapCount, which starts at 1.
  m_loadArray.push_back({nullptr, false});
  // The path only labels exceptions here, so failing to get it leaves the name empty and the
  // archive usable.
  try {
    m_strFileName = pFile->GetFilePath();
  } catch (CException* e) {
    e->Delete();
  }
  // A file in memory or on disk knows its length and position; a pipe or a
  // device does not, whatever GetLength would answer.
  m_bLengthKnown = pFile->m_hFile == CFile::hFileNull || GetFileType(pFile->m_hFile) == FILE_TYPE_DISK;
}

CArchive::~CArchive() {
  if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
    // An exception must not leave a destructor, so a failed final write is dropped here. A caller
    // that needs to know about it has to call Close itself first.
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  Abort();
}

void CArchive::ThrowCause(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

UINT CArchive::GetObjectSchema() {
  const UINT schema = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return schema;
}

void CArchive::Flush() {
  if (m_pFile == nullptr) return;
  if (IsStoring()) {
    // The position is reset only after Write returns; if it throws, the bytes still count as
    // pending.
    if (m_lpBufCur != m_lpBufStart) m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
    m_lpBufCur = m_lpBufStart;
    return;
  }
  if (m_lpBufMax != m_lpBufCur && m_bLengthKnown) {
    // The file is ahead of the archive by the unread bytes. With 4096 bytes read and 100 consumed,
    // this seeks back 3996. When the length is unknown there is no seek, and the unread bytes stay
    // in the buffer.
    m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
  }
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_pFile = nullptr;
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_buffer.size();
}

void CArchive::FillBuffer(UINT nAdditionalBytesNeeded) {
  if (IsStoring()) ThrowCause(CArchiveException::writeOnly);
  const size_t unread = static_cast<size_t>(m_lpBufMax - m_lpBufCur);
  // The request counts bytes beyond those unread: for a double with 2 bytes left, LoadValue asks
  // for 6 and needed is 8. Unread bytes move to the front first, so a value split across two reads
  // ends up contiguous.
  const size_t needed = unread + nAdditionalBytesNeeded;
  if (needed > m_buffer.size()) ThrowCause(CArchiveException::bufferFull);
  if (nAdditionalBytesNeeded == 0) return;
  if (m_pFile == nullptr) ThrowCause(CArchiveException::endOfFile);
  std::memmove(m_lpBufStart, m_lpBufCur, unread);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + unread;
  // Fill the whole buffer when the data allows, but never wait for more than
  // was asked once it has arrived: a pipe may deliver in small chunks.
  while (static_cast<size_t>(m_lpBufMax - m_lpBufCur) < needed) {
    const size_t room = m_buffer.size() - static_cast<size_t>(m_lpBufMax - m_lpBufStart);
    const UINT read = m_pFile->Read(m_lpBufMax, static_cast<UINT>(room));
    if (read == 0) ThrowCause(CArchiveException::endOfFile);
    m_lpBufMax += read;
  }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (IsStoring()) ThrowCause(CArchiveException::writeOnly);
  if (nMax == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    // The file is read only once the buffer is used up, which keeps the bytes in order even when a
    // large read goes straight to the caller. After Close or Abort there is no file, and the loop
    // ends with what it has.
    if (m_lpBufCur == m_lpBufMax) {
      if (m_pFile == nullptr) break;
      const UINT left = nMax - done;
      if (left >= m_buffer.size()) {
        // Large reads bypass the buffer.
        const UINT read = m_pFile->Read(out + done, left);
        if (read == 0) break;
        done += read;
        continue;
      }
      m_lpBufCur = m_lpBufMax = m_lpBufStart;
      const UINT read = m_pFile->Read(m_lpBufStart, static_cast<UINT>(m_buffer.size()));
      if (read == 0) break;
      m_lpBufMax += read;
    }
    const UINT take = std::min<UINT>(nMax - done, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    std::memcpy(out + done, m_lpBufCur, take);
    m_lpBufCur += take;
    done += take;
  }
  return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (IsLoading()) ThrowCause(CArchiveException::readOnly);
  if (nMax == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (m_pFile == nullptr) ThrowCause(CArchiveException::genericException);
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  const size_t room = static_cast<size_t>(m_lpBufMax - m_lpBufCur);
  if (nMax <= room) {
    std::memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
    return;
  }
  // Buffered bytes must reach the file before anything written past the buffer. With 4000 of 4096
  // bytes used, a write of 200 does not fit in the remaining 96: the 4000 are flushed and the 200
  // start a fresh buffer.
  Flush();
  if (nMax >= m_buffer.size()) {
    m_pFile->Write(in, nMax);
    return;
  }
  std::memcpy(m_lpBufCur, in, nMax);
  m_lpBufCur += nMax;
}

void CArchive::ReadExactly(void* lpBuf, size_t nCount) {
  BYTE* out = static_cast<BYTE*>(lpBuf);
  while (nCount > 0) {
    // Read takes a UINT, so a larger size_t request is split into pieces of at most 1 GiB. Unlike
    // Read, a short piece throws.
    const UINT chunk = static_cast<UINT>(std::min<size_t>(nCount, 0x40000000));
    if (Read(out, chunk) != chunk) ThrowCause(CArchiveException::endOfFile);
    out += chunk;
    nCount -= chunk;
  }
}

CArchive& CArchive::operator>>(bool& b) {
  // Read as a byte and compared, because copying a byte other than 0 or 1 into a bool would be
  // undefined; any non-zero byte loads as true.
  BYTE value = 0;
  LoadValue(value);
  b = value != 0;
  return *this;
}

ULONGLONG CArchive::Deliverable() const {
  const ULONGLONG buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
  if (m_pFile == nullptr) return buffered;
  if (!m_bLengthKnown) return kUnknown;
  try {
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG position = m_pFile->GetPosition();
    // Unread bytes are already behind the file position, so they are added back: length 10000,
    // position 4096 and 96 unread give 6000. A position past the end counts as nothing left.
    return buffered + (length > position ? length - position : 0);
  } catch (CException* e) {
    e->Delete();
    return kUnknown;
  }
}

void CArchive::RequireDeliverable(ULONGLONG nBytes) const {
  // Answered from the buffer when possible, without asking the file. An unknown length passes, and
  // the reads that follow find the end themselves.
  if (nBytes <= static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur)) return;
  const ULONGLONG deliverable = Deliverable();
  if (deliverable != kUnknown && nBytes > deliverable) ThrowCause(CArchiveException::endOfFile);
}

DWORD_PTR CArchive::ReadCount() {
  WORD wCount = 0;
  *this >> wCount;
  ULONGLONG count = wCount;
  if (wCount == 0xFFFF) {
    DWORD dwCount = 0;
    *this >> dwCount;
    count = dwCount;
    if (dwCount == 0xFFFFFFFF) *this >> count;
  }
  // Every counted item takes at least one byte, so a count beyond what is left
  // can only be damage; refusing it here keeps callers from sizing by it.
  RequireDeliverable(count);
  // Matters only where DWORD_PTR is 32 bits wide and the cast below would cut the count.
  if (count > std::numeric_limits<DWORD_PTR>::max()) ThrowCause(CArchiveException::endOfFile);
  return static_cast<DWORD_PTR>(count);
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
  const ULONGLONG count = dwCount;
  // 0xFFFF itself takes the long form, since that word announces it: 65535 is written as 0xFFFF
  // and then the double word 0x0000FFFF.
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (count < 0xFFFFFFFF) {
    *this << static_cast<DWORD>(count);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF) << count;
}

// ---- strings

ULONGLONG CArchive::ReadStringLength(bool& bUnicode) {
  bUnicode = false;
  BYTE bLength = 0;
  *this >> bLength;
  if (bLength < 0xFF) return bLength;
  WORD wLength = 0;
  *this >> wLength;
  if (wLength == 0xFFFE) {
    // The UTF-16 marker, recognised once; the length follows it.
    bUnicode = true;
    *this >> bLength;
    if (bLength < 0xFF) return bLength;
    *this >> wLength;
  }
  // After the marker a second 0xFFFE counts as the plain length 65534, although operator<< writes
  // that length as a double word.
  if (wLength < 0xFFFF) return wLength;
  DWORD dwLength = 0;
  *this >> dwLength;
  if (dwLength < 0xFFFFFFFF) return dwLength;
  ULONGLONG qwLength = 0;
  *this >> qwLength;
  return qwLength;
}

CArchive& operator<<(CArchive& ar, const CString& str) {
  const ULONGLONG length = static_cast<ULONGLONG>(str.GetLength());
  // An empty string is the four bytes FF FE FF 00. A length of 300 gives FF FE FF, then FF 2C 01,
  // then 600 bytes of characters.
  ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
  if (length < 0xFF) {
    ar << static_cast<BYTE>(length);
  } else {
    ar << static_cast<BYTE>(0xFF);
    // The limit is 0xFFFE rather than 0xFFFF because a reader takes that word for the UTF-16
    // marker.
    if (length < 0xFFFE) {
      ar << static_cast<WORD>(length);
    } else {
      ar << static_cast<WORD>(0xFFFF);
      if (length < 0xFFFFFFFF) {
        ar << static_cast<DWORD>(length);
      } else {
        ar << static_cast<DWORD>(0xFFFFFFFF) << length;
      }
    }
  }
  if (length) ar.Write(str.GetString(), static_cast<UINT>(length * sizeof(wchar_t)));
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& str) {
  bool bUnicode = false;
  const ULONGLONG length = ar.ReadStringLength(bUnicode);
  const ULONGLONG unit = bUnicode ? sizeof(wchar_t) : 1;
  // Tested before the multiplication, so length * unit cannot overflow, and the narrow path can
  // later pass its size as an int.
  if (length > static_cast<ULONGLONG>(std::numeric_limits<int>::max())) ar.ThrowCause(CArchiveException::endOfFile);
  ar.RequireDeliverable(length * unit);
  if (bUnicode) {
    std::wstring text;
    for (ULONGLONG left = length; left > 0;) {
      const size_t take = static_cast<size_t>(std::min<ULONGLONG>(left, kStringChunk / sizeof(wchar_t)));
      const size_t had = text.size();
      text.resize(had + take);
      ar.ReadExactly(text.data() + had, take * sizeof(wchar_t));
      left -= take;
    }
    // The target is assigned only after all characters have arrived, so a read that throws leaves
    // str as it was.
    str = CString(text);
    return ar;
  }
  std::string bytes;
  for (ULONGLONG left = length; left > 0;) {
    const size_t take = static_cast<size_t>(std::min<ULONGLONG>(left, kStringChunk));
    const size_t had = bytes.size();
    bytes.resize(had + take);
    ar.ReadExactly(bytes.data() + had, take);
    left -= take;
  }
  std::wstring text;
  if (!bytes.empty()) {
    const int size = static_cast<int>(bytes.size());
    // The first call only measures, as several bytes may form one character. If the conversion
    // fails, the result is an empty string.
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (wide > 0) {
      text.resize(static_cast<size_t>(wide));
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), wide);
    }
  }
  str = CString(text);
  return ar;
}

// ---- classes and objects

void CRuntimeClass::Store(CArchive& ar) const {
  // The versionable flag belongs to the running class and is left out of the record. The name
  // follows its length without a terminator.
  const size_t length = std::strlen(m_lpszClassName);
  ar << static_cast<WORD>(m_wSchema & ~VERSIONABLE_SCHEMA) << static_cast<WORD>(length);
  ar.Write(m_lpszClassName, static_cast<UINT>(length));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD schema = 0;
  WORD length = 0;
  ar >> schema >> length;
  if (pwSchemaNum) *pwSchemaNum = schema;
  // Leaves room for the terminator, so at most 63 characters are accepted. A name too long or cut
  // short returns null, which ReadClass turns into badClass.
  if (length >= kMaxClassName) return nullptr;
  char name[kMaxClassName] = {};
  if (ar.Read(name, length) != length) return nullptr;
  name[length] = '\0';
  return FromName(name);
}

size_t CArchive::StoreMap::SlotOf(const void* p) const {
  // Fibonacci hashing of the address: objects lie a heap block apart, so the
  // low bits alone would crowd a few slots.
  const ULONGLONG h = static_cast<ULONGLONG>(reinterpret_cast<UINT_PTR>(p)) * 0x9E3779B97F4A7C15ull;
  // The mask works only for a power of two and a table that is not empty; Find tests for an empty
  // one and Add grows it first.
  return static_cast<size_t>(h >> 32) & (m_slots.size() - 1);
}

// Probing stops at the first free slot. One always exists because the table is kept at most half
// full, and entries are never removed, so no chain is broken. 0 can mean absent because indices
// start at 1.
DWORD CArchive::StoreMap::Find(const void* p) const {
  if (m_slots.empty()) return 0;
  for (size_t i = SlotOf(p);; i = (i + 1) & (m_slots.size() - 1)) {
    if (m_slots[i].key == p) return m_slots[i].index;
    if (m_slots[i].key == nullptr) return 0;
  }
}

void CArchive::StoreMap::Rehash(size_t nSlots) {
  // The larger table is made before anything changes: a failed allocation
  // leaves the map as it was.
  std::vector<Slot> previous(nSlots, Slot{nullptr, 0});
  previous.swap(m_slots);
  for (const Slot& slot : previous) {
    if (slot.key == nullptr) continue;
    // Each entry is placed afresh, since its slot depends on the size of the new table.
    size_t i = SlotOf(slot.key);
    while (m_slots[i].key != nullptr) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = slot;
  }
}

// nCount is the total, not an addition. For 2053 entries, 2054 * 2 = 4108 exceeds 4096, so the
// table gets 8192 slots.
void CArchive::StoreMap::Reserve(size_t nCount) {
  size_t nSlots = std::max<size_t>(64, m_slots.size());
  while ((nCount + 1) * 2 > nSlots) nSlots *= 2;
  if (nSlots > m_slots.size()) Rehash(nSlots);
}

bool CArchive::StoreMap::Add(const void* p, DWORD nIndex) {
  if (Find(p) != 0) return false;
  // With 64 slots the 33rd entry doubles the table. This must come before SlotOf, whose result
  // changes with the size.
  if ((m_nCount + 1) * 2 > m_slots.size()) Rehash(std::max<size_t>(64, m_slots.size() * 2));
  size_t i = SlotOf(p);
  while (m_slots[i].key != nullptr) i = (i + 1) & (m_slots.size() - 1);
  m_slots[i] = Slot{p, nIndex};
  ++m_nCount;
  return true;
}

void CArchive::CheckMapRoom() const {
  const size_t count = IsStoring() ? m_nMapCount : m_loadArray.size();
  if (count >= kMaxMapCount) ThrowCause(CArchiveException::badIndex);
}

void CArchive::MapObject(const CObject* pOb) {
  CheckMapRoom();
  if (IsStoring()) {
    // The number advances only when the object is new, so mapping it twice leaves no gap in the
    // indices.
    if (pOb != nullptr && m_storeMap.Add(pOb, m_nMapCount)) ++m_nMapCount;
    return;
  }
  m_loadArray.push_back({const_cast<CObject*>(pOb), false});
}

void CArchive::SetStoreParams(UINT nHashSize, UINT /*nBlockSize*/) {
  if (IsLoading()) ThrowCause(CArchiveException::readOnly);
  try {
    m_storeMap.Reserve(std::min<size_t>(nHashSize, kMaxStoreRoom));
  } catch (const std::bad_alloc&) {
    // Only room: the map grows as it goes instead.
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  if (IsLoading()) ThrowCause(CArchiveException::readOnly);
  if (pClassRef == nullptr) {
    *this << kNullTag;
    return;
  }
  if (pClassRef->m_wSchema == kNotSerialisable) ThrowCause(CArchiveException::badClass);
  // A class already written is only referred to: index 1 becomes 0x8001. Index 0x7FFF and above
  // need the long form, because 0x8000 | 0x7FFF would read as a new class.
  if (const DWORD index = m_storeMap.Find(pClassRef)) {
    if (index < kBigObjectTag) {
      *this << static_cast<WORD>(kClassTag | index);
    } else {
      *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | index);
    }
    return;
  }
  CheckMapRoom();
  *this << kNewClassTag;
  pClassRef->Store(*this);
  // The class takes its number before the object that follows it, the order in which ReadClass and
  // ReadObject append to m_loadArray.
  m_storeMap.Add(pClassRef, m_nMapCount++);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  if (IsStoring()) ThrowCause(CArchiveException::writeOnly);
  WORD wTag = 0;
  *this >> wTag;
  DWORD obTag = 0;
  if (wTag == kBigObjectTag) {
    *this >> obTag;
  } else {
    // Widens a short tag to the long form by moving the class bit to the top: 0x8001 becomes
    // 0x80000001, while the object reference 0x0002 stays 2. Both forms then share the tests
    // below.
    obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
  }
  if (pObTag) *pObTag = obTag;

  CRuntimeClass* pClass = nullptr;
  UINT schema = 0;
  if (wTag == kNewClassTag) {
    pClass = CRuntimeClass::Load(*this, &schema);
    if (pClass == nullptr || pClass->m_wSchema == kNotSerialisable) ThrowCause(CArchiveException::badClass);
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) ThrowCause(CArchiveException::badClass);
    // A versionable class accepts any stored schema and sorts it out in Serialize; any other class
    // must match exactly.
    if (!(pClass->m_wSchema & VERSIONABLE_SCHEMA) && (pClass->m_wSchema & 0xFFFF) != schema) {
      ThrowCause(CArchiveException::badSchema);
    }
    CheckMapRoom();
    m_loadArray.push_back({pClass, true});
    // Later references to the class carry no schema, so the one from its full record is kept for
    // them.
    m_loadSchemas[pClass] = schema;
  } else if (obTag & kBigClassTag) {
    const DWORD index = obTag & ~kBigClassTag;
    // isClass keeps an object's entry from being used as a class; without it the cast below would
    // reinterpret an unrelated pointer.
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass) {
      ThrowCause(CArchiveException::badClass);
    }
    pClass = static_cast<CRuntimeClass*>(m_loadArray[index].pointer);
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) ThrowCause(CArchiveException::badClass);
    schema = m_loadSchemas[pClass];
  } else {
    // The null record, or a reference to an object already read.
    if (obTag != 0 && pObTag == nullptr) ThrowCause(CArchiveException::badClass);
    return nullptr;
  }
  if (pSchema) {
    *pSchema = schema;
  } else {
    // Without pSchema the caller can fetch the schema through GetObjectSchema.
    m_nObjectSchema = schema;
  }
  return pClass;
}

void CArchive::WriteObject(const CObject* pOb) {
  if (IsLoading()) ThrowCause(CArchiveException::readOnly);
  if (pOb == nullptr) {
    *this << kNullTag;
    return;
  }
  if (const DWORD index = m_storeMap.Find(pOb)) {
    if (index < kBigObjectTag) {
      *this << static_cast<WORD>(index);
    } else {
      *this << kBigObjectTag << index;
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  // Mapped before Serialize so that a cycle back to this object writes a reference instead of
  // recursing forever. For the first object written, its class is 1 and the object 2; writing it
  // again stores just the word 2.
  MapObject(pOb);
  // Serialize takes a non-const object, as the library has it; storing does
  // not change it.
  const_cast<CObject*>(pOb)->Serialize(*this);
}

// The same pointer comes back for every reference to one object, so a caller that deletes what it
// loaded must delete each object once.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  if (IsStoring()) ThrowCause(CArchiveException::writeOnly);
  UINT schema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClass = ReadClass(pClassRefRequested, &schema, &obTag);
  if (pClass == nullptr) {
    if (obTag == 0) return nullptr;
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass) ThrowCause(CArchiveException::badClass);
    CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].pointer);
    if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) ThrowCause(CArchiveException::badClass);
    return pOb;
  }
  if (pClass->m_pfnCreateObject == nullptr) ThrowCause(CArchiveException::badClass);
  // Nested objects recurse through Serialize, so the depth limit bounds the stack that the data
  // can use up.
  if (m_nDepth >= kMaxObjectDepth) ThrowCause(CArchiveException::genericException);
  // Checked before the object is made, so a full map throws with nothing to delete.
  CheckMapRoom();
  CObject* pOb = pClass->CreateObject();
  if (pOb == nullptr) AfxThrowMemoryException();
  const size_t index = m_loadArray.size();
  // Entered before Serialize, as when storing, so nested data can refer back to an object still
  // being loaded.
  m_loadArray.push_back({pOb, false});
  // A nested ReadObject overwrites this, so Serialize has to call GetObjectSchema before it reads
  // other objects.
  m_nObjectSchema = schema;
  ++m_nDepth;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    // Later references must not reach the deleted object. The entry is cleared rather than
    // removed, which keeps the numbers of the entries after it.
    m_loadArray[index].pointer = nullptr;
    delete pOb;
    throw;
  }
  --m_nDepth;
  return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

// No class is asked for, so an object of any serialisable class is accepted; the caller has to
// check the type before casting.
CArchive& operator>>(CArchive& ar, CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}
