#pragma once
// What the button tests share: a stand-in for the visual style that every
// button made while it is installed uses (the real style, the real style
// with each drawn part and state recorded, or no style at all), the mouse
// steps the input routing would hand a button, and a recorder of the
// routed events that reach an element.

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"

namespace buttons_test {

enum class ThemeMode { kReal, kNone };

// While alive, buttons made on this thread take the mode; each theme
// background they draw is recorded as (part, state) and drawn for real.
class CThemeStandIn {
 public:
  explicit CThemeStandIn(ThemeMode mode);
  ~CThemeStandIn();
  CThemeStandIn(const CThemeStandIn&) = delete;
  CThemeStandIn& operator=(const CThemeStandIn&) = delete;

  struct Drawn {
    int nPart;
    int nState;
  };
  static std::vector<Drawn>& Record();
};

enum class Mouse { kEnter, kLeave, kDown, kUp, kLostCapture };
// Hands the step to the element's class handler as the routing would; TRUE
// when the handler marked the args handled.
BOOL Step(CKTPMarkupInputElement* pElement, Mouse step);
// Enter, press, release.
void Click(CKTPMarkupInputElement* pElement);

// Adds a handler for each event to the element that appends
// "NAME:EVENT" (the source's Name) to the log.
void RecordEvents(CKTPMarkupInputElement* pElement, const std::vector<CKTPMarkupRoutedEvent*>& events,
                  std::vector<std::wstring>* pLog);

}  // namespace buttons_test
