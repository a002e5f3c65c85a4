#pragma once
// The column and row descriptions of a grid and the collections that hold
// them.
//
// CKTPMarkupDefinitionBase ("DefinitionBase") is a content element: it has
// properties, a logical parent (its collection) and automation, but no
// place on screen. Its two kinds read their own properties: a column
// definition ("ColumnDefinition") "Width", "MinWidth" and "MaxWidth", a row
// definition ("RowDefinition") "Height", "MinHeight" and "MaxHeight". A
// missing "Width" or "Height" is one star. Besides the markup values a
// definition carries what the grid's layout computes on it (the layout
// fields below); only the grid writes them.
//
// A change of any of these properties, and any change of a collection,
// measures the grid that holds the collection again.
//
// The collections take definitions of their own kind only, and never one
// that would make a ring or already has a parent (the rule every element
// collection follows). Scripts see "Item" (0), "Count" (1), "Add" (2),
// "Insert" (3), "Clear" (4), "RemoveAt" (5) and "_NewEnum" (-4); an argument
// that is no definition raises E_INVALIDARG, a definition of the other kind
// is dropped without error, and one that may not join raises E_INVALIDARG.
//
// Scripts see on a column "Width" (200: the value truncated; set: pixels),
// "MinWidth" (201), "MaxWidth" (202: 0x7FFFFFFF when unset) and "UnitType"
// (203: Auto 0, Pixel 1, Star 2; set: the current value truncated, in the
// given unit; any other unit raises E_INVALIDARG); on a row the same with
// "Height", "MinHeight", "MaxHeight".

#include "toolkit/markup-elements/panels/KTPMarkupGridLength.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkContentElement.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

// The layout size kinds of a definition; bit values, so that the grid can
// OR them over a range of definitions.
enum : int {
  ktpMarkupGridKindPixel = 1,
  ktpMarkupGridKindAuto = 2,
  ktpMarkupGridKindStar = 4,
};

class CKTPMarkupDefinitionBase : public CKTPMarkupFrameworkContentElement {
  DECLARE_MARKUPCLASS(CKTPMarkupDefinitionBase)

 public:
  explicit CKTPMarkupDefinitionBase(BOOL bIsColumn = FALSE) : m_bIsColumn(bIsColumn) {}

  BOOL IsColumn() const { return m_bIsColumn; }

  // ---- the values of the definition's kind ----
  // "Width" or "Height"; the metadata default (one star) when unset.
  const CKTPMarkupGridLength* GetLength() const;
  // The minimum, 0 when unset; the maximum, 0x7FFFFFFF when unset.
  int GetMinLength() const;
  int GetMaxLength() const;
  // Take over the caller's reference.
  void SetLength(CKTPMarkupGridLength* pLength);
  void SetMinLength(int nValue);
  void SetMaxLength(int nValue);

  // ---- layout values (the grid's) ----
  // The minimum for an Auto definition, else the larger of the measure
  // size and the minimum.
  double GetPreferredSize() const;
  void UpdateMinSize(int nValue) {
    if (nValue > m_nMinSize) m_nMinSize = nValue;
  }
  void ResetLayout() {
    m_nMinSize = 0;
    m_nSizeKind = 0;
    m_dMeasureSize = 0.0;
  }

  int m_nMinSize = 0;
  // ktpMarkupGridKind...; 0 before the first layout.
  int m_nSizeKind = 0;
  // The measure size; the star weight while stars are resolved.
  double m_dMeasureSize = 0.0;
  // The grid's work value: a maximum while a span is distributed, a star
  // ratio, a running weight sum, finally the arranged size.
  double m_dWorkSize = 0.0;
  // The arranged left or top edge, in the grid's coordinates.
  int m_nOffset = 0;

 protected:
  // ---- automation, shared by both kinds ----
  long GetLengthForDispatch();
  void SetLengthForDispatch(long nValue);
  long GetMinLengthForDispatch() { return GetMinLength(); }
  void SetMinLengthForDispatch(long nValue) { SetMinLength(static_cast<int>(nValue)); }
  long GetMaxLengthForDispatch() { return GetMaxLength(); }
  void SetMaxLengthForDispatch(long nValue) { SetMaxLength(static_cast<int>(nValue)); }
  long GetUnitTypeForDispatch();
  void SetUnitTypeForDispatch(long nUnit);

 private:
  CKTPMarkupDependencyProperty* LengthProperty() const;
  CKTPMarkupDependencyProperty* MinProperty() const;
  CKTPMarkupDependencyProperty* MaxProperty() const;

  BOOL m_bIsColumn;
};

class CKTPMarkupColumnDefinition : public CKTPMarkupDefinitionBase {
  DECLARE_MARKUPCLASS(CKTPMarkupColumnDefinition)

 public:
  CKTPMarkupColumnDefinition() : CKTPMarkupDefinitionBase(TRUE) {}

  static CKTPMarkupDependencyProperty* m_pWidthProperty;
  static CKTPMarkupDependencyProperty* m_pMinWidthProperty;
  static CKTPMarkupDependencyProperty* m_pMaxWidthProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

class CKTPMarkupRowDefinition : public CKTPMarkupDefinitionBase {
  DECLARE_MARKUPCLASS(CKTPMarkupRowDefinition)

 public:
  CKTPMarkupRowDefinition() : CKTPMarkupDefinitionBase(FALSE) {}

  static CKTPMarkupDependencyProperty* m_pHeightProperty;
  static CKTPMarkupDependencyProperty* m_pMinHeightProperty;
  static CKTPMarkupDependencyProperty* m_pMaxHeightProperty;

 protected:
  DECLARE_DISPATCH_MAP()
};

// A collection of definitions; without an element type of its own it takes
// nothing (its two kinds below set theirs).
class CKTPMarkupDefinitionCollection : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupDefinitionCollection)

 public:
  CKTPMarkupDefinitionCollection() = default;

  // The definition at the index (borrowed), or NULL.
  CKTPMarkupDefinitionBase* GetDefinition(int nIndex) const {
    return static_cast<CKTPMarkupDefinitionBase*>(GetItem(nIndex));
  }

  // ---- operations of the collection ----
  // Of the element type, and no ring or second parent.
  BOOL AcceptsItem(const CKTPMarkupObject* pItem) const override;
  // Measures the grid holding the collection again: a script that adds or
  // removes a column sees the grid follow.
  void OnChanged() override;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH OleGetItem(long nIndex);
  long OleGetCount() { return GetCount(); }
  LPUNKNOWN OleNewEnum();
  void OleAdd(LPDISPATCH pItem);
  void OleInsert(long nIndex, LPDISPATCH pItem);
  void OleClear() { RemoveAll(); }
  void OleRemoveAt(long nIndex) { RemoveAt(static_cast<int>(nIndex)); }
};

class CKTPMarkupColumnDefinitionCollection : public CKTPMarkupDefinitionCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupColumnDefinitionCollection)

 public:
  CKTPMarkupColumnDefinitionCollection();
};

class CKTPMarkupRowDefinitionCollection : public CKTPMarkupDefinitionCollection {
  DECLARE_MARKUPCLASS(CKTPMarkupRowDefinitionCollection)

 public:
  CKTPMarkupRowDefinitionCollection();
};
