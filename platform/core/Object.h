#pragma once
// Root of the class library: CObject with its runtime-class record.
//
// Every library class that wants run-time type queries declares itself with
// DECLARE_DYNAMIC (or DECLARE_DYNCREATE when it can be made by name) and
// implements it with the matching IMPLEMENT_ macro. The records are static and
// immutable, so they may be read from any thread. Serialisation hooks
// (CArchive, schema numbers) are declared here so that serialisable classes can
// be added later without changing the root.

#include <windows.h>

class CObject;
class CArchive;  // defined by the serialisation layer; only named here

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                         // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();        // null: no dynamic creation
  CRuntimeClass* (*m_pfnGetBaseClass)();  // null at the root
  CRuntimeClass* m_pNextClass;            // registry chain, set by AfxRegisterRuntimeClass

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

  // Classes registered with AfxRegisterRuntimeClass, found by name.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  static CObject* CreateObject(LPCSTR lpszClassName);

  // The class's record in an archive (schema, name); defined with CArchive.
  void Store(CArchive& ar) const;
  static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the process-wide list that FromName searches. Thread-safe.
void AfxRegisterRuntimeClass(CRuntimeClass* pClass);

class CObject {
 public:
  virtual ~CObject() = default;

  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;
  virtual void Serialize(CArchive& ar);

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();

 protected:
  CObject() = default;

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)       \
 public:                                  \
  static CRuntimeClass class##class_name; \
  static CRuntimeClass* GetThisClass();   \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                         \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), wSchema,  \
                                                 pfnNew,      &base_class_name::GetThisClass,       nullptr}; \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                        \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

// Checked down-casts: DYNAMIC_DOWNCAST yields null for an object of another class.
template <class T>
T* AfxDynamicDownCast(CObject* p) {
  return (p != nullptr && p->IsKindOf(T::GetThisClass())) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) AfxDynamicDownCast<class_name>(object)
#define STATIC_DOWNCAST(class_name, object)  (static_cast<class_name*>(object))

// Serialisable classes: DECLARE_SERIAL / IMPLEMENT_SERIAL(class, base, schema)
// make the class creatable by name and register it at start-up through a
// static AFX_CLASSINIT, so an archive finds it by its stored name. A schema
// or-ed with VERSIONABLE_SCHEMA accepts data of any schema and lets Serialize
// ask CArchive::GetObjectSchema which one it reads. The file with
// IMPLEMENT_SERIAL includes platform/file/Archive.h.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxRegisterRuntimeClass(pNewClass); }
};

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
  CObject* class_name::CreateObject() { return new class_name; }                                   \
  PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, &class_name::CreateObject) \
  static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                   \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                           \
    pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                      \
    return ar;                                                                                     \
  }
