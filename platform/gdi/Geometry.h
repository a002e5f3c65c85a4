/*
 * Gives the system's POINT, SIZE and RECT constructors, operators and edge arithmetic. The classes
 * add no data members or virtual functions, so each keeps the layout of its base, and a rectangle
 * can lend out its corners as CPoint references. Offsets and moves keep a rectangle's size,
 * inflating and deflating change it, and intersection, union and subtraction are left to the
 * system. Right and bottom are exclusive, and the edge arithmetic lets edges cross until
 * NormalizeRect is called.
 */
#pragma once
// Point, size and rectangle values over the system's POINT, SIZE and RECT, so
// they pass anywhere the system types are expected. Plain values: no handles,
// no synchronisation.

#include <windows.h>

class CSize : public SIZE {
 public:
  CSize() noexcept { cx = cy = 0; }
  CSize(int x, int y) noexcept {
    cx = x;
    cy = y;
  }
  CSize(SIZE s) noexcept {
    cx = s.cx;
    cy = s.cy;
  }
  bool operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const noexcept { return !(*this == s); }
  CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  void operator+=(SIZE s) noexcept {
    cx += s.cx;
    cy += s.cy;
  }
  void operator-=(SIZE s) noexcept {
    cx -= s.cx;
    cy -= s.cy;
  }
};

class CPoint : public POINT {
 public:
  CPoint() noexcept { x = y = 0; }
  CPoint(int initX, int initY) noexcept {
    x = initX;
    y = initY;
  }
  CPoint(POINT p) noexcept {
    x = p.x;
    y = p.y;
  }
  CPoint(SIZE s) noexcept {
    x = s.cx;
    y = s.cy;
  }
  // From a message's lParam: signed low and high words.
  explicit CPoint(LPARAM dwPoint) noexcept {
    // The cast to short keeps the sign: a low word of 0xFFFF becomes -1, not 65535, as happens on
    // a monitor left of the primary one.
    x = static_cast<short>(LOWORD(dwPoint));
    y = static_cast<short>(HIWORD(dwPoint));
  }
  void Offset(int dx, int dy) noexcept {
    x += dx;
    y += dy;
  }
  void Offset(POINT p) noexcept { Offset(p.x, p.y); }
  void SetPoint(int X, int Y) noexcept {
    x = X;
    y = Y;
  }
  bool operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const noexcept { return !(*this == p); }
  CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
  // Point minus point is a distance, hence a CSize; point minus SIZE stays a point.
  CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
  CPoint operator+(POINT p) const noexcept { return CPoint(x + p.x, y + p.y); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  void operator+=(SIZE s) noexcept { Offset(s.cx, s.cy); }
  void operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); }
  void operator+=(POINT p) noexcept { Offset(p.x, p.y); }
  void operator-=(POINT p) noexcept { Offset(-p.x, -p.y); }
};

class CRect : public RECT {
 public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& r) noexcept {
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
  }
  // Reads through r at once, so r must not be null; the same holds for CopyRect and the LPCRECT
  // forms of InflateRect and DeflateRect.
  CRect(LPCRECT r) noexcept { *this = CRect(*r); }
  CRect(POINT p, SIZE s) noexcept {
    left = p.x;
    top = p.y;
    right = p.x + s.cx;
    bottom = p.y + s.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    left = topLeft.x;
    top = topLeft.y;
    right = bottomRight.x;
    bottom = bottomRight.y;
  }

  // Negative when the edges are crossed, as is Height.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  // Views left and top as the x and y of a point, which works because both are two adjacent LONGs
  // in that order. The reference points into this rectangle, so writing through it moves one
  // corner and changes the size.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division truncates toward zero: edges 1 and 4 give 2, edges -4 and -1 give -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // The pointer is to this object, so a system call given it writes straight into the rectangle.
  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // Crossed edges count as empty too. IsRectNull asks for four zeros instead: (5, 5, 5, 5) is
  // empty but not null.
  bool IsRectEmpty() const noexcept { return Width() <= 0 || Height() <= 0; }
  bool IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With left 0 and right 10, x = 0 is inside and x = 10 is not, so rectangles that share an edge
  // never share a point.
  bool PtInRect(POINT p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool EqualRect(LPCRECT r) const noexcept { return ::EqualRect(this, r) != FALSE; }

  void SetRect(int l, int t, int r, int b) noexcept {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT r) noexcept { *this = CRect(*r); }
  void NormalizeRect() noexcept;
  // Each side moves, so the width grows by twice dx: edges 10 and 20 with dx 3 become 7 and 23.
  void InflateRect(int dx, int dy) noexcept {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
  }
  void InflateRect(SIZE s) noexcept { InflateRect(s.cx, s.cy); }
  // The fields of r are amounts for the four sides, not a position: (1, 2, 3, 4) adds 1 + 3 to the
  // width and 2 + 4 to the height.
  void InflateRect(LPCRECT r) noexcept {
    left -= r->left;
    top -= r->top;
    right += r->right;
    bottom += r->bottom;
  }
  void InflateRect(int l, int t, int r, int b) noexcept {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // Too large an amount crosses the edges: 10 and 20 deflated by 6 become 16 and 14.
  void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE s) noexcept { InflateRect(-s.cx, -s.cy); }
  void DeflateRect(LPCRECT r) noexcept {
    left += r->left;
    top += r->top;
    right -= r->right;
    bottom -= r->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
  void OffsetRect(int dx, int dy) noexcept {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }
  void MoveToX(int x) noexcept {
    // Right is set first because Width still needs the old left. For edges 10 and 30, MoveToX(100)
    // gives right 120, then left 100.
    right = x + Width();
    left = x;
  }
  void MoveToY(int y) noexcept {
    bottom = y + Height();
    top = y;
  }
  void MoveToXY(int x, int y) noexcept {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }
  // Without an overlap the system sets all four edges to zero and returns FALSE.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
  // The smallest rectangle around both; an empty one is ignored, so its position does not stretch
  // the result.
  BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
  // Cuts b from a only when b spans a fully in one direction and what remains is a rectangle: (0,
  // 0, 10, 10) less (5, 0, 15, 10) gives (0, 0, 5, 10). Otherwise the result is a.
  BOOL SubtractRect(LPCRECT a, LPCRECT b) noexcept { return ::SubtractRect(this, a, b); }

  bool operator==(const RECT& r) const noexcept {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const RECT& r) const noexcept { return !(*this == r); }
  void operator+=(POINT p) noexcept { OffsetRect(p); }
  void operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); }
  void operator&=(const RECT& r) noexcept { ::IntersectRect(this, this, &r); }
  void operator|=(const RECT& r) noexcept { ::UnionRect(this, this, &r); }
  CRect operator+(POINT p) const noexcept {
    CRect c(*this);
    c.OffsetRect(p);
    return c;
  }
  CRect operator-(POINT p) const noexcept {
    CRect c(*this);
    c.OffsetRect(-p.x, -p.y);
    return c;
  }
  CRect operator&(const RECT& r) const noexcept {
    CRect c;
    ::IntersectRect(&c, this, &r);
    return c;
  }
  CRect operator|(const RECT& r) const noexcept {
    CRect c;
    ::UnionRect(&c, this, &r);
    return c;
  }
};
