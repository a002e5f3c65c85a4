/*
 * Reads a mapped PE module in place to list its imports, hand out its import slots and look up its
 * exports. The constructor checks the headers once and fills the object only if they all pass, so
 * a rejected image makes every later lookup come back empty. The walks get at tables and names
 * through the bounds checks of At and StringAt, starting from GetDirectory. The free functions at
 * the end build one reader per module and follow a forwarder from module to module through a
 * resolver.
 */
#include "toolkit/skin/redirect/KTPSkinPeImage.h"

#include <cstring>

namespace {

// The headers of every image the loader maps lie in its first page.
constexpr SIZE_T kHeaderPage = 0x1000;
// Real forwarder chains are one or two links long (a module to its API set
// host); anything longer is a cycle or a hostile table.
constexpr int kMaxForwarderDepth = 8;

// Folding by hand keeps the result independent of the C locale; bytes above 0x7F pass unchanged.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

BOOL KTPSkinSameAsciiNoCase(LPCSTR a, LPCSTR b) {
  if (!a || !b) return FALSE;
  for (; *a && *b; ++a, ++b)
    if (FoldAscii(*a) != FoldAscii(*b)) return FALSE;
  // The loop stops at the shorter string's end, so "abc" against "abcd" compares NUL with 'd' and
  // gives FALSE.
  return *a == *b;
}

CKTPSkinPeImage::CKTPSkinPeImage(const void* pBase, SIZE_T cbLimit) {
  const BYTE* pBytes = static_cast<const BYTE*>(pBase);
  if (!pBytes) return;
  // A handle with either low bit set names a data or resource mapping, not
  // an image the loader laid out.
  if (reinterpret_cast<ULONG_PTR>(pBytes) & 3) return;
  // A given limit must cover the DOS header before e_magic may be read.
  if (cbLimit != 0 && cbLimit < sizeof(IMAGE_DOS_HEADER)) return;
  const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBytes);
  if (pDos->e_magic != IMAGE_DOS_SIGNATURE) return;
  const LONG lfanew = pDos->e_lfanew;
  // e_lfanew is signed: the first test rejects negative values before the cast could turn them
  // into huge ones. On x64 the NT headers take 0x108 bytes, so the highest offset accepted is
  // 0xEF8.
  if (lfanew < static_cast<LONG>(sizeof(IMAGE_DOS_HEADER)) || (lfanew & 3) != 0 ||
      static_cast<SIZE_T>(lfanew) + sizeof(IMAGE_NT_HEADERS) > kHeaderPage)
    return;
  if (cbLimit != 0 && static_cast<SIZE_T>(lfanew) + sizeof(IMAGE_NT_HEADERS) > cbLimit) return;
  const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBytes + lfanew);
  if (pNt->Signature != IMAGE_NT_SIGNATURE) return;
  if (pNt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return;
  SIZE_T cbImage = pNt->OptionalHeader.SizeOfImage;
  // The smaller extent wins: a SizeOfImage of 0x5000 with a limit of 0x3000 gives 0x3000.
  if (cbLimit != 0 && cbLimit < cbImage) cbImage = cbLimit;
  if (cbImage < static_cast<SIZE_T>(lfanew) + sizeof(IMAGE_NT_HEADERS)) return;
  // m_pNt doubles as the validity flag, so nothing is stored until the last check has passed.
  m_pBase = pBytes;
  m_pNt = pNt;
  m_cbImage = cbImage;
}

const void* CKTPSkinPeImage::At(ULONGLONG rva, ULONGLONG cb) const {
  if (!m_pNt) return nullptr;
  // Subtracting avoids the overflow that rva + cb could have, and the first test keeps the
  // subtraction from wrapping. With a size of 0x3000, rva 0x2FFC and cb 8 fail because only 4
  // bytes remain. Zero bytes exactly at the end are accepted.
  if (rva > m_cbImage || cb > m_cbImage - rva) return nullptr;
  return m_pBase + rva;
}

LPCSTR CKTPSkinPeImage::StringAt(ULONGLONG rva) const {
  if (!m_pNt || rva >= m_cbImage) return nullptr;
  const char* p = reinterpret_cast<const char*>(m_pBase + rva);
  if (!std::memchr(p, 0, static_cast<size_t>(m_cbImage - rva))) return nullptr;
  return p;
}

const IMAGE_DATA_DIRECTORY* CKTPSkinPeImage::GetDirectory(int nIndex) const {
  // The index must be within both the image's own directory count and the fixed array.
  if (!m_pNt || nIndex < 0 || static_cast<DWORD>(nIndex) >= m_pNt->OptionalHeader.NumberOfRvaAndSizes ||
      nIndex >= IMAGE_NUMBEROF_DIRECTORY_ENTRIES)
    return nullptr;
  const IMAGE_DATA_DIRECTORY* pDir = &m_pNt->OptionalHeader.DataDirectory[nIndex];
  if (pDir->VirtualAddress == 0 || pDir->Size == 0) return nullptr;
  if (!At(pDir->VirtualAddress, pDir->Size)) return nullptr;
  return pDir;
}

void CKTPSkinPeImage::ForEachImportedDll(const std::function<BOOL(LPCSTR lpszDll)>& fn) const {
  const IMAGE_DATA_DIRECTORY* pDir = GetDirectory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (!pDir) return;
  // The directory's Size does not bound this walk: a descriptor with no name, or one outside the
  // image, ends it.
  for (ULONGLONG rva = pDir->VirtualAddress;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* pDesc = static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(At(rva, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
    if (!pDesc || pDesc->Name == 0) return;
    LPCSTR lpszName = StringAt(pDesc->Name);
    if (!lpszName) return;
    if (!fn(lpszName)) return;
  }
}

void CKTPSkinPeImage::ForEachImportSlot(LPCSTR lpszDll, const std::function<BOOL(ULONG_PTR* pSlot)>& fn) const {
  const IMAGE_DATA_DIRECTORY* pDir = GetDirectory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (!pDir || !lpszDll) return;
  for (ULONGLONG rva = pDir->VirtualAddress;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* pDesc = static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(At(rva, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
    if (!pDesc || pDesc->Name == 0) return;
    LPCSTR lpszName = StringAt(pDesc->Name);
    if (!lpszName) return;
    // One module may have several descriptors for one library: all count.
    if (!KTPSkinSameAsciiNoCase(lpszName, lpszDll) || pDesc->FirstThunk == 0) continue;
    for (ULONGLONG slot = pDesc->FirstThunk;; slot += sizeof(ULONG_PTR)) {
      auto* pSlot = const_cast<ULONG_PTR*>(static_cast<const ULONG_PTR*>(At(slot, sizeof(ULONG_PTR))));
      if (!pSlot) return;
      // A zero slot ends only this descriptor; the walk goes on to the next one, whereas FALSE
      // from fn ends it altogether.
      if (*pSlot == 0) break;
      if (!fn(pSlot)) return;
    }
  }
}

const void* CKTPSkinPeImage::FindExport(LPCSTR lpszName, BOOL* pbForwarder) const {
  if (pbForwarder) *pbForwarder = FALSE;
  const IMAGE_DATA_DIRECTORY* pDir = GetDirectory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  if (!pDir || !lpszName) return nullptr;
  const auto* pExports =
      static_cast<const IMAGE_EXPORT_DIRECTORY*>(At(pDir->VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY)));
  if (!pExports) return nullptr;
  const DWORD nNames = pExports->NumberOfNames;
  const DWORD nFunctions = pExports->NumberOfFunctions;
  // The 64-bit product matters: in 32 bits, 0x40000001 names times 4 would wrap to 4 and pass the
  // check.
  const auto* pNames = static_cast<const DWORD*>(At(pExports->AddressOfNames, ULONGLONG{nNames} * sizeof(DWORD)));
  const auto* pOrdinals =
      static_cast<const WORD*>(At(pExports->AddressOfNameOrdinals, ULONGLONG{nNames} * sizeof(WORD)));
  const auto* pFunctions =
      static_cast<const DWORD*>(At(pExports->AddressOfFunctions, ULONGLONG{nFunctions} * sizeof(DWORD)));
  if (!pNames || !pOrdinals || !pFunctions) return nullptr;

  const void* pResult = nullptr;
  // The scan does not rely on the names being sorted. A match that fails a later check is skipped
  // and leaves an earlier result standing.
  for (DWORD i = 0; i < nNames; ++i) {
    LPCSTR lpszExport = StringAt(pNames[i]);
    if (!lpszExport || std::strcmp(lpszExport, lpszName) != 0) continue;
    // A name's position leads to its ordinal entry, and that entry indexes the functions: if name
    // 2 has entry 5, its address is pFunctions[5].
    const WORD nIndex = pOrdinals[i];
    if (nIndex >= nFunctions) continue;
    const DWORD rva = pFunctions[nIndex];
    // An address inside the export directory itself marks a forwarder. With the directory at
    // 0x2000 and size 0x100, 0x2040 is a forwarder and 0x2100 is not.
    const bool bForwarder = rva >= pDir->VirtualAddress && rva - pDir->VirtualAddress < pDir->Size;
    // A forwarder text must end inside the image; a code address must lie in it.
    if (bForwarder ? !StringAt(rva) : !At(rva, 1)) continue;
    pResult = m_pBase + rva;
    if (pbForwarder) *pbForwarder = bForwarder;
  }
  return pResult;
}

namespace {

void* FindExportAt(HMODULE hModule, LPCSTR lpszFunction, SIZE_T cbLimit, HMODULE hFirst,
                   const KTPSkinForwarderResolver& resolver, int nDepth) {
  // Depth starts at 0, so eight forwarders are followed and a ninth yields null.
  if (nDepth > kMaxForwarderDepth) return nullptr;
  // A caller's limit describes its own buffer; modules reached through a
  // forwarder are the loader's and carry their own size.
  CKTPSkinPeImage image(hModule, hModule == hFirst ? cbLimit : 0);
  BOOL bForwarder = FALSE;
  const void* pExport = image.FindExport(lpszFunction, &bForwarder);
  if (!pExport || !bForwarder) return const_cast<void*>(pExport);

  // "MODULE.Function": the module part goes to the resolver as written.
  LPCSTR lpszText = static_cast<LPCSTR>(pExport);
  LPCSTR lpszDot = std::strchr(lpszText, '.');
  // The length test leaves room for the terminator in szModule.
  if (!lpszDot || lpszDot == lpszText || static_cast<size_t>(lpszDot - lpszText) >= MAX_PATH)
    return const_cast<void*>(pExport);
  char szModule[MAX_PATH];
  std::memcpy(szModule, lpszText, lpszDot - lpszText);
  szModule[lpszDot - lpszText] = '\0';
  HMODULE hTarget = resolver(szModule);
  if (!hTarget) return const_cast<void*>(pExport);
  // The function name still points into the forwarding module's text, so that module must stay
  // mapped during the recursion.
  return FindExportAt(hTarget, lpszDot + 1, cbLimit, hFirst, resolver, nDepth + 1);
}

}  // namespace

void* KTPSkinFindExportEx(HMODULE hModule, LPCSTR lpszFunction, SIZE_T cbLimit,
                          const KTPSkinForwarderResolver& resolver) {
  if (!hModule || !lpszFunction) return nullptr;
  return FindExportAt(hModule, lpszFunction, cbLimit, hModule, resolver, 0);
}

void* KTPSkinFindExport(HMODULE hModule, LPCSTR lpszFunction) {
  // GetModuleHandleA adds no reference, so the returned address holds only while something else
  // keeps its module loaded.
  return KTPSkinFindExportEx(hModule, lpszFunction, 0,
                             [](LPCSTR lpszModule) { return ::GetModuleHandleA(lpszModule); });
}
