#pragma once
// The static-extension tree: named values that markup reaches with
// "{x:Static Group.Name}".
//
// Inner nodes group names, leaves (properties) hold one value object each.
// A path's segments are matched exactly against child names and may hold
// only the letters A to Z and a to z and '_': a segment with anything else (a
// digit, a '-', a blank) finds nothing. Every context's tree starts with
// "SystemColors" and "AmbientColors"; themes add their own groups through
// CKTPMarkupContext::GetExtensionRoot. The tree belongs to its context and to
// the context's thread.
//
// A value handed out (ProvideValue, GetValue) carries a reference of its own
// and is the leaf's one object, shared by every element that names it; so
// the values are frozen: a script cannot change a system brush under every
// element that shows it. Values hold no reference of any context (the
// context owns the tree).

#include <windows.h>

#include "platform/platform.h"

class CKTPMarkupObject;

class CKTPMarkupStaticExtension {
 public:
  // A node without children.
  explicit CKTPMarkupStaticExtension(LPCWSTR lpszName);
  // Destroys the children; frees the name.
  virtual ~CKTPMarkupStaticExtension();
  CKTPMarkupStaticExtension(const CKTPMarkupStaticExtension&) = delete;
  CKTPMarkupStaticExtension& operator=(const CKTPMarkupStaticExtension&) = delete;

  // The value with one new reference, or NULL (a node has none).
  virtual CKTPMarkupObject* GetValue();
  // The value at the dotted path below this extension (one new reference),
  // or NULL when the path does not lead to a leaf with a value.
  virtual CKTPMarkupObject* ProvideValue(LPCWSTR lpszPath);
  // Refreshes a leaf's value when it needs it; nothing here.
  virtual void Update();

  // Takes ownership of the extension in every case. A leaf takes no
  // children (the offer is destroyed); a name already taken keeps its child
  // unless bReplace, and the loser is destroyed.
  void AddExtension(CKTPMarkupStaticExtension* pExtension, BOOL bReplace);
  // The node or leaf at the dotted path, or NULL. No value is read.
  CKTPMarkupStaticExtension* FindExtension(LPCWSTR lpszPath);

  LPCWSTR GetName() const { return m_lpszName ? m_lpszName : L""; }
  BOOL IsProperty() const { return m_bProperty; }
  int GetChildCount() const { return static_cast<int>(m_mapChildren.GetCount()); }

 protected:
  CKTPMarkupStaticExtension(LPCWSTR lpszName, BOOL bProperty);

 private:
  // The child named by the segment lpszSegment[0..nLength), or NULL; NULL
  // also for a segment with a character other than a letter or '_'.
  CKTPMarkupStaticExtension* FindChild(LPCWSTR lpszSegment, size_t nLength) const;

  BOOL m_bProperty;
  LPWSTR m_lpszName;
  // Children keyed by their own name strings.
  CMap<LPCWSTR, LPCWSTR, CKTPMarkupStaticExtension*, CKTPMarkupStaticExtension*> m_mapChildren;
};

// A leaf: one value object, on which it holds one reference.
class CKTPMarkupStaticExtensionProperty : public CKTPMarkupStaticExtension {
 public:
  // Takes over the value's reference (NULL allowed) and freezes the value.
  CKTPMarkupStaticExtensionProperty(LPCWSTR lpszName, CKTPMarkupObject* pValue);
  ~CKTPMarkupStaticExtensionProperty() override;

  // Update, then the value with one new reference (NULL without one).
  CKTPMarkupObject* GetValue() override;
  // Releases the old value and keeps the new one without adding a
  // reference (the caller's becomes the leaf's); freezes it.
  void SetValue(CKTPMarkupObject* pValue);
  // The value without a reference, without Update.
  CKTPMarkupObject* PeekValue() const { return m_pValue; }

 private:
  CKTPMarkupObject* m_pValue;
};

// A leaf holding an opaque solid brush of a fixed colour (for the groups
// themes add).
class CKTPMarkupStaticExtensionBrushProperty : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupStaticExtensionBrushProperty(LPCWSTR lpszName, COLORREF clr);
};

// A new root "__root__" holding "SystemColors" and then "AmbientColors"
// (CKTPMarkupContext::GetExtensionRoot makes one per context).
CKTPMarkupStaticExtension* KTPMarkupCreateStaticExtensionRoot();
