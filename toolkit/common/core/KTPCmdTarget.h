#pragma once
// The command-target base of the toolkit's reference-counted objects.
//
// Besides the class library's COM identity it answers one interface,
// IKTPCmdTargetProvider, through which any COM pointer a toolkit object
// hands out leads back to the object. FromIUnknown uses it first and falls
// back to the automation lookup (FromIDispatch) for plain command targets.

#include <windows.h>
#include <unknwn.h>

#include "platform/platform.h"

// {1965CF4C-7BE1-4E09-94B4-DCEF78B16D04}
extern const IID IID_IKTPCmdTargetProvider;

struct IKTPCmdTargetProvider : public IUnknown {
  virtual CCmdTarget* STDMETHODCALLTYPE GetCmdTarget() = 0;
};

class CKTPCmdTarget : public CCmdTarget {
  DECLARE_DYNAMIC(CKTPCmdTarget)
 public:
  CKTPCmdTarget() = default;
  ~CKTPCmdTarget() override = default;

  // The object behind a COM pointer, or null; the pointer's reference count
  // is unchanged afterwards.
  static CCmdTarget* FromIUnknown(IUnknown* pUnknown);

 protected:
  BEGIN_INTERFACE_PART(CmdTargetProvider, IKTPCmdTargetProvider)
    CCmdTarget* STDMETHODCALLTYPE GetCmdTarget() override;
  END_INTERFACE_PART(CmdTargetProvider)

  DECLARE_INTERFACE_MAP()
};
