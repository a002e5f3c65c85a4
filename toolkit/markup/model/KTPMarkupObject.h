#pragma once
// CKTPMarkupObject: every node of a markup tree, every property value and
// every auxiliary object of the markup engine.
//
// Objects are reference counted (the command target's interlocked count): a
// new object carries one reference, owned by its creator, and Release is the
// one way to drop one. SetValue and collection Add/Insert take over the
// caller's reference; SetPropertyObject and SetContentObject add their own;
// GetValue, GetValueCore and lookups return borrowed pointers. Logical
// parents and type pointers are not counted. Each object holds one reference
// of the context that created it. An object belongs to the thread of its
// tree; only the reference count may change from elsewhere.
//
// The builder loads an object through the virtual operations below; load
// errors are raised with CKTPMarkupBuilder::ThrowBuilderException and only
// the builder catches them.

#include <windows.h>
#include <dispex.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/markup/model/KTPMarkupClass.h"
#include "toolkit/markup/model/KTPMarkupObjectPool.h"

struct IXMLDOMElement;
class CKTPMarkupBuilder;
class CKTPMarkupContext;
class CKTPMarkupDependencyProperty;
class CKTPMarkupObjectAttachedPropertyDispCollection;
class CKTPMarkupProperties;
class CKTPMarkupType;

class CKTPMarkupObject : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPMarkupObject)

 public:
  CKTPMarkupObject();
  ~CKTPMarkupObject() override;

  static CKTPMarkupType* GetClassType();
  static void RegisterMarkupClass();

  // ---- the markup operations, in their slot order ----
  virtual CKTPMarkupType* GetType() const { return CKTPMarkupObject::GetClassType(); }
  // The local value (no reference added); classes add their own sources.
  virtual CKTPMarkupObject* GetValueCore(CKTPMarkupDependencyProperty* pProperty) const;
  virtual int GetHashCode() const;
  virtual BOOL IsEqual(const CKTPMarkupObject* pObject) const;
  virtual int GetLogicalChildrenCount() const;
  virtual CKTPMarkupObject* GetLogicalChild(int nIndex) const;
  // Raises a load error: this object takes no content.
  virtual void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent);
  // The builder's way to set a property; the caller keeps its reference.
  virtual void SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                                 CKTPMarkupObject* pValue);
  // A new object (one reference) converted from pObject, or NULL.
  virtual CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const;
  virtual BOOL HasContentObject() const;
  virtual BOOL AllowWhiteSpaceContent() const;
  virtual void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                 CKTPMarkupObject* pNewValue);
  virtual void OnSetAsProperty(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOwner);
  // Called by the builder once the object's attributes and content are loaded.
  virtual void OnLoaded(CKTPMarkupBuilder* pBuilder);

  // ---- memory ----
  // Every markup object's block comes from the markup pool
  // (model/KTPMarkupObjectPool.h); the size deletion gives is the object's
  // own, its destructor being virtual.
  static void* operator new(size_t cbSize) { return KTPMarkupPoolAllocate(cbSize); }
  static void operator delete(void* pBlock, size_t cbSize) { KTPMarkupPoolFree(pBlock, cbSize); }

  // ---- references ----
  DWORD AddRef() { return InternalAddRef(); }
  DWORD Release() { return InternalRelease(); }

  // ---- types ----
  // Whether the object's type is pType or derives from it; NULL never matches.
  BOOL IsKindOfType(const CKTPMarkupType* pType) const;

  // ---- the logical tree ----
  CKTPMarkupObject* SetLogicalParent(CKTPMarkupObject* pParent) { return m_pLogicalParent = pParent; }
  CKTPMarkupObject* GetParent() const { return m_pLogicalParent; }
  // The text of the Name value, or NULL.
  LPCWSTR GetName() const;
  // The first object of the logical subtree (this object first, then depth
  // first) whose Name equals lpszName, case-sensitively.
  CKTPMarkupObject* FindName(LPCWSTR lpszName);

  // ---- dependency properties ----
  // The effective value: local (and the class's own sources), then inherited
  // through the logical tree for inheriting properties, then the default.
  CKTPMarkupObject* GetValue(CKTPMarkupDependencyProperty* pProperty) const;
  // Stores a local value, taking over the caller's reference (except for a
  // NULL property). NULL clears the local value. A value of the wrong type,
  // or a property without a slot in this object's store, drops the value.
  void SetValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);
  void NotifyDescendantsPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                        CKTPMarkupObject* pNewValue);
  // This object or the ancestor whose value the property reads, or NULL.
  CKTPMarkupObject* FindValueOwner(CKTPMarkupDependencyProperty* pProperty);
  CKTPMarkupProperties* GetProperties() const { return m_pProperties; }

  // ---- extensions, context, builder state ----
  void AddExtension(CKTPMarkupObject* pExtension);
  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  // Takes a reference of the context (creation callbacks only).
  void SetMarkupContext(CKTPMarkupContext* pContext);
  CKTPMarkupDependencyProperty* GetAssociatedProperty() const { return m_pAssociatedProperty; }
  void SetAssociatedProperty(CKTPMarkupDependencyProperty* pProperty) { m_pAssociatedProperty = pProperty; }
  void SetSourceNode(IXMLDOMElement* pNode);
  IXMLDOMElement* GetSourceNode() const { return m_pSourceNode; }
  void SetSourceTag(LPCWSTR lpszTag);
  // The same for a text that lives as long as the process (a registered
  // tag): it is not copied.
  void SetStaticSourceTag(LPCWSTR lpszTag);
  LPCWSTR GetSourceTag() const { return m_lpszSourceTag; }
  BOOL IsLoading() const { return m_bLoading ? TRUE : FALSE; }
  void SetLoading(BOOL bLoading) { m_bLoading = bLoading != FALSE; }

  // The automation object's attached-property names (made on first use).
  CKTPMarkupObjectAttachedPropertyDispCollection* GetAttachedPropertyDispCollection(BOOL bCreate);

  // ---- shared values ----
  // Shared values (metadata defaults, sealed style values) are frozen:
  // nothing may change them any more, and freezing is for good. Automation
  // setters of value classes call CheckWritable first, so a write through
  // automation raises the read-only automation error. (A write to an
  // attached value through its tag member never changes the value object it
  // read: it stores a changed copy on the element.)
  void Freeze() { m_bFrozen = true; }
  BOOL IsFrozen() const { return m_bFrozen ? TRUE : FALSE; }

  // Properties every object has.
  static CKTPMarkupDependencyProperty* m_pNameProperty;
  static CKTPMarkupDependencyProperty* m_pKeyProperty;

 protected:
  // Objects that need no automation of their own (property stores).
  explicit CKTPMarkupObject(BOOL bEnableAutomation);
  void OnFinalRelease() override;

  // Raises the read-only automation error when the object is frozen.
  void CheckWritable();

  // NotifyDescendantsPropertyChanged below this object, whose nCount logical
  // children are known, with the owner type read once.
  void NotifyDescendants(int nCount, CKTPMarkupDependencyProperty* pProperty, const CKTPMarkupType* pOwnerType,
                         CKTPMarkupObject* pOldValue, CKTPMarkupObject* pNewValue);

  // Steps 3 to 9 of a write: the value (owned here) replaces the local value.
  void SetValueCore(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);

  DECLARE_INTERFACE_MAP()
  DECLARE_DISPATCH_MAP()

  BEGIN_INTERFACE_PART(DispatchEx, IDispatchEx)
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
    STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    STDMETHOD(GetDispID)(BSTR bstrName, DWORD grfdex, DISPID* pid) override;
    STDMETHOD(InvokeEx)(DISPID id, LCID lcid, WORD wFlags, DISPPARAMS* pdp, VARIANT* pvarRes, EXCEPINFO* pei,
                        IServiceProvider* pspCaller) override;
    STDMETHOD(DeleteMemberByName)(BSTR bstrName, DWORD grfdex) override;
    STDMETHOD(DeleteMemberByDispID)(DISPID id) override;
    STDMETHOD(GetMemberProperties)(DISPID id, DWORD grfdexFetch, DWORD* pgrfdex) override;
    STDMETHOD(GetMemberName)(DISPID id, BSTR* pbstrName) override;
    STDMETHOD(GetNextDispID)(DWORD grfdex, DISPID id, DISPID* pid) override;
    STDMETHOD(GetNameSpaceParent)(IUnknown** ppunk) override;
  END_INTERFACE_PART(DispatchEx)

 private:
  static CKTPMarkupType* CreateClassType();
  static CKTPMarkupObject* CreateMarkupObject(CKTPMarkupContext* pContext);
  static void OnStaticInitialize();
  static void OnStaticDestroy();
  static void RegisterProperties();
  static CKTPMarkupClassStatics s_markupClassStatics;

  // A tree makes some ten objects per element and a load writes each one
  // whole: what few objects have is held by pointer, and the flags are
  // bytes, so that every object takes as few cache lines as it can.
  CKTPMarkupObject* m_pLogicalParent = nullptr;
  CKTPMarkupProperties* m_pProperties = nullptr;
  CKTPMarkupDependencyProperty* m_pAssociatedProperty = nullptr;
  CList<CKTPMarkupObject*, CKTPMarkupObject*>* m_pExtensions = nullptr;  // made by the first AddExtension
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  IXMLDOMElement* m_pSourceNode = nullptr;
  LPCWSTR m_lpszSourceTag = nullptr;
  CKTPMarkupObjectAttachedPropertyDispCollection* m_pAttachedPropertyDispCollection = nullptr;
  bool m_bOwnsSourceTag = false;
  bool m_bLoading = false;
  bool m_bFrozen = false;
};

// The automation tables of an object, made and freed by the automation code.
CKTPMarkupObjectAttachedPropertyDispCollection* KTPMarkupCreateAttachedPropertyDispCollection();
void KTPMarkupDeleteAttachedPropertyDispCollection(CKTPMarkupObjectAttachedPropertyDispCollection* pCollection);

// The object when it is of the type (or derives from it), else NULL.
CKTPMarkupObject* KTPMarkupDynamicCast(const CKTPMarkupType* pType, CKTPMarkupObject* pObject);

// Registers a class under a tag (NULL or empty: a class without a tag). A
// second registration of a tag keeps the later getter.
void KTPMarkupRegisterTag(LPCWSTR lpszTag, CKTPMarkupType* (*pfnGetClassType)());

// Holds one reference and releases it when it goes.
template <class T>
class CKTPMarkupAutoPtr {
 public:
  explicit CKTPMarkupAutoPtr(T* p = nullptr) : m_p(p) {}
  ~CKTPMarkupAutoPtr() {
    if (m_p) m_p->Release();
  }
  CKTPMarkupAutoPtr(const CKTPMarkupAutoPtr&) = delete;
  CKTPMarkupAutoPtr& operator=(const CKTPMarkupAutoPtr&) = delete;
  T* operator->() const { return m_p; }
  operator T*() const { return m_p; }
  T* Get() const { return m_p; }
  // Hands the reference to the caller.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  void Reset(T* p = nullptr) {
    if (m_p) m_p->Release();
    m_p = p;
  }

 private:
  T* m_p;
};
