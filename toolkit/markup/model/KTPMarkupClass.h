#pragma once
// The frame every markup class is built with.
//
// A markup class is described at run time by a CKTPMarkupType: one type
// object per class and per thread (so reading a type, and its default style,
// never races with another thread), made on the thread's first GetClassType.
// A class's static initialisation (its tag and its dependency properties)
// runs once per process, on whichever thread asks first, base class first.
//
// In the class:   DECLARE_MARKUPCLASS(CKTPMarkupBool)
// In its source:  IMPLEMENT_MARKUPCLASS(L"Tag" or nullptr, CKTPMarkupBool, CKTPMarkupObject)
//                 void CKTPMarkupBool::RegisterProperties() { ... }
// RegisterProperties registers the class's dependency properties (and makes
// sure the classes they need are registered); it may be empty. The class
// needs a constructor callable without arguments.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPThreadLocal.h"

class CKTPMarkupContext;
class CKTPMarkupObject;
class CKTPMarkupType;

// The process-wide statics of one markup class. They are unlocked: the
// toolkit's start-up registers every class on one thread before any markup
// is parsed, and its shutdown takes them down after all markup is gone.
struct CKTPMarkupClassStatics {
  BOOL bRegistered;  // the class's static initialisation has started
  BOOL bDestroyed;   // the class's static-destroy callback ran: GetClassType is NULL for good
  CKTPThreadLocal<CKTPMarkupType>* pHolder;
  // The first type object made, and its thread (the thread that first
  // asked, usually the only one): that thread finds it without the
  // thread-local lookup, which every type test would otherwise pay.
  // Published once: the thread first, then the type.
  CKTPMarkupType* volatile pFirst;
  volatile DWORD dwFirstThread;
  volatile LONG nFirstClaimed;
};

// What one class's frame hands to the shared code below.
struct CKTPMarkupClassInfo {
  LPCWSTR lpszTag;        // NULL or empty: the class cannot be written as an element of its own
  LPCWSTR lpszClassName;  // as declared, for load-error texts
  CKTPMarkupObject* (*pfnCreateObject)(CKTPMarkupContext* pContext);
  CKTPMarkupType* (*pfnGetBaseType)();
  void (*pfnStaticInitialize)();
  void (*pfnStaticDestroy)();
};

// The calling thread's id, read from its thread block as GetCurrentThreadId
// reads it: every type test asks for it, and the call through the system
// library cost more than the rest of the test.
inline DWORD KTPMarkupCurrentThreadId() {
#if defined(__x86_64__)
  DWORD dwId;
  __asm__("movl %%gs:0x48, %0" : "=r"(dwId));
  return dwId;
#else
  return ::GetCurrentThreadId();
#endif
}

// GetClassType of a class: the calling thread's type object, NULL after the
// class was destroyed. pfnCreateType makes a thread's type object.
CKTPMarkupType* KTPMarkupGetClassType(CKTPMarkupClassStatics& statics, CKTPMarkupType* (*pfnCreateType)(),
                                      CKTPMarkupType* (*pfnGetClassType)());
// RegisterMarkupClass of a class: its static initialisation, once per process.
void KTPMarkupRegisterMarkupClass(CKTPMarkupClassStatics& statics, CKTPMarkupType* (*pfnGetClassType)());
// The static-destroy callback of a class: marks it destroyed and deletes its
// holder, which drops every thread's type object of the class.
void KTPMarkupDestroyMarkupClass(CKTPMarkupClassStatics& statics);
// A new type object for the calling thread.
CKTPMarkupType* KTPMarkupCreateClassType(const CKTPMarkupClassInfo& info);

#define DECLARE_MARKUPCLASS(theClass)                                          \
  DECLARE_DYNAMIC(theClass)                                                    \
 public:                                                                       \
  static CKTPMarkupType* GetClassType();                                       \
  static void RegisterMarkupClass();                                           \
  CKTPMarkupType* GetType() const override { return theClass::GetClassType(); } \
                                                                               \
 private:                                                                      \
  static CKTPMarkupType* CreateClassType();                                    \
  static CKTPMarkupObject* CreateMarkupObject(CKTPMarkupContext* pContext);    \
  static void OnStaticInitialize();                                            \
  static void OnStaticDestroy();                                               \
  static void RegisterProperties();                                            \
  static CKTPMarkupClassStatics s_markupClassStatics;                          \
                                                                               \
 public:

#define IMPLEMENT_MARKUPCLASS_FRAME(lpszTag, theClass, baseClass, pfnGetBaseType)                     \
  IMPLEMENT_DYNAMIC(theClass, baseClass)                                                                      \
  CKTPMarkupClassStatics theClass::s_markupClassStatics = {FALSE, FALSE, nullptr, nullptr, 0, 0};                       \
  CKTPMarkupType* theClass::GetClassType() {                                                                  \
    CKTPMarkupType* pFirst = s_markupClassStatics.pFirst;                                                     \
    if (pFirst && s_markupClassStatics.dwFirstThread == KTPMarkupCurrentThreadId()) return pFirst;          \
    return KTPMarkupGetClassType(s_markupClassStatics, &theClass::CreateClassType, &theClass::GetClassType);  \
  }                                                                                                           \
  void theClass::RegisterMarkupClass() { KTPMarkupRegisterMarkupClass(s_markupClassStatics, &GetClassType); } \
  CKTPMarkupType* theClass::CreateClassType() {                                                               \
    static const CKTPMarkupClassInfo info = {lpszTag,                                                         \
                                             L"" #theClass,                                                   \
                                             &theClass::CreateMarkupObject,                                   \
                                             pfnGetBaseType,                                                  \
                                             &theClass::OnStaticInitialize,                                   \
                                             &theClass::OnStaticDestroy};                                     \
    return KTPMarkupCreateClassType(info);                                                                    \
  }                                                                                                           \
  void theClass::OnStaticInitialize() {                                                                       \
    KTPMarkupRegisterTag(lpszTag, &theClass::GetClassType);                                                   \
    theClass::RegisterProperties();                                                                           \
  }                                                                                                           \
  void theClass::OnStaticDestroy() { KTPMarkupDestroyMarkupClass(s_markupClassStatics); }

// The usual frame: an object is made with the class's default constructor
// and holds the context it was made in.
#define IMPLEMENT_MARKUPCLASS_EX(lpszTag, theClass, baseClass, pfnGetBaseType)                           \
  IMPLEMENT_MARKUPCLASS_FRAME(lpszTag, theClass, baseClass, pfnGetBaseType)                              \
  CKTPMarkupObject* theClass::CreateMarkupObject(CKTPMarkupContext* pContext) {                          \
    theClass* pObject = new theClass();                                                                  \
    pObject->SetMarkupContext(pContext);                                                                 \
    return pObject;                                                                                      \
  }

#define IMPLEMENT_MARKUPCLASS(lpszTag, theClass, baseClass) \
  IMPLEMENT_MARKUPCLASS_EX(lpszTag, theClass, baseClass, &baseClass::GetClassType)

// For a class whose new objects need more than the default constructor (a
// brush that starts with a collection of its own, made in the same context):
// the class defines
//   CKTPMarkupObject* theClass::CreateMarkupObject(CKTPMarkupContext* pContext)
// itself, and its objects must hold pContext as the usual frame's do.
#define IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(lpszTag, theClass, baseClass) \
  IMPLEMENT_MARKUPCLASS_FRAME(lpszTag, theClass, baseClass, &baseClass::GetClassType)
