/*
 * Reads named settings from an INI text resource and hands out the images that painters ask for by
 * file name. Loading an INI drops all images and values, parses the text into an array indexed by
 * a hash map, and then tells the connection's sinks. The typed getters all go through one lookup
 * and differ in how they treat malformed text. The store also owns what its images share while
 * drawing: the memory DC, the stretch bitmap, the faces and the lock. The free functions at the
 * end read the single store, but only after an INI was chosen by name.
 */
#include "toolkit/common/images/KTPResourceImages.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <new>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/core/KTPNotifyConnection.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/core/KTPSynchronized.h"

namespace {

constexpr LPCWSTR kIniType = L"TEXTFILE";
constexpr LPCWSTR kDefaultIni = L"OFFICE2007BLUE_INI";

// An exception (the name cannot be copied) stops the enumeration instead of
// unwinding through the system's loop.
BOOL CALLBACK FirstStringName(HMODULE, LPCWSTR, LPWSTR lpszName, LONG_PTR lParam) {
  return KTPBarrier("ResourceImagesNameProc", ktpBarrierCallback, FALSE, [&] {
    // A resource can be identified by a number in place of a string, and such a value is no
    // pointer to read from. TRUE moves on to the next resource; FALSE below ends the search at the
    // first real name.
    if (IS_INTRESOURCE(lpszName)) return TRUE;
    *reinterpret_cast<CString*>(lParam) = lpszName;
    return FALSE;
  });
}

// Reads exactly nExpected integers with the format and requires the whole
// value to be consumed.
bool ScanAll(const CString& strValue, LPCWSTR lpszFormat, int nExpected, int* pValues) {
  // The format must end in %n, which stores how many characters were read and is not counted in
  // the result. It is reached only after every number matched, so -1 survives an early stop. For
  // two numbers, "3 4x" reads both but consumes 3 of 4 characters and is refused.
  int nConsumed = -1;
  int nRead = 0;
  switch (nExpected) {
    case 1:
      nRead = swscanf(strValue, lpszFormat, &pValues[0], &nConsumed);
      break;
    case 2:
      nRead = swscanf(strValue, lpszFormat, &pValues[0], &pValues[1], &nConsumed);
      break;
    case 3:
      nRead = swscanf(strValue, lpszFormat, &pValues[0], &pValues[1], &pValues[2], &nConsumed);
      break;
    case 4:
      nRead = swscanf(strValue, lpszFormat, &pValues[0], &pValues[1], &pValues[2], &pValues[3], &nConsumed);
      break;
    default:
      return false;
  }
  return nRead == nExpected && nConsumed == strValue.GetLength();
}

// One colour component at p, after any blanks: a whole number as "%i"
// reads it (decimal, 0x hexadecimal, 0 octal) from 0 to 255. p moves past
// it; FALSE for anything else, an overflowing number included.
bool ReadColorComponent(LPCWSTR& p, int* pValue) {
  while (*p == L' ' || *p == L'\t') ++p;
  // wcstoull accepts a sign and negates in unsigned arithmetic, so -18446744073709551615 would
  // come out as 1. Signs are therefore refused before the call.
  if (*p == L'\0' || *p == L'+' || *p == L'-') return false;
  LPWSTR pEnd = nullptr;
  // wcstoull sets errno on overflow but does not clear it on success, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  const unsigned long long nValue = wcstoull(p, &pEnd, 0);
  if (pEnd == p || errno == ERANGE || nValue > 255) return false;
  p = pEnd;
  *pValue = static_cast<int>(nValue);
  return true;
}

}  // namespace

namespace {

// Names compare as the hash reads them: without regard to case.
bool SameName(const CString& strName, LPCWSTR lpszName) {
  // The loop covers strName's length and stops if lpszName is shorter; the last test refuses a
  // longer one, such as "FillX" against "Fill".
  const int nLength = strName.GetLength();
  for (int i = 0; i < nLength; ++i)
    if (!lpszName[i] || ::towupper(strName[i]) != ::towupper(lpszName[i])) return false;
  return lpszName[nLength] == L'\0';
}

}  // namespace

// Both names run into one hash without a separator, so "AB" with "C" and "A" with "BC" collide;
// FindValue settles that by comparing the names. "A" with "B" gives 65 * 33 + 66 = 2211, and lower
// case gives the same. Overflow simply wraps.
DWORD CKTPResourceImages::KeyHash(LPCWSTR lpszSection, LPCWSTR lpszKey) {
  DWORD nHash = 0;
  for (LPCWSTR p = lpszSection; p && *p; ++p) nHash = nHash * 33 + static_cast<DWORD>(::towupper(*p));
  for (LPCWSTR p = lpszKey; p && *p; ++p) nHash = nHash * 33 + static_cast<DWORD>(::towupper(*p));
  return nHash;
}

// The hash tables are sized while the maps are still empty, as MFC requires. The critical section
// must exist before LoadResourceIni, whose RemoveAll enters it.
CKTPResourceImages::CKTPResourceImages() : m_mapValues(10), m_mapImages(10) {
  m_mapValues.InitHashTable(101, FALSE);
  m_mapImages.InitHashTable(199, FALSE);
  m_hResource = AfxGetInstanceHandle();
  if (!m_hResource) m_hResource = ::GetModuleHandleW(nullptr);
  ::InitializeCriticalSection(&m_cs);
  LoadResourceIni(nullptr);
  m_dc.CreateCompatibleDC(nullptr);
}

// The DC goes before the stretch bitmap, because GDI does not delete a bitmap that is still
// selected. RemoveAll needs the lock, and so do the destructors of the images it releases, so the
// critical section is deleted last.
CKTPResourceImages::~CKTPResourceImages() {
  m_dc.SetBitmap(nullptr);
  m_dc.DeleteDC();
  // Sinks still advised keep their own references on the connection.
  if (m_pConnection) m_pConnection->InternalRelease();
  RemoveAll();
  if (m_bFreeOnRelease && m_hResource) ::FreeLibrary(m_hResource);
  if (m_hbmStretch) ::DeleteObject(m_hbmStretch);
  ::DeleteCriticalSection(&m_cs);
}

// Frees the old module only if the store was given it to free and the new handle is a different
// one. Images hold their own pixels, so they can outlast the module until LoadResourceIni drops
// them. The result tells whether an INI was read; the handle is changed either way.
BOOL CKTPResourceImages::SetHandle(HMODULE hResource, LPCWSTR lpszIniFileName, BOOL bFreeOnRelease) {
  if (m_bFreeOnRelease && m_hResource && m_hResource != hResource) ::FreeLibrary(m_hResource);
  m_hResource = hResource;
  m_bFreeOnRelease = bFreeOnRelease;
  return LoadResourceIni(lpszIniFileName);
}

// The connection is made on first request, and the caller gets null when memory runs out. No
// reference is added for the caller here.
CKTPNotifyConnection* CKTPResourceImages::GetConnection() {
  if (!m_pConnection) {
    try {
      m_pConnection = new CKTPNotifyConnection;
    } catch (CException* e) {
      e->Delete();
    } catch (const std::bad_alloc&) {
    }
  }
  return m_pConnection;
}

void CKTPResourceImages::SetFaceCacheEnabled(BOOL bEnabled) {
  CKTPLockGuard lock(m_cs);
  m_bFaceCache = bEnabled;
  if (!bEnabled) m_faces.Clear();
}

void CKTPResourceImages::RemoveAll() {
  CKTPLockGuard lock(m_cs);
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    CString strName;
    CKTPResourceImage* pImage = nullptr;
    m_mapImages.GetNextAssoc(pos, strName, pImage);
    // Failed loads leave null entries in the map. This drops only the store's reference, so an
    // image referenced elsewhere lives on; its faces are cleared below all the same.
    if (pImage) pImage->InternalRelease();
  }
  m_mapImages.RemoveAll();
  m_faces.Clear();
}

BOOL CKTPResourceImages::LoadResourceIni(LPCWSTR lpszIniFileName) {
  RemoveAll();
  // The map holds indexes into the array, so the two must be emptied together.
  m_mapValues.RemoveAll();
  m_arrValues.clear();
  HRSRC hRes = nullptr;
  if (lpszIniFileName) {
    m_strIniFileName = lpszIniFileName;
    // Resource names are looked up with underscores for dots: "Blue.ini" is sought as "Blue_ini".
    // A named INI that is not found is not replaced by the default one.
    m_strIniFileName.Replace(L'.', L'_');
    if (m_hResource) hRes = ::FindResourceW(m_hResource, m_strIniFileName, kIniType);
  } else {
    m_strIniFileName.Empty();
    if (m_hResource) {
      hRes = ::FindResourceW(m_hResource, kDefaultIni, kIniType);
      if (!hRes) {
        CString strFirst;
        ::EnumResourceNamesW(m_hResource, kIniType, FirstStringName, reinterpret_cast<LONG_PTR>(&strFirst));
        if (!strFirst.IsEmpty()) hRes = ::FindResourceW(m_hResource, strFirst, kIniType);
      }
    }
  }
  BOOL bParsed = FALSE;
  if (hRes) {
    HGLOBAL hData = ::LoadResource(m_hResource, hRes);
    const auto* pBytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (pBytes) {
      ParseIni(pBytes, ::SizeofResource(m_hResource, hRes));
      bParsed = TRUE;
    }
  }
  // Read before the change is announced, so a painter that loads images
  // from its handler gets them as the new INI asks.
  m_bPremultiplyImages = GetImageInt(L"Global", L"PremultiplyImages", 0);
  if (m_pConnection) m_pConnection->SendEvent(kNotifyResourceImagesChanged);
  return bParsed;
}

// Splits the bytes into lines at each carriage return, with an optional line feed after it, and
// stores every key under the latest section. The length is passed in because resource data has no
// terminator.
void CKTPResourceImages::ParseIni(const BYTE* pData, DWORD nSize) {
  CString strSection;
  BOOL bSection = FALSE;
  DWORD nPos = 0;
  while (nPos < nSize) {
    DWORD nEnd = nPos;
    while (nEnd < nSize && pData[nEnd] != '\r') ++nEnd;
    // A last line without a carriage return is not read.
    if (nEnd >= nSize) break;
    const int nBytes = static_cast<int>(nEnd - nPos);
    CString strLine;
    if (nBytes > 0) {
      const int nChars =
          ::MultiByteToWideChar(CP_THREAD_ACP, 0, reinterpret_cast<LPCSTR>(pData + nPos), nBytes, nullptr, 0);
      if (nChars > 0) {
        LPWSTR pBuffer = strLine.GetBuffer(nChars);
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, reinterpret_cast<LPCSTR>(pData + nPos), nBytes, pBuffer, nChars);
        strLine.ReleaseBuffer(nChars);
      }
    }
    nPos = nEnd + 1;
    if (nPos < nSize && pData[nPos] == '\n') ++nPos;

    strLine.TrimLeft();
    if (strLine.IsEmpty() || strLine[0] == L';') continue;
    // A semicolon anywhere ends the line, so a value cannot contain one: "Size=16 16 ;small"
    // stores "16 16".
    const int nComment = strLine.Find(L';');
    if (nComment >= 0) strLine = strLine.Left(nComment);
    if (strLine[0] == L'[') {
      strLine.TrimRight();
      // "[Global]" has 8 characters and yields the 6 in the middle. Keys under "[]" are stored
      // with an empty section name, which GetValue does not look up.
      strSection = strLine.GetLength() > 2 ? strLine.Mid(1, strLine.GetLength() - 2) : CString();
      bSection = TRUE;
      continue;
    }
    const int nEqual = strLine.Find(L'=');
    // Skips keys before the first section, lines without an equals sign and lines that begin with
    // one. The split is at the first equals sign, so "Text=a=b" has the value "a=b".
    if (!bSection || nEqual < 1) continue;
    CString strKey = strLine.Left(nEqual);
    strKey.TrimRight();
    CString strValue = strLine.Mid(nEqual + 1);
    strValue.Trim();
    SetValue(strSection, strKey, strValue);
  }
}

// The map gives the newest entry of a hash and nNext leads to older ones until -1. The pointer
// returned points into m_arrValues, so it is good only until the next value is added.
const CKTPResourceImages::IniValue* CKTPResourceImages::FindValue(LPCWSTR lpszSection, LPCWSTR lpszKey) const {
  int nIndex = -1;
  if (!m_mapValues.Lookup(KeyHash(lpszSection, lpszKey), nIndex)) return nullptr;
  for (; nIndex >= 0; nIndex = m_arrValues[static_cast<size_t>(nIndex)].nNext) {
    const IniValue& value = m_arrValues[static_cast<size_t>(nIndex)];
    if (SameName(value.strSection, lpszSection) && SameName(value.strKey, lpszKey)) return &value;
  }
  return nullptr;
}

void CKTPResourceImages::SetValue(const CString& strSection, const CString& strKey, const CString& strValue) {
  // A key given twice keeps its last value; another key of the same hash
  // joins the chain instead of replacing it.
  if (const IniValue* pFound = FindValue(strSection, strKey)) {
    const_cast<IniValue*>(pFound)->strValue = strValue;
    return;
  }
  try {
    const DWORD nHash = KeyHash(strSection, strKey);
    // Stays -1 when the hash is new, which ends the chain. If entry 4 already has this hash and
    // the new one becomes entry 9, then 9 links to 4 and the map points to 9.
    int nFirst = -1;
    m_mapValues.Lookup(nHash, nFirst);
    // The entry is appended before the map points to it. If SetAt then throws, the entry is merely
    // unreachable; the other order could leave an index past the end of the array.
    m_arrValues.push_back(IniValue{strSection, strKey, strValue, nFirst});
    m_mapValues.SetAt(nHash, static_cast<int>(m_arrValues.size() - 1));
  } catch (CException* e) {
    e->Delete();  // a value that cannot be stored reads as missing
  } catch (const std::bad_alloc&) {
  }
}

// A missing key and a key with nothing after its equals sign both read as an empty string, so the
// typed getters give their default for either.
CString CKTPResourceImages::GetValue(LPCWSTR lpszSection, LPCWSTR lpszKey) const {
  if (!lpszSection || !*lpszSection || !lpszKey || !*lpszKey || m_arrValues.empty()) return CString();
  const IniValue* pValue = FindValue(lpszSection, lpszKey);
  return pValue ? pValue->strValue : CString();
}

CString CKTPResourceImages::GetImageString(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCWSTR lpszDef) const {
  const CString strValue = GetValue(lpszSection, lpszKey);
  return strValue.IsEmpty() ? CString(lpszDef ? lpszDef : L"") : strValue;
}

// The default is only for a missing or empty value; malformed text such as "12px" gives 0. As "%i"
// reads it, "0x10" is 16 and "010" is 8.
int CKTPResourceImages::GetImageInt(LPCWSTR lpszSection, LPCWSTR lpszKey, int nDef) const {
  const CString strValue = GetValue(lpszSection, lpszKey);
  if (strValue.IsEmpty()) return nDef;
  int nValue = 0;
  return ScanAll(strValue, L"%i%n", 1, &nValue) ? nValue : 0;
}

COLORREF CKTPResourceImages::GetImageColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDef) const {
  const CString strValue = GetValue(lpszSection, lpszKey);
  if (strValue.IsEmpty()) return clrDef;
  // The value for no colour has to be caught here, since ReadColorComponent refuses a minus sign.
  if (strValue == L"-1") return static_cast<COLORREF>(-1);
  // A value that is not three components leaves the painter's own colour:
  // black (or a wrapped byte) would paint a part wrongly for a typing slip.
  LPCWSTR p = strValue;
  int rgb[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Components must be parted by blanks, so "255,0,0" gives the default. GetValue's text is
    // already trimmed, so anything left after the third component, as in "1 2 3 4", is refused
    // too.
    if (i > 0 && *p != L' ' && *p != L'\t') return clrDef;
    if (!ReadColorComponent(p, &rgb[i])) return clrDef;
  }
  if (*p != L'\0') return clrDef;
  return RGB(rgb[0], rgb[1], rgb[2]);
}

// A missing value gives rcDef, but one that is not exactly four numbers gives an empty rectangle
// at the origin. GetImageSize follows the same rule with two numbers.
CRect CKTPResourceImages::GetImageRect(LPCWSTR lpszSection, LPCWSTR lpszKey, CRect rcDef) const {
  const CString strValue = GetValue(lpszSection, lpszKey);
  if (strValue.IsEmpty()) return rcDef;
  int v[4] = {};
  if (!ScanAll(strValue, L"%i %i %i %i%n", 4, v)) return CRect(0, 0, 0, 0);
  return CRect(v[0], v[1], v[2], v[3]);
}

CSize CKTPResourceImages::GetImageSize(LPCWSTR lpszSection, LPCWSTR lpszKey, CSize szDef) const {
  const CString strValue = GetValue(lpszSection, lpszKey);
  if (strValue.IsEmpty()) return szDef;
  int v[2] = {};
  if (!ScanAll(strValue, L"%i %i%n", 2, v)) return CSize(0, 0);
  return CSize(v[0], v[1]);
}

// Returns the image for a name, loading it at first use. The store keeps the reference: none is
// added for the caller, and RemoveAll may end the image.
CKTPResourceImage* CKTPResourceImages::LoadFile(LPCWSTR lpszImageFile) {
  if (!lpszImageFile) return nullptr;
  CKTPLockGuard lock(m_cs);
  CKTPResourceImage* pImage = nullptr;
  if (m_mapImages.Lookup(lpszImageFile, pImage) && pImage) return pImage;
  // The [Images] section can map a name to another resource; without an entry the name itself is
  // used. Dots and backslashes become underscores, so "img\btn.png" is sought as "img_btn_png".
  CString strResource = GetImageString(L"Images", lpszImageFile, lpszImageFile);
  strResource.Replace(L'.', L'_');
  strResource.Replace(L'\\', L'_');
  pImage = new CKTPResourceImage(this);
  if (!m_hResource || !pImage->LoadFile(m_hResource, strResource)) {
    pImage->InternalRelease();
    pImage = nullptr;
  } else if (m_bPremultiplyImages && pImage->IsAlphaImage() && !pImage->IsPremultiplied()) {
    pImage->PreMultiply();
  }
  // A failed name stays absent and is tried again next time.
  m_mapImages.SetAt(lpszImageFile, pImage);
  return pImage;
}

// Keeps the present bitmap if it is large enough both ways, so callers must take stride and height
// from m_szStretch. The old bitmap is deselected before it is deleted, and the members are reset
// so that a failed creation is tried again by the next call.
BOOL CKTPResourceImages::PrepareStretchBitmap(int cx, int cy) {
  if (m_hbmStretch && m_szStretch.cx >= cx && m_szStretch.cy >= cy) return TRUE;
  m_dc.SetBitmap(nullptr);
  if (m_hbmStretch) ::DeleteObject(m_hbmStretch);
  m_hbmStretch = nullptr;
  m_pStretchBits = nullptr;
  m_szStretch = CSize(0, 0);
  // Sized to the image: a square of the longer side would make a long thin
  // strip cost its length squared.
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, cx, cy, &pBits);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return FALSE;
  }
  m_hbmStretch = hBitmap;
  m_pStretchBits = reinterpret_cast<DWORD*>(pBits);
  m_szStretch = CSize(cx, cy);
  return TRUE;
}

CKTPResourceImages* KTPResourceImages() {
  static CKTPSingleton<CKTPResourceImages> holder;
  return holder.GetInstance();
}

// The INI name is empty while the default INI is in use, so this and the functions below then
// return the caller's default without a lookup. After a named INI failed to load, the name is set
// but no values exist, which gives the default as well.
CString KTPIniString(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCWSTR lpszDef) {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->m_strIniFileName.IsEmpty() ? CString(lpszDef ? lpszDef : L"")
                                             : pImages->GetImageString(lpszSection, lpszKey, lpszDef);
}

int KTPIniInt(LPCWSTR lpszSection, LPCWSTR lpszKey, int nDef) {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->m_strIniFileName.IsEmpty() ? nDef : pImages->GetImageInt(lpszSection, lpszKey, nDef);
}

COLORREF KTPIniColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDef) {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->m_strIniFileName.IsEmpty() ? clrDef : pImages->GetImageColor(lpszSection, lpszKey, clrDef);
}

CRect KTPIniRect(LPCWSTR lpszSection, LPCWSTR lpszKey, CRect rcDef) {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->m_strIniFileName.IsEmpty() ? rcDef : pImages->GetImageRect(lpszSection, lpszKey, rcDef);
}

CSize KTPIniSize(LPCWSTR lpszSection, LPCWSTR lpszKey, CSize szDef) {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->m_strIniFileName.IsEmpty() ? szDef : pImages->GetImageSize(lpszSection, lpszKey, szDef);
}
