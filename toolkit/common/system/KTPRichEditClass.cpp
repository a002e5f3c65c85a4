/*
 * Looks up rich-edit window classes by row number. KTPGetRichEditClassInfo turns the mode into a
 * test of one row or a downward scan, and TestRow loads the row's library on demand and then asks
 * whether the class exists.
 */
#include "toolkit/common/system/KTPRichEditClass.h"

#include "toolkit/common/system/KTPSystemLibrary.h"

namespace {

struct RichEditLibrary {
  LPCWSTR lpszName;
  HMODULE hModule;
};

RichEditLibrary g_libraries[3] = {{L"riched32.dll", nullptr}, {L"riched20.dll", nullptr}, {L"msftedit.dll", nullptr}};

struct RichEditRow {
  LPCWSTR lpszClass;
  int nLibrary;
};

// The row index is the version number callers see, and the scan relies on the order running from
// oldest to newest.
constexpr RichEditRow kRows[] = {{L"RichEdit10W", 0}, {L"RichEdit20W", 1}, {L"RichEdit30W", 1},
                                 {L"RichEdit31W", 1}, {L"RichEdit40W", 1}, {L"RichEdit41W", 2},
                                 {L"RichEdit50W", 2}, {L"RichEdit60W", 2}, {L"RichEdit70W", 2}};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

BOOL TestRow(int nRow, WNDCLASSW* pClass) {
  // The caller's version picks the row: one outside the table finds nothing
  // rather than reading past it.
  if (nRow < 0 || nRow >= kRowCount) return FALSE;
  RichEditLibrary& library = g_libraries[kRows[nRow].nLibrary];
  if (!library.hModule) library.hModule = KTPLoadSystemLibrary(library.lpszName);
  if (!library.hModule) return FALSE;
  WNDCLASSW wc{};
  // The library registers its classes as it loads, so this query must follow the load.
  if (!::GetClassInfoW(nullptr, kRows[nRow].lpszClass, &wc)) return FALSE;
  if (pClass) {
    *pClass = wc;
    pClass->hInstance = library.hModule;
  }
  return TRUE;
}

}  // namespace

BOOL KTPGetRichEditClassInfo(DWORD dwReserved, int nMode, int* pnVersion, WNDCLASSW* pClass) {
  if (dwReserved != 0 || !pnVersion) return FALSE;
  if (nMode == 0) return TestRow(*pnVersion, pClass);
  if (nMode == 2) {
    *pnVersion = 0;
    nMode = 1;
  }
  if (nMode != 1 || *pnVersion < 0) return FALSE;
  // With *pnVersion = 5 the scan tests rows 8, 7, 6 and 5; a start above 8 tests none.
  for (int nRow = kRowCount - 1; nRow >= *pnVersion; --nRow) {
    if (TestRow(nRow, pClass)) {
      *pnVersion = nRow;
      return TRUE;
    }
  }
  return FALSE;
}
