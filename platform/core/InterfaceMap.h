#pragma once
// Interface maps: the COM interfaces a CCmdTarget class implements.
//
// A class nests one small class per interface (BEGIN_INTERFACE_PART ...
// END_INTERFACE_PART, a member named m_x<Name>) and lists them in a static
// table (DECLARE_INTERFACE_MAP in the class; BEGIN_INTERFACE_MAP,
// INTERFACE_PART, END_INTERFACE_MAP in its source). Each table links to its
// base class's table, so a class answers for its own interfaces and all its
// bases'. CCmdTarget::GetInterface walks the tables; QueryInterface for
// IUnknown always yields the object's one controlling identity, whichever
// interface was asked.
//
// A nested part's methods find their object with METHOD_PROLOGUE(theClass,
// Name), which declares `pThis`: the part lives at a fixed offset inside the
// object, so the object is found without a stored back pointer. Its
// QueryInterface, AddRef and Release normally forward to the object's
// ExternalQueryInterface, ExternalAddRef and ExternalRelease.
//
// The tables are immutable statics, safe to read from any thread.

#include <windows.h>

#include <cstddef>

struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;  // null ends the table
  size_t nOffset;   // of the nested part inside the object
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
  const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// The offset of a member of a class that is not standard-layout (it has
// virtual functions). The compiler supports this for classes without virtual
// bases, which a command target never has.
#define PLATFORM_PART_OFFSET(theClass, member)                                                      \
  ([]() constexpr->size_t {                                                                         \
    _Pragma("GCC diagnostic push")                                                                  \
        _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") return offsetof(theClass, member); \
    _Pragma("GCC diagnostic pop")                                                                   \
  }())

#define DECLARE_INTERFACE_MAP()                         \
 protected:                                             \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                   \
    using ThisInterfaceClass [[maybe_unused]] = theClass;                                     \
    using TheInterfaceBase = theBase;                                                         \
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {
#define INTERFACE_PART(theClass, iid, localClass) {&(iid), PLATFORM_PART_OFFSET(theClass, m_x##localClass)},
#define END_INTERFACE_MAP()                                                                                     \
  { nullptr, 0 }                                                                                                \
  }                                                                                                             \
  ;                                                                                                             \
  static const AFX_INTERFACEMAP interfaceMap = {&TheInterfaceBase::GetThisInterfaceMap, &_interfaceEntries[0]}; \
  return &interfaceMap;                                                                                         \
  }

// A nested interface part. Inside, declare the interface's own methods with
// STDMETHOD/STDMETHOD_; IUnknown's three are declared here.
#define BEGIN_INTERFACE_PART(localClass, baseClass) \
  class X##localClass : public baseClass {          \
   public:                                          \
    STDMETHOD_(ULONG, AddRef)() override;           \
    STDMETHOD_(ULONG, Release)() override;          \
    STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
#define END_INTERFACE_PART(localClass) \
  }                                    \
  m_x##localClass;                     \
  friend class X##localClass;

// Inside a method of the nested part X<localClass>: `pThis` is the object.
#define METHOD_PROLOGUE(theClass, localClass)                                                                       \
  theClass* pThis =                                                                                                 \
      reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) - PLATFORM_PART_OFFSET(theClass, m_x##localClass)); \
  (void)pThis;
// The platform switches module state here; this library has one module state.
#define METHOD_PROLOGUE_EX(theClass, localClass)  METHOD_PROLOGUE(theClass, localClass)
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)
