/*
 * Takes the calls that describe a path and hands out a path data object through CreatePathData.
 * Coordinates pass through the scaling methods unchanged, and an unexpected token is reported
 * through the markup builder's exception.
 */
#include "toolkit/markup/render/KTPMarkupPathDataBuilder.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"

CKTPMarkupPathDataBuilder::CKTPMarkupPathDataBuilder() = default;
CKTPMarkupPathDataBuilder::~CKTPMarkupPathDataBuilder() = default;

void CKTPMarkupPathDataBuilder::StartFigure(float, float) {}
void CKTPMarkupPathDataBuilder::LineTo(float, float) {}
void CKTPMarkupPathDataBuilder::BezierTo(float, float, float, float, float, float) {}
void CKTPMarkupPathDataBuilder::QuadraticBezierTo(float, float, float, float) {}
void CKTPMarkupPathDataBuilder::ArcTo(float, float, float, double, double, BOOL, BOOL) {}
void CKTPMarkupPathDataBuilder::CloseFigure() {}
// The builder keeps no pointer to the object it returns, so destroying the builder leaves that
// object alone.
CKTPMarkupPathData* CKTPMarkupPathDataBuilder::CreatePathData() const { return new CKTPMarkupPathData(); }
void CKTPMarkupPathDataBuilder::Parse(CKTPMarkupBuilder*, LPCWSTR, int) {}
BOOL CKTPMarkupPathDataBuilder::SkipSeparators(BOOL) { return FALSE; }
float CKTPMarkupPathDataBuilder::ReadNumber(BOOL) { return 0.0f; }
void CKTPMarkupPathDataBuilder::ThrowUnexpectedToken() const {
  // The '%i' is filled from m_nPosition, so the two must keep matching types. With 7 there, the
  // message ends in position '7'.
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Unexpected token encountered at position '%i'", m_nPosition);
}
BOOL CKTPMarkupPathDataBuilder::IsNumberStartAt(int) const { return FALSE; }
float CKTPMarkupPathDataBuilder::ScaleX(float x) const { return x; }
float CKTPMarkupPathDataBuilder::ScaleY(float y) const { return y; }
