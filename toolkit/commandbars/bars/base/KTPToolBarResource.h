#pragma once
// The tool-bar resource (resource type 241) a bar is filled from: 16-bit
// little-endian words, version (ignored), button width, button height,
// item count, then one command id per item; id 0 starts a group.
//
// Resources are untrusted input, as any file a program is handed: the
// reader refuses data shorter than the 8-byte header and takes no more
// items than the data holds, whatever the count says.

#include <windows.h>

#include <vector>

constexpr WORD KTP_RT_TOOLBAR = 241;

struct KTPTOOLBARRESOURCE {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<UINT> ids;  // the items that are there, at most the count
};

// Reads cbData bytes at pData; FALSE without the header. A count larger
// than the data gives the items that fit.
BOOL KTPReadToolBarResource(const void* pData, DWORD cbData, KTPTOOLBARRESOURCE& resource);
