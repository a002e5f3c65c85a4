#pragma once
// CKTPMarkupType: the run-time description of one markup class on one
// thread, and the process-wide tag registry.
//
// Two type objects denote the same class exactly when their CreateObject
// callbacks are the same function; type objects of different threads are
// different objects of the same class. Type tests walk the base-type getters
// comparing callbacks: no string work.
//
// The tag registry (CClassList) is process-wide and unlocked: it is filled by
// the toolkit's start-up registration and read afterwards.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupType : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupType)

 public:
  CKTPMarkupType();
  explicit CKTPMarkupType(const CKTPMarkupClassInfo& info);
  ~CKTPMarkupType() override;

  LPCWSTR GetTag() const { return m_lpszTag; }
  LPCWSTR GetClassName() const { return m_lpszClassName; }
  BOOL IsInitialized() const { return m_bInitialized; }
  void SetInitialized(BOOL bInitialized) { m_bInitialized = bInitialized; }
  // The base class's type on this thread; NULL for the root.
  CKTPMarkupType* GetBaseType() const { return m_pfnGetBaseType ? m_pfnGetBaseType() : nullptr; }
  // The same class (the same CreateObject callback).
  BOOL IsSameType(const CKTPMarkupType* pType) const {
    return pType != nullptr && pType->m_pfnCreateObject == m_pfnCreateObject;
  }
  // Whether the class is pType's or derives from it (the base chain, each
  // step a per-thread lookup). The last answer is kept: the kind tests of a
  // walk over a tree ask the same question of every object of a class.
  BOOL IsKindOf(const CKTPMarkupType* pType) const {
    if (pType != nullptr && pType == m_pLastKindAsked) return m_bLastKindAnswer;
    return LookUpKind(pType);
  }
  // A new object of the class with one reference, holding the context.
  CKTPMarkupObject* CreateObject(CKTPMarkupContext* pContext) const;
  void CallStaticDestroy() const {
    if (m_pfnStaticDestroy) m_pfnStaticDestroy();
  }

  // The class's implicit style on this thread (one reference), or NULL.
  CKTPMarkupObject* GetDefaultStyle() const { return m_pDefaultStyle; }
  // Takes over the caller's reference.
  void SetDefaultStyle(CKTPMarkupObject* pStyle);
  // Whether any type of any thread was ever given a default style: until
  // then elements skip the per-thread type lookup their default style
  // costs on every property change.
  static BOOL AnyDefaultStyle() { return s_bAnyDefaultStyle; }
  // A count that changes whenever a type of any thread gets, loses or
  // replaces its default style: an answer read from a type's default style
  // holds while the count stays the same.
  static LONG GetDefaultStyleChanges() { return s_nDefaultStyleChanges; }

  // Runs a type's static initialisation, base first, once.
  static void StaticInitialize(CKTPMarkupType* pType);
  // The calling thread's type registered under a tag (case-sensitive), or NULL.
  static CKTPMarkupType* LookupTag(LPCWSTR lpszTag);

  int GetHashCode() const override;
  // A string naming a registered tag becomes that tag's type (one reference).
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

  // The process-wide tag registry.
  class CClassList {
   public:
    struct CTypeEntry {
      CKTPMarkupType* (*pfnGetClassType)();
    };
    CClassList();
    ~CClassList();
    CMap<LPCWSTR, LPCWSTR, CTypeEntry, CTypeEntry> m_mapTags;
    CList<CTypeEntry, CTypeEntry> m_lstTagless{10};
  };
  // The registry, made on first use (while the toolkit is started).
  static CClassList* GetClassList();

 private:
  LPCWSTR m_lpszTag = nullptr;
  LPCWSTR m_lpszClassName = nullptr;
  BOOL m_bInitialized = FALSE;
  CKTPMarkupObject* (*m_pfnCreateObject)(CKTPMarkupContext* pContext) = nullptr;
  CKTPMarkupType* (*m_pfnGetBaseType)() = nullptr;
  void (*m_pfnStaticInitialize)() = nullptr;
  void (*m_pfnStaticDestroy)() = nullptr;
  CKTPMarkupObject* m_pDefaultStyle = nullptr;
  // IsKindOf when the question is not the last one asked.
  BOOL LookUpKind(const CKTPMarkupType* pType) const;
  // IsKindOf's last question and answer (a type object serves one thread).
  mutable const CKTPMarkupType* m_pLastKindAsked = nullptr;
  mutable BOOL m_bLastKindAnswer = FALSE;
  static volatile BOOL s_bAnyDefaultStyle;
  static volatile LONG s_nDefaultStyleChanges;

  friend void KTPMarkupTakeDownRegistry();
};

// One Park-Miller step over a 32-bit value (the hash of type identities).
int KTPMarkupParkMillerStep(int nValue);

// Start-up registration of classes already in the registry (the tagless
// list, then the tags: each one's type initialised when it is not), and the
// shutdown: every registered class's static-destroy callback, then an empty
// registry. Used by the start-up list.
void KTPMarkupInitializeRegistry();
void KTPMarkupTakeDownRegistry();
