/*
 * Helpers that decide where a tip goes, what it says and which window it belongs to. The cursor
 * functions find how far the visible part of a cursor reaches below its hot spot, and
 * KTPKeepToolTipInWorkArea shifts a finished rectangle. The text functions edit the caller's
 * strings in place. The window functions may replace a child window by its parent when the child
 * asks for it. No state is kept between calls.
 */
#include "toolkit/common/tooltips/KTPToolTipLayout.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

constexpr int kMaskBytes = 256;
// 256 bytes hold 128 words, so 127 is the last index that can be read.
constexpr int kMaxWordIndex = 127;

}  // namespace

// Scans the mask backwards for the last word with something visible and turns its index into a row
// count. A 32 x 32 monochrome cursor has a mask 64 high, so 2 words per row and 64 AND words. If
// word 41 is the last visible one, (41 + 1) * 16 / 32 gives 21 rows, less the hot spot.
int KTPToolTipCursorOffset(const BYTE* pMask, int cbMask, int nMaskWidth, int nMaskHeight, BOOL bHasColor,
                           int yHotSpot) {
  if (pMask == nullptr || nMaskWidth <= 0 || nMaskHeight <= 0 || cbMask < 2) return KTP_TOOLTIP_DEFAULT_CURSOR_OFFSET;
  if (cbMask > kMaskBytes) cbMask = kMaskBytes;
  const int nWordsRead = cbMask / 2;
  // Rows are whole 16-pixel words; the AND mask is the upper half of a
  // monochrome cursor's mask, the whole mask of a colour cursor.
  const int nWordsPerRow = (nMaskWidth + 15) / 16;
  const int nAndRows = bHasColor ? nMaskHeight : nMaskHeight / 2;
  const int nAndWords = nWordsPerRow * nAndRows;
  int nLast = nAndWords - 1;
  if (nLast > kMaxWordIndex) nLast = kMaxWordIndex;
  if (nLast >= nWordsRead) nLast = nWordsRead - 1;
  if (nLast < 0) return KTP_TOOLTIP_DEFAULT_CURSOR_OFFSET;

  auto word = [pMask](int i) { return static_cast<WORD>(pMask[2 * i] | (pMask[2 * i + 1] << 8)); };
  int i = nLast;
  for (; i >= 0; --i) {
    if (word(i) != 0xFFFF) break;  // an opaque pixel
    // An inverted pixel shows through a transparent AND bit; the XOR half
    // is only looked at where it was read.
    if (!bHasColor && i + nAndWords < nWordsRead && word(i + nAndWords) != 0) break;
  }
  return (i + 1) * 16 / nMaskWidth - yHotSpot;
}

int KTPToolTipCursorOffset(HCURSOR hCursor) {
  if (hCursor == nullptr) hCursor = ::GetCursor();
  ICONINFO info{};
  if (hCursor == nullptr || !::GetIconInfo(hCursor, &info)) return KTP_TOOLTIP_DEFAULT_CURSOR_OFFSET;
  CBitmap mask;
  // GetIconInfo hands over copies of the bitmaps that the caller must delete. Attaching them to
  // CBitmap objects does this on each return below.
  mask.Attach(info.hbmMask);
  CBitmap color;
  if (info.hbmColor) color.Attach(info.hbmColor);
  BITMAP bm{};
  int nOffset = KTP_TOOLTIP_DEFAULT_CURSOR_OFFSET;
  if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof(bm), &bm) == sizeof(bm)) {
    BYTE bits[kMaskBytes] = {};
    const LONG cbRead = ::GetBitmapBits(info.hbmMask, kMaskBytes, bits);
    if (cbRead > 0) {
      nOffset = KTPToolTipCursorOffset(bits, static_cast<int>(cbRead), bm.bmWidth, bm.bmHeight,
                                       info.hbmColor != nullptr, static_cast<int>(info.yHotspot));
    }
  }
  return nOffset;
}

CRect KTPKeepToolTipInWorkArea(const CRect& rcTip, const CRect& rcWork, int yCursor) {
  CRect rc = rcTip;
  // The right edge is handled before the left, so a tip wider than the work area ends up aligned
  // left. With a work area ending at 1920, a tip from 1800 to 2000 moves by -84 and ends at 1916.
  if (rc.right > rcWork.right - 4) rc.OffsetRect(rcWork.right - 4 - rc.right, 0);
  if (rc.left < rcWork.left) rc.OffsetRect(rcWork.left - rc.left, 0);
  // A tip too low is not just pushed up but placed above the cursor, its bottom 3 above yCursor,
  // so that it does not cover the pointer.
  if (rc.bottom > rcWork.bottom - 4) rc.OffsetRect(0, (yCursor - 3) - rc.bottom);
  return rc;
}

void KTPStripTrailingEllipsis(CString& strText) {
  const int nLength = strText.GetLength();
  // The length must exceed 3, so a text that is nothing but three dots is kept.
  if (nLength > 3 && strText[nLength - 1] == L'.' && strText[nLength - 2] == L'.' && strText[nLength - 3] == L'.')
    strText = strText.Left(nLength - 3);
}

void KTPCleanToolTipTexts(CString& strText, CString& strBody, CString& strTitle, BOOL bShowTitle, BOOL bNoPrefix,
                          BOOL bStripEllipsis) {
  // Compared before the title is stripped below, while both strings are still in their original
  // form.
  if (bShowTitle && !strBody.IsEmpty() && strBody == strTitle) strBody.Empty();
  if (!bNoPrefix) {
    CKTPDrawHelpers::StripMnemonics(strText);
    CKTPDrawHelpers::StripMnemonics(strTitle);
  }
  if (bStripEllipsis) {
    KTPStripTrailingEllipsis(strText);
    KTPStripTrailingEllipsis(strTitle);
  }
}

HWND KTPToolTipStandIn(HWND hWnd) {
  if (hWnd == nullptr || !(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) return hWnd;
  DWORD dwProcess = 0;
  const DWORD dwThread = ::GetWindowThreadProcessId(hWnd, &dwProcess);
  // The question is a private message, so it is put only to windows of this process.
  if (dwProcess != ::GetCurrentProcessId()) return hWnd;
  DWORD_PTR dwReply = 0;
  // A window of this thread is asked directly. One on another thread gets 200 ms at most, and no
  // answer counts as no.
  if (dwThread == ::GetCurrentThreadId()) {
    dwReply = static_cast<DWORD_PTR>(::SendMessageW(hWnd, KTP_WM_PARENTSTANDSFORCHILD, 0, 0));
  } else if (!::SendMessageTimeoutW(hWnd, KTP_WM_PARENTSTANDSFORCHILD, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 200,
                                    &dwReply)) {
    dwReply = 0;
  }
  if (dwReply == 1) {
    HWND hParent = ::GetParent(hWnd);
    if (hParent != nullptr) return hParent;
  }
  return hWnd;
}

HWND KTPToolTipWindowFromPoint(POINT pt) { return KTPToolTipStandIn(::WindowFromPoint(pt)); }
