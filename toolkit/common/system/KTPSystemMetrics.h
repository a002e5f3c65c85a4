#pragma once
// The toolkit's snapshot of seven system metrics.
//
// KTPSystemMetrics() returns the process-wide snapshot, made on first use
// after the toolkit start-up from GetSystemMetrics and never refreshed, or
// null when it cannot be made. The toolkit's skinned drawing reads these
// fields instead of asking the system; the programs overwrite them before
// they load a skin. Written and read on the UI thread.

#include <windows.h>

struct KTP_SYSTEM_METRICS {
  int m_cyBorder;     // SM_CYBORDER
  int m_cyCaption;    // SM_CYCAPTION
  int m_cyFrame;      // SM_CYFRAME
  int m_cxSmallIcon;  // SM_CXSMICON
  int m_cySmallIcon;  // SM_CYSMICON
  int m_cxIcon;       // SM_CXICON
  int m_cyIcon;       // SM_CYICON

  KTP_SYSTEM_METRICS();
};

KTP_SYSTEM_METRICS* KTPSystemMetrics();
