#pragma once
// Attached properties seen from scripts.
//
// A script reads a member named like a tag on an element (el.Grid) and gets
// an automation object standing for that class's properties on that element;
// a member of that object (el.Grid.Row) reads or writes the element's value
// of the property. Names a script uses get DISPIDs from 0x10000000 up, kept
// per object in a CKTPMarkupObjectAttachedPropertyDispCollection: the element
// keeps one for tag names, each attached-property object one for property
// names. Only names that resolve (a registered tag, a registered property)
// get an entry, so a script cannot grow the tables without bound.
//
// Everything here runs on the thread of the markup tree (the script engine's
// thread); nothing is locked.

#include <windows.h>
#include <dispex.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPMarkupDependencyProperty;
class CKTPMarkupObject;
class CKTPMarkupType;

class CKTPMarkupObjectAttachedPropertyDispCollection {
 public:
  struct Data {
    LPWSTR lpszName;            // owned copy of the name as the script wrote it
    int nDispID;
    CKTPMarkupObject* pTarget;  // not counted: the class's type, or the property
  };

  CKTPMarkupObjectAttachedPropertyDispCollection();
  // Frees every name copy and list.
  ~CKTPMarkupObjectAttachedPropertyDispCollection();
  CKTPMarkupObjectAttachedPropertyDispCollection(const CKTPMarkupObjectAttachedPropertyDispCollection&) = delete;
  CKTPMarkupObjectAttachedPropertyDispCollection& operator=(const CKTPMarkupObjectAttachedPropertyDispCollection&) =
      delete;

  // The entry of a DISPID, or NULL.
  const Data* Lookup(DISPID nDispID) const;
  INT_PTR GetCount() const { return m_mapDispIDs.GetCount(); }

 private:
  using CDataList = CList<Data, const Data&>;

  int m_nNextDispID = 0x10000000;
  CMap<UINT, UINT, CDataList*, CDataList*> m_mapNames{10};
  CMap<long, long, Data*, Data*> m_mapDispIDs{10};

  friend int KTPMarkupAttachedDispatchGetDispID(CKTPMarkupObjectAttachedPropertyDispCollection* pTable,
                                                LPCWSTR lpszName, CKTPMarkupObject* pTarget);
};

// The DISPID of the name in the table (case-sensitive); a new entry for the
// target when the name is new. -1 when the name cannot be copied.
int KTPMarkupAttachedDispatchGetDispID(CKTPMarkupObjectAttachedPropertyDispCollection* pTable, LPCWSTR lpszName,
                                       CKTPMarkupObject* pTarget);

// One class's properties on one element, as a script sees them. Made anew
// for every read of the tag member; holds the element and the type.
class CKTPMarkupObjectAttachedPropertyElementSO : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPMarkupObjectAttachedPropertyElementSO)

 public:
  // One reference, owned by the creator; adds a reference to the owner and
  // the type and copies the name.
  CKTPMarkupObjectAttachedPropertyElementSO(CKTPMarkupObject* pOwner, LPCWSTR lpszClassName,
                                            CKTPMarkupType* pClassType);
  ~CKTPMarkupObjectAttachedPropertyElementSO() override;

  CKTPMarkupObject* GetOwner() const { return m_pOwner; }
  LPCWSTR GetClassName() const { return m_lpszClassName; }
  CKTPMarkupType* GetAttachedType() const { return m_pClassType; }

 protected:
  DECLARE_INTERFACE_MAP()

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
  HRESULT GetDispIDCore(BSTR bstrName, DISPID* pid);
  HRESULT InvokeExCore(DISPID id, WORD wFlags, DISPPARAMS* pdp, VARIANT* pvarRes, EXCEPINFO* pei);
  HRESULT WriteValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue, DISPPARAMS* pdp,
                     EXCEPINFO* pei);

  CKTPMarkupObject* m_pOwner = nullptr;
  LPWSTR m_lpszClassName = nullptr;
  CKTPMarkupType* m_pClassType = nullptr;
  CKTPMarkupObjectAttachedPropertyDispCollection m_dispCollection;
};

// The markup object behind an automation argument, when it is of the type
// (or derives from it; a NULL type never matches), with a reference added
// when bAddRef asks for one; NULL for a NULL argument or another type.
// Throws COleException E_INVALIDARG for an object that is no markup object.
CKTPMarkupObject* KTPMarkupDispatchCast(const CKTPMarkupType* pType, IUnknown* pUnknown, BOOL bAddRef);
