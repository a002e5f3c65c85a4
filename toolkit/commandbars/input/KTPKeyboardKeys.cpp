// Characters against keys, for accelerators: through every installed
// keyboard layout, so that a caption's accelerator typed on a second layout
// still finds its control.
#include <atomic>

#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

constexpr int kMaxLayouts = 32;

const KTPKeyboardLayoutFunctions kSystemFunctions = {
    &::GetKeyboardLayoutList, &::VkKeyScanExW, &::ToUnicodeEx, &::MapVirtualKeyW, &::GetKeyboardState,
};

// Only the pointer is kept, so a table passed to KTPSetKeyboardLayoutFunctions must outlive its
// use here; null brings the system functions back.
std::atomic<const KTPKeyboardLayoutFunctions*> g_pFunctions{&kSystemFunctions};

const KTPKeyboardLayoutFunctions& Functions() { return *g_pFunctions.load(std::memory_order_acquire); }

int Layouts(HKL* phkl) {
  const int nCount = Functions().pfnGetKeyboardLayoutList(kMaxLayouts, phkl);
  return nCount < 0 ? 0 : (nCount > kMaxLayouts ? kMaxLayouts : nCount);
}

WCHAR Upper(WCHAR ch) {
  // A pointer value with a zero high word makes CharUpperW convert that one character and return
  // it the same way.
  return static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)))));
}

}  // namespace

void KTPSetKeyboardLayoutFunctions(const KTPKeyboardLayoutFunctions* pFunctions) {
  g_pFunctions.store(pFunctions ? pFunctions : &kSystemFunctions, std::memory_order_release);
}

WCHAR KTPVkKeyScan(WCHAR ch) {
  HKL layouts[kMaxLayouts];
  const int nCount = Layouts(layouts);
  for (int i = 0; i < nCount; ++i) {
    const SHORT nScan = Functions().pfnVkKeyScanExW(ch, layouts[i]);
    // The first layout that can type ch decides; the high byte, its shift state, is dropped.
    if (nScan != -1 && LOBYTE(nScan) != 0xFF) return Upper(static_cast<WCHAR>(LOBYTE(nScan)));
  }
  return 0;
}

BOOL KTPCompareCharKey(WCHAR ch, UINT nVirtKey) {
  // L'5' is 0x35, and 0x35 + 0x30 is 0x65, VK_NUMPAD5.
  if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9) return ch >= L'0' && ch <= L'9' && nVirtKey == ch + 0x30u;
  // Keys without a character must stop here: VK_F1 is 0x70, the code of L'p', and would pass the
  // plain comparison below.
  if (LOWORD(Functions().pfnMapVirtualKeyW(nVirtKey, MAPVK_VK_TO_CHAR)) == 0) return FALSE;
  const WCHAR chUpper = Upper(ch);
  if (ch == nVirtKey || chUpper == nVirtKey) return TRUE;

  BYTE state[256] = {};
  if (!Functions().pfnGetKeyboardState(state)) return FALSE;
  HKL layouts[kMaxLayouts];
  const int nCount = Layouts(layouts);
  for (int i = 0; i < nCount; ++i) {
    for (int nShift = 0; nShift < 2; ++nShift) {
      const BYTE bSaved = state[VK_SHIFT];
      // 0x80 marks Shift as down; the first pass keeps the real keyboard state, Shift included.
      if (nShift) state[VK_SHIFT] = 0x81;
      WCHAR szBuff[4] = {};
      const int nChars = Functions().pfnToUnicodeEx(nVirtKey, 0, state, szBuff, 1, 0, layouts[i]);
      state[VK_SHIFT] = bSaved;
      // Dead keys give a negative count and never match.
      if (nChars == 1 && (szBuff[0] == ch || Upper(szBuff[0]) == chUpper)) return TRUE;
    }
  }
  return FALSE;
}

// Returns the index of the ampersand itself: "A&&B&C" gives 4. A lone one at the end counts too.
int KTPFindAccelPos(LPCWSTR lpszCaption) {
  if (!lpszCaption) return -1;
  for (int i = 0; lpszCaption[i]; ++i) {
    if (lpszCaption[i] != L'&') continue;
    if (lpszCaption[i + 1] != L'&') return i;
    ++i;  // "&&" is a plain ampersand
  }
  return -1;
}
