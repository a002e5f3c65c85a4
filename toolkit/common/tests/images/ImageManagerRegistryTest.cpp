// The image manager's icon registry: adding and finding images, .ico files,
// the icon archive and the registry's saved form, with hostile inputs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/testkit/PeakMemory.h"
#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

using iconfixture::AlphaBitmap;
using iconfixture::Bytes;
using iconfixture::DibPixel;
using iconfixture::Put;
using iconfixture::Solid;

namespace {

// The pixel an icon's state image holds at (x, y), read through a plain copy.
uint32_t StatePixel(CKTPImageManagerIcon* icon, int state, int x = 3, int y = 3) {
  // Without a manager the copy becomes a plain bitmap or icon, even when the state image lives in
  // a shared strip.
  CKTPImageManagerIconHandle copy;
  // GetIcon(state) may answer with another state's image or one it generates, so this reads what
  // would be shown, not whether the state has an image of its own.
  copy.CopyHandle(icon->GetIcon(state));
  if (copy.GetBitmap()) return DibPixel(copy.GetBitmap(), x, y);
  // A value that none of the tests here expects, so a missing image fails the comparison instead
  // of passing as black.
  if (!copy.GetIcon()) return 0xDEAD;
  // Icons: drawn on black.
  HBITMAP canvas = Solid(copy.GetExtent().cx, copy.GetExtent().cy, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(canvas);
  copy.Draw(&dc, 0, 0, copy.GetExtent().cx, copy.GetExtent().cy);
  dc.SelectObject(old);
  // Icon results come without an alpha byte, bitmap results with it. Expected values must match:
  // 0x123456 for a masked icon, but 0xFF000003 for an alpha image.
  const uint32_t pixel = DibPixel(canvas, x, y) & 0xFFFFFF;
  ::DeleteObject(canvas);
  return pixel;
}

// Adds an opaque or translucent square of one colour. A failed ASSERT in here leaves only this
// helper; the calling test goes on with the image missing.
void AddAlpha(CKTPImageManager& manager, UINT id, int size, int state, uint32_t argb) {
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(Solid(size, size, argb), FALSE);
  ASSERT_TRUE(manager.SetIcon(handle, id, size, size, state));
}

// Runs the writer over an archive in memory and returns exactly the bytes it produced.
Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers its output. The file's length and contents are complete only after
    // Close().
    ar.Close();
  }
  const UINT size = static_cast<UINT>(file.GetLength());
  // Detach hands over the memory file's buffer. CMemFile allocates it with the C runtime, so it is
  // copied into the vector and then released with free.
  BYTE* data = file.Detach();
  Bytes bytes(data, data + size);
  std::free(data);
  return bytes;
}

// Loads through an archive over the bytes; the archive's exception, if any,
// is caught and its cause returned (0 when the load went through).
int Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  // The memory file reads from the vector's storage without copying it. The parameter is taken by
  // value, so that storage lives until the function returns.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    // An exception can carry cause 0 as well. It is turned into -1, so 0 means only that the load
    // went through.
    const int cause = e->m_cause == 0 ? -1 : e->m_cause;
    e->Delete();
    return cause;
  }
  return 0;
}

// A bitmap record as the icon archive writes it.
void PutCount(Bytes& out, ULONGLONG n) {
  if (n < 0xFFFF) {
    Put<uint16_t>(out, static_cast<uint16_t>(n));
  } else if (n < 0xFFFFFFFF) {
    Put<uint16_t>(out, 0xFFFF);
    Put<uint32_t>(out, static_cast<uint32_t>(n));
  } else {
    // Both narrower forms are filled with their escape value first, so a count of 0xFFFFFFFF
    // already takes 2 + 4 + 8 bytes.
    Put<uint16_t>(out, 0xFFFF);
    Put<uint32_t>(out, 0xFFFFFFFF);
    Put<uint64_t>(out, n);
  }
}

// The defaults describe a sound 16 x 16 bitmap of 32 bits. A test changes single fields to make
// the record contradict itself, for instance a width its pixels cannot fill.
struct BitmapRecord {
  // The 40 bytes of BITMAPINFOHEADER and 12 more, which PutBitmap writes as zeros.
  ULONGLONG headerCount = 52;
  LONG width = 16;
  LONG height = 16;
  WORD bitCount = 32;
  DWORD clrUsed = 0;
  DWORD sizeImage = 0;
  // The count the record claims. It is separate from pixelsWritten, the bytes that really follow,
  // so a record can promise more than it holds.
  ULONGLONG pixelCount = 16 * 16 * 4;
  size_t pixelsWritten = 16 * 16 * 4;
  uint8_t fill = 0x80;
};

void PutBitmap(Bytes& out, const BitmapRecord& r) {
  PutCount(out, r.headerCount);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = r.width;
  header.biHeight = r.height;
  header.biPlanes = 1;
  header.biBitCount = r.bitCount;
  header.biClrUsed = r.clrUsed;
  header.biSizeImage = r.sizeImage;
  // Header and room for 256 colour entries of 4 bytes, 1064 bytes in all, zero beyond the header.
  Bytes headerBytes(sizeof(header) + 256 * 4, 0);
  std::memcpy(headerBytes.data(), &header, sizeof(header));
  // At most those 1064 bytes are written, whatever the count claims. A record claiming 0xFFFF
  // header bytes therefore runs short.
  const size_t written = static_cast<size_t>(std::min<ULONGLONG>(r.headerCount, headerBytes.size()));
  out.insert(out.end(), headerBytes.begin(), headerBytes.begin() + written);
  PutCount(out, r.pixelCount);
  out.insert(out.end(), r.pixelsWritten, r.fill);
}

// The given colour records, then empty records for the states the format
// carries beyond them.
Bytes RasterArchive(int format, const std::vector<BitmapRecord>& colours) {
  Bytes out;
  Put<int32_t>(out, 16);
  Put<int32_t>(out, format);
  // The number of records depends on the format number: 3 up to 7, 4 from 8 to 16, and 5 above
  // that. The reader has to follow the same steps or it loses its place in the archive.
  const size_t records = format > 16 ? 5 : format > 7 ? 4 : 3;
  for (size_t i = 0; i < records; ++i) {
    if (i < colours.size())
      PutBitmap(out, colours[i]);
    else
      PutCount(out, 0);
    // Each state is a pair, a colour bitmap and a mask. A zero count, 2 bytes, stands for an
    // absent bitmap.
    PutCount(out, 0);  // no mask
  }
  return out;
}

}  // namespace

TEST(ImageManagerRegistry, AddsAndFindsByCommandAndWidth) {
  CKTPImageManager manager;
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(Solid(16, 16, 0xFF112233), FALSE);
  // Only a normal image starts a set.
  EXPECT_FALSE(manager.SetIcon(handle, 40, 16, 16, CKTPImageManagerIcon::stateHot));
  // The refused hot image must not leave an empty set behind.
  EXPECT_EQ(manager.GetImage(40, 16), nullptr);

  // From here the command has two widths, and only the 16-pixel icon has a hot image.
  AddAlpha(manager, 40, 16, 0, 0xFF0000FF);
  AddAlpha(manager, 40, 32, 0, 0xFF00FF00);
  AddAlpha(manager, 40, 16, CKTPImageManagerIcon::stateHot, 0xFFFF0000);
  struct Case {
    int width;
    int expected;  // the width found, 0 for none
    BOOL has;
  };
  // Width 0 gives the 16-pixel icon and 1 the 32-pixel one. Other widths without an exact match
  // still get an icon, 16 for 24 and 32 for 100, but HasIcon says no for them.
  for (const Case& c : {Case{0, 16, TRUE}, Case{1, 32, TRUE}, Case{16, 16, TRUE}, Case{32, 32, TRUE},
                        Case{24, 16, FALSE}, Case{100, 32, FALSE}}) {
    CKTPImageManagerIcon* icon = manager.GetImage(40, c.width);
    ASSERT_NE(icon, nullptr) << c.width;
    EXPECT_EQ(icon->GetWidth(), c.expected) << c.width;
    EXPECT_EQ(manager.HasIcon(40, c.width), c.has) << c.width;
  }
  CKTPImageManagerIcon* icon = manager.GetImage(40, 16);
  EXPECT_EQ(StatePixel(icon, CKTPImageManagerIcon::stateHot), 0xFFFF0000u);
  EXPECT_EQ(StatePixel(icon, CKTPImageManagerIcon::stateChecked), 0xFFFF0000u);  // falls back to hot
  // Adding the hot image must leave the normal one alone.
  EXPECT_EQ(StatePixel(icon, CKTPImageManagerIcon::stateNormal), 0xFF0000FFu);

  // An image list answers for ids without a set.
  HIMAGELIST list = ::ImageList_Create(20, 20, ILC_COLOR32 | ILC_MASK, 2, 1);
  // 40 pixels wide, so the list cuts it into two images of 20 pixels.
  HBITMAP two = Solid(40, 20, 0xFF445566);
  ::ImageList_Add(list, two, nullptr);
  ::DeleteObject(two);
  manager.AddImageList(list, 500, TRUE);
  // The list starts at id 500 and holds two images, for 500 and 501. 502 is the first id past its
  // end.
  EXPECT_EQ(manager.FindImageList(502), nullptr);
  ASSERT_NE(manager.GetImage(501, 16), nullptr);
  // The icon has the list's width, not the 16 asked for. Asking for 16 or 20 gives the same icon
  // object.
  EXPECT_EQ(manager.GetImage(501, 16)->GetWidth(), 20);
  EXPECT_EQ(manager.GetImage(501, 16), manager.GetImage(501, 20));
  EXPECT_TRUE(manager.HasIcon(501, 0));
  // An icon is found for 16 above, but HasIcon wants the exact width, and the only one is 20.
  EXPECT_FALSE(manager.HasIcon(501, 16));
  manager.RemoveAll();
  EXPECT_EQ(manager.GetImage(40, 16), nullptr);
  // The shared strips have to go as well, not just the sets that used them.
  EXPECT_EQ(manager.GetResourceCount(), 0);
}

TEST(ImageManagerRegistry, AlphaStripSkipsPlaceholderIdsOnlyWhenCountsDiffer) {
  // Four 16-pixel images: blue 1, 2, 3, 4.
  struct Case {
    std::vector<UINT> ids;
    std::vector<std::pair<UINT, uint32_t>> expected;  // id, blue of its image
  };
  // The first case has five ids for four images, so the 0 is a placeholder that uses up no image
  // and 11 gets the second one. The second case has as many ids as images, so 0 is an id like the
  // others and takes the second image itself.
  const Case cases[] = {
      {{10, 0, 11, 12, 13}, {{10, 1}, {11, 2}, {12, 3}, {13, 4}}},
      {{10, 0, 11, 12}, {{10, 1}, {0, 2}, {11, 3}, {12, 4}}},
  };
  for (const Case& c : cases) {
    CKTPImageManager manager;
    CBitmap strip;
    // Dividing x by 16 gives the image's index, so the blue value tells which part of the strip an
    // id received.
    strip.Attach(AlphaBitmap(64, 16, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x / 16 + 1); }));
    ASSERT_TRUE(manager.SetIcons(strip, c.ids.data(), static_cast<int>(c.ids.size()), 16, 16, 0, TRUE));
    for (const auto& [id, blue] : c.expected) {
      CKTPImageManagerIcon* icon = manager.GetImage(id, 16);
      ASSERT_NE(icon, nullptr) << id;
      EXPECT_EQ(StatePixel(icon, 0), 0xFF000000u | blue) << id;
    }
    // Both cases end with four sets. In the first, a set for the skipped 0 would make it five.
    EXPECT_EQ(manager.GetIconSets().GetCount(), static_cast<INT_PTR>(c.expected.size()));
  }
}

TEST(ImageManagerRegistry, MaskedStripTakesTopLeftPixelAsTransparent) {
  CKTPImageManager manager;
  // A screen-compatible strip, green with a magenta corner pixel.
  HDC screen = ::GetDC(nullptr);
  CBitmap strip;
  // A screen bitmap filled by GDI has no useful alpha, so transparency can come only from the
  // colour key.
  strip.Attach(::CreateCompatibleBitmap(screen, 32, 16));
  ::ReleaseDC(nullptr, screen);
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HBITMAP>(strip.m_hObject));
    const RECT all{0, 0, 32, 16};
    HBRUSH green = ::CreateSolidBrush(RGB(0, 0xC0, 0));
    ::FillRect(dc.m_hDC, &all, green);
    ::DeleteObject(green);
    ::SetPixel(dc.m_hDC, 0, 0, RGB(255, 0, 255));
    // The strip must be out of this DC before SetIcons works on it, since a bitmap can be selected
    // into only one DC at a time.
    dc.SelectObject(old);
  }
  // Without an id array the first image is looked up as id 0 below. The last argument, FALSE, asks
  // for the masked form instead of the alpha one.
  ASSERT_TRUE(manager.SetIcons(strip, nullptr, 2, 16, 16, 0, FALSE));
  CKTPImageManagerIcon* icon = manager.GetImage(0, 16);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->IsAlpha());
  // White is neither the key colour nor the strip's green, so both checks below can tell drawn
  // pixels from untouched ones.
  HBITMAP canvas = Solid(16, 16, 0xFFFFFFFF);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(canvas);
  icon->Draw(&dc, CPoint(0, 0));
  dc.SelectObject(old);
  EXPECT_EQ(DibPixel(canvas, 0, 0) & 0xFFFFFF, 0xFFFFFFu);  // keyed out: the white shows
  EXPECT_EQ(DibPixel(canvas, 5, 5) & 0xFFFFFF, 0x00C000u);
  ::DeleteObject(canvas);
}

TEST(ImageManagerRegistry, IcoFileAddsTheSizesAsked) {
  using namespace iconfixture;
  // The middle image has 24 bits and the others 32, so the file mixes images with and without
  // alpha.
  const Bytes file = IcoFile({{16, 16, Solid(16, 16, 32, 0xFF0000FF)},
                              {32, 32, Solid(32, 32, 24, 0xFF00FF00)},
                              {48, 48, Solid(48, 48, 32, 0xFFFF0000)}});
  TempFile ico(file);
  struct Case {
    int size;
    std::vector<int> widths;
  };
  // Size 0 takes the whole file, 32 just that image. 20 is not in the file, and nothing is added
  // in its place: no nearest size, and FALSE as the result.
  for (const Case& c : {Case{0, {16, 32, 48}}, Case{32, {32}}, Case{20, {}}}) {
    CKTPImageManager manager;
    EXPECT_EQ(manager.SetIconFromIcoFile(ico.Path(), 77, c.size, c.size), c.widths.empty() ? FALSE : TRUE);
    for (int width : c.widths) EXPECT_NE(manager.GetImage(77, width), nullptr);
    // GetImage may answer with a neighbouring width, so finding an icon is not enough. Its width
    // has to be compared too.
    for (int width : c.widths) EXPECT_EQ(manager.GetImage(77, width)->GetWidth(), width);
    if (!c.widths.empty()) {
      CKTPImageManagerIconSet* set = nullptr;
      ASSERT_TRUE(manager.GetIconSets().Lookup(77, set));
      // The count catches sizes that were added without being asked for.
      EXPECT_EQ(set->GetIcons().GetCount(), static_cast<INT_PTR>(c.widths.size()));
    }
  }
  CKTPImageManager manager;
  ASSERT_TRUE(manager.SetIconFromIcoFile(ico.Path(), 77, 48, 48));
  EXPECT_EQ(StatePixel(manager.GetImage(77, 48), 0), 0xFFFF0000u);
}

// Every damaged .ico fails cleanly: nothing added, nothing read outside the
// file, no allocation the file does not justify.
TEST(ImageManagerRegistry, HostileIcoFilesFailCleanly) {
  using namespace iconfixture;
  const Bytes good = Solid(16, 16, 32, 0xFF0000FF);
  // Works on a copy of the good image and lets each case spoil one part of its header, leaving the
  // pixel data as it was.
  auto header = [&](std::function<void(BITMAPINFOHEADER&)> change) {
    Bytes b = good;
    change(*reinterpret_cast<BITMAPINFOHEADER*>(b.data()));
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
  };
  // After the image data, an entry can state an offset and then a size of its own, each behind a
  // flag. Without the flag the fixture's own value is used.
  FileEntry farOffset{16, 16, good, true, 0x7FFFFFF0};
  FileEntry hugeSize{16, 16, good, false, 0, true, 0xFFFFFFFF};
  // The smallest possible overrun, one byte, to catch a bounds check that is off by one.
  FileEntry pastEnd{16, 16, good, false, 0, true, static_cast<uint32_t>(good.size() + 1)};
  FileEntry zeroOffset{16, 16, good, true, 0};
  FileEntry shortHeader{16, 16, header([](BITMAPINFOHEADER& h) { h.biSize = 12; })};
  FileEntry zeroWidth{16, 16, header([](BITMAPINFOHEADER& h) { h.biWidth = 0; })};
  // Large enough that width times bit count no longer fits 32 bits. The height is even because an
  // icon header counts colour and mask rows together.
  FileEntry hugeDims{16, 16, header([](BITMAPINFOHEADER& h) {
                       h.biWidth = 0x7FFFFFFF;
                       h.biHeight = 0x7FFFFFFE;
                     })};
  // 64 means 32 colour rows and 32 mask rows, but the data is that of a 16-row image.
  FileEntry rowsBeyondData{16, 16, header([](BITMAPINFOHEADER& h) { h.biHeight = 64; })};
  FileEntry badDepth{16, 16, header([](BITMAPINFOHEADER& h) { h.biBitCount = 7; })};
  Bytes cursor = IcoFile({{16, 16, good}});
  // The type field's low byte: 1 marks an icon file, 2 a cursor file. The rest of the file stays
  // valid.
  cursor[2] = 2;
  const Case cases[] = {
      {"empty file", {}},
      {"count 0xFFFF", IcoFile({{16, 16, good}}, 0xFFFF)},
      {"count 0", IcoFile({}, 0)},
      {"cursor type", cursor},
      {"offset outside the file", IcoFile({farOffset})},
      {"size 0xFFFFFFFF", IcoFile({hugeSize})},
      {"size one past the end", IcoFile({pastEnd})},
      {"offset 0", IcoFile({zeroOffset})},
      {"header bytes below the header's size", IcoFile({shortHeader})},
      {"zero width", IcoFile({zeroWidth})},
      {"huge dimensions", IcoFile({hugeDims})},
      {"rows beyond the data", IcoFile({rowsBeyondData})},
      {"bit count 7", IcoFile({badDepth})},
  };
  // A peak does not go down again, so the one comparison after the loop covers every case.
  const SIZE_T before = testkit::peakMemory();
  ASSERT_GT(before, 0u);  // the counter is there to watch
  for (const Case& c : cases) {
    TempFile ico(c.file);
    CKTPImageManager manager;
    // Size 0 asks for all images, so a bad entry cannot be passed over merely because its size
    // does not match.
    EXPECT_FALSE(manager.SetIconFromIcoFile(ico.Path(), 5, 0, 0)) << c.name;
    EXPECT_EQ(manager.GetImage(5, 16), nullptr) << c.name;
  }
  // The bound is 64 MB. The header fields claim gigabytes, so an allocation made from a claimed
  // size would exceed it.
  EXPECT_LT(testkit::peakMemory() - before, static_cast<SIZE_T>(64) << 20);
}

// A directory of 65,535 entries pointing at one image took minutes, every
// entry decoded in turn: entries that point where an earlier one does are
// skipped, and no more than the bound are kept.
TEST(ImageManagerRegistry, IconDirectoriesAreBoundedAndSkipDuplicates) {
  using namespace iconfixture;
  const Bytes good = Solid(16, 16, 32, 0xFF00FF00);
  // An .ico file of `count` entries whose entry i points at image i % images.
  auto icoFile = [&](uint32_t count, uint32_t images) {
    Bytes out;
    PutDirectoryHeader(out, static_cast<uint16_t>(count));
    // The images follow the 6-byte header and the 16-byte entries. For 65,535 entries the first
    // starts at 1,048,566.
    const uint32_t first = 6 + 16 * count;
    for (uint32_t i = 0; i < count; ++i) {
      PutEntryStart(out, 16, 16);
      Put<uint32_t>(out, static_cast<uint32_t>(good.size()));
      // Entries take the images in turn: with three images, entry 4 points at image 1, the same
      // place as entry 1.
      Put<uint32_t>(out, first + (i % images) * static_cast<uint32_t>(good.size()));
    }
    for (uint32_t i = 0; i < images; ++i) out.insert(out.end(), good.begin(), good.end());
    return out;
  };
  // The same pattern for a resource group, where an entry names a resource id instead of an
  // offset. 1128 is the size of a 16-pixel image: 40 for the header, 1024 for the colours and 64
  // for the mask.
  auto group = [](uint32_t count, uint32_t images) {
    std::vector<GroupEntry> entries;
    for (uint32_t i = 0; i < count; ++i) entries.push_back({16, 16, static_cast<uint16_t>(1 + i % images), 1128});
    return Group(entries);
  };
  // What is kept is the number of different images, up to the bound. The 200-image case is the one
  // that reaches kKTPMaxIconEntries.
  const struct {
    const char* name;
    uint32_t count;
    uint32_t images;
    size_t kept;
  } cases[] = {
      {"65,535 entries, one image", 0xFFFF, 1, 1},
      {"65,535 entries, three images", 0xFFFF, 3, 3},
      {"200 entries, 200 images", 200, 200, kKTPMaxIconEntries},
      {"two entries, two images", 2, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile ico(icoFile(c.count, c.images));
    CKTPScopedFile file(::CreateFileW(ico.Path(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // The directory reader is given the file's size, against which entries can be checked.
    ASSERT_TRUE(::GetFileSizeEx(file.Get(), &size));
    std::vector<KTP_ICON_DIRENTRY> entries;
    ASSERT_TRUE(KTPReadIcoDirectory(file.Get(), static_cast<ULONGLONG>(size.QuadPart), entries));
    ASSERT_EQ(entries.size(), c.kept);
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(entries[i].dwLocation, 6 + 16 * c.count + i * good.size()) << "kept in the file's order";

    const Bytes groupBytes = group(c.count, c.images);
    // The vector still holds the file's entries. The size check below shows that they are replaced
    // and not added to.
    ASSERT_TRUE(KTPReadIconGroup(groupBytes.data(), static_cast<DWORD>(groupBytes.size()), entries));
    ASSERT_EQ(entries.size(), c.kept);
    // For a group, dwLocation holds the resource id, which starts at 1 here. For a file it is the
    // byte offset checked above.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].dwLocation, 1 + i);

    CKTPImageManager manager;
    EXPECT_TRUE(manager.SetIconFromIcoFile(ico.Path(), 9, 0, 0));
    // The whole path through the manager still ends in a usable image, however many entries were
    // skipped.
    EXPECT_EQ(StatePixel(manager.GetImage(9, 16), 0), 0xFF00FF00u);
  }
}

// Writes an icon with an image in each state and reads it back into a new one, then does the same
// with a vector icon, whose document is not carried along.
TEST(ImageManagerIconArchive, RoundTripKeepsFiveStatesAndVectorMarker) {
  CKTPImageManager manager;
  CKTPImageManagerIconSet set(3, &manager);
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(Solid(16, 16, 0xFF000001), FALSE);
  set.SetIcon(handle, 16);
  CKTPImageManagerIcon* icon = set.GetIcon(16, FALSE);
  // Entry 0 is not used. Entry 1 belongs to the disabled image, which is read by drawing it and so
  // has no alpha byte.
  const uint32_t colours[] = {0, 0x123456, 0xFF000003, 0xFF000004, 0xFF000005};  // by state 1..4
  for (int state = 2; state <= 4; ++state) {
    CKTPImageManagerIconHandle image;
    image.SetBitmap(Solid(16, 16, colours[state]), FALSE);
    icon->SetStateIcon(image, state);
  }
  // The disabled image is an icon with a mask: it travels as colour and mask.
  CKTPImageManagerIconHandle masked;
  masked.SetIcon(iconfixture::MaskedIcon(16, 16, RGB(0x12, 0x34, 0x56)), FALSE);
  icon->SetStateIcon(masked, CKTPImageManagerIcon::stateDisabled);
  const Bytes bytes = Store([&](CArchive& ar) { icon->Serialize(ar); });

  CKTPImageManagerIconSet loaded(3, &manager);
  // Made with height 15 on purpose: the 16 checked later can then come only from the archive.
  auto* copy = new CKTPImageManagerIcon(3, 16, 15, &loaded);
  // From here the icon is reached through its set, and the test does not delete it itself.
  loaded.SetAt(16, copy);
  ASSERT_EQ(Load(bytes, [&](CArchive& ar) { copy->Serialize(ar); }), 0);
  EXPECT_EQ(copy->GetHeight(), 16);
  EXPECT_EQ(StatePixel(copy, 0), 0xFF000001u);
  for (int state = 1; state <= 4; ++state) EXPECT_EQ(StatePixel(copy, state), colours[state]) << state;

  // A vector icon: the marker, and SVG slots come back empty.
  CKTPImageManagerIcon vector(4, nullptr, 16, 16);
  IStream* stream = nullptr;
  const char svg[] = "<svg width=\"4\" height=\"4\"></svg>";
  // One less than the array's size leaves out the terminating zero.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(svg) - 1);
  std::memcpy(::GlobalLock(memory), svg, sizeof(svg) - 1);
  ::GlobalUnlock(memory);
  ::CreateStreamOnHGlobal(memory, TRUE, &stream);
  ASSERT_TRUE(vector.SetVectorIcon(vector.LoadVectorImage(stream)));
  stream->Release();
  const Bytes vectorBytes = Store([&](CArchive& ar) { vector.Serialize(ar); });
  // Stops here if the data is too short, because the next line takes the first four bytes without
  // checking.
  ASSERT_GE(vectorBytes.size(), 8u);
  // The marker in the place of the height, low byte first: 0xFFFF0002, which is -65534 as a signed
  // number.
  EXPECT_EQ(Bytes(vectorBytes.begin(), vectorBytes.begin() + 4), (Bytes{0x02, 0x00, 0xFF, 0xFF}));
  // Two 4-byte numbers, the marker and the format, then an empty 2-byte count for each of the five
  // states: 18 bytes in all.
  EXPECT_EQ(vectorBytes.size(), 8u + 5 * 2);
  CKTPImageManagerIcon back(4, nullptr, 16, 16);
  ASSERT_EQ(Load(vectorBytes, [&](CArchive& ar) { back.Serialize(ar); }), 0);
  EXPECT_EQ(back.GetKind(), CKTPImageManagerIcon::kindVector);
  EXPECT_FALSE(back.HasNormalIcon());
}

TEST(ImageManagerIconArchive, OldFormatCarriesNoCheckedOrPressedRecords) {
  BitmapRecord record;
  Bytes bytes = RasterArchive(7, {record, record, record});
  // Stands right behind the third record. A reader that went on to a fourth would take these bytes
  // for a count, and the value read afterwards would be wrong.
  Put<uint32_t>(bytes, 0xC0FFEE);
  // The cast gives the null a type, which selects the constructor that takes the set last.
  CKTPImageManagerIcon icon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr));
  uint32_t after = 0;
  ASSERT_EQ(Load(bytes,
                 [&](CArchive& ar) {
                   icon.Serialize(ar);
                   ar >> after;
                 }),
            0);
  EXPECT_EQ(after, 0xC0FFEEu);
  EXPECT_FALSE(icon.GetIcon().IsEmpty());
  // GetStateHandle shows the state's own slot. GetIcon would fall back to another state's image
  // and hide that this one is empty.
  EXPECT_TRUE(icon.GetStateHandle(CKTPImageManagerIcon::stateChecked)->IsEmpty());
}

// Damaged icon archives raise the archive's exception (or load what they
// hold) without reading or allocating beyond what they carry.
TEST(ImageManagerIconArchive, HostileArchivesFailCleanly) {
  // Wraps one altered record in an otherwise sound archive. Format 44 carries five states, so four
  // empty ones follow it.
  auto with = [](std::function<void(BitmapRecord&)> change) {
    BitmapRecord r;
    change(r);
    return RasterArchive(44, {r});
  };
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;  // a record that still makes sense loads
  };
  Bytes negativeHeight;
  // A negative height that is not the vector marker must be refused and not taken as a size.
  Put<int32_t>(negativeHeight, -5);
  Put<int32_t>(negativeHeight, 44);
  Bytes vectorHuge;
  // The vector marker, followed by a document count of almost 4 GB and no data behind it. The
  // count must not be allocated on trust.
  Put<int32_t>(vectorHuge, -65534);
  Put<int32_t>(vectorHuge, 44);
  PutCount(vectorHuge, 0xFFFFFFFFull);
  // Ends after the height, so even the format number is missing.
  Bytes truncated;
  Put<int32_t>(truncated, 16);
  // Most entries must raise the exception. Three are inconsistent yet still loadable: an image
  // size that is too large, too few pixels, and an 8-bit bitmap without its colour table.
  const Case cases[] = {
      {"header count 0xFFFF", with([](BitmapRecord& r) { r.headerCount = 0xFFFF; }), false},
      {"header count 0xFFFFFFFF", with([](BitmapRecord& r) { r.headerCount = 0xFFFFFFFFull; }), false},
      {"header count below the header", with([](BitmapRecord& r) { r.headerCount = 20; }), false},
      {"zero width", with([](BitmapRecord& r) { r.width = 0; }), false},
      {"zero height", with([](BitmapRecord& r) { r.height = 0; }), false},
      {"huge width", with([](BitmapRecord& r) { r.width = 0x7FFFFFFF; }), false},
      {"huge height", with([](BitmapRecord& r) { r.height = -0x7FFFFFFF; }), false},
      {"bit count 7", with([](BitmapRecord& r) { r.bitCount = 7; }), false},
      {"colour table beyond 256", with([](BitmapRecord& r) {
         // An 8-bit bitmap can use 256 colours at most, so a table of 100,000 entries makes no
         // sense.
         r.bitCount = 8;
         r.clrUsed = 100000;
       }),
       false},
      {"pixel count 0xFFFF, data short", with([](BitmapRecord& r) { r.pixelCount = 0xFFFF; }), false},
      {"pixel count 0xFFFFFFFF", with([](BitmapRecord& r) { r.pixelCount = 0xFFFFFFFFull; }), false},
      {"image size beyond the bitmap", with([](BitmapRecord& r) { r.sizeImage = 0x7FFFFFFF; }), true},
      {"pixels fewer than the bitmap", with([](BitmapRecord& r) { r.pixelCount = r.pixelsWritten = 10; }), true},
      {"8 bits without their colour table", with([](BitmapRecord& r) {
         // 40 bytes are the bare header, leaving no room for a table. With one byte per pixel, the
         // data is 256 bytes.
         r.bitCount = 8;
         r.headerCount = 40;
         r.pixelCount = r.pixelsWritten = 16 * 16;
       }),
       true},
      {"negative raster height", negativeHeight, false},
      {"vector document of 4 GB", vectorHuge, false},
      {"truncated", truncated, false},
  };
  const SIZE_T before = testkit::peakMemory();
  ASSERT_GT(before, 0u);  // the counter is there to watch
  for (const Case& c : cases) {
    CKTPImageManagerIcon icon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr));
    const int cause = Load(c.bytes, [&](CArchive& ar) { icon.Serialize(ar); });
    EXPECT_EQ(cause == 0, c.loads) << c.name << " cause " << cause;
    // What loaded can be drawn and greyed without reading beyond its pixels.
    HBITMAP canvas = Solid(16, 16, 0);
    // Done for refused archives too: an icon whose load was broken off must still be in a state
    // that can be drawn.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(canvas);
    // The disabled image is drawn first because making it goes through the loaded pixels, where a
    // bitmap shorter than its header says would be overrun.
    icon.Draw(&dc, CPoint(0, 0), CKTPImageManagerIcon::stateDisabled);
    icon.Draw(&dc, CPoint(0, 0));
    dc.SelectObject(old);
    ::DeleteObject(canvas);
  }
  EXPECT_LT(testkit::peakMemory() - before, static_cast<SIZE_T>(64) << 20);
}

// Saves a registry with two commands, several widths and extra states, and loads it into a manager
// that already has content.
TEST(ImageManagerRegistry, SavesAndLoadsEveryIdWidthAndState) {
  CKTPImageManager manager;
  AddAlpha(manager, 5, 16, 0, 0xFF000010);
  AddAlpha(manager, 5, 16, CKTPImageManagerIcon::stateHot, 0xFF000011);
  AddAlpha(manager, 5, 16, CKTPImageManagerIcon::stateDisabled, 0xFF000012);
  AddAlpha(manager, 5, 32, 0, 0xFF000020);
  // This id lies above 0x10AAA, the custom id a new manager starts with, so that the load has to
  // raise it.
  AddAlpha(manager, 0x20000, 24, 0, 0xFF000030);
  const Bytes bytes = Store([&](CArchive& ar) { manager.Serialize(ar); });

  CKTPImageManager loaded;
  EXPECT_EQ(loaded.GetCustomID(), 0x10AAAu);
  AddAlpha(loaded, 99, 16, 0, 0xFF000099);  // replaced by the load
  ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0);
  // After the load the custom id equals the highest id loaded.
  EXPECT_EQ(loaded.GetCustomID(), 0x20000u);
  EXPECT_EQ(loaded.GetIconSets().GetCount(), 2);
  EXPECT_FALSE(loaded.HasIcon(99, 0));
  EXPECT_EQ(StatePixel(loaded.GetImage(5, 16), 0), 0xFF000010u);
  EXPECT_EQ(StatePixel(loaded.GetImage(5, 16), CKTPImageManagerIcon::stateHot), 0xFF000011u);
  EXPECT_EQ(StatePixel(loaded.GetImage(5, 16), CKTPImageManagerIcon::stateDisabled), 0xFF000012u);
  EXPECT_EQ(StatePixel(loaded.GetImage(5, 32), 0), 0xFF000020u);
  // GetImage also returns icons of other widths, so the width is checked along with the picture.
  EXPECT_EQ(loaded.GetImage(0x20000, 24)->GetWidth(), 24);
  EXPECT_EQ(StatePixel(loaded.GetImage(0x20000, 24), 0), 0xFF000030u);

  // A check sum with one letter changed is refused as a wrong class.
  const std::wstring sum = L"CKTPImageManagerIcons";
  Bytes wrong = bytes;
  // The string is stored as 16-bit characters, so it is searched for as raw bytes, two for each
  // letter.
  const auto* begin = reinterpret_cast<const uint8_t*>(sum.data());
  auto at = std::search(wrong.begin(), wrong.end(), begin, begin + sum.size() * 2);
  ASSERT_NE(at, wrong.end());
  // Changes the low byte of the first letter, turning C into X. Lengths and counts stay intact, so
  // only the comparison of the string can fail.
  at[0] = 'X';
  CKTPImageManager refused;
  EXPECT_EQ(Load(wrong, [&](CArchive& ar) { refused.Serialize(ar); }), CArchiveException::badClass);
}

// The registry goes through the property exchange; its bytes are the archive
// form: the set count, then per set its id, the check sum string, the icon
// count and per icon its width and the icon's own record, all in map order.
TEST(ImageManagerRegistry, ExchangeWritesTheArchiveForm) {
  CKTPImageManager manager;
  AddAlpha(manager, 7, 16, 0, 0xFF000070);
  // The set for 7 exists already, so a hot image may open a new width in it, although it could not
  // start the set. This icon is stored without a normal image.
  AddAlpha(manager, 7, 32, CKTPImageManagerIcon::stateHot, 0xFF000071);
  AddAlpha(manager, 0x30000, 24, 0, 0xFF000072);
  const Bytes bytes = Store([&](CArchive& ar) { manager.Serialize(ar); });

  Bytes expected;
  Put<int32_t>(expected, 2);
  // The map is not changed after the first save, so walking it again gives the same order as the
  // saved bytes.
  POSITION posSet = manager.GetIconSets().GetStartPosition();
  while (posSet) {
    UINT id = 0;
    CKTPImageManagerIconSet* set = nullptr;
    manager.GetIconSets().GetNextAssoc(posSet, id, set);
    Put<int32_t>(expected, static_cast<int32_t>(id));
    // The string's bytes come from CArchive itself, so the test does not repeat how MFC writes a
    // string's length and character width.
    const Bytes sum = Store([](CArchive& ar) { ar << CString(L"CKTPImageManagerIcons"); });
    expected.insert(expected.end(), sum.begin(), sum.end());
    Put<int32_t>(expected, static_cast<int32_t>(set->GetIcons().GetCount()));
    POSITION posIcon = set->GetIcons().GetStartPosition();
    while (posIcon) {
      UINT width = 0;
      CKTPImageManagerIcon* icon = nullptr;
      set->GetIcons().GetNextAssoc(posIcon, width, icon);
      Put<int32_t>(expected, static_cast<int32_t>(width));
      // The icon's record is taken from its own Serialize. This test is about the frame around the
      // records, not what is in them.
      const Bytes record = Store([&](CArchive& ar) { icon->Serialize(ar); });
      expected.insert(expected.end(), record.begin(), record.end());
    }
  }
  EXPECT_EQ(bytes, expected);

  // The same tree through an exchange the caller made.
  const Bytes direct = Store([&](CArchive& ar) {
    CKTPPropExchangeArchive px(ar);
    manager.DoPropExchange(&px);
  });
  EXPECT_EQ(direct, expected);
}

namespace {

// An RT_BITMAP resource: a 32-bit header and its rows, bottom-up.
Bytes BitmapResource(int w, int h, const std::function<uint32_t(int, int)>& pixel, LONG claimedHeight = 0) {
  Bytes out;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = w;
  header.biHeight = claimedHeight ? claimedHeight : h;
  header.biPlanes = 1;
  header.biBitCount = 32;
  Put(out, header);
  // A positive height means that the bottom row comes first. Rows of 32-bit pixels need no
  // padding.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Put<uint32_t>(out, pixel(x, y));
  return out;
}

// A 32 x 16 PNG, white at half alpha.
Bytes HalfWhitePng() {
  // 8 bits per channel and PNG colour type 6, which is red, green, blue and alpha. The four
  // samples added for each pixel match that.
  pngfixture::Image image{32, 16, 8, 6, {}};
  for (int i = 0; i < 32 * 16; ++i) image.samples.insert(image.samples.end(), {255, 255, 255, 128});
  return pngfixture::Encode(image);
}

// Makes the module the current resource module for the test's scope.
class ResourceModuleScope {
 public:
  // The old handle is saved before the new one is set, since members are initialised before the
  // body runs.
  explicit ResourceModuleScope(HMODULE module) : m_old(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
  // Restores the handle even when an ASSERT ends the test early, so later tests do not look for
  // resources in this module.
  ~ResourceModuleScope() { AfxSetResourceHandle(m_old); }

 private:
  HINSTANCE m_old;
};

}  // namespace

TEST(ImageManagerRegistry, AddsFromResourcesOfTheCurrentModule) {
  using namespace iconfixture;
  const Bytes group = Group({{16, 16, 1, 0}, {24, 24, 2, 0}, {32, 32, 3, 0}});
  // The bitmap is 32 pixels wide and is cut into two images of 16, so each id gets a colour of its
  // own.
  const auto halves = [](int x, int) { return x < 16 ? 0xFF0000AAu : 0xFF0000BBu; };
  const char svg[] =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
      "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";
  resfixture::Module module({{RT_ICON, MAKEINTRESOURCEW(1), iconfixture::Solid(16, 16, 32, 0xFF0000FF)},
                             {RT_ICON, MAKEINTRESOURCEW(2), iconfixture::Solid(24, 24, 32, 0xFF00FF00)},
                             {RT_ICON, MAKEINTRESOURCEW(3), iconfixture::Solid(32, 32, 32, 0xFFFF0000)},
                             {RT_GROUP_ICON, L"APP", group},
                             {RT_GROUP_ICON, L"SHORT", Bytes(group.begin(), group.begin() + 20)},
                             {RT_BITMAP, MAKEINTRESOURCEW(200), BitmapResource(32, 16, halves)},
                             // Claims 4000 rows, carries 16.
                             {RT_BITMAP, MAKEINTRESOURCEW(201), BitmapResource(32, 16, halves, 4000)},
                             {L"SVG", L"ICON", Bytes(svg, svg + sizeof(svg) - 1)},
                             {L"PNG", MAKEINTRESOURCEW(202), HalfWhitePng()}});
  ASSERT_NE(module.Get(), nullptr);
  // Declared after the module and so destroyed before it: the resource handle is put back while
  // the module still exists.
  ResourceModuleScope scope(module.Get());

  CKTPImageManager manager;
  const UINT ids[] = {1, 2};
  ASSERT_TRUE(manager.SetIcons(200u, ids, 2, 16, 16));
  EXPECT_EQ(StatePixel(manager.GetImage(1, 16), 0), 0xFF0000AAu);
  EXPECT_EQ(StatePixel(manager.GetImage(2, 16), 0), 0xFF0000BBu);
  EXPECT_FALSE(manager.SetIcons(201u, ids, 2, 16, 16));
  // A PNG strip arrives premultiplied and is not premultiplied again.
  const UINT pngIds[] = {3, 4};
  // The same call as for the bitmap. Id 202 exists only as a PNG resource, so that is what it has
  // to find.
  ASSERT_TRUE(manager.SetIcons(202u, pngIds, 2, 16, 16));
  // White at alpha 128 premultiplied is 128, or 0x80, in each channel. Multiplying a second time
  // would give about 0x40.
  EXPECT_EQ(StatePixel(manager.GetImage(4, 16), 0), 0x80808080u);

  EXPECT_TRUE(manager.SetIcons(L"APP", 10, 0, 0));
  for (int width : {16, 24, 32}) EXPECT_EQ(manager.GetImage(10, width)->GetWidth(), width);
  EXPECT_TRUE(manager.SetIcons(L"SHORT", 11, 0, 0));  // a found group counts, whatever it held
  EXPECT_FALSE(manager.HasIcon(11, 0));
  // The same broken group, asked for directly: this call reports that no image was added, where
  // SetIcons reported only that the group was found.
  EXPECT_FALSE(manager.SetIconsFromGroup(module.Get(), L"SHORT", 11, 0, 0));
  EXPECT_FALSE(manager.SetIcons(L"MISSING", 12, 16, 16));

  // A vector icon: any width answers, and it draws at the size asked.
  EXPECT_FALSE(manager.SetVectorIconFromResource(module.Get(), L"SVG", L"ICON", 300, 16, 2));
  ASSERT_TRUE(manager.SetVectorIconFromResource(module.Get(), L"SVG", L"ICON", 300, 16));
  // The icon was loaded for width 16, but a vector icon has no fixed width, so 24 counts as
  // present too.
  EXPECT_TRUE(manager.HasIcon(300, 24));
  CKTPImageManagerIcon* icon = manager.GetImage(300, 16);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetKind(), CKTPImageManagerIcon::kindVector);
  HBITMAP canvas = Solid(32, 32, 0xFF000000);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(canvas);
  icon->Draw(&dc, CPoint(0, 0), CKTPImageManagerIcon::stateNormal, CSize(32, 32));
  dc.SelectObject(old);
  // (20, 20) lies outside the document's own 16 x 16, so red here shows that it was scaled up and
  // not just drawn in the corner.
  EXPECT_EQ(DibPixel(canvas, 20, 20) & 0xFFFFFF, 0xFF0000u);
  ::DeleteObject(canvas);
  EXPECT_FALSE(manager.SetVectorIconFromResource(module.Get(), L"SVG", L"NONE", 301, 16));
  // A missing resource must not leave an empty set under the id.
  EXPECT_FALSE(manager.HasIcon(301, 0));
}

TEST(ImageManagerStrip, SizesBeyondSixteenBitsAreCopiedPlainly) {
  CKTPImageManager manager;
  CKTPImageManagerIconHandle small, wide;
  small.SetBitmap(Solid(16, 1, 0xFF000001), FALSE);
  // 0x10010 cut to 16 bits is 0x10, or 16. Without a check of the full size this image would be
  // sent to the strip for 16 x 1.
  wide.SetBitmap(Solid(0x10010, 1, 0xFF000002), FALSE);  // the same strip key as 16 x 1
  CKTPImageManagerIconHandle a, b;
  a.SetManager(&manager);
  b.SetManager(&manager);
  // The small image goes first, so the strip that the wide one could be mistaken for already
  // exists.
  a.CopyHandle(small);
  b.CopyHandle(wide);
  EXPECT_NE(a.GetSlot(), nullptr);
  EXPECT_EQ(b.GetSlot(), nullptr);
  ASSERT_FALSE(b.IsEmpty());
  // Column 0x10000 is the first one a 16-bit width could not reach, so this shows that the plain
  // copy has the full width.
  EXPECT_EQ(DibPixel(b.GetBitmap(), 0x10000, 0), 0xFF000002u);
}
