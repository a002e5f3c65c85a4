// One of the small libraries the skin-load figure loads to grow the number of
// modules in the process. It imports a few of the functions the skin
// redirects, as an ordinary module of a program would, so that installing
// and removing the redirection has slots to rewrite in it.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI BenchModuleTouch(HDC hDC, const RECT* pRect) {
  const int nWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  ::FillRect(hDC, pRect, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(hDC, const_cast<RECT*>(pRect), EDGE_RAISED, BF_RECT);
  return nWidth + static_cast<int>(::GetSysColor(COLOR_WINDOW) & 1) +
         (::LoadLibraryW(L"") ? 1 : 0);
}
