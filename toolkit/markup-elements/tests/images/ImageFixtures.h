#pragma once
// Pictures made in code for the image tests (nothing binary is kept in the
// tree): BMP, PNG, GIF and ICO files of one colour and their hostile
// variants (made by the testkit's encoders, tests/testkit/ImageFiles.h),
// markup files, a folder of this process to keep them in, and an image
// site that counts its repaints.

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"

namespace image_test {

// A 24-bit bottom-up BMP file of one colour.
std::string Bmp(int cx, int cy, COLORREF clr);
// A 32-bit RGBA PNG file of one colour (stored, not compressed).
std::string Png(int cx, int cy, COLORREF clr, BYTE nAlpha = 0xFF);
// A PNG whose header claims the size; its pixel data is a few bytes.
std::string PngClaiming(ULONG cx, ULONG cy);

struct GifFrame {
  COLORREF clr;
  int nDelay;  // hundredths of a second; -1: the frame has no control block
};
// A GIF of frames of one colour each, the whole screen each.
std::string Gif(int cx, int cy, const std::vector<GifFrame>& frames);
// An icon file of one 32-bit image.
std::string Ico(int cx, int cy, COLORREF clr);
// An icon file whose one entry claims what no icon has: the entry's image
// header says cxImage by cyImage pixels; nBytes is the entry's byte count
// (bytes beyond the file when larger than what follows).
std::string IcoClaiming(LONG cxImage, LONG cyImage, DWORD nBytes);

// A file of this process's own folder under %TEMP% (made on first use);
// the name must be a plain file name. Returns the full path.
std::wstring WriteTempFile(const std::wstring& name, const std::string& bytes);
std::wstring TempFolder();
// Deletes the folder with its files.
void RemoveTempFolder();

// The bytes of a UTF-8 text (markup files).
std::string Utf8(const std::wstring& text);

// A site of pictures that counts how often it was asked to repaint.
class CTestSite : public IKTPMarkupDeviceDependentImageSite {
 public:
  explicit CTestSite(CKTPMarkupContext* pContext = nullptr) : m_pContext(pContext) {}
  CKTPMarkupContext* GetMarkupContext() const override { return m_pContext; }
  void OnImageChanged() override { ++m_nChanged; }

  CKTPMarkupContext* m_pContext;
  int m_nChanged = 0;
};

}  // namespace image_test
