#include "toolkit/common/images/KTPGraphicBitmapPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exception.h"
#include "platform/file/MemFile.h"
#include "toolkit/common/images/KTPPremultiply.h"

IMPLEMENT_DYNAMIC(CKTPGraphicBitmapPng, CBitmap)

namespace {

// Larger ancillary chunks (a compressed text or profile that inflates to
// gigabytes) are refused by the decoder before it allocates them.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// Everything the decode touches between setjmp and a possible longjmp lives
// here, in memory, and holds no object with a destructor: libpng's error path
// jumps back over its own C frames, and nothing of ours may need unwinding.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  CFile* file = nullptr;
  HBITMAP bitmap = nullptr;
  png_bytepp rows = nullptr;
  BOOL alpha = FALSE;
  BOOL premultiply = FALSE;
  BOOL refuseExcessData = FALSE;
  // Read-ahead for files on disk: libpng asks for a few bytes per chunk
  // header and a few kilobytes per data block, and each of those would
  // otherwise be a system call. Null for memory files.
  png_bytep buffer = nullptr;
  size_t buffered = 0;  // bytes in the buffer
  size_t consumed = 0;  // of those, bytes handed to libpng
  // The rows as the header promises them, once they are being read.
  bool readingRows = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool interlaced = false;
  // Compressed image data read after the last row, and whether the decode
  // stopped there with every row in place.
  size_t trailingBytes = 0;
  bool rowsComplete = false;
  png_uint_32 rowsPremultiplied = 0;
};

// After the last row only the end of the compressed stream and its checksum
// remain: a few bytes. libpng inflates whatever follows to its end, and a
// megabyte of it can inflate to a gigabyte of nothing.
constexpr size_t kMaxTrailingImageBytes = 1024;
constexpr png_uint_32 kIdatChunk = 0x49444154;  // "IDAT"

constexpr size_t kReadAheadBytes = 64 * 1024;

// The class library reports a failed read by throwing; the exception is
// stopped here, in a frame of its own that is gone before libpng jumps.
bool ReadExactly(CFile* file, png_bytep data, size_t length) {
  try {
    while (length > 0) {
      const UINT chunk = length > 0x40000000u ? 0x40000000u : static_cast<UINT>(length);
      if (file->Read(data, chunk) != chunk) return false;
      data += chunk;
      length -= chunk;
    }
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// What the file can give at once, possibly fewer bytes than asked for at its
// end; 0 at the end or on a failed read.
size_t ReadSome(CFile* file, png_bytep data, size_t length) {
  try {
    return file->Read(data, static_cast<UINT>(length));
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
}

bool ReadBuffered(PngDecode* decode, png_bytep data, size_t length) {
  while (length > 0) {
    if (decode->consumed == decode->buffered) {
      // A request at least as large as the buffer goes straight to the file.
      if (length >= kReadAheadBytes) return ReadExactly(decode->file, data, length);
      decode->consumed = 0;
      decode->buffered = ReadSome(decode->file, decode->buffer, kReadAheadBytes);
      if (decode->buffered == 0) return false;
    }
    const size_t nTake = std::min(length, decode->buffered - decode->consumed);
    std::memcpy(data, decode->buffer + decode->consumed, nTake);
    decode->consumed += nTake;
    data += nTake;
    length -= nTake;
  }
  return true;
}

// Every row the header promises has been handed over (libpng counts a row
// as read only once it is in the caller's buffer).
bool RowsDone(png_structp png, const PngDecode* decode) {
  if (!decode->readingRows) return false;
  if (decode->interlaced) return png_get_current_pass_number(png) >= 7;
  return png_get_current_row_number(png) >= decode->height;
}

void PNGCBAPI ReadData(png_structp png, png_bytep data, size_t length) {
  auto* decode = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (RowsDone(png, decode) && png_get_io_chunk_type(png) == kIdatChunk &&
      (png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_DATA) {
    decode->trailingBytes += length;
    if (decode->trailingBytes > kMaxTrailingImageBytes) {
      // The image is whole; what follows is not read.
      decode->rowsComplete = true;
      png_longjmp(png, 1);
    }
  }
  const bool bRead = decode->buffer ? ReadBuffered(decode, data, length) : ReadExactly(decode->file, data, length);
  if (!bRead) png_error(png, "read past the end of the data");
}

// Every libpng error ends the decode; it never returns to libpng.
void PNGCBAPI OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Every image ends as 8-bit red, green, blue with or without alpha; libpng
// then delivers it in the bitmap's own order, blue, green, red, with a 0
// byte where the image has no alpha, so the rows need no pass of our own.
void RequestTransformations(png_structp png, png_infop info) {
  const int bitDepth = png_get_bit_depth(png, info);
  const int colorType = png_get_color_type(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (bitDepth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background)) png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  // Interlaced images are read whole; libpng merges the passes.
  png_set_interlace_handling(png);
}

// The only function with a jump target. Returns true with decode->bitmap
// holding the image.
void PremultiplyRemainingRows(PngDecode* decode) {
  if (!decode->premultiply || !decode->alpha) return;
  for (png_uint_32 y = decode->rowsPremultiplied; y < decode->height; ++y)
    KTPPremultiplyPixels(decode->rows[y], decode->width);
  decode->rowsPremultiplied = decode->height;
}

bool DecodeRows(PngDecode* decode) {
  if (setjmp(png_jmpbuf(decode->png))) {
    if (!decode->rowsComplete || decode->refuseExcessData) return false;
    PremultiplyRemainingRows(decode);
    return true;
  }

  png_set_read_fn(decode->png, decode, ReadData);
  png_set_sig_bytes(decode->png, 8);
  png_set_user_limits(decode->png, CKTPGraphicBitmapPng::kMaxDimension, CKTPGraphicBitmapPng::kMaxDimension);
  png_set_chunk_malloc_max(decode->png, kMaxChunkBytes);
  // libpng inflates to its end whatever image data it has read once the rows
  // are in: a block of 8 KB can hold 8 MB of nothing. Where that is refused
  // anyway, smaller blocks find it sooner.
  if (decode->refuseExcessData) png_set_compression_buffer_size(decode->png, kMaxTrailingImageBytes);
  png_read_info(decode->png, decode->info);
  RequestTransformations(decode->png, decode->info);
  png_read_update_info(decode->png, decode->info);

  const png_uint_32 width = png_get_image_width(decode->png, decode->info);
  const png_uint_32 height = png_get_image_height(decode->png, decode->info);
  const size_t stride = static_cast<size_t>(width) * 4;
  if (png_get_channels(decode->png, decode->info) != 4 || png_get_bit_depth(decode->png, decode->info) != 8 ||
      png_get_rowbytes(decode->png, decode->info) != stride)
    png_error(decode->png, "unexpected pixel layout");
  decode->alpha = (png_get_color_type(decode->png, decode->info) & PNG_COLOR_MASK_ALPHA) != 0;

  // The header alone can claim gigabytes: refuse before allocating.
  if (static_cast<ULONGLONG>(stride) * height > CKTPGraphicBitmapPng::kMaxPixelBytes)
    png_error(decode->png, "image larger than the toolkit accepts");

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = static_cast<LONG>(width);
  bmi.bmiHeader.biHeight = -static_cast<LONG>(height);
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  decode->bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  decode->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
  if (!decode->bitmap || !pBits || !decode->rows) png_error(decode->png, "out of memory");
  // Rows go straight into the bitmap, top row first.
  for (png_uint_32 y = 0; y < height; ++y) decode->rows[y] = static_cast<png_bytep>(pBits) + y * stride;
  decode->width = width;
  decode->height = height;
  decode->interlaced = png_get_interlace_type(decode->png, decode->info) != PNG_INTERLACE_NONE;
  decode->readingRows = true;
  if (!decode->premultiply || !decode->alpha || decode->interlaced) {
    // Rows of an interlaced image are final only after the last pass.
    png_read_image(decode->png, decode->rows);
  } else {
    // Each row while it is still in the cache.
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(decode->png, decode->rows[y], nullptr);
      KTPPremultiplyPixels(decode->rows[y], width);
      decode->rowsPremultiplied = y + 1;
    }
  }
  PremultiplyRemainingRows(decode);
  png_read_end(decode->png, nullptr);
  return true;
}

// Owns the libpng state, the row table and, until it is handed over, the
// bitmap for the length of one load.
class CPngDecodeScope {
 public:
  CPngDecodeScope() = default;
  ~CPngDecodeScope() {
    if (m_decode.png) png_destroy_read_struct(&m_decode.png, m_decode.info ? &m_decode.info : nullptr, nullptr);
    std::free(m_decode.rows);
    std::free(m_decode.buffer);
    if (m_decode.bitmap) ::DeleteObject(m_decode.bitmap);
  }
  CPngDecodeScope(const CPngDecodeScope&) = delete;
  CPngDecodeScope& operator=(const CPngDecodeScope&) = delete;
  PngDecode& Get() { return m_decode; }
  HBITMAP ReleaseBitmap() {
    HBITMAP h = m_decode.bitmap;
    m_decode.bitmap = nullptr;
    return h;
  }

 private:
  PngDecode m_decode;
};

}  // namespace

BOOL CKTPGraphicBitmapPng::LoadFromFile(LPCWSTR lpszPath) {
  m_bAlpha = FALSE;
  DeleteObject();
  CFile file;
  if (!lpszPath || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  return LoadFromStream(&file);
}

BOOL CKTPGraphicBitmapPng::LoadFromResource(HMODULE hModule, HRSRC hResource) {
  m_bAlpha = FALSE;
  DeleteObject();
  if (!hResource) return FALSE;
  HGLOBAL hData = ::LoadResource(hModule, hResource);
  void* pBytes = hData ? ::LockResource(hData) : nullptr;
  const DWORD nSize = ::SizeofResource(hModule, hResource);
  if (!pBytes || nSize <= 9) return FALSE;
  // Read only: the memory file never grows or writes.
  CMemFile file(static_cast<BYTE*>(pBytes), nSize, 0);
  return LoadFromStream(&file);
}

BOOL CKTPGraphicBitmapPng::LoadFromStream(CFile* pFile) {
  m_bAlpha = FALSE;
  DeleteObject();
  if (!pFile) return FALSE;

  png_byte signature[8];
  if (!ReadExactly(pFile, signature, sizeof(signature)) || png_sig_cmp(signature, 0, sizeof(signature)) != 0)
    return FALSE;

  CPngDecodeScope scope;
  PngDecode& decode = scope.Get();
  decode.file = pFile;
  decode.premultiply = m_bPremultiply;
  decode.refuseExcessData = m_bRefuseExcessData;
  // Memory files hand out their bytes without a system call.
  if (!pFile->IsKindOf(RUNTIME_CLASS(CMemFile))) {
    decode.buffer = static_cast<png_bytep>(std::malloc(kReadAheadBytes));
    if (!decode.buffer) return FALSE;
  }
  decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
  if (!decode.png) return FALSE;
  decode.info = png_create_info_struct(decode.png);
  if (!decode.info) return FALSE;
  if (!DecodeRows(&decode)) return FALSE;
  // Give back what was read ahead, so the file stands just after the image.
  if (decode.buffered > decode.consumed) {
    try {
      pFile->Seek(-static_cast<LONGLONG>(decode.buffered - decode.consumed), CFile::current);
    } catch (CException* e) {
      e->Delete();
    }
  }
  m_bAlpha = decode.alpha;
  Attach(scope.ReleaseBitmap());
  return TRUE;
}
