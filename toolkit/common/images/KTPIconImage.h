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
#include <objidl.h>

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

// No single image of an .ico file or stream is read beyond this; far beyond
// a 256 x 256 image.
constexpr DWORD kKTPMaxIconImageBytes = 16u << 20;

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

// PNG images in icon directories. The system's icon loaders
// (CreateIconFromResourceEx, LoadImage, the picture loaders) decode a PNG
// image themselves and inflate all of its compressed data, whatever its
// header promises: an image whose data inflated to 1 GB held the loader for
// seconds. So no PNG image reaches them before the toolkit's own decoder has
// read it whole (CKTPGraphicBitmapPng): no side beyond kKTPMaxIconSide, its
// pixels within the decoder's cap, its rows ending where the header says,
// no compressed data beyond them, and nothing cut short.
BOOL KTPIsPngImage(const BYTE* pData, size_t nSize);
// TRUE for a PNG image that passes; FALSE for one that does not and for
// bytes that are not a PNG image.
BOOL KTPCheckIconPng(const BYTE* pData, DWORD nSize);

// Where a system loader is handed a whole directory and picks an image
// itself, every PNG image the directory names is checked first. The images
// checked together are bounded: at most kKTPMaxIconEntries distinct PNG
// images, their pixels and bytes within one image's caps. FALSE when one
// fails or the bounds are passed; images that are not PNG are left to the
// loader.
//
// An RT_GROUP_ICON resource of hModule and the RT_ICON images it names.
BOOL KTPCheckIconGroupPngs(HMODULE hModule, const BYTE* pGroup, DWORD nSize);
// An .ico (or cursor) file or stream, from its start; data that is not an
// icon directory names no image: TRUE. The file's position and the stream's
// seek pointer are left where they were.
BOOL KTPCheckIcoFilePngs(HANDLE hFile);
BOOL KTPCheckIcoStreamPngs(IStream* pStream);
