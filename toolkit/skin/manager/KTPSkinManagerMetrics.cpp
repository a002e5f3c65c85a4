/*
 * Fills one set of sizes, fonts, colours and brushes for skinned drawing, first from the system
 * and then from the skin's schema, and hands out colours and brushes by system-colour index.
 * RefreshMetrics does the filling under the exclusive metrics lock and, when there is a schema,
 * under that schema's shared lock, taken second. Fonts and brushes are replaced inside a
 * GdiChangeGuard, the innermost lock, which IsMetricObject also respects when it compares a handle
 * with those held here.
 */
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace {

// The skin's own colours where [SysMetrics] gives none, by system-colour
// index (a classic grey scheme).
constexpr COLORREF kDefaultColors[31] = {
    RGB(192, 192, 192), RGB(58, 110, 165),  RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(180, 180, 180), RGB(0, 0, 255),     RGB(16, 132, 208),  RGB(181, 181, 181), RGB(0, 0, 128),
    RGB(192, 192, 192),
};

constexpr int kSysMetricsClass = 3;  // "SYSMETRICS" in the class table

// Holds m_csGdi and keeps m_bGdiChanging set for the length of a font or brush change. It must not
// be nested on one thread: the critical section would allow it, but the inner guard's end would
// clear the flag while the outer change is still running.
class GdiChangeGuard {
 public:
  explicit GdiChangeGuard(CKTPSkinManagerMetrics& metrics) : m_metrics(metrics) {
    ::EnterCriticalSection(&m_metrics.m_csGdi);
    m_metrics.m_bGdiChanging = TRUE;
  }
  ~GdiChangeGuard() {
    m_metrics.m_bGdiChanging = FALSE;
    ::LeaveCriticalSection(&m_metrics.m_csGdi);
  }

 private:
  CKTPSkinManagerMetrics& m_metrics;
};

}  // namespace

CKTPSkinManagerMetrics::CKTPSkinManagerMetrics(CKTPSkinManagerSchema* pSchema) : m_pSchema(pSchema) {
  ::InitializeCriticalSection(&m_csGdi);
  // The array has no initializer in the class, so without this loop GetColor would return garbage
  // before the first refresh.
  for (COLORREF& clr : m_clrTheme) clr = static_cast<COLORREF>(-1);
}

CKTPSkinManagerMetrics::~CKTPSkinManagerMetrics() {
  // Must come before the critical section is deleted, because the release enters it.
  ReleaseGdiObjects();
  ::DeleteCriticalSection(&m_csGdi);
}

void CKTPSkinManagerMetrics::ReleaseGdiObjects() {
  GdiChangeGuard guard(*this);
  m_fntCaption.DeleteObject();
  m_fntMenu.DeleteObject();
  m_fntSmCaption.DeleteObject();
  for (HBRUSH& hBrush : m_brTheme) {
    if (hBrush) ::DeleteObject(hBrush);
    // Nulling the entry keeps GetBrush and IsMetricObject from working with a deleted handle.
    hBrush = nullptr;
  }
  m_brushDialog.DeleteObject();
  m_brushPattern.DeleteObject();
  m_brushWindow.DeleteObject();
}

// Reads the raw table: unlike the colours RefreshMetrics stores, the result has not passed the
// manager's colour filter.
COLORREF CKTPSkinManagerMetrics::GetDefaultColor(int nIndex) {
  return nIndex >= 0 && nIndex <= 30 ? kDefaultColors[nIndex] : static_cast<COLORREF>(-1);
}

COLORREF CKTPSkinManagerMetrics::GetColor(int nIndex) const {
  return nIndex >= 0 && nIndex <= 30 ? m_clrTheme[nIndex] : static_cast<COLORREF>(-1);
}

// The brush stays owned by the metrics. A refresh that changes its colour deletes it, so callers
// should not keep the handle across one.
HBRUSH CKTPSkinManagerMetrics::GetBrush(int nIndex) const {
  return nIndex >= 0 && nIndex <= 30 ? m_brTheme[nIndex] : nullptr;
}

void CKTPSkinManagerMetrics::RefreshMetrics() {
  CKTPExclusiveLockGuard lock(*this);
  // Without a schema only the system colours are taken: the brushes become null, and fonts and
  // sizes keep their earlier values.
  if (!m_pSchema) {
    GdiChangeGuard guard(*this);
    for (int i = 0; i < 31; ++i) {
      m_clrTheme[i] = ::GetSysColor(i);
      if (m_brTheme[i]) ::DeleteObject(m_brTheme[i]);
      m_brTheme[i] = nullptr;
    }
    return;
  }

  CKTPSharedLockGuard schemaLock(*m_pSchema);
  CKTPSkinManager* pManager = m_pSchema->GetSkinManager();
  m_bRefreshMetrics = TRUE;

  CKTPNonClientMetrics ncm;
  {
    GdiChangeGuard guard(*this);
    m_fntCaption.CreateFontIndirect(&ncm.lfCaptionFont);
    m_fntSmCaption.CreateFontIndirect(&ncm.lfSmCaptionFont);
    m_fntMenu.CreateFontIndirect(&ncm.lfMenuFont);
  }

  UINT nBorder = 0;
  m_nBorderSize = ::SystemParametersInfoW(SPI_GETBORDER, 0, &nBorder, 0) ? static_cast<int>(nBorder) : 1;
  m_cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  m_cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  m_cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  m_cyEdge = ::GetSystemMetrics(SM_CYEDGE);
  m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
  m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
  // The system's own values are kept apart here, before the skin's sizes can overwrite the working
  // ones below.
  m_cxOsVScroll = m_cxVScroll;
  m_cyCaption = m_cyOsCaption = ::GetSystemMetrics(SM_CYCAPTION);
  m_cySmallCaption = m_cyOsSmallCaption = ::GetSystemMetrics(SM_CYSMCAPTION);

  // This option governs only sizes and fonts; the colours further down come from the skin either
  // way.
  if (pManager && (pManager->GetApplyOptions() & ktpSkinApplyMetrics)) {
    CKTPDpi* pDpi = KTPDpiHelper();
    int nValue = 0;
    // The skin's heights count without the caption's bottom line.
    m_cyCaption = m_pSchema->GetIntProperty(kSysMetricsClass, 0, 0, 1205, nValue) == S_OK ? nValue : m_cyCaption;
    // A skin height of 25, for example, is passed on as ScaleY(26).
    m_cyCaption = pDpi->ScaleY(m_cyCaption + 1);
    m_cySmallCaption =
        m_pSchema->GetIntProperty(kSysMetricsClass, 0, 0, 1207, nValue) == S_OK ? nValue : m_cySmallCaption;
    m_cySmallCaption = pDpi->ScaleY(m_cySmallCaption + 1);
    // A zero or negative size counts as not given and leaves the system's value. One width serves
    // both scroll bar directions.
    if (m_pSchema->GetIntProperty(kSysMetricsClass, 0, 0, 1202, nValue) == S_OK && nValue > 0)
      m_cxVScroll = m_cxHScroll = pDpi->ScaleX(nValue);
    if (m_pSchema->GetIntProperty(kSysMetricsClass, 0, 0, 1203, nValue) == S_OK && nValue > 0)
      m_cyVScroll = m_cyHScroll = pDpi->ScaleY(nValue);

    LOGFONTW lf;
    GdiChangeGuard guard(*this);
    if (m_pSchema->GetFontProperty(kSysMetricsClass, 0, 0, 801, lf) == S_OK) m_fntCaption.CreateFontIndirect(&lf);
    if (m_pSchema->GetFontProperty(kSysMetricsClass, 0, 0, 802, lf) == S_OK) m_fntSmCaption.CreateFontIndirect(&lf);
    if (m_pSchema->GetFontProperty(kSysMetricsClass, 0, 0, 803, lf) == S_OK) m_fntMenu.CreateFontIndirect(&lf);
  }

  for (int i = 0; i < 31; ++i) {
    COLORREF clr = 0;
    // Property numbers run parallel to the colour indexes: COLOR_WINDOW, index 5, is read from
    // 1606, and the last, index 30, from 1631.
    if (m_pSchema->GetColorProperty(kSysMetricsClass, 0, 0, 1601 + i, clr) != S_OK) {
      clr = kDefaultColors[i];
      // Only the built-in default is filtered here; a colour found in the schema is used as it was
      // returned.
      if (pManager) pManager->ApplyColorFilter(clr);
    }
    // An unchanged colour keeps its brush, so handles already given out stay valid. The brush test
    // is needed as well, since a colour can match while its brush is still null.
    if (clr == m_clrTheme[i] && m_brTheme[i]) continue;
    GdiChangeGuard guard(*this);
    if (m_brTheme[i]) ::DeleteObject(m_brTheme[i]);
    m_clrTheme[i] = clr;
    m_brTheme[i] = ::CreateSolidBrush(clr);
  }

  // Taken after the loop so that they follow the new colours. With unfiltered defaults, light is
  // grey 223, highlight white, shadow grey 128 and dark shadow black.
  m_clrEdgeLight = m_clrTheme[COLOR_3DLIGHT];
  m_clrEdgeHighLight = m_clrTheme[COLOR_BTNHIGHLIGHT];
  m_clrEdgeShadow = m_clrTheme[COLOR_BTNSHADOW];
  m_clrEdgeDkShadow = m_clrTheme[COLOR_3DDKSHADOW];

  {
    GdiChangeGuard guard(*this);
    m_brushDialog.DeleteObject();
    // The pattern brush is dropped and not rebuilt here; it stays empty until
    // SetClientPatternBrush is called again.
    m_brushPattern.DeleteObject();
    m_brushWindow.DeleteObject();
    m_brushDialog.CreateSolidBrush(m_clrTheme[COLOR_BTNFACE]);
    m_brushWindow.CreateSolidBrush(m_clrTheme[COLOR_WINDOW]);
  }
  m_bRefreshMetrics = FALSE;
}

BOOL CKTPSkinManagerMetrics::IsMetricObject(HGDIOBJ hObject) {
  if (!hObject) return FALSE;
  CKTPLockGuard guard(m_csGdi);
  // The critical section makes other threads wait, but lets the changing thread in again. For a
  // call made from within a change, this flag is what gives the answer FALSE.
  if (m_bGdiChanging) return FALSE;
  switch (::GetObjectType(hObject)) {
    case OBJ_BRUSH:
      if (hObject == m_brushDialog.GetHandle() || hObject == m_brushPattern.GetHandle() ||
          hObject == m_brushWindow.GetHandle())
        return TRUE;
      for (HBRUSH hBrush : m_brTheme)
        if (hObject == hBrush) return TRUE;
      return FALSE;
    case OBJ_FONT:
      return hObject == m_fntCaption.GetHandle() || hObject == m_fntMenu.GetHandle() ||
             hObject == m_fntSmCaption.GetHandle();
    default:
      return FALSE;
  }
}

// The old brush goes first, so a failure leaves no pattern brush at all, not the previous one.
BOOL CKTPSkinManagerMetrics::SetClientPatternBrush(CBitmap* pBitmap) {
  GdiChangeGuard guard(*this);
  m_brushPattern.DeleteObject();
  if (!m_brushPattern.CreatePatternBrush(pBitmap)) return FALSE;
  m_brushPattern.AddDescriptorRef();
  return TRUE;
}
