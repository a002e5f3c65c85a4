// The markup context: its defaults, the shared fonts and what becomes of a
// font that outlives the chain, the image manager, scaling, repainting the
// host (frozen, requested, with a host that is gone), the input state objects
// leave behind, and the context's own life.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/tests/testkit/MarkupRefs.h"

namespace {

// A context that records its destruction.
class CRecordingContext : public CKTPMarkupContext {
 public:
  // The flag belongs to the test and is written from the destructor, so it must outlive the
  // context, however late its last reference goes.
  explicit CRecordingContext(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
  ~CRecordingContext() override { *m_pbDeleted = true; }

 private:
  bool* m_pbDeleted;
};

// A context whose memory is filled with 0xDD when it is deleted and kept
// until the test ends: anything that reaches into it afterwards follows a
// pointer that faults, instead of reading stale values that happen to work.
class CPoisonedContext : public CKTPMarkupContext {
 public:
  // Takes the block straight from the process heap so that FreeKept can later hand the same block
  // to HeapFree. HeapAlloc reports failure with null, which a throwing operator new must not
  // return, hence the bad_alloc.
  static void* operator new(size_t nSize) {
    void* p = ::HeapAlloc(::GetProcessHeap(), 0, nSize);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  // Runs after the destructors, so overwriting the whole object disturbs no cleanup. The block
  // stays allocated, which keeps the heap from reusing it and hiding a late access behind new
  // contents. One pointer is kept, so a test deletes a single context of this class before it
  // calls FreeKept.
  static void operator delete(void* p, size_t nSize) {
    std::memset(p, 0xDD, nSize);
    s_pKept = p;
  }
  // Call this once nothing that might still point into the context is left. The pointer is
  // cleared, so a second call does nothing.
  static void FreeKept() {
    if (s_pKept) ::HeapFree(::GetProcessHeap(), 0, s_pKept);
    s_pKept = nullptr;
  }

 private:
  static inline void* s_pKept = nullptr;
};

// Starts from all zeros, so the characters after the face's terminator are zero too. The rows that
// change one field at a time depend on such a fully known base.
LOGFONTW TestFont() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wcscpy(lf.lfFaceName, L"Tahoma");
  return lf;
}

// ---- a host window that records what the context asks of it ----

struct CHostRecord {
  int nUpdateRequests = 0;
  // Tells a request without a rectangle from one with a rectangle. rcLast is left untouched by the
  // former, so check this flag before reading it.
  bool bLastRectNull = true;
  RECT rcLast = {};
  int nPaints = 0;
  // What the host returns to an update request: 0 leaves the repainting to the context, non-zero
  // says the host has done it.
  LRESULT lAnswer = 0;
  bool bDestroyOnRequest = false;
};
// One record serves every window of the class, and CreateHost resets it. A test that creates a
// second host therefore loses what the first one recorded.
CHostRecord g_host;

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == KTP_WM_MARKUPUPDATEHOST) {
    ++g_host.nUpdateRequests;
    g_host.bLastRectNull = lParam == 0;
    // Copied while the message is being handled, because the sender's rectangle need not exist
    // once the call has returned.
    if (lParam) g_host.rcLast = *reinterpret_cast<const RECT*>(lParam);
    // The window goes while the context is still waiting for the answer, so the context gets its
    // reply from a window that no longer exists.
    if (g_host.bDestroyOnRequest) ::DestroyWindow(hWnd);
    return g_host.lAnswer;
  }
  if (nMessage == WM_PAINT) {
    ++g_host.nPaints;
    // BeginPaint validates the update region. Without the pair, the region would stay and WM_PAINT
    // would be generated again and again.
    PAINTSTRUCT ps;
    ::BeginPaint(hWnd, &ps);
    ::EndPaint(hWnd, &ps);
    return 0;
  }
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateHost() {
  // A class name can be registered once per process, so the static initializer does it on the
  // first call and later calls reuse the atom.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MarkupContextTestHost";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  HWND hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"MarkupContextTestHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80,
                                nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  EXPECT_NE(hWnd, nullptr);
  // Handle what showing the window queued and paint what it invalidated, so
  // that only the context's requests leave an update region from here on.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  ::UpdateWindow(hWnd);
  // Comes after the painting above, so the counts a test reads start at zero and exclude the
  // WM_PAINT of showing the window.
  g_host = CHostRecord{};
  return hWnd;
}

// With a null rectangle GetUpdateRect just reports whether a region exists, and FALSE keeps it
// from sending an erase message. Asking leaves the region as it was.
bool HasUpdateRegion(HWND hWnd) { return ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE; }

// Destroys the window on any way out of the test, also when an ASSERT returns early. The IsWindow
// check covers tests in which the window has already been destroyed.
struct CWindowCloser {
  HWND hWnd;
  ~CWindowCloser() {
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
  }
};

// A new input element of the context (one reference).
CKTPMarkupInputElement* NewInputElement(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupInputElement*>(pContext->CreateMarkupObject(CKTPMarkupInputElement::GetClassType()));
}

}  // namespace

TEST(MarkupContext, DefaultFontIsTheMessageFontInTheResourcesCharset) {
  auto* pContext = new CKTPMarkupContext();
  const CKTPNonClientMetrics metrics;
  LOGFONTW expected = metrics.lfMessageFont;
  expected.lfCharSet = KTPResourceManager()->GetResourcesCharset();
  // The default font takes height, precisions, quality, pitch and face from the message font.
  // Weight, width, angles and the style flags are expected as 0, whatever the system's settings
  // say.
  expected.lfWidth = expected.lfEscapement = expected.lfOrientation = expected.lfWeight = 0;
  expected.lfItalic = expected.lfUnderline = expected.lfStrikeOut = 0;
  const LOGFONTW& lf = pContext->GetDefaultFont();
  // The fields before the face are compared as raw bytes. The face is compared as a string,
  // because characters after its terminator may differ without meaning anything.
  EXPECT_EQ(std::memcmp(&lf, &expected, offsetof(LOGFONTW, lfFaceName)), 0);
  EXPECT_EQ(std::wcsncmp(lf.lfFaceName, expected.lfFaceName, LF_FACESIZE), 0);
  EXPECT_EQ(pContext->GetDefaultTextColor(), 0u);
  EXPECT_EQ(pContext->GetDefaultSmoothingMode(), 0);
  EXPECT_FALSE(pContext->GetDefaultTextSmoothing());
  EXPECT_TRUE(pContext->IsGdiPlusEnabled());
  EXPECT_EQ(pContext->GetFreezeCount(), 0);
  pContext->Release();
}

TEST(MarkupContext, FontsAreSharedByIdentityFields) {
  auto* pContext = new CKTPMarkupContext();
  const LOGFONTW base = TestFont();
  CKTPMarkupFont* pBase = pContext->GetFont(base);
  ASSERT_NE(pBase, nullptr);
  ASSERT_NE(pBase->GetSafeHandle(), nullptr);
  EXPECT_EQ(pBase->GetOwnerContext(), pContext);
  EXPECT_EQ(RefsOf(pBase), 2u) << "the chain's reference and the caller's";

  struct Row {
    const char* lpszWhat;
    std::function<void(LOGFONTW&)> change;
    bool bSame;
  };
  // Each row changes one aspect of the base font. Height, weight, italic, quality, both angles and
  // the exact spelling of the face make a different font; the other fields do not. The last
  // character of the face field lies behind the terminator of "Tahoma", so writing to it changes
  // nothing either.
  const Row rows[] = {
      {"underline", [](LOGFONTW& lf) { lf.lfUnderline = TRUE; }, true},
      {"strike-out", [](LOGFONTW& lf) { lf.lfStrikeOut = TRUE; }, true},
      {"character set", [](LOGFONTW& lf) { lf.lfCharSet = GREEK_CHARSET; }, true},
      {"width", [](LOGFONTW& lf) { lf.lfWidth = 7; }, true},
      {"precisions and pitch",
       [](LOGFONTW& lf) {
         lf.lfOutPrecision = OUT_TT_PRECIS;
         lf.lfClipPrecision = CLIP_LH_ANGLES;
         lf.lfPitchAndFamily = FF_SWISS;
       },
       true},
      {"bytes after the face's end", [](LOGFONTW& lf) { lf.lfFaceName[LF_FACESIZE - 1] = L'x'; }, true},
      {"height", [](LOGFONTW& lf) { lf.lfHeight = -13; }, false},
      {"weight", [](LOGFONTW& lf) { lf.lfWeight = FW_BOLD; }, false},
      {"italic", [](LOGFONTW& lf) { lf.lfItalic = TRUE; }, false},
      {"quality", [](LOGFONTW& lf) { lf.lfQuality = CLEARTYPE_QUALITY; }, false},
      {"escapement", [](LOGFONTW& lf) { lf.lfEscapement = 900; }, false},
      {"orientation", [](LOGFONTW& lf) { lf.lfOrientation = 900; }, false},
      {"face in another case", [](LOGFONTW& lf) { std::wcscpy(lf.lfFaceName, L"tahoma"); }, false},
      {"longer face", [](LOGFONTW& lf) { std::wcscpy(lf.lfFaceName, L"Tahoma Bold"); }, false},
  };
  // Counts the base font, then one more for each row that differs. The eight differing rows bring
  // it to 9. The count never falls in the loop, because the chain keeps its own reference after
  // the test has released its two.
  int nFonts = 1;
  for (const Row& row : rows) {
    LOGFONTW lf = base;
    row.change(lf);
    EXPECT_EQ(KTPMarkupIsSameLogFont(lf, base) != FALSE, row.bSame) << row.lpszWhat;
    // Equal fonts must have equal hashes, or a lookup would miss them. Different fonts may share a
    // hash, so nothing is asked of them.
    if (row.bSame) EXPECT_EQ(KTPMarkupHashLogFont(lf), KTPMarkupHashLogFont(base)) << row.lpszWhat;
    CKTPMarkupFont* pFont = pContext->GetFont(lf);
    if (!row.bSame) ++nFonts;
    EXPECT_EQ(pFont == pBase, row.bSame) << row.lpszWhat;
    EXPECT_EQ(pContext->GetFontCount(), nFonts) << row.lpszWhat;
    // Asked again: the same object, one more reference.
    const DWORD nRefs = RefsOf(pFont);
    EXPECT_EQ(pContext->GetFont(lf), pFont) << row.lpszWhat;
    EXPECT_EQ(RefsOf(pFont), nRefs + 1) << row.lpszWhat;
    // One release for each of the two GetFont calls above.
    pFont->Release();
    pFont->Release();
  }

  // A face filling the whole field without a terminator is read no further.
  LOGFONTW full = base;
  // All LF_FACESIZE characters are set, so a comparison or hash that looked for a terminator would
  // run past the end of the structure.
  for (WCHAR& ch : full.lfFaceName) ch = L'W';
  LOGFONTW fullAgain = full;
  EXPECT_TRUE(KTPMarkupIsSameLogFont(full, fullAgain));
  CKTPMarkupFont* pFull = pContext->GetFont(full);
  EXPECT_EQ(pContext->GetFont(fullAgain), pFull);
  pFull->Release();
  pFull->Release();

  pBase->Release();
  pContext->Release();
}

TEST(MarkupContext, AFontHeldPastResetStateAndCleanupTouchesNoContext) {
  // A text run (here: a plain holder) keeps a font while the context lets
  // its fonts go and then goes itself; the context's memory is poisoned on
  // deletion, so a font that still walked the chain would fault.
  CPoisonedContext* pContext = new CPoisonedContext();
  LOGFONTW lf = TestFont();
  CKTPMarkupFont* pHeld = pContext->GetFont(lf);
  lf.lfHeight = -20;
  CKTPMarkupFont* pSecond = pContext->GetFont(lf);
  lf.lfHeight = -30;
  // With the caller's reference gone, the reset below drops the last one. The chain thus holds
  // both kinds of font: some that survive the reset and one that does not.
  pContext->GetFont(lf)->Release();  // only the chain holds this one
  EXPECT_EQ(pContext->GetFontCount(), 3);
  // A later font is linked behind an earlier one, so the held font really has a neighbour for the
  // reset to cut off.
  EXPECT_EQ(pHeld->GetNextFont(), pSecond);

  pContext->ResetState();
  EXPECT_EQ(pContext->GetFontCount(), 0);
  EXPECT_EQ(pHeld->GetOwnerContext(), nullptr) << "detached";
  EXPECT_EQ(pHeld->GetNextFont(), nullptr);
  EXPECT_EQ(RefsOf(pHeld), 1u) << "only the holder's reference is left";
  // A font released after ResetState, the context still alive.
  pSecond->Release();

  // Asking again after the reset makes a new font.
  CKTPMarkupFont* pNew = pContext->GetFont(TestFont());
  // The description is the same, but a detached font is no longer found. The old font is still
  // alive here, so the new one cannot have received its address by chance.
  EXPECT_NE(pNew, pHeld);
  EXPECT_EQ(pContext->GetFontCount(), 1);

  // Cleanup has to detach fonts as ResetState does: pNew outlives the context just as pHeld does.
  pContext->Cleanup();
  EXPECT_EQ(pNew->GetOwnerContext(), nullptr);
  pContext->Release();  // the host's: the context goes (no object holds it)

  EXPECT_NE(pHeld->GetSafeHandle(), nullptr) << "the GDI font lives with its holder";
  // From here on the context's memory is poisoned. These two releases must manage without an
  // owner, and the block can be freed only after both.
  pHeld->Release();
  pNew->Release();
  CPoisonedContext::FreeKept();
}

TEST(MarkupContext, LastObjectAfterTheHostsReleaseDeletesTheContext) {
  bool bDeleted = false;
  auto* pContext = new CRecordingContext(&bDeleted);
  // Without a type there is nothing to create, and the result is null. The count of 2 below shows
  // that no reference to the context was left behind.
  EXPECT_EQ(pContext->CreateMarkupObject(nullptr), nullptr);
  CKTPMarkupObject* pFirst = pContext->CreateMarkupObject(CKTPMarkupColor::GetClassType());
  CKTPMarkupObject* pSecond = pContext->CreateMarkupObject(CKTPMarkupColor::GetClassType());
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetMarkupContext(), pContext);
  pContext->Cleanup();
  // Release returns what is left. The host's reference was the third, and the two colour objects
  // account for the others.
  EXPECT_EQ(pContext->Release(), 2) << "each object holds a reference";
  pFirst->Release();
  EXPECT_FALSE(bDeleted);
  // Deletes the context from inside the object's release, so pContext must not be used after this
  // line.
  pSecond->Release();
  EXPECT_TRUE(bDeleted) << "the last object's release deletes the context";
}

TEST(MarkupContext, ScalesOnlyWithAScalerAboveNinetySixDpi) {
  auto* pContext = new CKTPMarkupContext();
  EXPECT_EQ(pContext->GetDpi(), nullptr);
  EXPECT_EQ(pContext->ScaleX(10), 10);
  EXPECT_EQ(pContext->ScaleY(-7), -7);
  EXPECT_EQ(pContext->ScaleX(10.5f), 10.5f);
  EXPECT_EQ(pContext->ScaleY(10.25), 10.25);
  EXPECT_EQ(pContext->ScaleSize(SIZE{3, 4}).cy, 4);

  pContext->EnableDpiScaling(TRUE, nullptr);
  // Sets the DPI by hand, so that the expected numbers do not depend on the screen the test runs
  // on.
  pContext->GetDpi()->Init(96, 96, TRUE);
  EXPECT_EQ(pContext->ScaleX(10), 10) << "a 96-DPI host";
  pContext->GetDpi()->Init(144, 192, TRUE);
  // Each axis has its own factor: 144 / 96 = 1.5 turns 10 into 15, and 192 / 96 = 2 turns 10 into
  // 20.
  EXPECT_EQ(pContext->ScaleX(10), 15);
  EXPECT_EQ(pContext->ScaleY(10), 20);
  EXPECT_EQ(pContext->ScaleX(10.0), 15.0);
  const SIZE sz = pContext->ScaleSize(SIZE{2, 3});
  EXPECT_EQ(sz.cx, 3);
  EXPECT_EQ(sz.cy, 6);
  pContext->EnableDpiScaling(FALSE, nullptr);
  EXPECT_EQ(pContext->ScaleX(10), 10);
  pContext->Release();
}

TEST(MarkupContext, MaskColourComesFromTheImageManagerWithGreenForNone) {
  auto* pContext = new CKTPMarkupContext();
  EXPECT_EQ(pContext->GetImageManager(), KTPImageManager());

  auto* pManager = new CKTPImageManager();
  pContext->SetImageManager(pManager);
  EXPECT_EQ(pContext->GetImageManager(), pManager);
  // Green stands in for a missing mask colour, so callers get a usable colour from a manager that
  // has none.
  EXPECT_EQ(pContext->GetMaskColor(), RGB(0, 255, 0)) << "a manager without a mask colour";
  pManager->SetMaskColor(RGB(1, 2, 3));
  EXPECT_EQ(pContext->GetMaskColor(), RGB(1, 2, 3));
  // InternalAddRef returns the new count, which is how the test reads it. The release after it
  // takes the probe's own reference back.
  EXPECT_EQ(pManager->InternalAddRef(), 3u) << "the creator's, the context's and this one";
  pManager->InternalRelease();

  pContext->Cleanup();
  EXPECT_EQ(pContext->GetImageManager(), KTPImageManager()) << "Cleanup lets the own manager go";
  EXPECT_EQ(pManager->InternalAddRef(), 2u);
  // Two releases: the first undoes the probe above, the second gives up the creator's reference,
  // the last one once Cleanup has dropped the context's.
  pManager->InternalRelease();
  pManager->InternalRelease();
  pContext->Release();
}

TEST(MarkupContext, FreezingHoldsRepaintsAndTheLastUnfreezeAsksTheHostOnce) {
  HWND hWnd = CreateHost();
  CWindowCloser closer{hWnd};
  auto* pContext = new CKTPMarkupContext();
  pContext->SetHostWindow(hWnd);

  // Unfrozen: the whole host at once, without asking it.
  pContext->InvalidateAll();
  EXPECT_TRUE(HasUpdateRegion(hWnd));
  EXPECT_EQ(g_host.nUpdateRequests, 0);
  ::UpdateWindow(hWnd);
  // The UpdateWindow call above painted once. Clearing the count lets the checks below start from
  // zero.
  g_host.nPaints = 0;

  // Freezes nest: two calls need two unfreezes, and the host is asked when the count goes from 1
  // to 0.
  pContext->FreezeUpdates();
  pContext->FreezeUpdates();
  EXPECT_EQ(pContext->GetFreezeCount(), 2);
  pContext->InvalidateAll();
  EXPECT_FALSE(HasUpdateRegion(hWnd)) << "nothing while frozen";
  pContext->UnfreezeUpdates();
  EXPECT_EQ(g_host.nUpdateRequests, 0) << "still frozen once";
  EXPECT_EQ(g_host.nPaints, 0);

  // The host does not repaint by itself: the context invalidates and updates.
  pContext->UnfreezeUpdates();
  EXPECT_EQ(g_host.nUpdateRequests, 1);
  EXPECT_TRUE(g_host.bLastRectNull) << "no client rectangle: the whole window";
  // The host answered 0, so the context invalidated it and had it paint synchronously. No message
  // loop runs here that could have delivered the WM_PAINT later.
  EXPECT_EQ(g_host.nPaints, 1) << "painted before the unfreeze returned";
  EXPECT_FALSE(HasUpdateRegion(hWnd));

  // The count must stop at 0. At -1, the next FreezeUpdates would merely bring it back to 0 and
  // hold nothing.
  pContext->UnfreezeUpdates();
  EXPECT_EQ(pContext->GetFreezeCount(), 0);
  EXPECT_EQ(g_host.nUpdateRequests, 1) << "an unfreeze at 0 does nothing";

  // With a client rectangle the host is asked for it; a host that answers
  // non-zero has repainted by itself.
  const RECT rcClient = {1, 2, 30, 40};
  pContext->SetHostWindow(hWnd, &rcClient);
  g_host.lAnswer = 1;
  // Nothing is invalidated between these two calls, and the host is asked all the same: the last
  // unfreeze does not depend on a repaint having been held back.
  pContext->FreezeUpdates();
  pContext->UnfreezeUpdates();
  EXPECT_EQ(g_host.nUpdateRequests, 2);
  // Must hold before the next line, since rcLast is filled in only by a request that carried a
  // rectangle.
  ASSERT_FALSE(g_host.bLastRectNull);
  EXPECT_TRUE(::EqualRect(&g_host.rcLast, &rcClient));
  EXPECT_FALSE(HasUpdateRegion(hWnd));
  EXPECT_EQ(g_host.nPaints, 1);

  // InvalidateAll covers the client rectangle only.
  pContext->InvalidateAll();
  RECT rcUpdate = {};
  ASSERT_TRUE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));
  EXPECT_TRUE(::EqualRect(&rcUpdate, &rcClient));
  pContext->Release();
}

TEST(MarkupContext, AHostThatIsGoneIsNeitherAskedNorInvalidated) {
  struct Row {
    const char* lpszWhat;
    bool bDestroyBefore;  // the window is gone before the unfreeze
  };
  const Row rows[] = {{"destroyed before", true}, {"destroys itself when asked", false}};
  for (const Row& row : rows) {
    HWND hWnd = CreateHost();
    CWindowCloser closer{hWnd};
    auto* pContext = new CKTPMarkupContext();
    pContext->SetHostWindow(hWnd);
    pContext->FreezeUpdates();
    if (row.bDestroyBefore)
      ::DestroyWindow(hWnd);
    else
      g_host.bDestroyOnRequest = true;
    // In the first row the window must be checked before it is asked. In the second the answer is
    // 0, which normally makes the context repaint the host, so the window must be checked again
    // after the request.
    pContext->UnfreezeUpdates();
    pContext->InvalidateAll();
    EXPECT_EQ(g_host.nUpdateRequests, row.bDestroyBefore ? 0 : 1) << row.lpszWhat;
    EXPECT_EQ(g_host.nPaints, 0) << row.lpszWhat;
    EXPECT_FALSE(::IsWindow(hWnd)) << row.lpszWhat;
    pContext->Release();
  }
  // No host at all.
  auto* pContext = new CKTPMarkupContext();
  // There is nothing to observe without a host; the calls just have to return.
  pContext->InvalidateAll();
  pContext->FreezeUpdates();
  pContext->UnfreezeUpdates();
  pContext->Release();
}

TEST(MarkupContext, AnObjectThatGoesLeavesNoInputStateBehind) {
  enum Role { kHovered, kMouseRoot, kCaptured };
  const Role roles[] = {kHovered, kMouseRoot, kCaptured};
  for (Role role : roles) {
    HWND hWnd = CreateHost();
    CWindowCloser closer{hWnd};
    auto* pContext = new CKTPMarkupContext();
    pContext->SetHostWindow(hWnd);
    // The context keeps no reference for a role, so the single one returned here decides how long
    // the element lives.
    CKTPMarkupInputElement* pGoing = NewInputElement(pContext);
    CKTPMarkupInputElement* pStaying = NewInputElement(pContext);
    CKTPMarkupInputElement* pElement = pGoing;
    CKTPMarkupInputElement* pOther = pStaying;
    // The object that goes holds one role, the other object the rest.
    pContext->SetHoveredElement(role == kHovered ? pElement : pOther);
    pContext->SetMouseRoot(role == kMouseRoot ? pElement : pOther);
    pContext->SetCapture(role == kCaptured ? pElement : pOther);
    // Capturing for an element takes the system's mouse capture for the host window, since
    // elements have no window of their own.
    EXPECT_EQ(::GetCapture(), hWnd);

    // Destroys the element. The context must forget it in the one role it held and leave the other
    // two with pOther, or a later mouse message would reach a dead object.
    pGoing->Release();
    EXPECT_EQ(pContext->GetHoveredElement(), role == kHovered ? nullptr : pOther) << role;
    EXPECT_EQ(pContext->GetMouseRoot(), role == kMouseRoot ? nullptr : pOther) << role;
    EXPECT_EQ(pContext->GetCapturedElement(), role == kCaptured ? nullptr : pOther) << role;
    EXPECT_EQ(::GetCapture(), role == kCaptured ? nullptr : hWnd) << "the capture ends with its element";

    // pStaying is still alive here, so these roles are cleared by the reset itself and not by an
    // element going away.
    pContext->ResetState();
    EXPECT_EQ(pContext->GetHoveredElement(), nullptr);
    EXPECT_EQ(pContext->GetMouseRoot(), nullptr);
    EXPECT_EQ(pContext->GetCapturedElement(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    pStaying->Release();
    pContext->Release();
  }
}

TEST(MarkupContext, CaptureIsTakenOnceAndOnlyTheHostsOwnIsEnded) {
  HWND hWnd = CreateHost();
  CWindowCloser closer{hWnd};
  HWND hOther = CreateHost();
  CWindowCloser otherCloser{hOther};
  auto* pContext = new CKTPMarkupContext();
  pContext->SetHostWindow(hWnd);
  CKTPMarkupInputElement* pElement = NewInputElement(pContext);
  CKTPMarkupObject* pObject = pElement;

  // An element asks through its own members.
  pElement->CaptureMouse();
  EXPECT_EQ(::GetCapture(), hWnd);
  EXPECT_EQ(pContext->GetCapturedElement(), pElement);
  pElement->ReleaseMouseCapture();
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(pContext->GetCapturedElement(), nullptr);

  pContext->SetCapture(pElement);
  EXPECT_EQ(::GetCapture(), hWnd);
  ::ReleaseCapture();
  pContext->SetCapture(pElement);
  // The system's capture was dropped behind the context's back, but the context still records the
  // element. A second SetCapture for the same element returns early, so the host does not get the
  // capture back.
  EXPECT_EQ(::GetCapture(), nullptr) << "the element already holds it: nothing is asked of the system";
  pContext->ReleaseCapture();
  EXPECT_EQ(pContext->GetCapturedElement(), nullptr);

  // Another window of the thread took the capture meanwhile: it keeps it.
  pContext->SetCapture(pElement);
  ::SetCapture(hOther);
  // The system's ReleaseCapture ends the capture of whichever window of the thread has it. The
  // context must therefore compare the holder with its host before calling it.
  pContext->ReleaseCapture();
  EXPECT_EQ(::GetCapture(), hOther);
  ::ReleaseCapture();

  pObject->Release();
  pContext->Release();
}
