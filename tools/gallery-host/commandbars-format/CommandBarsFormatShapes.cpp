// The "command-bars format" page's Shapes gallery: Insert Shape's popup on
// the Paragraph bar, whose items are markup trees (a rectangle, an ellipse,
// polygons, paths and lines), drawn by the markup engine inside each item's
// background; and its scene, the popup open with a shape under the mouse.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"

namespace galleryhost {

namespace {

// One row of the tables below. The name becomes the gallery item's text and identifies the shape
// in the load-failure note. The markup is only the inside of a tree, without a root: shapeMarkup
// supplies the canvas, so one entry may hold several sibling elements, as Arrow does with its line
// and its head.
struct ShapeDesign {
  const wchar_t* name;
  const wchar_t* markup;  // drawn in a 24 x 20 canvas
};

// Filled shapes take the light blue and a blue outline; lines the slate.
#define KTP_SHAPE_PAINT L" Fill='#D6E4F5' Stroke='#2F6FBA' StrokeThickness='1.4' StrokeLineJoin='Round'"
// Both paint macros are string literals pasted between neighbouring literals, so each starts with
// a space to part its first attribute from the quote before it.
#define KTP_LINE_PAINT L" Stroke='#4A5663' StrokeThickness='1.6'"

// Order matters here: command IDs are handed out by position, and kHoveredShape counts entries up
// to the star. A shape inserted before the star shifts both.
const ShapeDesign kBasicShapes[] = {
    {L"Rectangle", L"<Rectangle Canvas.Left='1' Canvas.Top='2' Width='22' Height='16'" KTP_SHAPE_PAINT L"/>"},
    {L"Rounded Rectangle",
     L"<Rectangle Canvas.Left='1' Canvas.Top='2' Width='22' Height='16' RadiusX='5' RadiusY='5'" KTP_SHAPE_PAINT
     L"/>"},
    {L"Oval", L"<Ellipse Canvas.Left='1' Canvas.Top='2' Width='22' Height='16'" KTP_SHAPE_PAINT L"/>"},
    {L"Triangle", L"<Polygon Points='12,1 23,19 1,19'" KTP_SHAPE_PAINT L"/>"},
    {L"Right Triangle", L"<Polygon Points='2,1 22,19 2,19'" KTP_SHAPE_PAINT L"/>"},
    {L"Diamond", L"<Polygon Points='12,0.5 23,10 12,19.5 1,10'" KTP_SHAPE_PAINT L"/>"},
    {L"Pentagon", L"<Polygon Points='12,1 23,8.5 19,19 5,19 1,8.5'" KTP_SHAPE_PAINT L"/>"},
    {L"Hexagon", L"<Polygon Points='6.5,1.5 17.5,1.5 23,10 17.5,18.5 6.5,18.5 1,10'" KTP_SHAPE_PAINT L"/>"},
    {L"Star", L"<Polygon Points='12,0.6 14.4,7.3 21.5,7.5 15.9,11.9 17.9,18.7 12,14.7 6.1,18.7 8.1,11.9 2.5,7.5 "
              L"9.6,7.3'" KTP_SHAPE_PAINT L"/>"},
    {L"Heart", L"<Path Data='M12,19 C5,14 1,10.5 1,6.5 C1,3 3.5,1 6.5,1 C9,1 11,2.5 12,5 C13,2.5 15,1 17.5,1 "
               L"C20.5,1 23,3 23,6.5 C23,10.5 19,14 12,19 Z'" KTP_SHAPE_PAINT L"/>"},
    {L"Lightning Bolt", L"<Polygon Points='14,0.5 4,11 11,11 7.5,19.5 20,8 13,8 17,0.5'" KTP_SHAPE_PAINT L"/>"},
    {L"Speech Callout", L"<Path Data='M2,1.5 L22,1.5 L22,13.5 L11,13.5 L5,19 L6.5,13.5 L2,13.5 Z'" KTP_SHAPE_PAINT
                        L"/>"},
};

const ShapeDesign kLinesAndArrows[] = {
    {L"Line", L"<Line X1='2' Y1='18' X2='22' Y2='2'" KTP_LINE_PAINT L"/>"},
    {L"Arrow", L"<Line X1='2' Y1='18' X2='19' Y2='4.5'" KTP_LINE_PAINT
               L"/><Polygon Points='22.5,2 14.6,4.4 19.4,10.4' Fill='#4A5663'/>"},
    {L"Curve", L"<Path Data='M2,17 C6,1 12,1 13,10 C14,19 20,19 22,3' Stroke='#4A5663' StrokeThickness='1.6'/>"},
    {L"Right Arrow", L"<Polygon Points='1,6 13,6 13,1 23,10 13,19 13,14 1,14'" KTP_SHAPE_PAINT L"/>"},
    {L"Left-Right Arrow",
     L"<Polygon Points='1,10 7.5,2 7.5,6 16.5,6 16.5,2 23,10 16.5,18 16.5,14 7.5,14 7.5,18'" KTP_SHAPE_PAINT L"/>"},
    {L"Chevron", L"<Polygon Points='1,2 15,2 23,10 15,18 1,18 9,10'" KTP_SHAPE_PAINT L"/>"},
};

#undef KTP_SHAPE_PAINT
#undef KTP_LINE_PAINT

// These sizes set the items in makeShapeGalleryItems and also the control in addShapeGallery, so
// the grid and its frame change together.
constexpr int kShapeItemWidth = 34;
constexpr int kShapeItemHeight = 30;
constexpr int kShapeColumns = 6;
constexpr int kHoveredShape = 9;  // the star: the label, then eight shapes before it

// The item's tree: the shape's canvas centred in what the item leaves it.
std::wstring shapeMarkup(const ShapeDesign& design) {
  // The first literal is made a std::wstring because two plain wide pointers cannot be joined with
  // +.
  return std::wstring(L"<Canvas Width='24' Height='20' HorizontalAlignment='Center' VerticalAlignment='Center'>") +
         design.markup + L"</Canvas>";
}

// Appends one label and its shapes. nId is passed by reference so that numbering runs on across
// groups: after the twelve basic shapes, Line gets ID_CBFMT_SHAPE_FIRST + 12. Labels use up no ID,
// though they do take an index in the gallery.
void addShapes(CKTPControlGalleryItems* pItems, CKTPMarkupContext* pContext, LPCWSTR lpszLabel,
               const ShapeDesign* pDesigns, int nCount, int& nId) {
  pItems->AddLabel(lpszLabel);
  for (int i = 0; i < nCount; ++i) {
    CKTPControlGalleryItem* pItem = pItems->AddItem(pDesigns[i].name, nId++);
    // The ID was already advanced in the call above, so a skipped item leaves a gap and the later
    // shapes keep their IDs.
    if (pItem == nullptr) continue;
    // The temporary string from shapeMarkup lives until this full statement ends, which covers the
    // parse.
    CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, shapeMarkup(pDesigns[i]).c_str());
    // A failed parse is only reported. The item stays in the collection under its name and ID, so
    // the indexes after it do not move.
    if (pElement == nullptr)
      std::fwprintf(stderr, L"note: command-bars format: the markup of shape \"%ls\" did not load\n",
                    pDesigns[i].name);
    pItem->SetMarkupElement(pElement);
  }
}

}  // namespace

// Fills the collection under ID_CBFMT_SHAPE_GALLERY, the same ID addShapeGallery gives its
// control.
void makeShapeGalleryItems(CKTPCommandBars* pOwner) {
  CKTPControlGalleryItems* pShapes = CKTPControlGalleryItems::CreateItems(pOwner, ID_CBFMT_SHAPE_GALLERY);
  if (pShapes == nullptr) return;
  pShapes->SetItemSize(CSize(kShapeItemWidth, kShapeItemHeight));
  // The trees keep the context alive as long as the items hold them.
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  // Leaving here keeps the collection with its item size set, but without labels or shapes.
  if (pContext == nullptr) {
    std::fwprintf(stderr, L"note: command-bars format: no markup context for the shapes\n");
    return;
  }
  pContext->EnableGdiPlus(TRUE);  // smoothed edges
  int nId = ID_CBFMT_SHAPE_FIRST;
  addShapes(pShapes, pContext, L"Basic Shapes", kBasicShapes, static_cast<int>(std::size(kBasicShapes)), nId);
  addShapes(pShapes, pContext, L"Lines and Arrows", kLinesAndArrows, static_cast<int>(std::size(kLinesAndArrows)),
            nId);
  // Drops this function's own reference, and only after both groups are parsed, since addShapes
  // hands the context to the parser for each shape.
  KTPMarkupReleaseContextReference(pContext);
}

void addShapeGallery(CKTPPopupBar* pPopup) {
  if (pPopup == nullptr) return;
  CKTPControl* pControl = pPopup->GetControls()->Add(ktpControlGallery, ID_CBFMT_SHAPE_GALLERY);
  auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pControl);
  if (pGallery == nullptr) return;
  pGallery->SetCaption(L"Shapes");
  // Six columns of 34 plus 4 make 208; the 4 matches the two margins of 2 set below.
  pGallery->SetWidth(kShapeColumns * kShapeItemWidth + 4);
  // Two labels at 20, three rows of 30 and 4 more make 134. Twelve basic shapes fill two rows of
  // six and the six lines and arrows fill one. A thirteenth or a seventh entry needs another row
  // here, as the scroll bar is turned off.
  pGallery->SetHeight(2 * 20 + 3 * kShapeItemHeight + 4);
  pGallery->ShowScrollBar(FALSE);
  pGallery->SetMargins(2, 0, 2, 0);
}

void shootFormatShapes(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"shapes");
  const std::wstring description =
      L"Insert Shape's popup " + frame.look() +
      L": a gallery whose items are markup trees drawn by the markup engine on the item's background, under the "
      L"labels Basic Shapes (rectangle, rounded rectangle, oval, triangles, diamond, pentagon, hexagon, star, "
      L"heart, lightning bolt, speech callout) and Lines and Arrows (line, arrow, curve, block arrows, chevron); "
      L"the star under the mouse, drawn hot.";
  CKTPPopupBar* pPopup = openFor(album, frame, ID_CBFMT_SHAPES, name, description);
  // openFor has already recorded the missed picture.
  if (pPopup == nullptr) return;
  // hoverItem moves the real mouse and then checks that the gallery reports index 9 as selected. A
  // mismatch only prints a note, and the picture is still taken.
  if (!hoverItem(galleryOn(pPopup), kHoveredShape))
    std::fwprintf(stderr, L"note: %ls: the star is not drawn hot under the mouse\n", name.c_str());
  shootFrameScene(album, name, description, frame.scene(), 18, true);
  frame.settle();
}

}  // namespace galleryhost
