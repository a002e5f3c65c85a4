// The one list of this library's markup classes, added to the engine's
// start-up registration (toolkit/markup/startup/KTPMarkupClassList.h) by an
// object that every program linking the library keeps.
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/decorators/KTPMarkupPage.h"
#include "toolkit/markup-elements/decorators/KTPMarkupViewbox.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"
#include "toolkit/markup/startup/KTPMarkupClassList.h"

// Referenced by the link of every program that links this library (its
// CMake interface option), so that the object below, and with it the list,
// is never dropped: the programs name none of these classes themselves.
extern "C" {
extern const int KTPMarkupElementsLinked;
const int KTPMarkupElementsLinked = 1;
}

namespace {
// In the engine's registration order.
void RegisterElementClasses() {
  CKTPMarkupBorder::RegisterMarkupClass();
  CKTPMarkupViewbox::RegisterMarkupClass();
  CKTPMarkupImage::RegisterMarkupClass();
  CKTPMarkupPage::RegisterMarkupClass();
  CKTPMarkupWindowContainer::RegisterMarkupClass();
  CKTPMarkupPanel::RegisterMarkupClass();
}

struct CListInstaller {
  CListInstaller() { KTPMarkupAddClassList(&RegisterElementClasses); }
} g_listInstaller;
}  // namespace
