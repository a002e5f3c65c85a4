#pragma once
// The window-class table: which skin object a window of a class gets.
//
// Keys are window-class names compared without regard to case (stored
// upper-cased). An entry names the skin-object class to create, or none for
// classes that are known but never skinned (system menus, the skin's own
// menus, pagers). Entries are reference counted: every key holds one
// reference, so aliases share their target's entry; the first map to take
// an entry owns it. The skin manager owns one map, filled with the
// standard classes when it is made; lookups may come from any thread.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPSkinObject;
class CKTPSkinObjectClassMap;

class CKTPSkinObjectClassInfo : public CKTPCmdTarget, public CKTPSynchronized {
 public:
  // pRuntimeClass: a class derived from CKTPSkinObject, or null.
  explicit CKTPSkinObjectClassInfo(CRuntimeClass* pRuntimeClass) : m_pRuntimeClass(pRuntimeClass) {}

  // A new skin object (one reference, the caller's); null for a class that
  // is never skinned.
  virtual CKTPSkinObject* CreateObject(LPCWSTR lpszClassName, LPCREATESTRUCTW lpcs);

  CRuntimeClass* m_pRuntimeClass;
  CKTPSkinObjectClassMap* m_pOwnerMap = nullptr;
};

class CKTPSkinObjectClassMap : public CKTPSynchronized {
 public:
  CKTPSkinObjectClassMap() = default;
  ~CKTPSkinObjectClassMap();
  CKTPSkinObjectClassMap(const CKTPSkinObjectClassMap&) = delete;
  CKTPSkinObjectClassMap& operator=(const CKTPSkinObjectClassMap&) = delete;

  // Stores pInfo under the name (the map takes one reference for the key;
  // a key already there keeps its entry) and returns it.
  CKTPSkinObjectClassInfo* AddClass(LPCWSTR lpszClassName, CKTPSkinObjectClassInfo* pInfo);
  // The entry of a class name, or null; no reference added.
  CKTPSkinObjectClassInfo* Lookup(LPCWSTR lpszClassName);
  // The standard window classes, their aliases and the never-skinned ones.
  void AddStandardClasses();
  int GetCount();

 private:
  // Adds the alias when it is not registered yet and its target is.
  void AddAlias(LPCWSTR lpszAlias, LPCWSTR lpszTarget);

  CMapStringToPtr m_mapInfo{10};
};
