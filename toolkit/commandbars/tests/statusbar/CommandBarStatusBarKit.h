#pragma once
// What the status-bar and message-bar tests share: a canvas in a paper
// colour neither bar paints with, whose drawings go to one scratch folder.

#include <windows.h>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace statusbar_test {

constexpr COLORREF kPaper = RGB(1, 254, 3);

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  void Save(LPCWSTR lpszName, int nScale) {
    testkit::writePng(Enlarged(nScale), testkit::makeScratchDir(L"commandbars_statusbar") + L"\\" + lpszName);
  }
};

}  // namespace statusbar_test
