#pragma once
// CKTPMarkupCornerRadii: the rounding of a rectangle's four corners, each
// corner measured along both of its edges (device pixels, doubles), as the
// border hands it to FillRoundRectangle and DrawRoundFrame. A plain record
// owned by the caller and read only during the call.

struct CKTPMarkupCornerRadii {
  // Index of each extent in dRadii, going round the rectangle clockwise from
  // the top-left corner's extent along the left edge.
  enum {
    topLeftAlongLeft = 0,
    topLeftAlongTop = 1,
    topRightAlongTop = 2,
    topRightAlongRight = 3,
    bottomRightAlongRight = 4,
    bottomRightAlongBottom = 5,
    bottomLeftAlongBottom = 6,
    bottomLeftAlongLeft = 7,
    count = 8
  };

  double dRadii[count] = {};

  CKTPMarkupCornerRadii() = default;
  // Every corner the same circle.
  explicit CKTPMarkupCornerRadii(double dRadius) {
    for (double& d : dRadii) d = dRadius;
  }
  // One radius per corner, each used along both of its edges.
  CKTPMarkupCornerRadii(double dTopLeft, double dTopRight, double dBottomRight, double dBottomLeft) {
    dRadii[topLeftAlongLeft] = dRadii[topLeftAlongTop] = dTopLeft;
    dRadii[topRightAlongTop] = dRadii[topRightAlongRight] = dTopRight;
    dRadii[bottomRightAlongRight] = dRadii[bottomRightAlongBottom] = dBottomRight;
    dRadii[bottomLeftAlongBottom] = dRadii[bottomLeftAlongLeft] = dBottomLeft;
  }
};
