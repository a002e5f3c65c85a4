#include "toolkit/markup/values/KTPMarkupKeywords.h"

#include <array>
#include <new>
#include <utility>

#include "toolkit/markup/model/KTPMarkupString.h"

namespace {
struct CKeywordText {
  LPCWSTR lpszText;
  int nLength;
};

constexpr CKeywordText g_keywordTexts[] = {
#define KTP_MARKUP_KEYWORD_TEXT(name) {L"" #name, static_cast<int>(sizeof(L"" #name) / sizeof(WCHAR)) - 1},
    KTP_MARKUP_KEYWORDS(KTP_MARKUP_KEYWORD_TEXT)
#undef KTP_MARKUP_KEYWORD_TEXT
};
static_assert(std::size(g_keywordTexts) == ktpMarkupKeywordCount);

// Out of memory leaves the thread without the keyword for now (the holder
// asks again next time); the comparison fails meanwhile.
template <int N>
CKTPMarkupString* CreateKeyword() {
  try {
    return new CKTPMarkupString(g_keywordTexts[N].lpszText, g_keywordTexts[N].nLength);
  } catch (CException* pException) {
    pException->Delete();
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

void ReleaseKeyword(CKTPMarkupString* pKeyword) {
  if (pKeyword) pKeyword->Release();
}

// One holder per keyword, each a static of its own function: made by the
// first call that needs that keyword (thread-safe static initialisation),
// so a program that converts nothing makes none.
template <int N>
CKTPThreadLocal<CKTPMarkupString>& KeywordHolder() {
  static CKTPThreadLocal<CKTPMarkupString> holder(&CreateKeyword<N>, &ReleaseKeyword);
  return holder;
}

using PFNKEYWORDHOLDER = CKTPThreadLocal<CKTPMarkupString>& (*)();
template <int... N>
constexpr std::array<PFNKEYWORDHOLDER, sizeof...(N)> MakeHolderTable(std::integer_sequence<int, N...>) {
  return {&KeywordHolder<N>...};
}
constexpr auto g_keywordHolders = MakeHolderTable(std::make_integer_sequence<int, ktpMarkupKeywordCount>{});
}  // namespace

CKTPThreadLocal<CKTPMarkupString>& KTPMarkupGetKeywordHolder(KTPMarkupKeyword nKeyword) {
  if (nKeyword < 0 || nKeyword >= ktpMarkupKeywordCount) AfxThrowInvalidArgException();
  return g_keywordHolders[nKeyword]();
}

CKTPMarkupString* KTPMarkupGetKeyword(KTPMarkupKeyword nKeyword) {
  if (nKeyword < 0 || nKeyword >= ktpMarkupKeywordCount) return nullptr;
  return g_keywordHolders[nKeyword]().GetData();
}

LPCWSTR KTPMarkupGetKeywordText(KTPMarkupKeyword nKeyword) {
  if (nKeyword < 0 || nKeyword >= ktpMarkupKeywordCount) return nullptr;
  return g_keywordTexts[nKeyword].lpszText;
}

BOOL KTPMarkupIsKeyword(const CKTPMarkupString* pText, KTPMarkupKeyword nKeyword) {
  if (pText == nullptr) return FALSE;
  const CKTPMarkupString* pKeyword = KTPMarkupGetKeyword(nKeyword);
  return pKeyword != nullptr && pText->Compare(pKeyword, FALSE);
}
