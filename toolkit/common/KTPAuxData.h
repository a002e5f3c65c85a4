#pragma once
// The toolkit's process-wide aux data and its right-to-left switch.
//
// KTPAuxData() returns the one CKTPAuxData, made on first use after the
// toolkit start-up and destroyed at its shutdown. SetRightToLeft sets the
// switch and the process-wide flags every toolkit text drawing and window
// creation adds: DT_RTLREADING (0x20000) and WS_EX_RTLREADING (0x2000), or
// 0 for both. The flags are plain process-wide values: the programs set them
// on the UI thread before any toolkit window exists, and any thread may read
// them, also when the aux data was never made.

#include <windows.h>

class CKTPAuxData {
 public:
  CKTPAuxData() = default;
  virtual ~CKTPAuxData() = default;
  CKTPAuxData(const CKTPAuxData&) = delete;
  CKTPAuxData& operator=(const CKTPAuxData&) = delete;

  void SetRightToLeft(BOOL bRightToLeft);
  BOOL IsRightToLeft() const { return m_bRightToLeft; }

 private:
  BOOL m_bRightToLeft = FALSE;
};

CKTPAuxData* KTPAuxData();

// DT_RTLREADING while right-to-left is on, else 0.
DWORD KTPGetDrawTextRtlFlags();
// WS_EX_RTLREADING while right-to-left is on, else 0.
DWORD KTPGetWindowRtlExStyle();
// The right-to-left switch itself, for drawing code that lays text out.
BOOL KTPIsRightToLeft();
