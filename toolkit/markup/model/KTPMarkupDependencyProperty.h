#pragma once
// CKTPMarkupDependencyProperty: an attribute markup can set, registered once
// (during its owner class's static initialisation) under a name and an owner
// type; and the process-wide property-from-name map.
//
// Properties are numbered 0, 1, 2 ... in registration order (routed events
// have no number, -1); an object's store has one slot per property number
// known when the store was made, so every property is registered at start-up,
// before any object gets a value. The map holds one reference of each
// property and goes at the toolkit's shutdown; the classes keep plain
// pointers in static members.

#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"

class CKTPMarkupDependencyProperty : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupDependencyProperty)

 public:
  CKTPMarkupDependencyProperty();
  ~CKTPMarkupDependencyProperty() override;

  // A new property entered in the map, which holds its one reference. The
  // name is not copied. The property takes over the metadata.
  static CKTPMarkupDependencyProperty* Register(LPCWSTR lpszName, CKTPMarkupType* pPropertyType,
                                               CKTPMarkupType* pOwnerType,
                                               CKTPMarkupPropertyMetadata* pMetadata = nullptr);
  static CKTPMarkupDependencyProperty* RegisterAttached(LPCWSTR lpszName, CKTPMarkupType* pPropertyType,
                                                       CKTPMarkupType* pOwnerType,
                                                       CKTPMarkupPropertyMetadata* pMetadata = nullptr);
  // Fills in and registers a property made by the caller (routed events);
  // the caller sets the metadata.
  static CKTPMarkupDependencyProperty* RegisterObject(CKTPMarkupDependencyProperty* pProperty, LPCWSTR lpszName,
                                                      CKTPMarkupType* pPropertyType, CKTPMarkupType* pOwnerType,
                                                      BOOL bAttached);
  // Enters this property a second time, under (name, owner type); one reference added.
  CKTPMarkupDependencyProperty* AddOwner(CKTPMarkupType* pOwnerType);
  // The property of the owner type or its nearest base type; "x:Name" finds "Name".
  static CKTPMarkupDependencyProperty* FindProperty(const CKTPMarkupType* pOwnerType, LPCWSTR lpszName);

  virtual BOOL IsEvent() const { return FALSE; }

  LPCWSTR GetName() const { return m_lpszName; }
  CKTPMarkupType* GetPropertyType() const { return m_pPropertyType; }
  CKTPMarkupType* GetOwnerType() const { return m_pOwnerType; }
  CKTPMarkupPropertyMetadata* GetMetadata() const { return m_pMetadata; }
  void SetMetadata(CKTPMarkupPropertyMetadata* pMetadata);
  int GetFlags() const { return m_pMetadata ? m_pMetadata->m_nFlags : 0; }
  BOOL IsAttached() const { return m_bAttached; }
  int GetIndex() const { return m_nIndex; }

  // How many properties have a number (the size of a new store).
  static int GetPropertyCount();

 private:
  LPCWSTR m_lpszName = nullptr;
  CKTPMarkupType* m_pPropertyType = nullptr;
  CKTPMarkupType* m_pOwnerType = nullptr;
  CKTPMarkupPropertyMetadata* m_pMetadata = nullptr;
  BOOL m_bAttached = FALSE;
  int m_nIndex = -1;
};

// What every object does on a change of one of its properties: the
// property's own change callback, when its metadata has one. Inline, since
// an inherited change reaches every element of a tree through it.
inline void KTPMarkupCallPropertyChanged(CKTPMarkupObject* pObject, CKTPMarkupDependencyProperty* pProperty,
                                         CKTPMarkupObject* pOldValue, CKTPMarkupObject* pNewValue) {
  CKTPMarkupPropertyMetadata* pMetadata = pProperty ? pProperty->GetMetadata() : nullptr;
  if (pMetadata && pMetadata->m_pPropertyChanged) {
    CKTPMarkupPropertyChangedEventArgs args = {pProperty, pOldValue, pNewValue};
    pMetadata->m_pPropertyChanged(pObject, &args);
  }
}

// The map's key: (name, owner type), equal by name (case-sensitive) and type
// identity.
struct CKTPMarkupFromNameKey {
  LPCWSTR lpszName;
  const CKTPMarkupType* pOwnerType;
  bool operator==(const CKTPMarkupFromNameKey& other) const;
};
template <>
UINT HashKey<const CKTPMarkupFromNameKey&>(const CKTPMarkupFromNameKey& key);

class CKTPMarkupPropertyFromNameMap {
 public:
  CKTPMarkupPropertyFromNameMap();
  // Releases every entry's property.
  ~CKTPMarkupPropertyFromNameMap();
  CMap<CKTPMarkupFromNameKey, const CKTPMarkupFromNameKey&, CKTPMarkupDependencyProperty*,
       CKTPMarkupDependencyProperty*>
      m_map;
};
// The map, made on first use (while the toolkit is started); NULL after shutdown.
CKTPMarkupPropertyFromNameMap* KTPMarkupPropertyFromNameMap();
