/*
 * Exposes a markup context to scripts as an automation object: calls arrive through the dispatch
 * map, Context() supplies the context or throws, and the work passes to that context, its delegate
 * map or a newly made markup object. Parse and ValidateXML build whole trees from text; since
 * scripts in those trees can call back in here, both count their depth in m_nBuildDepth and hold
 * the context while they run. Colours go through ColorOfVariant, which turns a number or a text
 * into one value of alpha and COLORREF.
 */
#include "toolkit/markup/context/KTPMarkupContextInternalDispatch.h"

#include <cwchar>

#include "platform/ole/OleException.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/values/KTPMarkupColorNames.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

// The IDs in the map are explicit, so rows may move freely, but a client bound by number depends
// on each value. The VT and VTS types must match the handlers' signatures: MFC calls through them
// and the compiler does not check the match.
IMPLEMENT_DYNAMIC(CKTPMarkupContextInternalDispatch, CKTPCmdTarget)

BEGIN_DISPATCH_MAP(CKTPMarkupContextInternalDispatch, CKTPCmdTarget)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "SetMethod", 1, SetMethod, VT_EMPTY, VTS_DISPATCH VTS_BSTR)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "SetHandler", 6, SetHandler, VT_EMPTY, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "CreateObject", 2, CreateObject, VT_DISPATCH, VTS_BSTR)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "CreateSolidBrush", 3, CreateSolidBrush, VT_DISPATCH,
                   VTS_VARIANT)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "CreateThickness", 4, CreateThickness, VT_DISPATCH,
                   VTS_I4 VTS_I4 VTS_I4 VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "Parse", 5, Parse, VT_DISPATCH, VTS_BSTR)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "EnableGdiPlus", 7, GetEnableGdiPlus, SetEnableGdiPlus,
                      VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "DpiAware", 43, GetDpiAware, SetDpiAware, VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "ToolTipContext", 39, GetToolTipContext, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "Icons", 40, GetIcons, SetIcons, VT_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "ValidateXML", 8, ValidateXML, VT_BSTR, VTS_BSTR)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "FreezeUpdates", 41, FreezeUpdates, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupContextInternalDispatch, "UnfreezeUpdates", 42, UnfreezeUpdates, VT_EMPTY, VTS_NONE)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "DefaultSmoothingMode", 44, GetDefaultSmoothingMode,
                      SetDefaultSmoothingMode, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupContextInternalDispatch, "DefaultTextSmoothingEnabled", 45,
                      GetDefaultTextSmoothingEnabled, SetDefaultTextSmoothingEnabled, VT_BOOL)
END_DISPATCH_MAP()

namespace {

// One more build started from a script, for as long as it runs.
class CNestedBuild {
 public:
  explicit CNestedBuild(int& nDepth) : m_nDepth(nDepth) {
    // The test comes before the increment: a constructor that throws gets no destructor call, so a
    // refused build leaves the count as it was. Depths 0 to kMaxNestedBuilds - 1 are let in.
    if (m_nDepth >= CKTPMarkupContextInternalDispatch::kMaxNestedBuilds)
      AfxThrowOleDispatchException(0x4005, L"Markup parsed from scripts nests too deeply");
    ++m_nDepth;
  }
  ~CNestedBuild() { --m_nDepth; }
  // A copy would count down twice for one count up.
  CNestedBuild(const CNestedBuild&) = delete;
  CNestedBuild& operator=(const CNestedBuild&) = delete;

 private:
  int& m_nDepth;
};

// Keeps the context alive while a build in it runs: a script of the new
// tree may let go of what held it.
class CContextHold {
 public:
  // Needs a non-null context, which Context() guarantees to its callers.
  explicit CContextHold(CKTPMarkupContext* pContext) : m_pContext(pContext) { m_pContext->AddRef(); }
  ~CContextHold() { m_pContext->Release(); }
  CContextHold(const CContextHold&) = delete;
  CContextHold& operator=(const CContextHold&) = delete;

 private:
  CKTPMarkupContext* m_pContext;
};

[[noreturn]] void ThrowInvalidColor() { AfxThrowOleDispatchException(0x4005, L"Invalid color value specified"); }

// The colour of a script's value: alpha << 24 | COLORREF.
COLORREF ColorOfVariant(const VARIANT& varColor) {
  // Script variables may arrive as references to other VARIANTs, even several deep; the loop
  // follows them to the value. A null link stops it, and the type then falls to the default case
  // and is refused.
  const VARIANT* pValue = &varColor;
  while (pValue->vt == (VT_VARIANT | VT_BYREF) && pValue->pvarVal) pValue = pValue->pvarVal;
  DWORD dwNumber = 0;
  switch (pValue->vt) {
    case VT_I2:
    case VT_UI2:
      // Signed 16-bit values are read unsigned, without sign extension: -1 becomes 0x0000FFFF, not
      // 0xFFFFFFFF.
      dwNumber = pValue->uiVal;
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      dwNumber = pValue->ulVal;
      break;
    case VT_I1:
    case VT_UI1:
      dwNumber = pValue->bVal;
      break;
    case VT_BSTR:
    case VT_LPWSTR:
    case VT_LPSTR: {
      CString strText;
      if (pValue->vt == VT_LPSTR) {
        // A VARIANT keeps these pointers in its by-reference slot.
        const auto* psz = static_cast<const char*>(pValue->byref);
        if (psz == nullptr) ThrowInvalidColor();
        strText = CString(psz);
      } else {
        // A null BSTR, by convention an empty string, is refused here before any parsing.
        LPCWSTR lpsz = pValue->vt == VT_BSTR ? pValue->bstrVal : static_cast<LPCWSTR>(pValue->byref);
        if (lpsz == nullptr) ThrowInvalidColor();
        strText = lpsz;
      }
      COLORREF clr = 0;
      if (!KTPMarkupParseColor(strText, &clr)) ThrowInvalidColor();
      // The text's own alpha stands ("Transparent" stays transparent).
      return clr;
    }
    default:
      ThrowInvalidColor();
  }
  // A number with an empty top byte counts as having no alpha and is made opaque: 0x0000FF becomes
  // 0xFF0000FF, while 0x800000FF keeps its alpha of 0x80. A number therefore cannot ask for alpha
  // 0; text can, as it returns above.
  return dwNumber < 0x1000000 ? (dwNumber | 0xFF000000) : dwNumber;
}

}  // namespace

CKTPMarkupContextInternalDispatch::CKTPMarkupContextInternalDispatch(CKTPMarkupContext* pContext)
    : m_pContext(pContext) {
  // GetIDispatch works on an MFC object only after this call.
  EnableAutomation();
}

CKTPMarkupContext* CKTPMarkupContextInternalDispatch::Context() const {
  // The exception leaves through MFC's dispatch code, so the script sees a failed call instead of
  // a null pointer being used.
  if (m_pContext == nullptr) AfxThrowOleException(E_UNEXPECTED);
  return m_pContext;
}

void CKTPMarkupContextInternalDispatch::SetMethod(LPDISPATCH pObject, LPCWSTR lpszName) {
  // A missing object or name is ignored without an error, even before the context is tested;
  // SetHandler passes a null object on to the map.
  if (pObject == nullptr || lpszName == nullptr) return;
  Context()->GetDelegateMap()->SetMethod(pObject, lpszName);
}

void CKTPMarkupContextInternalDispatch::SetHandler(LPDISPATCH pObject) {
  Context()->GetDelegateMap()->SetHandler(pObject);
}

LPDISPATCH CKTPMarkupContextInternalDispatch::CreateObject(LPCWSTR lpszTag) {
  CKTPMarkupContext* pContext = Context();
  // A null or unknown tag yields a null object, not an exception, so the script has to test the
  // result.
  CKTPMarkupType* pType = lpszTag ? CKTPMarkupType::LookupTag(lpszTag) : nullptr;
  if (pType == nullptr) return nullptr;
  CKTPMarkupObject* pObject = pContext->CreateMarkupObject(pType);
  // The caller receives the object's one reference.
  return pObject ? pObject->GetIDispatch(FALSE) : nullptr;
}

LPDISPATCH CKTPMarkupContextInternalDispatch::CreateSolidBrush(const VARIANT& varColor) {
  // Called only for its test: the brush does not use the context, but a call without one fails
  // before the colour is looked at.
  Context();
  const COLORREF clr = ColorOfVariant(varColor);
  // Splits the value again: 0x800000FF gives alpha 0x80 and colour 0x0000FF, which is red, as
  // COLORREF keeps red in the low byte.
  auto* pBrush = new CKTPMarkupSolidColorBrush(static_cast<BYTE>(clr >> 24), clr & 0xFFFFFF);
  return pBrush->GetIDispatch(FALSE);
}

LPDISPATCH CKTPMarkupContextInternalDispatch::CreateThickness(long nLeft, long nTop, long nRight, long nBottom) {
  Context();
  auto* pThickness = new CKTPMarkupThickness(nLeft, nTop, nRight, nBottom);
  return pThickness->GetIDispatch(FALSE);
}

LPDISPATCH CKTPMarkupContextInternalDispatch::Parse(LPCWSTR lpszText) {
  CKTPMarkupContext* pContext = Context();
  // Comes before the null test and the depth check, so even a call that builds nothing resets the
  // context's state.
  pContext->ResetState();
  if (lpszText == nullptr) return nullptr;
  // Parse and ValidateXML share this counter, so scripts that alternate between them meet the same
  // limit.
  CNestedBuild nested(m_nBuildDepth);
  // Declared before the parser and builder, hence destroyed after them: the builder's context
  // outlives it.
  CContextHold hold(pContext);
  CKTPMarkupParser parser;
  // The second pointer is the end of the text, just past its last character. Failure here or in
  // the builder returns null without a reason; ValidateXML returns the message.
  if (!parser.LoadFromText(lpszText, lpszText + wcslen(lpszText)) || parser.GetDocument() == nullptr) return nullptr;
  CKTPMarkupBuilder builder(pContext);
  CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
  // The caller receives the root's one reference.
  return pRoot ? pRoot->GetIDispatch(FALSE) : nullptr;
}

BSTR CKTPMarkupContextInternalDispatch::ValidateXML(LPCWSTR lpszText) {
  CKTPMarkupContext* pContext = Context();
  pContext->ResetState();
  // No text counts as valid. Each result is a fresh BSTR that passes to the caller.
  if (lpszText == nullptr) return ::SysAllocString(L"Done.");
  CNestedBuild nested(m_nBuildDepth);
  CContextHold hold(pContext);
  CKTPMarkupParser parser;
  if (!parser.LoadFromText(lpszText, lpszText + wcslen(lpszText)) || parser.GetDocument() == nullptr)
    return ::SysAllocString(parser.GetErrorMessage());
  CKTPMarkupBuilder builder(pContext);
  CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
  // The text parsed but no tree came of it, so the message is the builder's, not the parser's.
  // SysAllocString copies it before the builder is destroyed.
  if (pRoot == nullptr) return ::SysAllocString(builder.GetErrorMessage());
  // Only checked: nothing of the tree goes on running (its scripts' timeouts
  // and handlers would act on a tree no one has).
  pRoot->Release();
  pContext->ResetScript();
  return ::SysAllocString(L"Done.");
}

BOOL CKTPMarkupContextInternalDispatch::GetEnableGdiPlus() { return Context()->IsGdiPlusEnabled(); }

void CKTPMarkupContextInternalDispatch::SetEnableGdiPlus(BOOL bEnable) { Context()->EnableGdiPlus(bEnable); }

// There is no separate flag: awareness is read from whether the context has a DPI object.
BOOL CKTPMarkupContextInternalDispatch::GetDpiAware() { return Context()->GetDpi() != nullptr; }

void CKTPMarkupContextInternalDispatch::SetDpiAware(BOOL bAware) { Context()->EnableDpiScaling(bAware, nullptr); }

LPDISPATCH CKTPMarkupContextInternalDispatch::GetToolTipContext() {
  // The context has no tooltip controller of its own yet.
  Context();
  return nullptr;
}

LPDISPATCH CKTPMarkupContextInternalDispatch::GetIcons() {
  CKTPImageManager* pManager = Context()->GetImageManager();
  // TRUE adds a reference for the caller, as this manager already existed; the creating methods
  // pass FALSE to hand over the one they made.
  return pManager ? pManager->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupContextInternalDispatch::SetIcons(LPDISPATCH pIcons) {
  CKTPMarkupContext* pContext = Context();
  CKTPImageManager* pManager = nullptr;
  if (pIcons) {
    // FromIUnknown yields an object only for MFC's own dispatch implementation, and the downcast
    // rejects other classes. Both cases end in E_INVALIDARG before SetImageManager, so the current
    // manager stays; a null pIcons passes null on to it.
    pManager = DYNAMIC_DOWNCAST(CKTPImageManager, CKTPCmdTarget::FromIUnknown(pIcons));
    if (pManager == nullptr) AfxThrowOleException(E_INVALIDARG);
  }
  pContext->SetImageManager(pManager);
}

void CKTPMarkupContextInternalDispatch::FreezeUpdates() { Context()->FreezeUpdates(); }

void CKTPMarkupContextInternalDispatch::UnfreezeUpdates() { Context()->UnfreezeUpdates(); }

long CKTPMarkupContextInternalDispatch::GetDefaultSmoothingMode() { return Context()->GetDefaultSmoothingMode(); }

void CKTPMarkupContextInternalDispatch::SetDefaultSmoothingMode(long nMode) {
  // The cast loses nothing, as long and int are both 32 bits on Windows.
  Context()->SetDefaultSmoothingMode(static_cast<int>(nMode));
}

BOOL CKTPMarkupContextInternalDispatch::GetDefaultTextSmoothingEnabled() {
  return Context()->GetDefaultTextSmoothing();
}

void CKTPMarkupContextInternalDispatch::SetDefaultTextSmoothingEnabled(BOOL bEnabled) {
  Context()->SetDefaultTextSmoothing(bEnabled);
}
