// Icon handles, shared strips, icons with their generated images, and icons
// loaded from module resources.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPIconSize.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

using iconfixture::AlphaBitmap;
using iconfixture::DibPixel;
using iconfixture::Solid;

namespace {

// A 32-bit DIB selected into a memory DC, for reading what was drawn.
class Canvas {
 public:
  // Colours go in as 0xAARRGGBB. With the default fill of 0, a pixel nothing was drawn on reads
  // back as 0 from At().
  Canvas(int w, int h, uint32_t fill = 0) : m_w(w), m_h(h) {
    m_bitmap = AlphaBitmap(w, h, [fill](int, int) { return fill; });
    m_dc.CreateCompatibleDC(nullptr);
    // The DC's own bitmap is kept because the destructor has to select it back before m_bitmap can
    // be deleted.
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
  }
  // The order matters: GDI does not delete a bitmap that is still selected into a DC. m_dc is a
  // member, so it is destroyed after this body and is still valid here.
  ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  CDC* DC() { return &m_dc; }
  // Drops the top byte, so expectations compare colour only, as 0xRRGGBB. That is the reverse byte
  // order of a COLORREF: RGB(255, 0, 0) drawn on the canvas reads back as 0xFF0000.
  uint32_t At(int x, int y) { return DibPixel(m_bitmap, x, y) & 0xFFFFFF; }

 private:
  int m_w, m_h;
  HBITMAP m_bitmap;
  CDC m_dc;
  HGDIOBJ m_old;
};

// The caller owns the returned stream and must Release() it. The stream was created with TRUE for
// its memory, so that last release frees the memory too.
IStream* MemStream(const std::string& text) {
  // Stays null if the stream cannot be created, which callers can test for.
  IStream* stream = nullptr;
  // CreateStreamOnHGlobal needs a movable block. Only the characters are copied, without a
  // terminating zero, so a reader has to go by length.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size());
  std::memcpy(::GlobalLock(memory), text.data(), text.size());
  ::GlobalUnlock(memory);
  ::CreateStreamOnHGlobal(memory, TRUE, &stream);
  return stream;
}

}  // namespace

// Follows one strip from its first image to its last release. The manager outlives both passes, so
// the resource count of 1 is checked again for the masked icon: the strip emptied by the alpha
// pass must not add to it.
TEST(ImageManagerStrip, TwoIconsShareOneStripAndFreeingBothReleasesIt) {
  CKTPImageManager manager;
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "alpha bitmap" : "masked icon");
    CKTPImageManagerIconHandle source;
    if (alpha)
      source.SetBitmap(Solid(16, 16, 0xFF0000FF), FALSE);
    else
      source.SetIcon(iconfixture::MaskedIcon(16, 16, RGB(0, 0, 255)), FALSE);
    CKTPImageManagerIconHandle first, second;
    // The manager has to be set before CopyHandle: a handle that has one takes a slot in a shared
    // strip, while one without gets a plain copy of its own.
    first.SetManager(&manager);
    second.SetManager(&manager);
    first.CopyHandle(source);
    second.CopyHandle(source);
    ASSERT_NE(first.GetSlot(), nullptr);
    ASSERT_NE(second.GetSlot(), nullptr);
    // This raw pointer is read again after both handles are cleared, so the checks below rely on
    // the manager keeping the strip object when the strip's bitmaps are released.
    CKTPImageManagerResource* strip = first.GetSlot()->pResource;
    EXPECT_EQ(strip, second.GetSlot()->pResource);
    EXPECT_EQ(manager.GetResourceCount(), 1);
    // Two images of 16 pixels side by side: 2 x 16 = 32. The slots therefore start at 0 and 16.
    EXPECT_EQ(strip->GetStripWidth(), 32);
    EXPECT_EQ(first.GetSlot()->rc.left, 0);
    EXPECT_EQ(second.GetSlot()->rc.left, 16);
    EXPECT_EQ(first.IsAlpha(), alpha ? TRUE : FALSE);

    // Both draw the source's blue.
    Canvas canvas(40, 20);
    // Drawn at (2, 2) with size 16, the image covers 2 to 17 both ways: (10, 10) lies inside it
    // and (1, 1) just outside.
    second.Draw(canvas.DC(), 2, 2, 16, 16);
    EXPECT_EQ(canvas.At(10, 10), 0x0000FFu);
    EXPECT_EQ(canvas.At(1, 1), 0u);

    // The second handle still has a slot, so the bitmaps must survive this. Only the last Clear()
    // may release them and take the width back to 0.
    first.Clear();
    EXPECT_NE(strip->GetColorStrip(), nullptr);
    second.Clear();
    EXPECT_EQ(strip->GetColorStrip(), nullptr);
    EXPECT_EQ(strip->GetMaskStrip(), nullptr);
    EXPECT_EQ(strip->GetStripWidth(), 0);
  }
}

TEST(ImageManagerStrip, ReusesFreedSlotAndRefusesOtherSizes) {
  CKTPImageManager manager;
  CKTPImageManagerIconHandle source;
  source.SetBitmap(Solid(16, 16, 0xFF00FF00), FALSE);
  // The three copies take the slots at 0, 16 and 32, which makes the strip 48 pixels wide.
  CKTPImageManagerIconHandle handles[3];
  for (auto& handle : handles) {
    handle.SetManager(&manager);
    handle.CopyHandle(source);
  }
  // Frees the leftmost slot. The next image has to land there, at 0, and not be appended at 48, so
  // the width stays 48 instead of growing to 64.
  handles[0].Clear();
  CKTPImageManagerIconHandle again;
  again.SetManager(&manager);
  again.CopyHandle(source);
  ASSERT_NE(again.GetSlot(), nullptr);
  EXPECT_EQ(again.GetSlot()->rc.left, 0);
  EXPECT_EQ(again.GetSlot()->pResource->GetStripWidth(), 48);

  // The 24-pixel image is offered straight to the strip of 16-pixel images, past the manager's
  // choice of strip. Add() answers null instead of making a slot of another size.
  CKTPImageManagerIconHandle large;
  large.SetBitmap(Solid(24, 24, 0xFF00FF00), FALSE);
  EXPECT_EQ(again.GetSlot()->pResource->Add(large), nullptr);
}

// Filling a strip copies its rows O(n) times in all, while the slots keep
// the places a strip growing by one image would give them.
TEST(ImageManagerStrip, GrowsGeometricallyAndKeepsEveryImage) {
  CKTPImageManager manager;
  constexpr int kCount = 100;
  // Held by pointer, so the vector can reallocate without copying or moving a handle that holds a
  // slot.
  std::vector<std::unique_ptr<CKTPImageManagerIconHandle>> handles;
  int grows = 0, capacity = 0;
  for (int i = 0; i < kCount; ++i) {
    CKTPImageManagerIconHandle source;
    // Each image gets its own blue, 1 to 100, so an image that ends up in another's place shows
    // when it is read back.
    source.SetBitmap(Solid(16, 16, 0xFF000000u | static_cast<uint32_t>(i + 1)), FALSE);
    handles.push_back(std::make_unique<CKTPImageManagerIconHandle>());
    handles.back()->SetManager(&manager);
    handles.back()->CopyHandle(source);
    ASSERT_NE(handles.back()->GetSlot(), nullptr);
    EXPECT_EQ(handles.back()->GetSlot()->rc.left, i * 16);
    // Capacity is the allocated width in pixels, not the used width. It starts here as 0, so the
    // first image counts as a growth too.
    const int now = handles.back()->GetSlot()->pResource->GetCapacity();
    if (now != capacity) ++grows;
    capacity = now;
  }
  // 100 images need 1600 pixels. Room for 64 images is 1024 pixels, which is too little, so the
  // last doubling goes to 128 x 16 = 2048.
  EXPECT_EQ(capacity, 128 * 16);
  EXPECT_LE(grows, 8);  // 1, 2, 4, ... 128 images
  // Read back only after the strip has stopped growing, so each image must have survived the
  // reallocations that came after it.
  for (int i = 0; i < kCount; ++i) {
    // Has no manager, so CopyHandle takes the image out of the strip into a bitmap DibPixel can
    // read.
    CKTPImageManagerIconHandle copy;
    copy.CopyHandle(*handles[i]);
    ASSERT_NE(copy.GetBitmap(), nullptr);
    EXPECT_EQ(DibPixel(copy.GetBitmap(), 3, 7), 0xFF000000u | static_cast<uint32_t>(i + 1)) << i;
  }
}

// Clipping at the top edge: the rows above the canvas are skipped, and the rest must not slide up
// or down.
TEST(ImageManagerIconHandle, BitmapAboveTheTopDrawsOnlyItsLowerRows) {
  // Row y of the image is the colour y + 1 (red).
  CKTPImageManagerIconHandle handle;
  // Because red is the row number plus one, a pixel on the canvas tells which image row it came
  // from, and row 0 differs from the empty canvas.
  handle.SetBitmap(AlphaBitmap(16, 16, [](int, int y) { return 0xFF000000u | (static_cast<uint32_t>(y + 1) << 16); }),
                   FALSE);
  Canvas canvas(16, 20);
  // At y = -5, canvas row 0 shows image row 5, which has red 6. Canvas row 10 shows the last image
  // row, 15, with red 16, and row 11 lies below the image.
  handle.Draw(canvas.DC(), 0, -5, 16, 16);
  EXPECT_EQ(canvas.At(4, 0), static_cast<uint32_t>(6) << 16);
  EXPECT_EQ(canvas.At(4, 10), static_cast<uint32_t>(16) << 16);
  EXPECT_EQ(canvas.At(4, 11), 0u);

  // At y = -16 the image ends exactly above row 0. No row is left to draw, and the canvas must
  // stay untouched.
  Canvas hidden(16, 20);
  handle.Draw(hidden.DC(), 0, -16, 16, 16);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(hidden.At(4, y), 0u);
}

// The disabled image is not supplied: the first GetIcon(stateDisabled) makes it from the normal
// image, and later calls return the one already made.
TEST(ImageManagerIcon, GeneratedDisabledImageIsGreyByLuminance) {
  struct Case {
    uint32_t argb;  // premultiplied
    uint32_t expected;
  };
  // In the third case the channels are 132, 0 and 213. With the usual weights that is 0.299 x 132
  // + 0.114 x 213 = 63.75, or 0.25 of 255. The square root of 0.25 is the 0.5 used there, and
  // 127.5 is cut to 0x7F.
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF},  // white stays 255
      {0xFF000000, 0xFF000000},  // black stays 0
      {0xFF8400D5, 0xFF7F7F7F},  // luminance 0.25: 255 x 0.5 = 127
      {0x80808080, 0x80808080},  // half-transparent white: 255, premultiplied again
      {0x00000000, 0x00000000},  // transparent pixels are left alone
  };
  CKTPImageManager manager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argb);
    // A new set for each case, so no generated image carries over from the case before.
    CKTPImageManagerIconSet set(7, &manager);
    CKTPImageManagerIconHandle source;
    LPBYTE bits = nullptr;
    HBITMAP bitmap = Solid(16, 16, c.argb);
    // For a DIB section, GetObject fills in the address of the pixels as well, which
    // SetAlphaBitmap takes next to the bitmap.
    DIBSECTION section{};
    ::GetObjectW(bitmap, sizeof(section), &section);
    bits = static_cast<LPBYTE>(section.dsBm.bmBits);
    source.SetAlphaBitmap(bitmap, bits);  // already premultiplied
    set.SetIcon(source, 16);
    CKTPImageManagerIcon* icon = set.GetIcon(16, FALSE);
    ASSERT_NE(icon, nullptr);
    // Kept as a reference, so the checks that follow can compare both the address and the strip
    // slot of a second request.
    CKTPImageManagerIconHandle& disabled = icon->GetIcon(CKTPImageManagerIcon::stateDisabled);
    ASSERT_FALSE(disabled.IsEmpty());
    // Built once: the same image comes back.
    EXPECT_EQ(&icon->GetIcon(CKTPImageManagerIcon::stateDisabled), &disabled);
    EXPECT_EQ(icon->GetIcon(CKTPImageManagerIcon::stateDisabled).GetSlot(), disabled.GetSlot());
    CKTPImageManagerIconHandle out;
    out.CopyHandle(disabled);
    EXPECT_EQ(DibPixel(out.GetBitmap(), 5, 5), c.expected);
  }
}

// Takes one icon through its generated images: a disabled image blended from two given colours,
// then the shadow, and then a new normal image that makes the earlier disabled image stale.
TEST(ImageManagerIcon, DisabledBlendAndShadowByPixel) {
  CKTPImageManager manager;
  CKTPImageManagerIconSet set(8, &manager);
  // Left half opaque white, right half transparent.
  HBITMAP bitmap = AlphaBitmap(16, 16, [](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0u; });
  DIBSECTION section{};
  ::GetObjectW(bitmap, sizeof(section), &section);
  CKTPImageManagerIconHandle source;
  source.SetAlphaBitmap(bitmap, static_cast<LPBYTE>(section.dsBm.bmBits));
  set.SetIcon(source, 16);
  CKTPImageManagerIcon* icon = set.GetIcon(16, FALSE);
  ASSERT_NE(icon, nullptr);

  // White has luminance 1: the blend is all first colour.
  icon->CreateDisabledIcon(RGB(10, 20, 30), RGB(200, 200, 200));
  CKTPImageManagerIconHandle disabled;
  disabled.CopyHandle(icon->GetIcon(CKTPImageManagerIcon::stateDisabled));
  // The first colour, 10, 20, 30, is 0x0A, 0x14, 0x1E. Nothing of the second colour, 200, may show
  // in it.
  EXPECT_EQ(DibPixel(disabled.GetBitmap(), 2, 2), 0xFF0A141Eu);

  const COLORREF base = KTPGetColor(31);
  // Each channel is scaled by 0.75 and cut to a whole number, so 160 would give 120. The channels
  // are put together by hand because a COLORREF keeps red in the low byte, while the pixels have
  // it in the third.
  const uint32_t shadow = 0xFF000000u | (static_cast<uint32_t>(GetRValue(base) * 0.75) << 16) |
                          (static_cast<uint32_t>(GetGValue(base) * 0.75) << 8) |
                          static_cast<uint32_t>(GetBValue(base) * 0.75);
  CKTPImageManagerIconHandle shadowCopy;
  shadowCopy.CopyHandle(icon->GetShadowIcon());
  EXPECT_EQ(DibPixel(shadowCopy.GetBitmap(), 2, 2), shadow);
  // Pixel 12 is in the transparent half: the shadow follows the image's shape and does not fill
  // the whole square.
  EXPECT_EQ(DibPixel(shadowCopy.GetBitmap(), 12, 2), 0u);

  // A new normal image drops both.
  icon->SetIcon(source);
  // Uses a new handle, since the one above still holds its copy of the blended image.
  CKTPImageManagerIconHandle fresh;
  fresh.CopyHandle(icon->GetIcon(CKTPImageManagerIcon::stateDisabled));
  EXPECT_EQ(DibPixel(fresh.GetBitmap(), 2, 2), 0xFFFFFFFFu);  // grey of white
}

// An icon is either raster or vector, and that decides which images it accepts. The first half
// offers an SVG to a raster icon, the second a bitmap to a vector icon.
TEST(ImageManagerIcon, KindsRefuseImagesOfTheOtherKind) {
  CKTPImageManager manager;
  CKTPImageManagerIconSet set(9, &manager);
  CKTPImageManagerIconHandle source;
  source.SetBitmap(Solid(16, 16, 0xFF102030), FALSE);
  set.SetIcon(source, 16);
  CKTPImageManagerIcon* raster = set.GetIcon(16, FALSE);
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->GetKind(), CKTPImageManagerIcon::kindRaster);
  EXPECT_EQ(raster->GetMarkupContext(), nullptr);

  // This one stream is loaded from several times below, so loading must not depend on where the
  // previous load left the read position.
  IStream* stream = MemStream("<svg width=\"4\" height=\"4\"></svg>");
  ASSERT_NE(stream, nullptr);
  // Loading succeeds even on a raster icon: it only yields a handle. The kind is checked when the
  // handle is stored, by SetVectorIcon.
  CKTPImageManagerVectorImageHandle svg = raster->LoadVectorImage(stream);
  EXPECT_TRUE(svg.IsSvg());
  EXPECT_FALSE(raster->SetVectorIcon(svg));

  CKTPImageManagerIcon* vector = set.CreateVectorIcon(32);
  ASSERT_EQ(vector->GetKind(), CKTPImageManagerIcon::kindRaster);  // the set holds raster icons only
  EXPECT_TRUE(set.LoadVectorIcon(stream, 64) == FALSE);            // the new icon follows the set: raster
  // This set is still empty, so nothing in it forces the raster kind and the same document is
  // accepted.
  CKTPImageManagerIconSet vectors(10, &manager);
  EXPECT_TRUE(vectors.LoadVectorIcon(stream, 16));
  CKTPImageManagerIcon* icon = vectors.GetIcon(16, FALSE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetKind(), CKTPImageManagerIcon::kindVector);
  EXPECT_TRUE(icon->IsVectorSvg(CKTPImageManagerIcon::stateHot));  // falls back to normal
  EXPECT_FALSE(icon->SetIcon(source));
  // SetHotIcon's result is not used here, so the refusal is seen in the hot image staying empty.
  icon->SetHotIcon(source);
  EXPECT_TRUE(icon->GetHotIcon().IsEmpty());
  stream->Release();
}

TEST(ImageManagerIcon, VectorDocumentsAreToldApartByTheirFirstBytes) {
  struct Case {
    std::string text;
    bool svg;
  };
  // 300 spaces push the tag past the part of the document that is looked at, though it is a
  // complete SVG otherwise.
  const std::string late = std::string(300, ' ') + "<svg width=\"4\" height=\"4\"></svg>";
  const Case cases[] = {
      {"<svg width=\"4\" height=\"4\"></svg>", true},
      {"<svg>text</svg>", false},  // no white space after the tag name: markup
      {late, false},               // beyond the first 256 bytes: markup
  };
  // Serves only as the loader for each case. The documents it returns are never stored in it.
  CKTPImageManagerIcon icon(1, nullptr, 16, 16);
  for (const Case& c : cases) {
    IStream* stream = MemStream(c.text);
    const CKTPImageManagerVectorImageHandle handle = icon.LoadVectorImage(stream);
    // Without a markup engine a markup document loads as nothing.
    EXPECT_EQ(!handle.IsEmpty(), c.svg) << c.text.substr(0, 20);
    stream->Release();
  }
  icon.Clear(TRUE);
}

// Covers choosing an image out of an icon group by size and mode, then resources whose headers
// promise more than they carry.
TEST(ImageManagerIconHandle, BestFitPicksFromTheGroup) {
  using namespace iconfixture;
  // The third number of each entry is the id of the RT_ICON resource that holds the image. It ties
  // the group to the resources listed in the module below.
  const Bytes group = Group({{16, 16, 1, 0}, {24, 24, 2, 0}, {32, 32, 3, 0}});
  // The short group is cut at 20 bytes: the 6-byte group header and a single 14-byte entry, while
  // the header still counts three.
  resfixture::Module module({{RT_ICON, MAKEINTRESOURCEW(1), Solid(16, 16, 32, 0xFF0000FF)},
                             {RT_ICON, MAKEINTRESOURCEW(2), Solid(24, 24, 32, 0xFF00FF00)},
                             {RT_ICON, MAKEINTRESOURCEW(3), Solid(32, 32, 32, 0xFFFF0000)},
                             {RT_GROUP_ICON, L"APP", group},
                             // Claims three entries, carries one.
                             {RT_GROUP_ICON, L"SHORT", Bytes(group.begin(), group.begin() + 20)},
                             // A header that claims more rows than the data holds.
                             {RT_ICON, MAKEINTRESOURCEW(9), [] {
                                // Only the height in the header changes. The pixel data stays that
                                // of a 16 x 16 image, far short of 4000 rows.
                                Bytes b = Solid(16, 16, 32, 0xFF0000FF);
                                reinterpret_cast<BITMAPINFOHEADER*>(b.data())->biHeight = 4000;
                                return b;
                              }()}});
  ASSERT_NE(module.Get(), nullptr);
  struct Case {
    int mode;
    int expected;  // 0: nothing
  };
  // The size asked is 20, which the group does not have. Mode 1 takes the next larger image, 24;
  // mode 2 the next smaller, 16; mode 0 accepts an exact match only and loads nothing.
  for (const Case& c : {Case{1, 24}, Case{2, 16}, Case{0, 0}}) {
    CKTPImageManagerIconHandle handle;
    const BOOL loaded = handle.LoadIconFromModule(module.Get(), L"APP", 20, 20, TRUE, c.mode);
    EXPECT_EQ(loaded != FALSE, c.expected != 0) << c.mode;
    // A handle that loaded nothing has an extent of 0, which is why the table can use 0 for
    // nothing.
    EXPECT_EQ(handle.GetExtent().cx, c.expected) << c.mode;
  }
  // A 32-bit icon image becomes an alpha bitmap of its real height.
  CKTPImageManagerIconHandle handle;
  ASSERT_TRUE(handle.LoadIconFromModule(module.Get(), L"APP", 32, 32, TRUE, 0));
  EXPECT_NE(handle.GetBitmap(), nullptr);
  // An icon image's header counts colour and mask rows together, 64 here. The handle must report
  // 32.
  EXPECT_EQ(handle.GetExtent().cy, 32);
  EXPECT_EQ(DibPixel(handle.GetBitmap(), 1, 1), 0xFFFF0000u);

  // The handle still holds the 32-pixel image from above. It has to be empty after the failed
  // loads, so a caller cannot go on drawing the earlier image by mistake.
  EXPECT_FALSE(handle.LoadIconFromModule(module.Get(), L"SHORT", 16, 16, TRUE, 1));
  // No group has id 9, so the only resource this can find is the single RT_ICON with the false
  // height.
  EXPECT_FALSE(handle.LoadIconFromModule(module.Get(), MAKEINTRESOURCEW(9), 16, 16));
  EXPECT_TRUE(handle.IsEmpty());
}

// With the manager set to draw mirrored, an icon handle comes out flipped, while an alpha image in
// a strip slot is drawn as it is. Both are made from the same red and blue halves.
TEST(ImageManagerIconHandle, AlwaysMirrorModeMirrorsIconsButNotAlphaSlots) {
  CKTPImageManager manager;
  manager.SetDrawReverted(1);
  // Left half red, right half blue.
  HBITMAP halves = AlphaBitmap(16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
  ICONINFO info{TRUE, 0, 0, ::CreateBitmap(16, 16, 1, 1, nullptr), halves};
  // CreateIconIndirect copies both bitmaps, so the mask can be deleted at once and the colour
  // bitmap can be used again for the second handle.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(info.hbmMask);
  CKTPImageManagerIconHandle plain;
  plain.SetManager(&manager);
  plain.SetIcon(icon, FALSE);
  manager.m_bUseSharedStrips = TRUE;
  Canvas canvas(16, 16);
  plain.Draw(canvas.DC(), 0, 0, 16, 16);
  // Column 2 is red in the image. Blue here means column 13 was drawn in its place.
  EXPECT_EQ(canvas.At(2, 8), 0x0000FFu);

  CKTPImageManagerIconHandle bitmap;
  bitmap.SetBitmap(halves, FALSE);
  CKTPImageManagerIconHandle slot;
  slot.SetManager(&manager);
  slot.CopyHandle(bitmap);
  ASSERT_NE(slot.GetSlot(), nullptr);
  Canvas second(16, 16);
  slot.Draw(second.DC(), 0, 0, 16, 16);
  EXPECT_EQ(second.At(2, 8), 0xFF0000u);
}

// Pixels are read as 32-bit pixels of the image's extent, so a pointer is
// kept only for the 32-bit DIB section it belongs to.
TEST(ImageManagerIconHandle, KeepsPixelPointerOnlyForThirtyTwoBitBitmaps) {
  // BITMAPINFO has room for one colour entry only, but an 8-bit bitmap with no colour count given
  // makes Windows read 256 of them.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD table[256];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 8, BI_RGB};
  void* bits = nullptr;
  HBITMAP eight = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(eight, nullptr);
  CKTPImageManagerIconHandle handle;
  // These pixels take 16 x 16 = 256 bytes. Read as 32-bit pixels they would need 1024, so the
  // pointer must not be kept.
  handle.SetAlphaBitmap(eight, static_cast<LPBYTE>(bits));
  EXPECT_EQ(handle.GetBits(), nullptr);
  EXPECT_EQ(handle.PreMultiply(), nullptr);  // not an alpha bitmap: nothing to draw with

  // The reverse mistake: the bitmap is a proper 32-bit one, but the pointer belongs to the 8-bit
  // bitmap above.
  HBITMAP other = Solid(16, 16, 0xFF000000);
  CKTPImageManagerIconHandle second;
  second.SetAlphaBitmap(other, static_cast<LPBYTE>(bits));  // not its own bits
  EXPECT_EQ(second.GetBits(), nullptr);
}

// Composited drawing (for surfaces that need real alpha) keeps what the
// mask makes transparent and paints the rest opaque, for plain icons and
// masked strip slots alike.
TEST(ImageManagerIconHandle, CompositedDrawingFollowsTheMask) {
  // Blue, with the right half masked out.
  HDC screen = ::GetDC(nullptr);
  // Made compatible with the screen because a new memory DC holds a monochrome bitmap, and a
  // bitmap compatible with that would have no colour.
  HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  // One bit per pixel: 0 (black) makes the pixel opaque, 1 (white) lets the background through.
  // The right half of the colour bitmap is black as well, so that it adds nothing to the
  // background.
  HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = ::CreateCompatibleDC(nullptr);
  // Both bitmaps go through this DC in turn, but only its original bitmap is kept. Selecting that
  // back at the end releases the mask, and the colour bitmap was released when the mask went in.
  HGDIOBJ old = ::SelectObject(dc, color);
  const RECT left{0, 0, 8, 16}, right{8, 0, 16, 16}, all{0, 0, 16, 16};
  HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
  ::FillRect(dc, &left, blue);
  ::FillRect(dc, &right, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::DeleteObject(blue);
  ::SelectObject(dc, mask);
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::FillRect(dc, &right, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);

  CKTPImageManager manager;
  CKTPImageManagerIconHandle plain;
  plain.SetIcon(icon, FALSE);
  CKTPImageManagerIconHandle slot;
  // With a manager, the copy goes into a masked strip slot, while plain keeps the icon itself. The
  // loop draws both, with and without compositing.
  slot.SetManager(&manager);
  slot.CopyHandle(plain);
  ASSERT_NE(slot.GetSlot(), nullptr);
  ASSERT_FALSE(slot.IsAlpha());
  for (CKTPImageManagerIconHandle* handle : {&plain, &slot}) {
    for (BOOL composited : {FALSE, TRUE}) {
      // Green occurs in neither half of the icon, so a right half that was painted black shows up
      // as a failure.
      Canvas canvas(16, 16, 0xFF00FF00);  // green
      handle->Draw(canvas.DC(), 0, 0, 16, 16, composited);
      EXPECT_EQ(canvas.At(3, 3), 0x0000FFu) << (handle == &slot) << composited;
      EXPECT_EQ(canvas.At(12, 3), 0x00FF00u) << (handle == &slot) << composited;
    }
  }
}

// A one-colour silhouette: what the image covers takes the colour, the rest
// is left as it was.
TEST(ImageManagerIcon, MonoDrawingIsASilhouette) {
  CKTPImageManager manager;
  CKTPImageManagerIconSet set(12, &manager);
  // A 32-bit picture of the mask: black on the left for covered, white on the right for
  // transparent.
  HBITMAP mask = AlphaBitmap(16, 16, [](int x, int) { return x < 8 ? 0u : 0xFFFFFFu; });
  HBITMAP monoMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
  {
    CDC from, to;
    from.CreateCompatibleDC(nullptr);
    to.CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = from.SelectObject(mask);
    // When GDI copies colour to monochrome, pixels of the source DC's background colour become 1
    // and the others 0. That colour is white by default, so the right half becomes the transparent
    // one.
    HGDIOBJ oldTo = to.SelectObject(monoMask);
    ::BitBlt(to.m_hDC, 0, 0, 16, 16, from.m_hDC, 0, 0, SRCCOPY);
    // Both bitmaps have to leave their DCs before the icon is made from one of them and they are
    // deleted.
    from.SelectObject(oldFrom);
    to.SelectObject(oldTo);
  }
  // Transparent pixels carry black colour, as icons store them.
  HBITMAP xorColor = AlphaBitmap(16, 16, [](int x, int) { return x < 8 ? 0x000000FFu : 0u; });
  ICONINFO info{TRUE, 0, 0, monoMask, xorColor};
  CKTPImageManagerIconHandle source;
  source.SetIcon(::CreateIconIndirect(&info), FALSE);
  ::DeleteObject(mask);
  ::DeleteObject(monoMask);
  ::DeleteObject(xorColor);
  set.SetIcon(source, 16);
  CKTPImageManagerIcon* icon = set.GetIcon(16, FALSE);
  ASSERT_NE(icon, nullptr);
  Canvas canvas(16, 16, 0xFFFFFFFF);
  // The icon's own colour is blue and the one asked for is red, so red at (3, 3) shows that only
  // the shape was taken from the image.
  icon->DrawMono(canvas.DC(), CPoint(0, 0), icon->GetIcon(), CSize(16, 16), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(3, 3), 0xFF0000u);
  EXPECT_EQ(canvas.At(12, 3), 0xFFFFFFu);

  // Alpha images have no silhouette here.
  CKTPImageManagerIconHandle alpha;
  // Passed to DrawMono directly, without going into the icon first. The canvas must stay white
  // even though the image is opaque everywhere.
  alpha.SetBitmap(Solid(16, 16, 0xFF000000), FALSE);
  Canvas untouched(16, 16, 0xFFFFFFFF);
  icon->DrawMono(untouched.DC(), CPoint(0, 0), alpha, CSize(16, 16), RGB(255, 0, 0));
  EXPECT_EQ(untouched.At(3, 3), 0xFFFFFFu);
}

namespace {

// An opaque 32-bit icon of one colour (0xAARRGGBB), or, with mono, a
// monochrome icon whose mask holds both images (twice the height).
HICON MakeIcon(int w, int h, uint32_t argb, bool mono = false) {
  if (mono) {
    // Rows of a CreateBitmap bitmap are padded to 16 bits. For 32 x 48 that is 4 bytes a row and
    // 96 rows, 384 bytes in all. The zeros make both halves black.
    std::vector<BYTE> bits(static_cast<size_t>(((w + 15) / 16) * 2) * h * 2, 0);
    HBITMAP mask = ::CreateBitmap(w, h * 2, 1, 1, bits.data());
    // A null colour bitmap tells Windows that the mask holds both parts, the AND mask above and
    // the XOR image below.
    ICONINFO info{TRUE, 0, 0, mask, nullptr};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    return hIcon;
  }
  HBITMAP color = Solid(w, h, argb);
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON hIcon = ::CreateIconIndirect(&info);
  ::DeleteObject(mask);
  ::DeleteObject(color);
  return hIcon;
}

}  // namespace

TEST(IconSize, ReadsTheBitmapsOfColourAndMonochromeIcons) {
  struct Case {
    const char* name;
    int w, h;
    bool mono;
    SIZE expected;
  };
  // The monochrome sizes are those of the visible icon. The 32 x 48 icon has a mask of 32 x 96, so
  // a reader that took the mask's height as it stands would answer 96.
  const Case cases[] = {
      {"colour square", 16, 16, false, {16, 16}},
      {"colour wide", 32, 24, false, {32, 24}},
      {"monochrome: mask height halved", 16, 16, true, {16, 16}},
      {"monochrome tall", 32, 48, true, {32, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HICON hIcon = MakeIcon(c.w, c.h, 0xFF336699, c.mono);
    ASSERT_NE(hIcon, nullptr);
    const SIZE sz = KTPGetIconSize(hIcon);
    EXPECT_EQ(sz.cx, c.expected.cx);
    EXPECT_EQ(sz.cy, c.expected.cy);
    ::DestroyIcon(hIcon);
  }
  // No icon gives a size of 0 x 0, so callers can test the size instead of the handle.
  const SIZE none = KTPGetIconSize(nullptr);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
  // A handle that is no icon reads as no size, not as garbage.
  const SIZE bogus = KTPGetIconSize(reinterpret_cast<HICON>(static_cast<INT_PTR>(0x7FF0)));
  EXPECT_EQ(bogus.cx, 0);
  EXPECT_EQ(bogus.cy, 0);
}

TEST(IconSize, ScaledCopiesKeepTheProportionAndTheColour) {
  struct Case {
    const char* name;
    int cx, cy;   // the source icon's size, as given
    int nWidth;   // asked for
    bool made;
    SIZE expected;
  };
  // The height follows from the given source size: 32 x 16 scaled to width 16 gives 16 x 16 / 32 =
  // 8.
  const Case cases[] = {
      {"halved", 32, 32, 16, true, {16, 16}},
      {"wide halved, height in proportion", 32, 16, 16, true, {16, 8}},
      {"grown", 16, 16, 24, true, {24, 24}},
      {"same width: a copy", 16, 16, 16, true, {16, 16}},
      {"width 0", 16, 16, 0, false, {0, 0}},
      {"both sizes 0", 0, 0, 16, false, {0, 0}},
      // A zero width with a height would divide by zero.
      {"source width 0", 0, 16, 16, false, {0, 0}},
      {"negative width", 16, 16, -16, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An icon cannot be made with a zero size, so a real 16-pixel one stands behind those cases.
    // The zero is passed only as the claimed size in the next call.
    HICON hSource = MakeIcon(c.cx > 0 ? c.cx : 16, c.cy > 0 ? c.cy : 16, 0xFF0000FF);
    ASSERT_NE(hSource, nullptr);
    HICON hScaled = KTPCreateScaledIcon(hSource, c.cx, c.cy, c.nWidth);
    if (!c.made) {
      EXPECT_EQ(hScaled, nullptr);
      ::DestroyIcon(hSource);
      continue;
    }
    ASSERT_NE(hScaled, nullptr);
    EXPECT_NE(hScaled, hSource);  // the caller owns a handle of its own
    const SIZE sz = KTPGetIconSize(hScaled);
    EXPECT_EQ(sz.cx, c.expected.cx);
    EXPECT_EQ(sz.cy, c.expected.cy);
    // White differs from the icon's blue and is large enough for the biggest result, 24 x 24.
    Canvas canvas(32, 32, 0xFFFFFFFF);
    ::DrawIconEx(canvas.DC()->m_hDC, 0, 0, hScaled, 0, 0, 0, nullptr, DI_NORMAL);
    // Takes the middle of the scaled icon, (8, 4) for the 16 x 8 one, away from edges that scaling
    // may blend.
    EXPECT_EQ(canvas.At(sz.cx / 2, sz.cy / 2), 0x0000FFu);
    ::DestroyIcon(hScaled);
    ::DestroyIcon(hSource);
  }
  EXPECT_EQ(KTPCreateScaledIcon(nullptr, 16, 16, 16), nullptr);
}

// A change of look must drop the images generated in the old colours, but neither the icons nor
// the images that were supplied for them.
TEST(ImageManagerIcon, ResetDerivedImagesMakesGeneratedImagesAgain) {
  CKTPImageManager manager;
  HBITMAP bitmap = AlphaBitmap(16, 16, [](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0u; });
  DIBSECTION section{};
  ::GetObjectW(bitmap, sizeof(section), &section);
  CKTPImageManagerIconHandle source;
  source.SetAlphaBitmap(bitmap, static_cast<LPBYTE>(section.dsBm.bmBits));
  ASSERT_TRUE(manager.SetIcon(source, 41, 16));
  CKTPImageManagerIcon* icon = manager.GetImage(41, 16);
  ASSERT_NE(icon, nullptr);

  // Disabled images made in one look's colours...
  icon->CreateDisabledIcon(RGB(10, 20, 30), RGB(200, 200, 200));
  // A copy of its own, so reading it does not depend on the icon's disabled image, which is about
  // to be dropped.
  CKTPImageManagerIconHandle before;
  before.CopyHandle(icon->GetIcon(CKTPImageManagerIcon::stateDisabled));
  ASSERT_EQ(DibPixel(before.GetBitmap(), 2, 2), 0xFF0A141Eu);

  // ...are made again after the reset, and the icon itself stays.
  manager.ResetDerivedImages();
  // The icon object must be the same one, so pointers that callers hold stay valid across a reset.
  EXPECT_EQ(manager.GetImage(41, 16), icon);
  EXPECT_FALSE(icon->GetIcon().IsEmpty());
  CKTPImageManagerIconHandle after;
  after.CopyHandle(icon->GetIcon(CKTPImageManagerIcon::stateDisabled));
  EXPECT_EQ(DibPixel(after.GetBitmap(), 2, 2), 0xFFFFFFFFu);  // the grey of white
}

