/*
 * Finds strings, menus, bitmaps, cursors, dialog templates and text in a module's resources, and
 * converts text between UTF-16 and the code page of the resource language. The loaders ask
 * GetResourceHandle for a module first and turn to the class library's resource module when there
 * is none or it lacks the item. One language row, held in m_pLanguage, is shared state: it decides
 * the code page of CKTPA2W and CKTPW2A and the reading direction of message boxes. That row can be
 * set directly or detected by walking a module's resources type by type, name by name and language
 * by language. The free functions and converters reach the manager through the KTPResourceManager
 * singleton.
 */
#include "toolkit/common/resources/KTPResourceManager.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/resources/KTPTextDecoder.h"

namespace {

// The constructor and SetResourcesLangID fall back to this row without checking for null, so
// kLanguages must keep an entry for it.
constexpr WORD kEnglish = 1033;

// Searched in this order; 1033 is the fallback row.
const KTP_RESOURCE_LANGUAGE kLanguages[] = {
    {1049, 1251, L"windows-1251", L"Russian", L"LANG_RUSSIAN", L"SUBLANG_DEFAULT", 204},
    {1041, 932, L"shift-jis", L"Japanese", L"LANG_JAPANESE", L"SUBLANG_DEFAULT", 128},
    {1025, 1256, L"windows-1256", L"Arabic (Saudi Arabia)", L"LANG_ARABIC", L"SUBLANG_ARABIC_SAUDI_ARABIA", 178},
    {1029, 1250, L"windows-1250", L"Czech", L"LANG_CZECH", L"SUBLANG_DEFAULT", 238},
    {1030, 1252, L"windows-1252", L"Danish", L"LANG_DANISH", L"SUBLANG_DEFAULT", 0},
    {1031, 1252, L"windows-1252", L"German (Germany)", L"LANG_GERMAN", L"SUBLANG_GERMAN", 0},
    {1032, 1253, L"windows-1253", L"Greek", L"LANG_GREEK", L"SUBLANG_DEFAULT", 161},
    {1033, 0, L"windows-1252", L"English (United States)", L"LANG_ENGLISH", L"SUBLANG_ENGLISH_US", 0},
    {3082, 1252, L"windows-1252", L"Spanish (Spain - Modern Sort)", L"LANG_SPANISH", L"SUBLANG_SPANISH_MODERN", 0},
    {1061, 1257, L"windows-1257", L"Estonian", L"LANG_ESTONIAN", L"SUBLANG_DEFAULT", 186},
    {1035, 1252, L"windows-1252", L"Finnish", L"LANG_FINNISH", L"SUBLANG_DEFAULT", 0},
    {1036, 1252, L"windows-1252", L"French (France)", L"LANG_FRENCH", L"SUBLANG_FRENCH", 0},
    {1037, 1255, L"windows-1255", L"Hebrew", L"LANG_HEBREW", L"SUBLANG_DEFAULT", 177},
    {1050, 1250, L"windows-1250", L"Croatian", L"LANG_CROATIAN", L"SUBLANG_DEFAULT", 238},
    {1038, 1250, L"windows-1250", L"Hungarian", L"LANG_HUNGARIAN", L"SUBLANG_DEFAULT", 238},
    {1040, 1252, L"windows-1252", L"Italian (Italy)", L"LANG_ITALIAN", L"SUBLANG_ITALIAN", 0},
    {1042, 949, L"ks_c_5601", L"Korean", L"LANG_KOREAN", L"SUBLANG_DEFAULT", 129},
    {1063, 1257, L"windows-1257", L"Lithuanian", L"LANG_LITHUANIAN", L"SUBLANG_LITHUANIAN", 186},
    {1062, 1257, L"windows-1257", L"Latvian", L"LANG_LATVIAN", L"SUBLANG_DEFAULT", 186},
    {1043, 1252, L"windows-1252", L"Dutch", L"LANG_DUTCH", L"SUBLANG_DUTCH", 0},
    {1044, 1252, L"windows-1252", L"Norwegian (Bokmal)", L"LANG_NORWEGIAN", L"SUBLANG_NORWEGIAN_BOKMAL", 0},
    {1045, 1250, L"windows-1250", L"Polish", L"LANG_POLISH", L"SUBLANG_DEFAULT", 238},
    {2070, 1252, L"windows-1252", L"Portuguese (Portugal)", L"LANG_PORTUGUESE", L"SUBLANG_PORTUGUESE", 0},
    {1046, 1252, L"windows-1252", L"Portuguese (Brazil)", L"LANG_PORTUGUESE", L"SUBLANG_PORTUGUESE_BRAZILIAN", 0},
    {1048, 1250, L"windows-1250", L"Romanian", L"LANG_ROMANIAN", L"SUBLANG_DEFAULT", 238},
    {2074, 1250, L"windows-1250", L"Serbian", L"LANG_SERBIAN", L"SUBLANG_SERBIAN_LATIN", 238},
    {1051, 1250, L"windows-1250", L"Slovak", L"LANG_SLOVAK", L"SUBLANG_DEFAULT", 238},
    {1060, 1250, L"windows-1250", L"Slovenian", L"LANG_SLOVENIAN", L"SUBLANG_DEFAULT", 238},
    {1053, 1252, L"windows-1252", L"Swedish", L"LANG_SWEDISH", L"SUBLANG_DEFAULT", 0},
    {1054, 874, L"windows-874", L"Thai", L"LANG_THAI", L"SUBLANG_DEFAULT", 222},
    {1055, 1254, L"windows-1254", L"Turkish", L"LANG_TURKISH", L"SUBLANG_DEFAULT", 162},
    {1058, 1251, L"windows-1251", L"Ukrainian ", L"LANG_UKRAINIAN", L"SUBLANG_DEFAULT", 204},
    {1026, 1251, L"windows-1251", L"Bulgarian", L"LANG_BULGARIAN", L"SUBLANG_DEFAULT", 204},
    {2052, 936, L"gb2312", L"Chinese (PRC)", L"LANG_CHINESE", L"SUBLANG_CHINESE_SIMPLIFIED", 134},
    {1028, 950, L"big5", L"Chinese (Taiwan)", L"LANG_CHINESE", L"SUBLANG_CHINESE_TRADITIONAL", 136},
};

// The English row has code page 0, so English text is converted with the system's ANSI code page.
// Any other row gives its own, such as 1251 for 1049. An exception from KTPResourceManager passes
// through to the converter being constructed.
UINT ResourceCodePage() {
  const UINT nCodePage = KTPResourceManager()->GetLanguage()->nCodePage;
  return nCodePage ? nCodePage : CP_ACP;
}

// A resource's bytes, or NULL; *pnSize is 0 unless bytes are returned.
const BYTE* LockedResource(HMODULE hModule, HRSRC hRes, DWORD* pnSize) {
  *pnSize = 0;
  if (!hRes) return nullptr;
  // The bytes belong to the loaded module: nobody frees them, and they can be read only while that
  // module stays loaded.
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (pBytes) *pnSize = ::SizeofResource(hModule, hRes);
  return pBytes;
}

// Entry nID mod 16 of the string table block that holds nID. The block's
// size bounds the walk: a block that lies about a length ends it.
int StringTableEntry(HMODULE hModule, UINT nID, CString& rString) {
  // Emptied before the search, so a caller that gets 0 does not see its old text.
  rString.Empty();
  DWORD nSize = 0;
  // Blocks hold 16 strings each and are numbered from 1. For nID 1000 the block is 1000 / 16 + 1 =
  // 63, which covers 992 to 1007, and the entry is 1000 % 16 = 8.
  const BYTE* pBlock =
      LockedResource(hModule, ::FindResourceW(hModule, MAKEINTRESOURCEW(nID / 16 + 1), RT_STRING), &nSize);
  if (!pBlock) return 0;
  const auto* p = reinterpret_cast<const WCHAR*>(pBlock);
  const auto* pEnd = p + nSize / sizeof(WCHAR);
  for (UINT i = 0; i < nID % 16; ++i) {
    if (p >= pEnd) return 0;
    // Each entry is a length in characters followed by that many characters with no terminator, so
    // an empty entry still takes one WCHAR. A skip that ends exactly at pEnd is let through here
    // and caught by the next test of p.
    const size_t nSkip = static_cast<size_t>(*p) + 1;
    if (nSkip > static_cast<size_t>(pEnd - p)) return 0;
    p += nSkip;
  }
  // The length itself takes one WCHAR, hence >= and not >: with 6 left, a length of 5 fits and 6
  // does not. An empty entry counts as missing.
  if (p >= pEnd || *p == 0 || static_cast<size_t>(*p) >= static_cast<size_t>(pEnd - p)) return 0;
  rString = CString(p + 1, *p);
  return rString.GetLength();
}

// The state shared by the three nested enumerations. wFirst is 0 until a language is seen, then
// the first one seen, and finally the first that is not English, if there is one.
struct LanguageSearch {
  WORD wFirst = 0;
};

// Language 0 is neutral and says nothing about the module. For the sequence 0, 1033, 1031 the
// result goes from 0 to 1033 to 1031, and the walk ends there. With 1033 alone it stays 1033.
BOOL LanguageProcImpl(WORD wLanguage, LONG_PTR lParam) {
  auto* search = reinterpret_cast<LanguageSearch*>(lParam);
  if (wLanguage == 0) return TRUE;
  if (search->wFirst == 0) search->wFirst = wLanguage;
  // English resources are also what a translated module keeps untranslated:
  // only another language settles the question.
  if (wLanguage == kEnglish) return TRUE;
  search->wFirst = wLanguage;
  return FALSE;
}

// Declared ahead because NameProcImpl passes it to the system, while its body needs
// LanguageProcImpl.
BOOL CALLBACK LanguageProc(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam);

// Returning FALSE from the language callback ends only the walk over one name's languages. The
// result is therefore tested again here, and once more in TypeProcImpl, to end the outer walks
// too.
BOOL NameProcImpl(HMODULE hModule, LPCWSTR lpszType, LPWSTR lpszName, LONG_PTR lParam) {
  ::EnumResourceLanguagesW(hModule, lpszType, lpszName, LanguageProc, lParam);
  auto* search = reinterpret_cast<LanguageSearch*>(lParam);
  return search->wFirst == 0 || search->wFirst == kEnglish;
}

BOOL CALLBACK NameProc(HMODULE hModule, LPCWSTR lpszType, LPWSTR lpszName, LONG_PTR lParam);

// The outermost level: it goes on to the next type while nothing, or only English, has been seen.
BOOL TypeProcImpl(HMODULE hModule, LPWSTR lpszType, LONG_PTR lParam) {
  ::EnumResourceNamesW(hModule, lpszType, NameProc, lParam);
  auto* search = reinterpret_cast<LanguageSearch*>(lParam);
  return search->wFirst == 0 || search->wFirst == kEnglish;
}

// Input and result of the search by FindTypeProc. lpszName is borrowed from the caller and may be
// a number made with MAKEINTRESOURCE.
struct TypeSearch {
  LPCWSTR lpszName;
  CString type;
  BOOL bFound = FALSE;
};

// A numbered type reads "#N"; a type named "#N" is the same type.
BOOL FindTypeProcImpl(HMODULE hModule, LPWSTR lpszType, LONG_PTR lParam) {
  auto* search = reinterpret_cast<TypeSearch*>(lParam);
  // A type without a resource of this name is passed over, and TRUE moves the enumeration to the
  // next type.
  if (!::FindResourceW(hModule, search->lpszName, lpszType)) return TRUE;
  WCHAR szType[16];
  // A numbered type is an integer in a pointer's clothing and must not be read as text, so this
  // test comes before lpszType[0] is looked at. Type 10 becomes "#10".
  if (IS_INTRESOURCE(lpszType)) {
    _snwprintf_s(szType, _countof(szType), _TRUNCATE, L"#%i", static_cast<int>(LOWORD(lpszType)));
    search->type = szType;
  } else if (lpszType[0] == L'#' && lpszType[1] &&
             std::wcsspn(lpszType + 1, L"0123456789") == std::wcslen(lpszType + 1) && std::wcslen(lpszType + 1) <= 9) {
    // Going through a number drops leading zeros, so "#010" and type 10 both read "#10". The limit
    // of nine digits keeps the value within a long, and a lone "#" or a longer number is kept as a
    // plain name.
    _snwprintf_s(szType, _countof(szType), _TRUNCATE, L"#%i", static_cast<int>(std::wcstol(lpszType + 1, nullptr, 10)));
    search->type = szType;
  } else {
    search->type = lpszType;
  }
  // Set last, after the text is complete, so a failed string assignment leaves the search reported
  // as not found.
  search->bFound = TRUE;
  return FALSE;
}

// The enumeration callbacks: an exception (a string that cannot grow) stops
// the enumeration instead of unwinding through the system's loop.
BOOL CALLBACK LanguageProc(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam) {
  return KTPBarrier("ResourceLanguageProc", ktpBarrierCallback, FALSE, [&] { return LanguageProcImpl(wLanguage, lParam); });
}

BOOL CALLBACK NameProc(HMODULE hModule, LPCWSTR lpszType, LPWSTR lpszName, LONG_PTR lParam) {
  return KTPBarrier("ResourceNameProc", ktpBarrierCallback, FALSE,
                    [&] { return NameProcImpl(hModule, lpszType, lpszName, lParam); });
}

BOOL CALLBACK TypeProc(HMODULE hModule, LPWSTR lpszType, LONG_PTR lParam) {
  return KTPBarrier("ResourceTypeProc", ktpBarrierCallback, FALSE, [&] { return TypeProcImpl(hModule, lpszType, lParam); });
}

BOOL CALLBACK FindTypeProc(HMODULE hModule, LPWSTR lpszType, LONG_PTR lParam) {
  return KTPBarrier("ResourceFindTypeProc", ktpBarrierCallback, FALSE,
                    [&] { return FindTypeProcImpl(hModule, lpszType, lParam); });
}

}  // namespace

// m_pLanguage points into the static table, so it is not owned and stays valid. The character set
// comes from the system's icon title font and is kept for GetResourcesCharset.
CKTPResourceManager::CKTPResourceManager() : m_pLanguage(GetLanguageInfo(kEnglish)) {
  LOGFONTW font{};
  if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0)) m_nSystemCharSet = font.lfCharSet;
}

CKTPResourceManager::~CKTPResourceManager() { Close(); }

// *pbError is the opposite of the other overload's answer: TRUE means the string was not loaded.
CString CKTPResourceManager::LoadString(UINT nID, BOOL* pbError) {
  CString text;
  const BOOL bLoaded = LoadString(&text, nID);
  if (pbError) *pbError = !bLoaded;
  return text;
}

// An entry that is missing or empty in the manager's module gives length 0, and the class
// library's own lookup is then tried.
BOOL CKTPResourceManager::LoadString(CString* pString, UINT nID) {
  if (!pString) return FALSE;
  if (HMODULE hModule = GetResourceHandle()) {
    if (LoadStringFromModule(hModule, nID, *pString) > 0) return TRUE;
  }
  return pString->LoadString(nID);
}

namespace {
// The class library's resource module, switched for a scope.
class CResourceHandleScope {
 public:
  // The old handle is saved in the initialiser, before the body replaces it. The destructor puts
  // it back on every way out of the scope, exceptions included.
  explicit CResourceHandleScope(HINSTANCE hModule) : m_hSaved(AfxGetResourceHandle()) { AfxSetResourceHandle(hModule); }
  ~CResourceHandleScope() { AfxSetResourceHandle(m_hSaved); }
  // A copy would restore the saved handle a second time, perhaps over a newer one.
  CResourceHandleScope(const CResourceHandleScope&) = delete;
  CResourceHandleScope& operator=(const CResourceHandleScope&) = delete;

 private:
  HINSTANCE m_hSaved;
};
}  // namespace

// The toolbar does its own loading, so the module cannot be handed to it as an argument. The class
// library's resource handle is switched for the length of the call instead.
BOOL CKTPResourceManager::LoadToolBar(IKTPToolBarResourceLoad* pToolBar, UINT nID) {
  if (!pToolBar) return FALSE;
  HMODULE hModule = GetResourceHandle();
  if (!hModule) return pToolBar->LoadToolBarResource(nID);
  CResourceHandleScope scope(hModule);
  return pToolBar->LoadToolBarResource(nID);
}

// The presence of the menu, not the success of loading it, picks the module. After Attach, pMenu
// owns the menu handle.
BOOL CKTPResourceManager::LoadMenu(CMenu* pMenu, UINT nID) {
  if (!pMenu) return FALSE;
  HMODULE hModule = GetResourceHandle();
  HMENU hMenu = nullptr;
  if (hModule && ::FindResourceW(hModule, MAKEINTRESOURCEW(nID), RT_MENU))
    hMenu = ::LoadMenuW(hModule, MAKEINTRESOURCEW(nID));
  else
    hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID));
  return hMenu && pMenu->Attach(hMenu);
}

// lpszName may be a name or a MAKEINTRESOURCE number. As with menus, the module is chosen by
// presence, and after Attach pBitmap owns the handle.
BOOL CKTPResourceManager::LoadBitmap(CBitmap* pBitmap, LPCWSTR lpszName) {
  if (!pBitmap) return FALSE;
  HMODULE hModule = GetResourceHandle();
  if (!hModule || !::FindResourceW(hModule, lpszName, RT_BITMAP)) hModule = AfxGetResourceHandle();
  HBITMAP hBitmap = ::LoadBitmapW(hModule, lpszName);
  return hBitmap && pBitmap->Attach(hBitmap);
}

BOOL CKTPResourceManager::LoadBitmap(CBitmap* pBitmap, UINT nID) { return LoadBitmap(pBitmap, MAKEINTRESOURCEW(nID)); }

HCURSOR CKTPResourceManager::LoadCursor(UINT nID) {
  if (HMODULE hModule = GetResourceHandle()) {
    // LoadCursorW looks for a cursor group, not for the single images stored under RT_CURSOR, so
    // the group type is the one to test. Unlike menus and bitmaps, a failed load here still goes
    // on to the class library's module. The cursor returned is shared and must not be destroyed.
    if (::FindResourceW(hModule, MAKEINTRESOURCEW(nID), RT_GROUP_CURSOR)) {
      if (HCURSOR hCursor = ::LoadCursorW(hModule, MAKEINTRESOURCEW(nID))) return hCursor;
    }
  }
  return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID));
}

// The template points into the module's resource data: the caller does not free it and must not
// use it after the module is unloaded.
LPCDLGTEMPLATE CKTPResourceManager::LoadDialogTemplate(UINT nID) {
  if (nID == 0) return nullptr;
  HGLOBAL hTemplate = LoadDialogTemplate2(MAKEINTRESOURCEW(nID));
  return hTemplate ? static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)) : nullptr;
}

// hFound follows the module in which the resource was found, because LoadResource needs the same
// module that FindResourceW searched. The result is a resource handle to be passed to
// LockResource, not global memory to free.
HGLOBAL CKTPResourceManager::LoadDialogTemplate2(LPCWSTR lpszName) {
  HMODULE hFound = nullptr;
  if (HMODULE hModule = GetResourceHandle()) {
    hFound = hModule;
    HRSRC hRes = ::FindResourceW(hModule, lpszName, RT_DIALOG);
    if (!hRes) {
      hFound = AfxGetResourceHandle();
      hRes = ::FindResourceW(hFound, lpszName, RT_DIALOG);
    }
    return hRes ? ::LoadResource(hFound, hRes) : nullptr;
  }
  if (!AfxGetResourceHandle()) return nullptr;
  // With a null module the system searches the executable first, and FindResource then tries the
  // class library's module.
  HRSRC hRes = FindResource(&hFound, nullptr, lpszName, RT_DIALOG);
  return hRes ? ::LoadResource(hFound, hRes) : nullptr;
}

BOOL CKTPResourceManager::LoadHTML(CString* pText, LPCWSTR lpszName) {
  if (!pText || !AfxGetResourceHandle()) return FALSE;
  HMODULE hFound = nullptr;
  DWORD nSize = 0;
  HRSRC hRes = FindResource(&hFound, lpszName, RT_HTML);
  const BYTE* pBytes = LockedResource(hFound, hRes, &nSize);
  if (!pBytes || nSize == 0) return FALSE;
  // Decoding from the ANSI code page does not yield more UTF-16 units than there are bytes, so
  // nSize units are enough: 100 bytes of two-byte characters give 50. The resource has no
  // terminator to rely on, so the string is built from the count n.
  std::vector<WCHAR> buffer(static_cast<size_t>(nSize) + 1, L'\0');
  const int n = ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(pBytes), static_cast<int>(nSize),
                                      buffer.data(), static_cast<int>(nSize));
  if (n <= 0) return FALSE;
  *pText = CString(buffer.data(), n);
  return TRUE;
}

BOOL CKTPResourceManager::LoadHTML(CString* pText, UINT nID) { return LoadHTML(pText, MAKEINTRESOURCEW(nID)); }

// Unlike LoadHTML, which assumes the ANSI code page, this leaves the decoding to KTPDecodeText.
BOOL CKTPResourceManager::LoadTextResource(CString* pText, UINT nID, LPCWSTR lpszType) {
  if (!pText) return FALSE;
  HMODULE hFound = nullptr;
  DWORD nSize = 0;
  HRSRC hRes = FindResource(&hFound, MAKEINTRESOURCEW(nID), lpszType);
  const BYTE* pBytes = LockedResource(hFound, hRes, &nSize);
  if (!pBytes || nSize == 0) return FALSE;
  std::vector<WCHAR> buffer(static_cast<size_t>(nSize) + 1, L'\0');
  // Passed in as the room in the buffer, and after a successful call used as the length of the
  // text.
  UINT nCapacity = nSize + 1;
  if (!KTPDecodeText(pBytes, nSize, buffer.data(), &nCapacity)) return FALSE;
  *pText = CString(buffer.data(), static_cast<int>(nCapacity));
  return TRUE;
}

// The type is a custom one, found by its name as text, not a numbered system type.
BOOL CKTPResourceManager::LoadXAML(CString* pText, UINT nID) { return LoadTextResource(pText, nID, L"RT_XAML"); }

BOOL CKTPResourceManager::LoadSVG(CString* pText, UINT nID) { return LoadTextResource(pText, nID, L"RT_SVG"); }

// Clearing the handle lets Close be called again, as the destructor does, without freeing the
// library twice.
void CKTPResourceManager::Close() {
  if (m_hResourceDll) ::FreeLibrary(m_hResourceDll);
  m_hResourceDll = nullptr;
}

WORD CKTPResourceManager::GetResourcesLangID() const { return m_pLanguage->wLanguage; }

void CKTPResourceManager::UpdateResourcesLangID() { SetResourcesLangID(DetectResourcesLangID(GetResourceHandle())); }

// Returns 0 when no resource has a language other than neutral; SetResourcesLangID turns that into
// English. A null module means the executable.
WORD CKTPResourceManager::DetectResourcesLangID(HMODULE hModule) {
  LanguageSearch search;
  ::EnumResourceTypesW(hModule, TypeProc, reinterpret_cast<LONG_PTR>(&search));
  return search.wFirst;
}

// Only exact identifiers match: 2057 (English, United Kingdom) has no row and becomes 1033, and so
// would any other sublanguage absent from the table. m_pLanguage therefore stays non-null, which
// its users rely on.
void CKTPResourceManager::SetResourcesLangID(WORD wLanguage) {
  const KTP_RESOURCE_LANGUAGE* pLanguage = GetLanguageInfo(wLanguage);
  m_pLanguage = pLanguage ? pLanguage : GetLanguageInfo(kEnglish);
}

const KTP_RESOURCE_LANGUAGE* CKTPResourceManager::GetLanguageInfo(WORD wLanguage) {
  for (const auto& language : kLanguages) {
    if (language.wLanguage == wLanguage) return &language;
  }
  return nullptr;
}

// Until m_bLanguageSet is true the system's character set is used, whatever row m_pLanguage points
// at.
BYTE CKTPResourceManager::GetResourcesCharset() const {
  return m_bLanguageSet ? m_pLanguage->nCharSet : m_nSystemCharSet;
}

// A null menu leaves rString alone, while an item without text empties it. nFlags tells whether
// nIDItem is a command or a position.
int CKTPResourceManager::GetMenuString(CMenu* pMenu, UINT nIDItem, CString& rString, UINT nFlags) const {
  if (!pMenu || !pMenu->m_hMenu) return 0;
  // With no buffer the call returns the length without the terminator, hence the + 1 in the buffer
  // and in the second call.
  const int nLength = ::GetMenuStringW(pMenu->m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (nLength < 1) {
    rString.Empty();
    return nLength;
  }
  std::vector<WCHAR> buffer(static_cast<size_t>(nLength) + 1, L'\0');
  const int nRead = ::GetMenuStringW(pMenu->m_hMenu, nIDItem, buffer.data(), nLength + 1, nFlags);
  rString = CString(buffer.data(), nRead > 0 ? nRead : 0);
  return nLength;
}

// With no module of its own, the loaders above use the class library's resource module, and
// FindResource begins with the executable.
HMODULE CKTPResourceManager::GetResourceHandle() { return nullptr; }

HRSRC CKTPResourceManager::FindResource(HMODULE* phModule, LPCWSTR lpszName, LPCWSTR lpszType) {
  return FindResource(phModule, GetResourceHandle(), lpszName, lpszType);
}

// *phModule ends as the last module searched, so after a hit it is the one to pass to LoadResource
// with the result. On failure it says nothing useful. phModule must not be null.
HRSRC CKTPResourceManager::FindResource(HMODULE* phModule, HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType) {
  *phModule = hModule;
  if (HRSRC hRes = ::FindResourceW(hModule, lpszName, lpszType)) return hRes;
  HMODULE hResource = AfxGetResourceHandle();
  // Avoids searching the same module twice.
  if (!hResource || hResource == hModule) return nullptr;
  *phModule = hResource;
  return ::FindResourceW(hResource, lpszName, lpszType);
}

int CKTPResourceManager::LoadStringFromModule(HMODULE hModule, UINT nID, CString& rString) {
  return StringTableEntry(hModule, nID, rString);
}

// Hebrew (1255) and Arabic (1256) are the rows written right to left, and only they add
// MB_RTLREADING to the caller's flags.
UINT CKTPResourceManager::MessageBoxStyle(UINT nType) const {
  const UINT nCodePage = m_pLanguage->nCodePage;
  return nCodePage == 1255 || nCodePage == 1256 ? nType | MB_RTLREADING : nType;
}

int CKTPResourceManager::ShowMessageBox(LPCWSTR lpszText, UINT nType) const {
  WCHAR szTitle[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, szTitle, MAX_PATH);
  // The title is the executable's file name with its extension: "C:\Apps\Demo.exe" gives
  // "Demo.exe". If the path cannot be read, the title stays empty.
  const WCHAR* pSlash = std::wcsrchr(szTitle, L'\\');
  return ::MessageBoxW(::GetActiveWindow(), lpszText, pSlash ? pSlash + 1 : szTitle, MessageBoxStyle(nType));
}

// Callers use the result without a test, so a missing instance is reported by an exception and not
// by null.
CKTPResourceManager* KTPResourceManager() {
  static CKTPSingleton<CKTPResourceManager> holder;
  CKTPResourceManager* pManager = holder.GetInstance();
  if (!pManager) AfxThrowInvalidArgException();
  return pManager;
}

// A name can exist under several types; the first in enumeration order wins. An empty string means
// no type has it.
CString KTPFindResourceType(HMODULE hModule, LPCWSTR lpszName) {
  TypeSearch search{lpszName};
  ::EnumResourceTypesW(hModule, FindTypeProc, reinterpret_cast<LONG_PTR>(&search));
  return search.bFound ? search.type : CString();
}

// The result may be a numbered type such as RT_BITMAP, so it must not be read as text without an
// IS_INTRESOURCE test. Unknown endings give null.
LPCWSTR KTPResourceTypeFromExtension(LPCWSTR lpszFileName) {
  static const struct {
    const wchar_t* lpszEnding;
    LPCWSTR lpszType;
  } kTypes[] = {{L".png", L"PNG"},   {L".bmp", RT_BITMAP}, {L".ico", RT_ICON}, {L".htm", RT_HTML},
                {L".html", RT_HTML}, {L".js", L"JS"},      {L".vbs", L"VBS"}};
  if (!lpszFileName) return nullptr;
  const size_t nName = std::wcslen(lpszFileName);
  for (const auto& entry : kTypes) {
    const size_t nEnding = std::wcslen(entry.lpszEnding);
    // Something must stand before the ending: ".png" alone gives null, while "a.png" (5
    // characters, ending 4) is compared from offset 1 and matches, in any letter case.
    if (nEnding < nName && _wcsicmp(lpszFileName + nName - nEnding, entry.lpszEnding) == 0) return entry.lpszType;
  }
  return nullptr;
}

// The text is measured, then converted, with the code page fetched once so both calls agree. An
// nLength of -1 means text up to its terminator, which is then counted too: "abc" gives 4 with -1
// but 3 with 3.
CKTPA2W::CKTPA2W(LPCSTR lpszText, int nLength) {
  if (!lpszText) return;
  const UINT nCodePage = ResourceCodePage();
  const int n = ::MultiByteToWideChar(nCodePage, 0, lpszText, nLength, nullptr, 0);
  if (n <= 0) return;
  // The extra zeroed character ends the text when an explicit length left the terminator out.
  m_pBuffer = static_cast<LPWSTR>(std::calloc(static_cast<size_t>(n) + 1, sizeof(WCHAR)));
  if (!m_pBuffer) return;
  m_nLength = ::MultiByteToWideChar(nCodePage, 0, lpszText, nLength, m_pBuffer, n);
  // A failed conversion leaves no half-filled buffer: the pointer is null and the length -1.
  if (m_nLength <= 0) {
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nLength = -1;
  }
}

CKTPA2W::~CKTPA2W() { std::free(m_pBuffer); }

// The mirror of CKTPA2W, with the same rules for length and failure. Characters the code page
// lacks are replaced by the system's default character, and the loss is not reported.
CKTPW2A::CKTPW2A(LPCWSTR lpszText, int nLength) {
  if (!lpszText) return;
  const UINT nCodePage = ResourceCodePage();
  const int n = ::WideCharToMultiByte(nCodePage, 0, lpszText, nLength, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return;
  m_pBuffer = static_cast<LPSTR>(std::calloc(static_cast<size_t>(n) + 1, 1));
  if (!m_pBuffer) return;
  m_nLength = ::WideCharToMultiByte(nCodePage, 0, lpszText, nLength, m_pBuffer, n, nullptr, nullptr);
  if (m_nLength <= 0) {
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nLength = -1;
  }
}

CKTPW2A::~CKTPW2A() { std::free(m_pBuffer); }
