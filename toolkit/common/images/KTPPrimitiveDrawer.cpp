/*
 * Draws built-in symbols by filling a colour into an SVG text template from the resources and
 * keeping the parsed image for the next draw. DrawSymbol first has LoadSymbol fetch the template,
 * then MakeImage build the image for the colour, and finally looks that image up and draws it.
 * Both maps are guarded by m_cs, which each step takes for itself. Entries are only added until
 * the drawer is destroyed, so what one step stored is still there for the next. Failures are not
 * stored, so the next draw tries again.
 */
#include "toolkit/common/images/KTPPrimitiveDrawer.h"

#include <memory>
#include <vector>

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/resources/KTPTextDecoder.h"
#include "toolkit/common/core/KTPSynchronized.h"

namespace {

struct SymbolId {
  int nSymbol;
  UINT nId;
};

// Some symbols share a document: 69 and 115 both name 9910. They are still loaded and cached
// apart, since the cache is keyed by symbol.
const SymbolId kSymbolIds[] = {
    {65, 9907},  {66, 9908},  {67, 9909},  {68, 9934},  {69, 9910},  {71, 9905},  {72, 9906},  {73, 9904},
    {74, 9912},  {75, 9913},  {76, 9914},  {77, 9915},  {82, 9930},  {83, 9931},  {84, 9932},  {85, 9933},
    {97, 9922},  {98, 9923},  {99, 9921},  {100, 9920}, {101, 9926}, {102, 9927}, {103, 9928}, {104, 9929},
    {105, 9924}, {106, 9925}, {109, 9902}, {111, 9903}, {112, 9900}, {113, 9901}, {114, 9911}, {115, 9910},
    {116, 9912}, {117, 9913}, {118, 9916}, {119, 9917}, {120, 9914}, {121, 9915}, {122, 9918}, {123, 9919},
};

// The one symbol whose document takes its colour three times.
constexpr KTPPrimitiveSymbol kTripleColorSymbol = 114;

COLORREF ResolveColor(CDC* pDC, COLORREF clr) {
  if (clr != static_cast<COLORREF>(-1)) return clr;
  // An MFC device context can keep its attributes on a separate handle from its output, and the
  // text colour is an attribute.
  HDC hDC = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->GetSafeHdc();
  return ::GetTextColor(hDC);
}

}  // namespace

CKTPPrimitiveDrawer::SymbolData::SymbolData() { mapImages.InitHashTable(17); }

// The map holds plain pointers, and RemoveAll would drop them without deleting the images.
CKTPPrimitiveDrawer::SymbolData::~SymbolData() {
  POSITION pos = mapImages.GetStartPosition();
  while (pos) {
    COLORREF clr;
    CKTPSvgImage* pImage;
    mapImages.GetNextAssoc(pos, clr, pImage);
    delete pImage;
  }
  mapImages.RemoveAll();
}

CKTPPrimitiveDrawer::CKTPPrimitiveDrawer() {
  m_mapSymbols.InitHashTable(17);
  ::InitializeCriticalSection(&m_cs);
}

CKTPPrimitiveDrawer::~CKTPPrimitiveDrawer() {
  {
    // The inner scope ends the lock before the critical section is deleted.
    CKTPLockGuard lock(m_cs);
    POSITION pos = m_mapSymbols.GetStartPosition();
    while (pos) {
      KTPPrimitiveSymbol nSymbol;
      SymbolData* pData;
      m_mapSymbols.GetNextAssoc(pos, nSymbol, pData);
      delete pData;
    }
    m_mapSymbols.RemoveAll();
  }
  ::DeleteCriticalSection(&m_cs);
}

CKTPPrimitiveDrawer* KTPPrimitiveDrawer() {
  static CKTPSingleton<CKTPPrimitiveDrawer> s_instance;
  return s_instance.GetInstance();
}

UINT CKTPPrimitiveDrawer::GetResourceId(KTPPrimitiveSymbol nSymbol) {
  for (const SymbolId& entry : kSymbolIds)
    if (entry.nSymbol == nSymbol) return entry.nId;
  // No resource uses 0 here, and LoadResourceText turns it down at once, so an unknown symbol
  // draws nothing.
  return 0;
}

// Walks the text once, taking values in turn by nNext % 3. For RGB(255, 128, 0) and nRepeat 1,
// "%d,%d,%d" becomes "255,128,0"; a fourth "%d" would be copied unchanged because nNext has
// reached nValues.
CString CKTPPrimitiveDrawer::FormatSymbolText(const CString& strText, COLORREF clr, int nRepeat) {
  const int values[3] = {GetRValue(clr), GetGValue(clr), GetBValue(clr)};
  const int nValues = 3 * nRepeat;
  int nNext = 0;
  CString strResult;
  const int nLength = strText.GetLength();
  for (int i = 0; i < nLength; ++i) {
    const wchar_t ch = strText[i];
    if (ch == L'%' && i + 1 < nLength) {
      const wchar_t next = strText[i + 1];
      if (next == L'%') {
        strResult += L'%';
        ++i;
        continue;
      }
      if (next == L'd' && nNext < nValues) {
        // A colour component is at most 255, so three digits and the terminator fit.
        wchar_t szValue[8];
        ::wsprintfW(szValue, L"%d", values[nNext++ % 3]);
        strResult += szValue;
        ++i;
        continue;
      }
    }
    // A percent sign that starts neither form, or ends the text, is copied like any other
    // character.
    strResult += ch;
  }
  return strResult;
}

BOOL CKTPPrimitiveDrawer::LoadResourceText(UINT nId, CString& strText) {
  if (nId == 0) return FALSE;
  // The resource manager's module takes precedence once it exists; the
  // current resource module is searched meanwhile.
  HINSTANCE hModule = AfxGetResourceHandle();
  HRSRC hResource = hModule ? ::FindResourceW(hModule, MAKEINTRESOURCEW(nId), L"RT_SVG") : nullptr;
  if (!hResource) return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
  const BYTE* pBytes = hGlobal ? static_cast<const BYTE*>(::LockResource(hGlobal)) : nullptr;
  const DWORD nSize = ::SizeofResource(hModule, hResource);
  if (!pBytes || nSize == 0) return FALSE;
  std::vector<wchar_t> buffer(static_cast<size_t>(nSize) + 1);
  // Goes in as the buffer's size in characters and is read afterwards as the length of the decoded
  // text.
  UINT nCapacity = static_cast<UINT>(buffer.size());
  if (!KTPDecodeText(pBytes, nSize, buffer.data(), &nCapacity)) return FALSE;
  strText = CString(buffer.data(), static_cast<int>(nCapacity));
  return TRUE;
}

BOOL CKTPPrimitiveDrawer::LoadSymbol(KTPPrimitiveSymbol nSymbol) {
  CKTPLockGuard lock(m_cs);
  SymbolData* pExisting = nullptr;
  if (m_mapSymbols.Lookup(nSymbol, pExisting)) return TRUE;
  auto pData = std::make_unique<SymbolData>();
  // An empty text counts as a failure. LoadResourceText is virtual and runs with m_cs held, so an
  // override must not wait for another thread that needs the drawer.
  if (!LoadResourceText(GetResourceId(nSymbol), pData->strText) || pData->strText.IsEmpty()) return FALSE;
  m_mapSymbols.SetAt(nSymbol, pData.release());
  return TRUE;
}

// Needs LoadSymbol to have succeeded for the symbol, else it returns FALSE.
BOOL CKTPPrimitiveDrawer::MakeImage(CDC* pDC, KTPPrimitiveSymbol nSymbol, COLORREF clr) {
  CKTPLockGuard lock(m_cs);
  SymbolData* pData = nullptr;
  if (!m_mapSymbols.Lookup(nSymbol, pData)) return FALSE;
  // Resolved before the lookup, so -1 is never a key: a DC whose text colour is red shares the
  // image made for an explicit red.
  clr = ResolveColor(pDC, clr);
  CKTPSvgImage* pImage = nullptr;
  if (pData->mapImages.Lookup(clr, pImage)) return TRUE;

  // The triple symbol can fill nine "%d" places, the others three.
  const CString strText = FormatSymbolText(pData->strText, clr, nSymbol == kTripleColorSymbol ? 3 : 1);
  // The first call only measures. As the length is passed explicitly, the count has no terminator;
  // the buffer's extra zero byte supplies one but is not counted in the size given to the loader.
  const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0, nullptr, nullptr);
  if (nBytes <= 0) return FALSE;
  std::vector<char> text(static_cast<size_t>(nBytes) + 1, 0);
  ::WideCharToMultiByte(CP_ACP, 0, strText, strText.GetLength(), text.data(), nBytes, nullptr, nullptr);
  auto pNew = std::make_unique<CKTPSvgImage>();
  if (!pNew->LoadFromMemory(text.data(), static_cast<UINT>(nBytes), 0) || !pNew->IsLoaded()) return FALSE;
  pData->mapImages.SetAt(clr, pNew.release());
  return TRUE;
}

void CKTPPrimitiveDrawer::DrawSymbol(CDC* pDC, KTPPrimitiveSymbol nSymbol, CRect rc, COLORREF clr, COLORREF, int, int) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  if (!LoadSymbol(nSymbol) || !MakeImage(pDC, nSymbol, clr)) return;
  // Held through the drawing as well, so threads drawing symbols take turns and the image cannot
  // be deleted meanwhile.
  CKTPLockGuard lock(m_cs);
  SymbolData* pData = nullptr;
  CKTPSvgImage* pImage = nullptr;
  if (m_mapSymbols.Lookup(nSymbol, pData) && pData->mapImages.Lookup(ResolveColor(pDC, clr), pImage))
    pImage->Draw(pDC->GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom, TRUE);
}

INT_PTR CKTPPrimitiveDrawer::GetSymbolCount() {
  CKTPLockGuard lock(m_cs);
  return m_mapSymbols.GetCount();
}

// A symbol that has not been loaded gives 0, and asking does not load it.
INT_PTR CKTPPrimitiveDrawer::GetImageCount(KTPPrimitiveSymbol nSymbol) {
  CKTPLockGuard lock(m_cs);
  SymbolData* pData = nullptr;
  return m_mapSymbols.Lookup(nSymbol, pData) ? pData->mapImages.GetCount() : 0;
}
