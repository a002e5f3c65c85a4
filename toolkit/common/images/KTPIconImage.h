#pragma once
// Readers of the system's icon formats for the image manager: the directory
// of an icon-group resource or an .ico file, and one icon image (the bytes of
// an RT_ICON resource or of one .ico entry) made into an icon or, at 32 bits
// per pixel, into an alpha bitmap.
//
// The bytes are untrusted: every count, offset and size is checked in 64-bit
// arithmetic against the data that holds it before anything is read or
// allocated, and an image whose header claims more than its bytes hold is
// refused. Nothing here keeps state or throws.
#include <windows.h>

#include <vector>

struct KTP_ICON_DIRENTRY {
  BYTE bWidth;  // 0 stands for 256 in the file format; kept as read
  BYTE bHeight;
  BYTE bColorCount;
  WORD wBitCount;
  DWORD dwBytesInRes;
  DWORD dwLocation;  // a resource id (group) or a file offset (.ico)
};

// No icon image is wider or taller than this (the format's own limit is 256;
// room is left for hand-made resources).
constexpr LONG kKTPMaxIconSide = 4096;

// A directory keeps at most this many entries, each pointing at an image of
// its own: an entry that points where an earlier one does (a resource id or
// file offset already kept) is skipped, and the entries after the last kept
// one are not read. Real icons hold a few sizes in a few depths; a directory
// of 65,535 entries would otherwise have every image decoded, each one again.
constexpr size_t kKTPMaxIconEntries = 64;

// The entries of an RT_GROUP_ICON resource, in their order, bounded and
// without duplicates as above; FALSE when the data is not one or its count
// runs past its end.
BOOL KTPReadIconGroup(const BYTE* pData, DWORD nSize, std::vector<KTP_ICON_DIRENTRY>& entries);
// The entries of an .ico file's directory, read from the file's start,
// bounded and without duplicates as above. FALSE
// for a short read, a type other than 1, a count of 0 or a count that would
// run past the file's end.
BOOL KTPReadIcoDirectory(HANDLE hFile, ULONGLONG nFileSize, std::vector<KTP_ICON_DIRENTRY>& entries);

// One icon image. 32 bits per pixel: an alpha bitmap of the colour rows (the
// stored height covers colour and mask, so it is halved), straight alpha as
// stored. Other depths: an icon through the system at cx x cy. Exactly one of
// *phIcon and *phBitmap is set on success.
BOOL KTPCreateIconImage(const BYTE* pData, DWORD nSize, int cx, int cy, HICON* phIcon, HBITMAP* phBitmap);
