#include "toolkit/common/system/KTPSystemMetrics.h"

#include "toolkit/common/core/KTPSingleton.h"

KTP_SYSTEM_METRICS::KTP_SYSTEM_METRICS()
    : m_cyBorder(::GetSystemMetrics(SM_CYBORDER)),
      m_cyCaption(::GetSystemMetrics(SM_CYCAPTION)),
      m_cyFrame(::GetSystemMetrics(SM_CYFRAME)),
      m_cxSmallIcon(::GetSystemMetrics(SM_CXSMICON)),
      m_cySmallIcon(::GetSystemMetrics(SM_CYSMICON)),
      m_cxIcon(::GetSystemMetrics(SM_CXICON)),
      m_cyIcon(::GetSystemMetrics(SM_CYICON)) {}

KTP_SYSTEM_METRICS* KTPSystemMetrics() {
  static CKTPSingleton<KTP_SYSTEM_METRICS> holder;
  // The callers only skip their overrides when there is no snapshot; a
  // failure to make it must not end their dialog's initialisation.
  try {
    return holder.GetInstance();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}
