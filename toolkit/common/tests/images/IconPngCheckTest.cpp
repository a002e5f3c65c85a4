// PNG images in icon directories are read whole by the toolkit's own decoder
// before a system icon loader is handed them: on every path that gives icon
// data to the system (.ico files, icon resources, icon groups, picture files,
// streams) a hostile PNG image is refused with nothing changed, and a sound
// one still loads. The fixtures are generated here; the largest, a PNG image
// whose data inflates to 1 GB, is deflated as a stream into about a megabyte.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPIconImage.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pngfixture::Chunk;

// 256 x 256 RGBA: its rows (filter 0, every pixel 0) are the first 262,400
// of the zeros; the data then goes on to inflate to 1 GB.
const Bytes& GigabytePng() {
  static const Bytes png = pngfixture::Write({pngfixture::Ihdr(256, 256, 8, 6),
                                              Chunk{"IDAT", pngfixture::DeflatedZeros(1u << 30, {}, Z_RLE)},
                                              Chunk{"IEND", {}}});
  return png;
}

// A sound image of one colour (red, green, blue, alpha).
Bytes SolidPng(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  pngfixture::Image image{width, height, 8, 6, {}};
  for (uint32_t i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), {r, g, b, a});
  return pngfixture::Encode(image);
}

// A header that claims the size, with a few bytes of data.
Bytes PngClaiming(uint32_t width, uint32_t height) {
  return pngfixture::Write({pngfixture::Ihdr(width, height, 8, 6), Chunk{"IDAT", pngfixture::DeflatedZeros(64)},
                            Chunk{"IEND", {}}});
}

Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

struct HostilePng {
  const char* name;
  Bytes bytes;
};

std::vector<HostilePng> HostilePngs() {
  const Bytes sound = SolidPng(32, 32, 0x20, 0x40, 0x80, 0xFF);
  Bytes lookalike = sound;
  lookalike[5] ^= 0xFF;  // the first four bytes of the signature only
  return {
      {"data inflating to 1 GB", GigabytePng()},
      {"header claiming 65535 x 65535", PngClaiming(0xFFFF, 0xFFFF)},
      {"header claiming a side beyond any icon's", PngClaiming(kKTPMaxIconSide + 1, 1)},
      {"cut inside its data", Cut(sound, sound.size() / 2)},
      {"cut before its end chunk", Cut(sound, sound.size() - 12)},
      {"signature alone", Cut(sound, 8)},
      {"signature's first four bytes, then other data", lookalike},
  };
}

// The state a refused load must leave: id 5 holds one 16 x 16 image.
struct RegistryState {
  INT_PTR nIcons = 0;
  int nWidth = 0;
  bool bHas32 = false;

  static RegistryState Of(CKTPImageManager& manager) {
    RegistryState state;
    CKTPImageManagerIconSet* pSet = nullptr;
    if (manager.GetIconSets().Lookup(5, pSet)) state.nIcons = pSet->GetIcons().GetCount();
    if (CKTPImageManagerIcon* pIcon = manager.GetImage(5, 16)) state.nWidth = pIcon->GetWidth();
    state.bHas32 = manager.HasIcon(5, 32) != FALSE;
    return state;
  }
  bool operator==(const RegistryState& other) const {
    return nIcons == other.nIcons && nWidth == other.nWidth && bHas32 == other.bHas32;
  }
};

void PreparedRegistry(CKTPImageManager& manager) {
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(iconfixture::Solid(16, 16, 0xFF00C000), FALSE);
  ASSERT_TRUE(manager.SetIcon(handle, 5, 16, 16, 0));
}

// An .ico file and a module whose group "PICT" and icon 1 hold one 32 x 32
// entry with the image given.
struct IconSources {
  explicit IconSources(const Bytes& image)
      : ico(iconfixture::IcoFile({{32, 32, image}})),
        module({{RT_ICON, MAKEINTRESOURCEW(1), image},
                {RT_GROUP_ICON, L"PICT", iconfixture::Group({{32, 32, 1, static_cast<uint32_t>(image.size())}})}}) {}
  iconfixture::TempFile ico;
  resfixture::Module module;
};

// The module as the class library's resource module for the scope.
class CResourceModuleScope {
 public:
  explicit CResourceModuleScope(HMODULE hModule) : m_hSaved(AfxGetResourceHandle()) { AfxSetResourceHandle(hModule); }
  ~CResourceModuleScope() { AfxSetResourceHandle(m_hSaved); }
  CResourceModuleScope(const CResourceModuleScope&) = delete;
  CResourceModuleScope& operator=(const CResourceModuleScope&) = delete;

 private:
  HINSTANCE m_hSaved;
};

// Every path that hands icon data to a system loader; each answers whether
// an image came out, and leaves a registry it fills to be compared.
struct IconPath {
  const char* name;
  std::function<bool(IconSources&, CKTPImageManager&)> load;
};

std::vector<IconPath> IconPaths() {
  return {
      {".ico file into the registry",
       [](IconSources& s, CKTPImageManager& m) { return m.SetIconFromIcoFile(s.ico.Path(), 5, 0, 0) != FALSE; }},
      {"icon group into the registry",
       [](IconSources& s, CKTPImageManager& m) {
         return m.SetIconsFromGroup(s.module.Get(), L"PICT", 5, 32, 32, 0) != FALSE && m.HasIcon(5, 32);
       }},
      {"icon resource into a handle",
       [](IconSources& s, CKTPImageManager&) {
         CKTPImageManagerIconHandle handle;
         const BOOL bLoaded = handle.LoadIconFromModule(s.module.Get(), MAKEINTRESOURCEW(1), 32, 32);
         EXPECT_EQ(bLoaded, !handle.IsEmpty());
         return bLoaded != FALSE;
       }},
      {"icon group, best fit, into a handle",
       [](IconSources& s, CKTPImageManager&) {
         CKTPImageManagerIconHandle handle;
         return handle.LoadIconFromModule(s.module.Get(), L"PICT", 32, 32, TRUE, 1) != FALSE;
       }},
      {"resource manager's icon from a group",
       [](IconSources& s, CKTPImageManager&) {
         HICON hIcon = KTPResourceManager()->CreateIconFromResource(s.module.Get(), L"PICT", 32, 32);
         if (hIcon) ::DestroyIcon(hIcon);
         return hIcon != nullptr;
       }},
      {"resource manager's icon loaded by the system",
       [](IconSources& s, CKTPImageManager&) {
         CResourceModuleScope scope(s.module.Get());
         HICON hIcon = KTPResourceManager()->LoadIcon(L"PICT", 32, 32);
         if (hIcon) ::DestroyIcon(hIcon);
         return hIcon != nullptr;
       }},
      {"picture file",
       [](IconSources& s, CKTPImageManager&) {
         HBITMAP hBitmap = CKTPImageManager::LoadImageFromFile(s.ico.Path());
         if (hBitmap) ::DeleteObject(hBitmap);
         return hBitmap != nullptr;
       }},
      {"icon stream",
       [](IconSources& s, CKTPImageManager&) {
         HANDLE hFile = ::CreateFileW(s.ico.Path(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         Bytes bytes(::GetFileSize(hFile, nullptr));
         DWORD nRead = 0;
         ::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nRead, nullptr);
         ::CloseHandle(hFile);
         IStream* pStream = ::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
         if (!pStream) return false;
         const BOOL bSound = KTPCheckIcoStreamPngs(pStream);
         ULARGE_INTEGER position{};
         pStream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
         EXPECT_EQ(position.QuadPart, 0u) << "the stream is left where it was";
         pStream->Release();
         return bSound != FALSE;
       }},
  };
}

}  // namespace

TEST(IconPngCheck, HostilePngImagesAreRefusedOnEveryPathWithNothingChanged) {
  const std::vector<IconPath> paths = IconPaths();
  for (const HostilePng& png : HostilePngs()) {
    SCOPED_TRACE(png.name);
    EXPECT_FALSE(KTPCheckIconPng(png.bytes.data(), static_cast<DWORD>(png.bytes.size())));
    IconSources sources(png.bytes);
    ASSERT_NE(sources.module.Get(), nullptr);
    for (const IconPath& path : paths) {
      SCOPED_TRACE(path.name);
      CKTPImageManager manager;
      PreparedRegistry(manager);
      const RegistryState before = RegistryState::Of(manager);
      EXPECT_FALSE(path.load(sources, manager));
      EXPECT_TRUE(RegistryState::Of(manager) == before);
    }
  }
}

TEST(IconPngCheck, SoundPngImageStillLoadsOnEveryPath) {
  const Bytes png = SolidPng(32, 32, 0x20, 0x40, 0x80, 0xFF);
  EXPECT_TRUE(KTPCheckIconPng(png.data(), static_cast<DWORD>(png.size())));
  IconSources sources(png);
  ASSERT_NE(sources.module.Get(), nullptr);
  for (const IconPath& path : IconPaths()) {
    SCOPED_TRACE(path.name);
    CKTPImageManager manager;
    PreparedRegistry(manager);
    EXPECT_TRUE(path.load(sources, manager));
  }
  CKTPImageManager manager;
  ASSERT_TRUE(manager.SetIconFromIcoFile(sources.ico.Path(), 5, 0, 0));
  ASSERT_NE(manager.GetImage(5, 32), nullptr);
  EXPECT_EQ(manager.GetImage(5, 32)->GetWidth(), 32);
}

// A directory handed to the system whole has every PNG image it names read
// first, within bounds: more distinct images than a directory may keep, or
// more pixels together than one image may have, are refused before the
// images past the bound are decoded; images that are not PNG, and data that
// is not an icon directory, are left to the system.
TEST(IconPngCheck, DirectoriesHandedOnWholeAreBounded) {
  const Bytes small = SolidPng(16, 16, 1, 2, 3, 255);
  auto many = [&](size_t count) {
    std::vector<iconfixture::FileEntry> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back({16, 16, small});
    return iconfixture::IcoFile(entries);
  };
  const Bytes large = pngfixture::Write({pngfixture::Ihdr(4096, 2048, 8, 6),
                                         Chunk{"IDAT", pngfixture::DeflatedZeros((4096 * 4 + 1) * 2048, {}, Z_RLE)},
                                         Chunk{"IEND", {}}});
  Bytes notIcon = small;
  const struct {
    const char* name;
    Bytes file;
    BOOL sound;
  } cases[] = {
      {"as many PNG images as a directory keeps", many(kKTPMaxIconEntries), TRUE},
      {"one more", many(kKTPMaxIconEntries + 1), FALSE},
      {"two images of 4096 x 2048", iconfixture::IcoFile({{0, 0, large}, {0, 0, large}}), TRUE},
      {"three of them", iconfixture::IcoFile({{0, 0, large}, {0, 0, large}, {0, 0, large}}), FALSE},
      {"a bitmap image and a hostile PNG image",
       iconfixture::IcoFile({{16, 16, iconfixture::Solid(16, 16, 32, 0xFF0000FF)}, {0, 0, GigabytePng()}}), FALSE},
      {"a bitmap image", iconfixture::IcoFile({{16, 16, iconfixture::Solid(16, 16, 32, 0xFF0000FF)}}), TRUE},
      {"a PNG file, not an icon directory", notIcon, TRUE},
      {"a PNG image past the end of the file",
       iconfixture::IcoFile({{16, 16, small, false, 0, true, static_cast<uint32_t>(small.size() + 1)}}), FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    iconfixture::TempFile file(c.file);
    HANDLE hFile = ::CreateFileW(file.Path(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(KTPCheckIcoFilePngs(hFile), c.sound);
    EXPECT_EQ(::SetFilePointer(hFile, 0, nullptr, FILE_CURRENT), 0u) << "the file is left where it was";
    ::CloseHandle(hFile);
  }
}
