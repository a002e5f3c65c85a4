// The one list of this library's markup classes, added to the engine's
// start-up registration (toolkit/markup/startup/KTPMarkupClassList.h) by an
// object that every program linking the library keeps.
#include "toolkit/markup-elements/controls/KTPMarkupContentControl.h"
#include "toolkit/markup-elements/controls/KTPMarkupControl.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"
#include "toolkit/markup-elements/panels/KTPMarkupDockPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupWrapPanel.h"
#include "toolkit/markup-elements/text/KTPMarkupHyperlink.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup-elements/shapes/KTPMarkupEllipse.h"
#include "toolkit/markup-elements/shapes/KTPMarkupLine.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPath.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPolygon.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPolyline.h"
#include "toolkit/markup-elements/shapes/KTPMarkupRectangle.h"
#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"
#include "toolkit/markup-elements/decorators/KTPMarkupPage.h"
#include "toolkit/markup-elements/decorators/KTPMarkupViewbox.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"
#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"
#include "toolkit/markup-elements/panels/KTPMarkupUniformGrid.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"
#include "toolkit/markup/startup/KTPMarkupClassList.h"
#include "toolkit/markup-elements/controls/KTPMarkupButton.h"
#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"
#include "toolkit/markup-elements/controls/KTPMarkupCheckBox.h"
#include "toolkit/markup-elements/controls/KTPMarkupRadioButton.h"
#include "toolkit/markup-elements/controls/KTPMarkupToggleButton.h"

// Referenced by the link of every program that links this library (its
// CMake interface option), so that the object below, and with it the list,
// is never dropped: the programs name none of these classes themselves.
extern "C" {
// A const at namespace scope has internal linkage in C++, so without this declaration the
// definition below would be invisible to the linker. The C linkage keeps the C++ type decoration
// out of the name, so a link option can ask for the symbol by a fixed spelling. Renaming it here
// means renaming it in that option too.
extern const int KTPMarkupElementsLinked;
// The link needs the symbol, not its value. Asking for it makes the linker take this object file
// out of the library, and g_listInstaller comes along because it is defined in the same file.
// Moving either of them to another source file would break that tie.
const int KTPMarkupElementsLinked = 1;
}

namespace {
// In the engine's registration order.
void RegisterElementClasses() {
  // A class joins the list only by a call here; including its header is not enough. The order is
  // neither alphabetical nor by folder: Viewbox, Image, Page and WindowContainer stand between
  // DockPanel and Panel, for instance. Put a new class in its intended place and leave the others
  // where they are.
  CKTPMarkupBorder::RegisterMarkupClass();
  CKTPMarkupCanvas::RegisterMarkupClass();
  CKTPMarkupContentControl::RegisterMarkupClass();
  CKTPMarkupControl::RegisterMarkupClass();
  CKTPMarkupDockPanel::RegisterMarkupClass();
  CKTPMarkupViewbox::RegisterMarkupClass();
  CKTPMarkupImage::RegisterMarkupClass();
  CKTPMarkupPage::RegisterMarkupClass();
  CKTPMarkupWindowContainer::RegisterMarkupClass();
  CKTPMarkupPanel::RegisterMarkupClass();
  CKTPMarkupStackPanel::RegisterMarkupClass();
  CKTPMarkupWrapPanel::RegisterMarkupClass();
  // TextElement, Inline, LineBreak, Span, Bold, Italic and Underline have no header of their own
  // among the includes; their declarations arrive through the text headers listed there. Dropping
  // an include that looks unused can therefore break these lines.
  CKTPMarkupTextElement::RegisterMarkupClass();
  CKTPMarkupInline::RegisterMarkupClass();
  CKTPMarkupInlineCollection::RegisterMarkupClass();
  CKTPMarkupRun::RegisterMarkupClass();
  CKTPMarkupLineBreak::RegisterMarkupClass();
  CKTPMarkupSpan::RegisterMarkupClass();
  CKTPMarkupBold::RegisterMarkupClass();
  CKTPMarkupItalic::RegisterMarkupClass();
  CKTPMarkupUnderline::RegisterMarkupClass();
  CKTPMarkupHyperlink::RegisterMarkupClass();
  CKTPMarkupInlineUIContainer::RegisterMarkupClass();
  CKTPMarkupTextBlock::RegisterMarkupClass();
  CKTPMarkupShape::RegisterMarkupClass();
  CKTPMarkupPath::RegisterMarkupClass();
  CKTPMarkupPolygon::RegisterMarkupClass();
  CKTPMarkupPolyline::RegisterMarkupClass();
  CKTPMarkupLine::RegisterMarkupClass();
  CKTPMarkupEllipse::RegisterMarkupClass();
  CKTPMarkupRectangle::RegisterMarkupClass();
  CKTPMarkupRenderTransform::RegisterMarkupClass();
  // The row, column, definition and length classes also come in without a header named after them,
  // as does the ScrollBarGripper further down. Only Grid and UniformGrid are included by name.
  CKTPMarkupColumnDefinition::RegisterMarkupClass();
  CKTPMarkupColumnDefinitionCollection::RegisterMarkupClass();
  CKTPMarkupDefinitionBase::RegisterMarkupClass();
  CKTPMarkupDefinitionCollection::RegisterMarkupClass();
  CKTPMarkupGrid::RegisterMarkupClass();
  CKTPMarkupGridLength::RegisterMarkupClass();
  CKTPMarkupRowDefinition::RegisterMarkupClass();
  CKTPMarkupRowDefinitionCollection::RegisterMarkupClass();
  CKTPMarkupUniformGrid::RegisterMarkupClass();
  CKTPMarkupButtonBase::RegisterMarkupClass();
  CKTPMarkupToggleButton::RegisterMarkupClass();
  CKTPMarkupButton::RegisterMarkupClass();
  CKTPMarkupCheckBox::RegisterMarkupClass();
  CKTPMarkupRadioButton::RegisterMarkupClass();
  CKTPMarkupScrollBar::RegisterMarkupClass();
  CKTPMarkupScrollBarGripper::RegisterMarkupClass();
  CKTPMarkupScrollViewer::RegisterMarkupClass();
}

// The constructor does the work as a side effect of creating g_listInstaller, which happens during
// static initialization, before main in a plain executable. The order between source files is
// unspecified at that point, so code added here must not count on another file's dynamically
// initialized globals.
struct CListInstaller {
  CListInstaller() {
    // Only the function's address is handed over, and the constructor itself registers no class.
    KTPMarkupAddClassList(&RegisterElementClasses);
    // Before the toolkit starts: the element core reads them when it
    // registers "RenderTransform".
    KTPMarkupInstallRenderTransformHooks();
  }
} g_listInstaller;
}  // namespace
