// Shape, transform and viewbox scenes of the markup page.
#include "platform/platform.h"

#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

namespace {

// The host hit-tests a grid of points, every 6 px of the scene's 96-DPI
// box, and marks with a dark dot each point where the hit finds the element
// named "t": the dots cover the element where it is drawn, transform and
// all.
void markHits(CKTPMarkupUIElement* pRoot, HDC hDC, const RECT& rc, int nDpi) {
  // Without a root there is nothing to search or hit-test, so the picture is left as drawn, with
  // no dots.
  if (pRoot == nullptr) return;
  // Looked up once, before the loops, because the target is the same for every grid point. If no
  // element has the name, the result matches nothing below: the walk compares it with non-null
  // objects, so a null target gives no dots rather than false ones.
  CKTPMarkupObject* pTarget = reinterpret_cast<CKTPMarkupObject*>(pRoot)->FindName(L"t");
  // Scales the spacing with the DPI so that the grid has about the same density on the drawn
  // element: 6 px at 96 DPI, 9 at 144, 12 at 192. MulDiv rounds to the nearest whole number, so
  // 120 DPI gives 8 for 7.5. Both loops advance by this value, so nDpi must be large enough to
  // keep it at 1 or more.
  const int step = ::MulDiv(6, nDpi, 96);
  // Starting half a step in puts the points in the middle of their cells rather than on the edge
  // of the box. With a top of 0, a bottom of 80 and a step of 6 the rows are 3, 9 and so on to 75;
  // the next, 81, is outside. The bottom itself is excluded.
  for (int y = rc.top + step / 2; y < rc.bottom; y += step) {
    // The same x and y go to the hit test and to the dot, so rc, the drawing and the hit test must
    // share one coordinate system; otherwise the dots would drift off the element they are meant
    // to cover.
    for (int x = rc.left + step / 2; x < rc.right; x += step) {
      // Starts afresh for each point; a value carried over from the last point would end the walk
      // below before its first comparison and mark this point too.
      bool bHit = false;
      // The hit may land on something inside the target, so the walk climbs through the parents
      // and counts the point if the target is the hit object or one of its ancestors. It stops at
      // the first match or past the topmost parent. A point over the bare canvas climbs from the
      // canvas upwards, meets no target and stays unmarked.
      for (CKTPMarkupObject* p = pRoot->InputHitTest(x, y); p != nullptr && !bHit; p = p->GetParent())
        bHit = p == pTarget;
      if (!bHit) continue;
      // FillRect leaves out the right and bottom edges, so this is a 2 by 2 dot: for x = 15 it
      // covers columns 14 and 15. The size does not grow with the DPI, only the spacing does. The
      // brush is a stock object that takes its colour from the DC, so there is nothing to delete,
      // but the DC keeps that colour afterwards.
      const RECT dot{x - 1, y - 1, x + 1, y + 1};
      ::SetDCBrushColor(hDC, RGB(20, 40, 70));
      ::FillRect(hDC, &dot, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }
  }
}

// A 120 x 80 box with a grey outline of the untransformed element and the
// element named "t" under the transform.
#define KTP_TRANSFORMED(origin, transform)                                     \
  L"<Canvas Width=\"120\" Height=\"80\" Background=\"#F4F8FC\">\n"            \
  L"  <Border Canvas.Left=\"30\" Canvas.Top=\"25\" Width=\"60\"\n"            \
  L"          Height=\"30\" BorderBrush=\"#C7CED6\" BorderThickness=\"1\"/>\n" \
  L"  <Border x:Name=\"t\" Canvas.Left=\"30\" Canvas.Top=\"25\"\n"            \
  L"          Width=\"60\" Height=\"30\" Background=\"#2F6FBA\"\n"            \
  L"          Opacity=\"0.8\" RenderTransformOrigin=\"" origin "\">\n"        \
  L"    <Border.RenderTransform><RenderTransform>\n"                           \
  L"      " transform "\n"                                                     \
  L"    </RenderTransform></Border.RenderTransform>\n"                         \
  L"  </Border>\n"                                                             \
  L"</Canvas>"

}  // namespace

// Holds the shape scenes in a table built on the first call. The three transform scenes carry two
// more values after their markup: a null in the place where the hyperlink scene of the text table
// puts its function, then markHits. The null must stay, as it keeps markHits in the later place,
// whose function takes a DC, a rectangle and a DPI.
const std::vector<MarkupScene>& markupShapeScenes() {
  // KTP_TRANSFORMED joins its arguments to wide literals, so both must be string literals
  // themselves; without an L prefix they still become wide. The element is 60 by 30 at (30, 25).
  // Scaled by 1.5 and 0.75 about its centre (60, 40), it spans x 15 to 105 and y 28.75 to 51.25.
  // The 45 degree skew moves its bottom edge 30 px right, to x 60 to 120. Among the plain shapes,
  // Square, Round and Triangle caps add half the 10 px stroke, reaching 5 px past each guide, and
  // dashes of "4 1" at width 3 are 12 px on, 3 px off.
  static const std::vector<MarkupScene> scenes = {
      {L"markup-shapes-basic",
       L"Rectangles with radii and ellipses",
       L"Fill and stroke; radius 0, 8 and 20 on the rectangles; a circle and a wide ellipse.",
       {L"<StackPanel Orientation=\"Horizontal\">\n"
        L"  <Rectangle Width=\"50\" Height=\"40\" Fill=\"#BFD7F2\"\n"
        L"    Stroke=\"#2F6FBA\" StrokeThickness=\"2\"/>\n"
        L"  <Rectangle Width=\"50\" Height=\"40\" Margin=\"6,0,0,0\"\n"
        L"    RadiusX=\"8\" RadiusY=\"8\" Fill=\"#BFD7F2\"\n"
        L"    Stroke=\"#2F6FBA\" StrokeThickness=\"2\"/>\n"
        L"  <Rectangle Width=\"50\" Height=\"40\" Margin=\"6,0,0,0\"\n"
        L"    RadiusX=\"20\" RadiusY=\"20\" Fill=\"#FFF3E0\"\n"
        L"    Stroke=\"#D9822B\" StrokeThickness=\"3\"/>\n"
        L"  <Ellipse Width=\"40\" Height=\"40\" Margin=\"6,0,0,0\"\n"
        L"    Fill=\"#E6F4EA\" Stroke=\"#3A8F4E\" StrokeThickness=\"2\"/>\n"
        L"  <Ellipse Width=\"70\" Height=\"40\" Margin=\"6,0,0,0\"\n"
        L"    Fill=\"#6A4C93\"/>\n"
        L"</StackPanel>"}},
      {L"markup-shapes-caps",
       L"Lines with each cap",
       L"Flat, Square, Round and Triangle caps on 10 px lines; the thin guides mark where each line ends.",
       {L"<Canvas Width=\"140\" Height=\"104\">\n"
        L"  <Line X1=\"20\" Y1=\"0\" X2=\"20\" Y2=\"104\" Stroke=\"#C7CED6\"/>\n"
        L"  <Line X1=\"120\" Y1=\"0\" X2=\"120\" Y2=\"104\" Stroke=\"#C7CED6\"/>\n"
        L"  <Line X1=\"20\" Y1=\"14\" X2=\"120\" Y2=\"14\" Stroke=\"#2F6FBA\"\n"
        L"    StrokeThickness=\"10\" StrokeStartLineCap=\"Flat\"\n"
        L"    StrokeEndLineCap=\"Flat\"/>\n"
        L"  <Line X1=\"20\" Y1=\"39\" X2=\"120\" Y2=\"39\" Stroke=\"#2F6FBA\"\n"
        L"    StrokeThickness=\"10\" StrokeStartLineCap=\"Square\"\n"
        L"    StrokeEndLineCap=\"Square\"/>\n"
        L"  <Line X1=\"20\" Y1=\"64\" X2=\"120\" Y2=\"64\" Stroke=\"#2F6FBA\"\n"
        L"    StrokeThickness=\"10\" StrokeStartLineCap=\"Round\"\n"
        L"    StrokeEndLineCap=\"Round\"/>\n"
        L"  <Line X1=\"20\" Y1=\"89\" X2=\"120\" Y2=\"89\" Stroke=\"#2F6FBA\"\n"
        L"    StrokeThickness=\"10\" StrokeStartLineCap=\"Triangle\"\n"
        L"    StrokeEndLineCap=\"Triangle\"/>\n"
        L"</Canvas>"}},
      {L"markup-shapes-polys",
       L"Polylines and polygons with fills",
       L"An open polyline with a fill, and a closed polygon (a star) with a fill and a stroke.",
       {L"<Polyline Points=\"4,60 30,10 56,50 82,8 108,60\"\n"
        L"  Fill=\"#BFD7F2\" Stroke=\"#2F6FBA\" StrokeThickness=\"3\"/>",
        L"<Polygon Points=\"40,2 50,28 78,28 56,45 64,72 40,56 16,72\n"
        L"          24,45 2,28 30,28\"\n"
        L"  Fill=\"#FFF3E0\" Stroke=\"#D9822B\" StrokeThickness=\"2\"/>"}},
      {L"markup-shapes-paths",
       L"Paths with arcs and smooth curves",
       L"An arc, a smooth cubic curve continuing a first one, and a closed figure of arcs with a fill.",
       {L"<Path Stroke=\"#2F6FBA\" StrokeThickness=\"3\"\n"
        L"  Data=\"M 6,50 A 40,40 0 0 1 86,50\"/>",
        L"<Path Stroke=\"#D9822B\" StrokeThickness=\"3\"\n"
        L"  Data=\"M 4,40 C 20,0 40,0 56,40 S 92,80 108,40\"/>",
        L"<Path Fill=\"#E6F4EA\" Stroke=\"#3A8F4E\" StrokeThickness=\"2\"\n"
        L"  Data=\"M 10,40 A 30,30 0 0 1 70,40 A 15,15 0 0 1 40,40\n"
        L"        A 15,15 0 0 0 10,40 Z\"/>"}},
      {L"markup-shapes-dashes-joins",
       L"Dashes of one and two values; the three joins",
       L"StrokeDashArray \"2\" and \"4 1\" (in stroke widths); Miter, Bevel and Round joins on a 10 px zigzag.",
       {L"<StackPanel>\n"
        L"  <Line X1=\"4\" Y1=\"8\" X2=\"140\" Y2=\"8\" Stroke=\"#2F6FBA\"\n"
        L"    StrokeThickness=\"3\" StrokeDashArray=\"2\"/>\n"
        L"  <Line X1=\"4\" Y1=\"8\" X2=\"140\" Y2=\"8\" Stroke=\"#D9822B\"\n"
        L"    StrokeThickness=\"3\" StrokeDashArray=\"4 1\"/>\n"
        L"  <Rectangle Width=\"136\" Height=\"30\" Margin=\"4,4,0,0\"\n"
        L"    HorizontalAlignment=\"Left\" Stroke=\"#3A8F4E\"\n"
        L"    StrokeThickness=\"2\" StrokeDashArray=\"3 2\"/>\n"
        L"</StackPanel>",
        L"<StackPanel Orientation=\"Horizontal\">\n"
        L"  <Polyline Points=\"8,44 28,8 48,44\" Stroke=\"#6A4C93\"\n"
        L"    StrokeThickness=\"10\" StrokeLineJoin=\"Miter\"/>\n"
        L"  <Polyline Points=\"8,44 28,8 48,44\" Stroke=\"#6A4C93\"\n"
        L"    StrokeThickness=\"10\" StrokeLineJoin=\"Bevel\"/>\n"
        L"  <Polyline Points=\"8,44 28,8 48,44\" Stroke=\"#6A4C93\"\n"
        L"    StrokeThickness=\"10\" StrokeLineJoin=\"Round\"/>\n"
        L"</StackPanel>"}},
      {L"markup-transforms-rotate",
       L"Rotations of 30 degrees about the centre and 90 about the corner",
       L"GDI+ draws them (GDI has no matrix: its columns show the element untransformed). The host "
       L"hit-tests a grid of points and marks with a dark dot each one where it finds the element.",
       {KTP_TRANSFORMED("0.5,0.5", "<RotateTransform Angle=\"30\"/>"),
        KTP_TRANSFORMED("0,0", "<RotateTransform Angle=\"90\"/>")},
       nullptr,
       markHits},
      {L"markup-transforms-scale-skew",
       L"Scales and skews of 22.5 and 45 degrees",
       L"Scale 1.5 by 0.75 about the centre; skews of 22.5 and 45 degrees in x. Dots: the host's hits.",
       {KTP_TRANSFORMED("0.5,0.5", "<ScaleTransform ScaleX=\"1.5\" ScaleY=\"0.75\"/>"),
        KTP_TRANSFORMED("0,0", "<SkewTransform AngleX=\"22.5\"/>"),
        KTP_TRANSFORMED("0,0", "<SkewTransform AngleX=\"45\"/>")},
       nullptr,
       markHits},
      {L"markup-transforms-matrix",
       L"A translation and an explicit matrix",
       L"Translate by (40, 30); the matrix 1,0.3,-0.3,1,30,0 shears and moves. Dots: the host's hits.",
       {KTP_TRANSFORMED("0,0", "<TranslateTransform X=\"40\" Y=\"30\"/>"),
        KTP_TRANSFORMED("0,0", "<MatrixTransform Matrix=\"1,0.3,-0.3,1,30,0\"/>")},
       nullptr,
       markHits},
  };
  // Callers share this one table and cannot change it through the const reference, which stays
  // valid after the return.
  return scenes;
}

}  // namespace galleryhost
