// Hostile pictures made here, each case in a child process of this program
// with a time limit and a memory bound: PNG headers claiming gigapixels,
// pictures cut off at every byte, a GIF of 10,000 frames and GIFs with
// fewer delays than frames, icon files whose entries claim huge sizes or
// hold hostile PNG images (one inflating to 1 GB), markup pictures nested 1
// to 20 deep or showing themselves, a 5 MB markup picture shown by three
// elements at two sizes (read once, its tree had once) and one whose tree
// passes the cap, sources naming devices and pipes, and a picture padded
// beyond the file cap. Each is shown
// by an image element drawn through the GDI and the GDI+ back ends, and
// loaded into the GDI+ image kind directly; nothing may crash or hang.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <zlib.h>

#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup-elements/tests/images/ImageFixtures.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"
#include "toolkit/markup/render/images/KTPMarkupPictureDocument.h"
#include "tests/testkit/PeakMemory.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

using namespace image_test;
using markup_render_test::Backend;

namespace {

// Only a hang meets it: the slowest case (400 cuts of an icon) takes some
// 25 seconds on a busy machine.
constexpr DWORD kTimeLimitMs = 180000;
constexpr SIZE_T kMemoryLimit = 768u * 1024 * 1024;
const wchar_t kCaseVariable[] = L"KTP_IMAGES_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_IMAGES_HOSTILE_SUMMARY";

// ---- The child side. ----

// Timers that only record; the case fires them itself.
struct RecordedTimer {
  UINT_PTR nId;
  UINT nElapse;
  TIMERPROC pfnProc;
};
std::vector<RecordedTimer> g_timers;
UINT_PTR g_nNextTimer = 1;
UINT_PTR WINAPI RecordSetTimer(HWND, UINT_PTR, UINT nElapse, TIMERPROC pfnProc) {
  g_timers.push_back({g_nNextTimer, nElapse, pfnProc});
  return g_nNextTimer++;
}
BOOL WINAPI RecordKillTimer(HWND, UINT_PTR) { return TRUE; }
const KTPMARKUPIMAGETIMERS kRecordingTimers = {&RecordSetTimer, &RecordKillTimer};

struct Outcomes {
  int shown = 0;   // sources drawn through an element on a back end
  int loaded = 0;  // of those, how many gave a picture
  int direct = 0;  // sources loaded into the GDI+ kind directly
  int directLoaded = 0;
  long long frames = 0;
  std::string extra;

  // Draws an image element of the source through each back end, and loads
  // the source into the GDI+ kind alone.
  void Show(const std::wstring& source, int cx = 64, int cy = 64) {
    for (Backend backend : {Backend::Gdi, Backend::GdiPlus}) {
      CKTPMarkupContext* pContext = markup_render_test::MakeContext(backend);
      auto* pImage = static_cast<CKTPMarkupImage*>(pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
      pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(source.c_str()));
      pImage->SetValue(CKTPMarkupImage::m_pStretchProperty, CKTPMarkupEnum::CreateValue(1));
      markup_render_test::Surface surface(cx, cy);
      {
        CKTPMarkupDrawingContext dc(pContext, surface.Get());
        pImage->Measure(&dc, cx, cy);
        pImage->Arrange(RECT{0, 0, cx, cy});
        pImage->Render(&dc);
      }
      ++shown;
      loaded += pImage->GetImage() != nullptr;
      pImage->Release();
      pContext->Cleanup();
      pContext->Release();
    }
    CTestSite site;
    auto* pDirect = new CKTPMarkupGdiPlusImage(&site);
    ++direct;
    if (pDirect->Load(source.c_str(), cx, cy)) {
      ++directLoaded;
      frames += pDirect->GetFrameCount();
    }
    pDirect->Release();
  }

  std::string Summary() const {
    return "shown=" + std::to_string(shown) + " loaded=" + std::to_string(loaded) + " direct=" + std::to_string(direct) +
           " directLoaded=" + std::to_string(directLoaded) + " frames=" + std::to_string(frames) + extra;
  }
};

std::wstring File(const std::wstring& name, const std::string& bytes) {
  return L"file://" + WriteTempFile(name, bytes);
}

void HugePngHeaders(Outcomes& o) {
  const ULONG sizes[][2] = {{100000, 100000}, {1, 100000}, {100000, 1},      {65535, 65535},
                            {0, 0},           {0xFFFFFFFF, 1}, {0x7FFFFFFF, 0x7FFFFFFF}, {40000, 40000}};
  int i = 0;
  for (const auto& size : sizes) o.Show(File(L"huge" + std::to_wstring(i++) + L".png", PngClaiming(size[0], size[1])));
}

// Each picture cut at every offset from nFrom up to nTo (or its end), one
// file per length: a decoder may keep a file it read open. The cuts of a
// picture come in cases of at most 400, so that each child's time stays
// well below its limit on a busy machine.
enum class CutPicture { png, bmp, gif, ico };
void TruncatedAt(Outcomes& o, CutPicture kind, size_t nFrom, size_t nTo) {
  const wchar_t* const endings[] = {L".png", L".bmp", L".gif", L".ico"};
  const std::string bytes = kind == CutPicture::png   ? Png(8, 8, RGB(200, 10, 10))
                            : kind == CutPicture::bmp ? Bmp(8, 8, RGB(10, 200, 10))
                            : kind == CutPicture::gif
                                ? Gif(4, 4, {{RGB(1, 2, 3), 10}, {RGB(4, 5, 6), 0}, {RGB(7, 8, 9), 50}})
                                : Ico(16, 16, RGB(10, 10, 200));
  const wchar_t* ending = endings[static_cast<int>(kind)];
  for (size_t n = nFrom; n < std::min(nTo, bytes.size()); ++n)
    o.Show(File(L"cut" + std::to_wstring(n) + ending, bytes.substr(0, n)), 16, 16);
}
std::function<void(Outcomes&)> Cuts(CutPicture kind, size_t nFrom, size_t nTo = SIZE_MAX) {
  return [=](Outcomes& o) { TruncatedAt(o, kind, nFrom, nTo); };
}

void ManyFrames(Outcomes& o) {
  CKTPMarkupImageTimerOverride timers(&kRecordingTimers);
  std::vector<GifFrame> frames(10000, GifFrame{RGB(1, 1, 1), 1});
  o.Show(File(L"many.gif", Gif(1, 1, frames)), 8, 8);
}

void FewerDelaysThanFrames(Outcomes& o) {
  CKTPMarkupImageTimerOverride timers(&kRecordingTimers);
  // Only the first frame has a control block with a delay.
  const std::wstring source = File(
      L"fewer.gif", Gif(2, 2, {{RGB(1, 0, 0), 20}, {RGB(2, 0, 0), -1}, {RGB(3, 0, 0), -1}, {RGB(4, 0, 0), -1}}));
  o.Show(source, 8, 8);
  CTestSite site;
  auto* pImage = new CKTPMarkupGdiPlusImage(&site);
  g_timers.clear();
  if (pImage->Load(source.c_str(), 0, 0)) {
    // Every frame without a delay of its own shows for 100 ms; the loop
    // comes back to the first.
    o.extra += " elapses";
    for (int i = 0; i < 5 && !g_timers.empty(); ++i) {
      const RecordedTimer timer = g_timers.back();
      o.extra += " " + std::to_string(timer.nElapse);
      timer.pfnProc(nullptr, WM_TIMER, timer.nId, 0);
    }
  }
  pImage->Release();
}

void HugeIconEntries(Outcomes& o) {
  const struct {
    LONG cx, cy;
    DWORD nBytes;
  } entries[] = {{100000, 200000, 104}, {16, 32, 0xFFFFFFF0}, {-5, INT_MIN, 104},
                 {0x7FFFFFFF, 0x7FFFFFFF, 104}, {256, 512, 104}, {1, 2, 0}};
  int i = 0;
  for (const auto& entry : entries) {
    const std::string bytes = IcoClaiming(entry.cx, entry.cy, entry.nBytes);
    o.Show(File(L"claims" + std::to_wstring(i) + L".ico", bytes));
    o.Show(File(L"CLAIMS" + std::to_wstring(i++) + L".ICO", bytes));
  }
}

// Icon files holding one PNG image each, each refused before a system
// decoder sees it: data inflating to 1 GB (about 1 MB of it), a header
// claiming 65535 x 65535, and an image cut inside its data.
void HostileIconPngImages(Outcomes& o) {
  using pngfixture::Chunk;
  const std::string soundFile = Png(16, 16, RGB(10, 200, 10));
  const pngfixture::Bytes sound(soundFile.begin(), soundFile.end());
  const pngfixture::Bytes pngs[] = {
      pngfixture::Write({pngfixture::Ihdr(256, 256, 8, 6),
                         Chunk{"IDAT", pngfixture::DeflatedZeros(1u << 30, {}, Z_RLE)}, Chunk{"IEND", {}}}),
      pngfixture::Write({pngfixture::Ihdr(0xFFFF, 0xFFFF, 8, 6), Chunk{"IDAT", pngfixture::DeflatedZeros(64)},
                         Chunk{"IEND", {}}}),
      pngfixture::Bytes(sound.begin(), sound.begin() + sound.size() / 2),
  };
  int i = 0;
  for (const pngfixture::Bytes& png : pngs) {
    const iconfixture::Bytes ico = iconfixture::IcoFile({{0, 0, png}});
    o.Show(File(L"png" + std::to_wstring(i++) + L".ico", std::string(ico.begin(), ico.end())));
  }
}

// Level i shows level i + 1 (the last shows nothing, or the first again).
std::wstring WriteChain(const std::wstring& prefix, int nLevels, bool bLoop) {
  for (int i = nLevels; i >= 1; --i) {
    std::wstring text = L"<Border Background='#336699' Padding='1'>";
    if (i < nLevels || bLoop) {
      const int nNext = i < nLevels ? i + 1 : 1;
      text += L"<Image Source='file://" + TempFolder() + L"\\" + prefix + std::to_wstring(nNext) + L".xaml'/>";
    }
    text += L"</Border>";
    WriteTempFile(prefix + std::to_wstring(i) + L".xaml", Utf8(text));
  }
  return L"file://" + TempFolder() + L"\\" + prefix + L"1.xaml";
}

void MarkupChains(Outcomes& o) {
  for (int nLevels = 1; nLevels <= 20; ++nLevels)
    o.Show(WriteChain(L"chain" + std::to_wstring(nLevels) + L"_", nLevels, false));
  o.Show(WriteChain(L"self_", 1, true));
  o.Show(WriteChain(L"pair_", 2, true));
  o.extra = " depth=" + std::to_string(CKTPMarkupImageNesting::GetDepth());
}

// A picture source names a file or a resource: devices and pipes are
// refused before anything opens them (the pipe below sees no client), and
// a file beyond the cap is refused though a picture lies at its start.
void DevicesPipesAndOversizedFiles(Outcomes& o) {
  const std::wstring pipeName = L"\\\\.\\pipe\\ktp_images_hostile_" + std::to_wstring(::GetCurrentProcessId());
  HANDLE hPipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096,
                                    0, nullptr);
  const auto pipeState = [&] {
    if (hPipe == INVALID_HANDLE_VALUE) return std::string("none");
    ::ConnectNamedPipe(hPipe, nullptr);
    return ::GetLastError() == ERROR_PIPE_LISTENING ? std::string("untouched") : std::string("opened");
  };
  const std::string before = pipeState();
  const std::wstring pipeTail = pipeName.substr(4);  // "pipe\\..."
  const std::wstring sources[] = {
      L"file://COM1", L"file://CON", L"file://NUL", L"file://nul.png", L"file://" + TempFolder() + L"\\LPT1.ico",
      L"file://CONIN$", L"file://Com1 .png", L"file://" + TempFolder() + L"\\aux.xaml", L"file://con.svg",
      L"file://" + pipeName, L"file:////./" + pipeTail, L"file://\\\\?\\" + pipeTail, L"file://\\\\localhost\\" + pipeTail,
      pipeName, L"\\\\.\\" + pipeTail + L".xaml", L"res://" + pipeName + L"/PNG/1", L"file://\\\\.\\PhysicalDrive0",
      L"file://\\\\?\\GLOBALROOT\\Device\\Null"};
  for (const std::wstring& source : sources) o.Show(source, 16, 16);

  // A real picture with the rest of the file beyond the cap.
  const std::wstring padded = WriteTempFile(L"padded.png", Png(8, 8, RGB(1, 2, 3)));
  HANDLE hFile = ::CreateFileW(padded.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(kKTPMaxSourceFileBytes) + 1;
  const bool bPadded = hFile != INVALID_HANDLE_VALUE && ::SetFilePointerEx(hFile, end, nullptr, FILE_BEGIN) &&
                       ::SetEndOfFile(hFile);
  if (hFile != INVALID_HANDLE_VALUE) ::CloseHandle(hFile);
  if (bPadded) o.Show(L"file://" + padded, 16, 16);
  o.extra = " padded=" + std::to_string(bPadded) + " pipe=" + before + "," + pipeState();
  if (hPipe != INVALID_HANDLE_VALUE) ::CloseHandle(hPipe);
}

// A markup picture of n small elements, about 52 bytes of text each.
std::wstring WriteBigMarkupPicture(const std::wstring& name, int nElements) {
  std::string text = "<StackPanel>";
  text.reserve(static_cast<size_t>(nElements) * 52 + 32);
  for (int i = 0; i < nElements; ++i) text += "<Border Width='1' Height='1' Background='#102030'/>";
  text += "</StackPanel>";
  return L"file://" + WriteTempFile(name, text);
}

// One context shows the picture with three elements at two sizes each, on
// each back end: the document is read once per context and back end's
// context, and the tree's memory is had once.
void OneMarkupPictureShownThrice(Outcomes& o, const std::wstring& source) {
  const int nReadBefore = CKTPMarkupPictureDocument::GetReadCount();
  for (Backend backend : {Backend::Gdi, Backend::GdiPlus}) {
    CKTPMarkupContext* pContext = markup_render_test::MakeContext(backend);
    for (int cx : {48, 96}) {
      std::vector<CKTPMarkupImage*> images;
      for (int i = 0; i < 3; ++i) {
        auto* pImage = static_cast<CKTPMarkupImage*>(pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
        pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(source.c_str()));
        images.push_back(pImage);
      }
      markup_render_test::Surface surface(cx, cx);
      for (CKTPMarkupImage* pImage : images) {
        CKTPMarkupDrawingContext dc(pContext, surface.Get());
        pImage->Measure(&dc, cx, cx);
        pImage->Arrange(RECT{0, 0, cx, cx});
        pImage->Render(&dc);
        ++o.shown;
        o.loaded += pImage->GetImage() != nullptr;
      }
      // The elements go while their pictures' document stays kept.
      for (CKTPMarkupImage* pImage : images) pImage->Release();
    }
    pContext->Cleanup();
    pContext->Release();
  }
  o.extra = " reads=" + std::to_string(CKTPMarkupPictureDocument::GetReadCount() - nReadBefore);
}

void FiveMegabyteMarkupPicture(Outcomes& o) {
  OneMarkupPictureShownThrice(o, WriteBigMarkupPicture(L"big.xaml", 100000));
}

// A tree of more objects than a picture may have is refused while it is
// parsed: the memory it would take is never had.
void MarkupPictureBeyondTheCap(Outcomes& o) {
  OneMarkupPictureShownThrice(
      o, WriteBigMarkupPicture(L"huge.xaml", CKTPMarkupPictureDocument::kMaxMarkupObjects + 1000));
}

struct HostileCase {
  const char* name;
  std::function<void(Outcomes&)> body;
  const char* expected;  // a regular expression the summary must match
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      // Only a claim that fits the cap (40,000 x 1 is too long a side,
      // 40,000 x 40,000 too many pixels) may be decoded; none has pixels.
      {"png-huge-headers", HugePngHeaders, "shown=16 loaded=0 direct=8 directLoaded=0 frames=0"},
      {"png-cut-at-every-offset", Cuts(CutPicture::png, 0), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"bmp-cut-at-every-offset", Cuts(CutPicture::bmp, 0), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"gif-cut-at-every-offset", Cuts(CutPicture::gif, 0), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"ico-cut-at-offsets-0-to-399", Cuts(CutPicture::ico, 0, 400), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"ico-cut-at-offsets-400-to-799", Cuts(CutPicture::ico, 400, 800), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"ico-cut-at-offsets-800-on", Cuts(CutPicture::ico, 800), "shown=[1-9][0-9]* loaded=[0-9]+ direct=[1-9][0-9]* .*"},
      {"gif-10000-frames", ManyFrames, "shown=2 loaded=2 direct=1 directLoaded=1 frames=10000"},
      {"gif-fewer-delays-than-frames", FewerDelaysThanFrames,
       "shown=2 loaded=2 direct=1 directLoaded=1 frames=4 elapses 200 100 100 100 200"},
      {"ico-entries-claiming-huge-sizes", HugeIconEntries, "shown=24 loaded=[0-9]+ direct=12 .*"},
      {"ico-hostile-png-images", HostileIconPngImages, "shown=6 loaded=0 direct=3 directLoaded=0 frames=0"},
      {"xaml-chains-and-loops", MarkupChains, "shown=44 loaded=44 direct=22 directLoaded=22 frames=0 depth=0"},
      {"markup-picture-of-5-mb-shown-thrice", FiveMegabyteMarkupPicture,
       "shown=12 loaded=12 direct=0 directLoaded=0 frames=0 reads=2"},
      {"markup-picture-beyond-the-cap", MarkupPictureBeyondTheCap,
       "shown=12 loaded=0 direct=0 directLoaded=0 frames=0 reads=2"},
      {"devices-pipes-and-oversized-files", DevicesPipesAndOversizedFiles,
       "shown=38 loaded=0 direct=19 directLoaded=0 frames=0 padded=1 pipe=untouched,untouched"},
  };
  return cases;
}

markup_test::HostileChildResult RunChild(const char* lpszCase) {
  const std::wstring name(lpszCase, lpszCase + strlen(lpszCase));
  return markup_test::RunHostileChild({L"MarkupImagesHostileChild.RunsTheCaseItIsGiven", L"ktp_images_", kCaseVariable,
                                       kSummaryVariable, name, {}, kTimeLimitMs});
}

}  // namespace

TEST(MarkupImagesHostileChild, RunsTheCaseItIsGiven) {
  const std::wstring wideName = markup_test::HostileEnvironment(kCaseVariable);
  const std::string name(wideName.begin(), wideName.end());
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile cases";
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    Outcomes outcomes;
    c.body(outcomes);
    RemoveTempFolder();
    const std::string summary =
        outcomes.Summary() + " peak=" + std::to_string(testkit::peakMemory());
    ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), summary));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupImagesHostile, EveryPictureEndsDrawnOrRefusedInTimeAndBoundedMemory) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const markup_test::HostileChildResult child = RunChild(c.name);
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output;
    ASSERT_FALSE(child.summary.empty()) << child.output;
    const std::string counts = child.summary.substr(0, child.summary.find(" peak="));
    EXPECT_TRUE(std::regex_match(counts, std::regex(c.expected))) << child.summary.substr(0, 400);
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(child.summary, peak, std::regex("peak=([0-9]+)")));
    const SIZE_T reported = std::stoull(peak[1].str());
    EXPECT_LT(std::max(reported, child.peakMemory), kMemoryLimit);
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, peak %zu/%zu KB, %s\n", c.name, dwSpent, kTimeLimitMs, child.peakMemory / 1024,
                reported / 1024, counts.c_str());
  }
  ::DeleteFileW(markup_test::HostileTempPath(L"ktp_images_", L"output.txt").c_str());
}
