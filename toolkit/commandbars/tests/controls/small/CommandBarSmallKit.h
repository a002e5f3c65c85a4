#pragma once
// What the small-control tests share: a site that writes down what reaches
// it, storing and loading a control through the archive form, a DPI scope
// and the colour their canvases start with.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/system/KTPDpi.h"

namespace small_test {

// No painter draws in this colour, so any pixel left in it was not drawn.
constexpr COLORREF kPaper = RGB(0xF1, 0xE2, 0xD3);

// "N<code>" for each toolkit notification, "C<id>" for each WM_COMMAND.
class CRecordingSite : public CWnd {
 public:
  ~CRecordingSite() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateHidden() { return CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == KTP_WM_CONTROLNOTIFY) {
      const auto* pNM = reinterpret_cast<const NMKTPCONTROL*>(lParam);
      m_log.push_back("N" + std::to_string(pNM->hdr.code));
      return 0;  // not claimed: an execution goes on to WM_COMMAND
    }
    if (message == WM_COMMAND) {
      m_log.push_back("C" + std::to_string(LOWORD(wParam)));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : m_log) n += e == entry;
    return n;
  }
  std::vector<std::string> m_log;
};

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

inline std::vector<BYTE> StoreControl(CKTPControl* pControl) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    auto* pPX = new CKTPPropExchangeArchive(ar);
    pControl->DoPropExchange(pPX);
    pPX->InternalRelease();
    ar.Close();
  }
  const auto nLength = static_cast<size_t>(file.GetLength());
  BYTE* pData = file.Detach();
  std::vector<BYTE> bytes(pData, pData + nLength);
  std::free(pData);
  return bytes;
}

inline void LoadControl(CKTPControl* pControl, const std::vector<BYTE>& bytes) {
  std::vector<BYTE> copy(bytes);
  CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  auto* pPX = new CKTPPropExchangeArchive(ar);
  try {
    pControl->DoPropExchange(pPX);
  } catch (...) {
    pPX->InternalRelease();
    throw;
  }
  pPX->InternalRelease();
}

}  // namespace small_test
