// The keyword strings: one per keyword and thread, matched ignoring case,
// released by their holder.
#include <gtest/gtest.h>

#include <thread>

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/values/KTPMarkupKeywords.h"

namespace {
// The join comes before the return, so pKeyword is written on one thread and read on the other
// without a race. With bKeep the reference is added before that thread ends, and the caller must
// Release it.
CKTPMarkupString* KeywordOnAnotherThread(KTPMarkupKeyword nKeyword, BOOL bKeep) {
  CKTPMarkupString* pKeyword = nullptr;
  std::thread thread([&] {
    pKeyword = KTPMarkupGetKeyword(nKeyword);
    if (pKeyword && bKeep) pKeyword->AddRef();
  });
  thread.join();
  return pKeyword;
}
}  // namespace

TEST(MarkupKeywords, EachThreadHasItsOwnKeywordString) {
  static_assert(ktpMarkupKeywordCount == 63);
  for (int i = 0; i < ktpMarkupKeywordCount; ++i) {
    const auto nKeyword = static_cast<KTPMarkupKeyword>(i);
    CKTPMarkupString* pKeyword = KTPMarkupGetKeyword(nKeyword);
    ASSERT_NE(pKeyword, nullptr);
    EXPECT_STREQ(pKeyword->GetBuffer(), KTPMarkupGetKeywordText(nKeyword));
    EXPECT_EQ(KTPMarkupGetKeyword(nKeyword), pKeyword);  // made once per thread
  }
  EXPECT_STREQ(KTPMarkupGetKeywordText(ktpMarkupKeywordRelativeToBoundingBox), L"RelativeToBoundingBox");
  // The count is one past the last keyword, so asking for it yields NULL.
  EXPECT_EQ(KTPMarkupGetKeyword(ktpMarkupKeywordCount), nullptr);

  CKTPMarkupString* pMine = KTPMarkupGetKeyword(ktpMarkupKeywordCenter);
  CKTPMarkupString* pTheirs = KeywordOnAnotherThread(ktpMarkupKeywordCenter, TRUE);
  ASSERT_NE(pTheirs, nullptr);
  // The pointers differ although the text is equal, which the next line checks with case.
  EXPECT_NE(pTheirs, pMine);
  EXPECT_TRUE(pTheirs->Compare(pMine, TRUE));
  pTheirs->Release();
}

TEST(MarkupKeywords, MatchIgnoresCaseButNothingElse) {
  struct Row {
    LPCWSTR lpszText;
    KTPMarkupKeyword nKeyword;
    BOOL bMatch;
  };
  // Bol and Bolder show that neither a prefix nor an extension of the keyword matches, and the
  // leading space in the fourth row that text is not trimmed first.
  const Row rows[] = {
      {L"bold", ktpMarkupKeywordBold, TRUE},     {L"BOLD", ktpMarkupKeywordBold, TRUE},
      {L"Bold", ktpMarkupKeywordBold, TRUE},     {L" Bold", ktpMarkupKeywordBold, FALSE},
      {L"Bol", ktpMarkupKeywordBold, FALSE},     {L"Bolder", ktpMarkupKeywordBold, FALSE},
      {L"SizeNS", ktpMarkupKeywordSizeNESW, FALSE}, {L"", ktpMarkupKeywordNone, FALSE},
  };
  for (const Row& row : rows) {
    CKTPMarkupString* pText = CKTPMarkupString::CreateValue(row.lpszText);
    EXPECT_EQ(KTPMarkupIsKeyword(pText, row.nKeyword), row.bMatch) << row.lpszText;
    pText->Release();
  }
  EXPECT_FALSE(KTPMarkupIsKeyword(nullptr, ktpMarkupKeywordBold));
}

TEST(MarkupKeywords, TheHolderReleasesEveryThreadsString) {
  CKTPThreadLocal<CKTPMarkupString>& holder = KTPMarkupGetKeywordHolder(ktpMarkupKeywordWrap);
  CKTPMarkupString* pMine = KTPMarkupGetKeyword(ktpMarkupKeywordWrap);
  ASSERT_NE(pMine, nullptr);
  // Our own reference keeps the string alive through FreeData, so the Release after it can return
  // 0 only if the holder has dropped its reference.
  pMine->AddRef();
  // This thread's only: the other thread's string stays.
  CKTPMarkupString* pTheirs = KeywordOnAnotherThread(ktpMarkupKeywordWrap, TRUE);
  ASSERT_NE(pTheirs, nullptr);
  holder.FreeData(TRUE);
  EXPECT_EQ(pMine->Release(), 0u);  // the holder let go of it
  // The AddRef and Release pair reads the count without changing it: 2 goes to 3 and back, ours
  // plus the holder's.
  pTheirs->AddRef();
  EXPECT_EQ(pTheirs->Release(), 2u);

  // A new one is made on the next request.
  CKTPMarkupString* pAgain = KTPMarkupGetKeyword(ktpMarkupKeywordWrap);
  ASSERT_NE(pAgain, nullptr);
  EXPECT_STREQ(pAgain->GetBuffer(), L"Wrap");
  pAgain->AddRef();

  // Every thread's (the other thread has ended, as at process exit).
  holder.FreeData(FALSE);
  // Both strings stood at 2, ours and the holder's. FreeData(FALSE) left 1 on each, so these calls
  // bring them to 0.
  EXPECT_EQ(pTheirs->Release(), 0u);
  EXPECT_EQ(pAgain->Release(), 0u);
  EXPECT_NE(KTPMarkupGetKeyword(ktpMarkupKeywordWrap), nullptr);
}
