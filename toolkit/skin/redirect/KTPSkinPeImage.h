#pragma once
// Bounded reading of a mapped PE image: its headers, its import address
// slots and its export table.
//
// Every structure is checked against the image's extent before it is read:
// the headers must lie in the image's first page, and every directory,
// descriptor, thunk, name and table must lie inside SizeOfImage (or inside
// the smaller limit a caller gives, for an image it built itself). A
// structure that does not fit ends the walk; nothing is read beyond it. Only
// images of this process's own architecture (PE32+ on x64) are accepted.
// The reader never writes and keeps no state beyond the image's address.

#include <windows.h>

#include <functional>

class CKTPSkinPeImage {
 public:
  // pBase: the module handle (the image's first byte). cbLimit: how many
  // bytes from pBase are known to be readable; 0 trusts the image's own
  // SizeOfImage, as for any module the loader mapped.
  explicit CKTPSkinPeImage(const void* pBase, SIZE_T cbLimit = 0);

  // "MZ", a PE header inside the first page with "PE\0\0", the native
  // optional-header magic and a size that holds the headers.
  BOOL IsValid() const { return m_pNt != nullptr; }
  SIZE_T GetSize() const { return m_cbImage; }
  const BYTE* GetBase() const { return m_pBase; }

  // The cb bytes at rva, or null when any of them lies outside the image.
  const void* At(ULONGLONG rva, ULONGLONG cb) const;
  // A NUL-terminated string at rva that ends inside the image, or null.
  LPCSTR StringAt(ULONGLONG rva) const;
  // Data directory nIndex when present (non-zero address and size inside
  // the image), else null.
  const IMAGE_DATA_DIRECTORY* GetDirectory(int nIndex) const;

  // Calls fn for every import address slot of every descriptor whose DLL
  // name equals lpszDll (letters A-Z folded), in table order. fn returns
  // FALSE to stop. Descriptors and thunks that leave the image end the walk.
  void ForEachImportSlot(LPCSTR lpszDll, const std::function<BOOL(ULONG_PTR* pSlot)>& fn) const;
  // Calls fn with the name of every import descriptor, in table order.
  void ForEachImportedDll(const std::function<BOOL(LPCSTR lpszDll)>& fn) const;

  // The export of that name: the address inside the image, or, for a
  // forwarder, the forwarder text's address (bForwarder set). Null when no
  // name matches; among equal names the last one decides. The name is
  // compared byte for byte.
  const void* FindExport(LPCSTR lpszName, BOOL* pbForwarder) const;

 private:
  const BYTE* m_pBase = nullptr;
  const IMAGE_NT_HEADERS* m_pNt = nullptr;
  SIZE_T m_cbImage = 0;
};

// Resolves a forwarder's module name ("KERNELBASE") to a loaded module, or
// null; the default is GetModuleHandleA, which never loads.
using KTPSkinForwarderResolver = std::function<HMODULE(LPCSTR lpszModule)>;

// The export lpszFunction of hModule with forwarders followed into modules
// that are already loaded. A forwarder into a module that is not loaded
// yields the forwarder's own address. A chain longer than a loader would
// ever build (a cycle) yields null. cbLimit as for CKTPSkinPeImage.
void* KTPSkinFindExport(HMODULE hModule, LPCSTR lpszFunction);
void* KTPSkinFindExportEx(HMODULE hModule, LPCSTR lpszFunction, SIZE_T cbLimit,
                          const KTPSkinForwarderResolver& resolver);

// Letters A-Z folded, everything else compared as is.
BOOL KTPSkinSameAsciiNoCase(LPCSTR a, LPCSTR b);
