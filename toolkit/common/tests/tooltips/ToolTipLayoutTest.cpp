#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipHtml.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"

namespace {

// A monochrome 32 x 32 cursor mask (AND half, then XOR half), all
// transparent but for the rows given.
std::vector<BYTE> CursorMask(int nLastOpaqueRow, int nLastInvertedRow) {
  std::vector<BYTE> mask(256, 0);
  for (int i = 0; i < 128; ++i) mask[i] = 0xFF;  // AND: transparent
  for (int row = 0; row <= nLastOpaqueRow; ++row) mask[row * 4 + 2] = 0x00;
  for (int row = 0; row <= nLastInvertedRow; ++row) mask[128 + row * 4 + 3] = 0x80;
  return mask;
}

}  // namespace

TEST(KTPToolTipLayout, CursorOffsetIsTheVisiblePartBelowTheHotSpot) {
  struct Case {
    int nLastOpaqueRow, nLastInvertedRow, yHotSpot, nBytes;
    int nExpected;
  };
  const Case cases[] = {
      {19, -1, 0, 256, 20},   // an arrow: 20 rows from its tip
      {19, -1, 5, 256, 15},   // the hot spot lower down
      {10, 24, 0, 256, 25},   // an inverted pixel below the opaque ones counts
      {-1, -1, 0, 256, 0},    // nothing visible at all
      {19, 24, 0, 128, 20},   // only the AND half was read: the XOR half is not looked at
      {19, -1, 0, 1, 21},     // not even one word
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> mask = CursorMask(c.nLastOpaqueRow, c.nLastInvertedRow);
    EXPECT_EQ(KTPToolTipCursorOffset(mask.data(), c.nBytes, 32, 64, FALSE, c.yHotSpot), c.nExpected)
        << c.nLastOpaqueRow << "/" << c.nLastInvertedRow << "/" << c.yHotSpot << "/" << c.nBytes;
  }
  const std::vector<BYTE> mask = CursorMask(19, -1);
  EXPECT_EQ(KTPToolTipCursorOffset(nullptr, 256, 32, 64, FALSE, 0), 21);
  EXPECT_EQ(KTPToolTipCursorOffset(mask.data(), 256, 0, 64, FALSE, 0), 21) << "no width, no division";
  // A 64 x 64 cursor's mask is larger than what is read: the scan stays
  // within the 256 bytes (127 words at most) and never reads the XOR half.
  std::vector<BYTE> big(256, 0xFF);
  big[0] = 0;
  EXPECT_EQ(KTPToolTipCursorOffset(big.data(), 256, 64, 128, FALSE, 0), 0);
  // A colour cursor's mask is all AND mask.
  std::vector<BYTE> color(128, 0xFF);
  color[4 * 9 + 2] = 0;
  EXPECT_EQ(KTPToolTipCursorOffset(color.data(), 128, 32, 32, TRUE, 2), 8);
  // The system's own arrow can be read.
  const int nArrow = KTPToolTipCursorOffset(::LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_GT(nArrow, 0);
  EXPECT_LE(nArrow, 64);
}

TEST(KTPToolTipLayout, TipStaysOnTheWorkArea) {
  const CRect rcWork(0, 0, 800, 600);
  struct Case {
    CRect rcTip;
    int yCursor;
    CRect rcExpected;
  };
  const Case cases[] = {
      {CRect(100, 100, 200, 130), 80, CRect(100, 100, 200, 130)},  // fits
      {CRect(750, 100, 850, 130), 80, CRect(696, 100, 796, 130)},  // right edge: 4 px in
      {CRect(-30, 100, 70, 130), 80, CRect(0, 100, 100, 130)},     // left edge
      {CRect(100, 580, 200, 610), 560, CRect(100, 527, 200, 557)},  // bottom: above the cursor
      {CRect(100, 570, 200, 596), 550, CRect(100, 570, 200, 596)},  // exactly 4 px above the bottom
      {CRect(100, 571, 200, 597), 551, CRect(100, 522, 200, 548)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KTPKeepToolTipInWorkArea(c.rcTip, rcWork, c.yCursor), c.rcExpected)
        << c.rcTip.left << "," << c.rcTip.top;
  }
}

TEST(KTPToolTipLayout, TextsAreCleanedAsTheTipShowsThem) {
  struct Case {
    const wchar_t *text, *body, *title;
    BOOL bShowTitle, bNoPrefix, bStrip;
    const wchar_t *textOut, *bodyOut, *titleOut;
  };
  const Case cases[] = {
      {L"Open", L"Open file", L"Open file", TRUE, TRUE, TRUE, L"Open", L"", L"Open file"},
      {L"Open", L"open file", L"Open file", TRUE, TRUE, TRUE, L"Open", L"open file", L"Open file"},
      {L"Open", L"Open file", L"Open file", FALSE, TRUE, TRUE, L"Open", L"Open file", L"Open file"},
      {L"Save...", L"", L"Saving...", TRUE, TRUE, TRUE, L"Save", L"", L"Saving"},
      {L"...", L"", L"", TRUE, TRUE, TRUE, L"...", L"", L""},
      {L"Save...", L"", L"", TRUE, TRUE, FALSE, L"Save...", L"", L""},
      {L"&Open && close", L"", L"&Title", FALSE, FALSE, TRUE, L"Open & close", L"", L"Title"},
      {L"&Open", L"", L"", FALSE, TRUE, TRUE, L"&Open", L"", L""},
      {L"Wait....", L"", L"", FALSE, TRUE, TRUE, L"Wait.", L"", L""},
  };
  for (const Case& c : cases) {
    CString strText = c.text, strBody = c.body, strTitle = c.title;
    KTPCleanToolTipTexts(strText, strBody, strTitle, c.bShowTitle, c.bNoPrefix, c.bStrip);
    EXPECT_STREQ(strText, c.textOut) << CString(c.text).GetString();
    EXPECT_STREQ(strBody, c.bodyOut) << CString(c.text).GetString();
    EXPECT_STREQ(strTitle, c.titleOut) << CString(c.text).GetString();
  }
}

TEST(KTPToolTipLayout, HtmlWidthIsTheNarrowestThatKeepsTheHeight) {
  // A text 300 px long in 16 px lines, with one unbreakable word of nWord px.
  struct Case {
    int nMaxWidth, nWord, nExpected;
  };
  const Case cases[] = {
      {400, 40, 300},   // one line fits from 300 px on
      {1000, 40, 300},
      {200, 40, 300},   // the height at 650 px is kept even beyond the maximum
      {400, 500, 500},  // a word wider than the trial: its own width
  };
  for (const Case& c : cases) {
    int nCalls = 0;
    const int h0 = 16;
    const int nWidth = KTPHtmlTipWidth(c.nMaxWidth, h0, [&](int t, int* h, int* sw) {
      ++nCalls;
      *h = t <= 0 ? 10000 : ((300 + t - 1) / t) * 16;
      *sw = std::max(t, c.nWord);
    });
    EXPECT_EQ(nWidth, c.nExpected) << c.nMaxWidth << "/" << c.nWord;
    EXPECT_LE(nCalls, 40);
  }
  // An absurd maximum is bounded, a negative one measures once.
  int nCalls = 0;
  KTPHtmlTipWidth(0x7FFFFFFF, 16, [&](int t, int* h, int* sw) {
    ++nCalls;
    *h = 16;
    *sw = t;
    EXPECT_GE(t, 0);
  });
  EXPECT_LE(nCalls, 40);
  nCalls = 0;
  EXPECT_EQ(KTPHtmlTipWidth(-10, 16, [&](int t, int* h, int* sw) {
              ++nCalls;
              *h = 16;
              *sw = t;
            }),
            0);
  EXPECT_EQ(nCalls, 1);

  const CString strUrl = KTPHtmlTipStartUrl(L"Tahoma", 11, RGB(255, 255, 225));
  EXPECT_EQ(strUrl.Find(L"about:<head><style> body {font-family:Tahoma; font-size:11;}"), 0);
  EXPECT_NE(strUrl.Find(L"bgColor=#ffffe1></body>"), -1);
}

TEST(KTPToolTipContext, StyleSetsTheTipStyleBits) {
  struct Case {
    int nStyle;
    DWORD dwOn, dwOff;
  };
  const Case cases[] = {
      {2, KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW, KTP_TTS_OFFICE | KTP_TTS_OFFICE2013},
      {5, KTP_TTS_OFFICE, KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW | KTP_TTS_OFFICE2013},
      {8, KTP_TTS_OFFICE2013, KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW | KTP_TTS_OFFICE},
      {4, 0, KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW | KTP_TTS_OFFICE | KTP_TTS_OFFICE2013},
      {0, 0, KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW | KTP_TTS_OFFICE | KTP_TTS_OFFICE2013},
  };
  CKTPToolTipContext context;
  EXPECT_EQ(context.GetTipStyles(), static_cast<DWORD>(TTS_NOPREFIX));
  for (const Case& c : cases) {
    context.SetStyle(c.nStyle);
    EXPECT_EQ(context.GetStyle(), c.nStyle);
    EXPECT_EQ(context.GetTipStyles() & c.dwOn, c.dwOn) << c.nStyle;
    EXPECT_EQ(context.GetTipStyles() & c.dwOff, 0u) << c.nStyle;
    EXPECT_TRUE(context.GetTipStyles() & TTS_NOPREFIX);
  }
  // Balloons need common controls 5.80.
  context.SetComCtlVersion(0x50050 - 1);
  context.SetStyle(1);
  EXPECT_EQ(context.GetStyle(), 0);
  context.SetComCtlVersion(0x50050);
  context.SetStyle(1);
  EXPECT_EQ(context.GetStyle(), 1);

  EXPECT_EQ(context.GetMaxTipWidth(), ::GetSystemMetrics(SM_CXSCREEN) / 2);
  context.SetMaxTipWidth(-1);
  EXPECT_EQ(context.GetMaxTipWidth(), ::GetSystemMetrics(SM_CXSCREEN));
  LOGFONTW lf{}, lfTitle{};
  ASSERT_TRUE(context.GetFont().GetLogFont(&lf));
  ASSERT_TRUE(context.GetTitleFont().GetLogFont(&lfTitle));
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lfTitle.lfWeight, FW_BOLD);
}

TEST(KTPToolTipContext, FillInToolInfoCopiesTextsIntoTheRecords) {
  KTPTOOLINFOEXTENDED extended{};
  TOOLINFOW info{};
  info.cbSize = KTP_TOOLINFO_V2_SIZE;
  info.lParam = reinterpret_cast<LPARAM>(&extended);
  auto* pImages = reinterpret_cast<CKTPImageManager*>(0x1000);
  CKTPToolTipContext::FillInToolInfo(&info, reinterpret_cast<HWND>(0x10), CRect(1, 2, 3, 4), 7, L"Text", L"Title",
                                     L"Body", pImages);
  EXPECT_EQ(info.hwnd, reinterpret_cast<HWND>(0x10));
  EXPECT_EQ(info.uId, 7u);
  EXPECT_EQ(CRect(info.rect), CRect(1, 2, 3, 4));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, L"Text");
  ASSERT_NE(extended.lpszBody, nullptr);
  EXPECT_STREQ(extended.lpszBody, L"Body");
  EXPECT_STREQ(extended.lpszTitle, L"Title");
  EXPECT_EQ(extended.pImageManager, pImages);
  std::free(info.lpszText);
  std::free(extended.lpszBody);
  std::free(extended.lpszTitle);

  // A title without a body (or the reverse) is not hung on the record.
  KTPTOOLINFOEXTENDED partial{};
  info.lParam = reinterpret_cast<LPARAM>(&partial);
  CKTPToolTipContext::FillInToolInfo(&info, nullptr, CRect(), 1, L"T", L"Title", L"", nullptr);
  EXPECT_EQ(partial.lpszTitle, nullptr);
  EXPECT_EQ(partial.lpszBody, nullptr);
  std::free(info.lpszText);
  // A short record gets the plain fields only; a too short one nothing.
  TOOLINFOW small{};
  small.cbSize = KTP_TOOLINFO_V1_SIZE;
  CKTPToolTipContext::FillInToolInfo(&small, nullptr, CRect(), 2, L"S", L"Title", L"Body", nullptr);
  EXPECT_STREQ(small.lpszText, L"S");
  std::free(small.lpszText);
  TOOLINFOW tiny{};
  tiny.cbSize = 8;
  CKTPToolTipContext::FillInToolInfo(&tiny, nullptr, CRect(), 2, L"S");
  EXPECT_EQ(tiny.lpszText, nullptr);
}
