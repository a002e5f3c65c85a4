/*
 * Gives an element of the markup tree its effective property values, its event handlers and the
 * triggers of its style. A property change reaches OnPropertyChanged, which runs UpdateTriggers;
 * that rewrites the trigger values, a layer GetValueCore reads between the element's own values
 * and its style, and reports the differences through OnPropertyChanged again. Events travel from
 * RaiseEvent through InvokeHandlers to the delegates, upwards along the parents if the event
 * bubbles. Mouse capture, cursor queries and delegate names go out to the context through a table
 * of hooks. RegisterProperties has to run before the static properties and events are used, and
 * the hooks have to be set before markup binds an event.
 */
#include "toolkit/markup/input/KTPMarkupInputElement.h"

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupInputElement, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pCursorProperty = nullptr;
// The property and event pointers are shared by all elements and stay null until
// RegisterProperties fills them.
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pIsMouseOverProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pResourcesProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pStyleProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pIsKeyboardFocusedProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pIsFocusableProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupInputElement::m_pToolTipProperty = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseLeaveEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseEnterEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseRightButtonUpEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseRightButtonDownEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pMouseMoveEvent = nullptr;
CKTPMarkupRoutedEvent* CKTPMarkupInputElement::m_pLostMouseCaptureEvent = nullptr;
// Number of living elements that have ever had a style or an active trigger. It is changed with
// interlocked calls, and OnPropertyChanged reads it to skip the style work while it is 0.
volatile LONG CKTPMarkupInputElement::s_nStyledElements = 0;

namespace {
// Process-wide, unlocked: installed by the context's start-up before markup runs.
KTPMARKUPINPUTCONTEXTHOOKS g_hooks = {};

// Trigger updates nested deeper than this on one element are not run.
constexpr int kMaxTriggerDepth = 8;
}  // namespace

// The table is copied, so the caller's structure may go afterwards; NULL clears every hook. The
// callers here test a hook before using it: without one, capture and cursor requests do nothing,
// while an event set in markup fails with an exception.
void KTPMarkupSetInputContextHooks(const KTPMARKUPINPUTCONTEXTHOOKS* pHooks) {
  g_hooks = pHooks ? *pHooks : KTPMARKUPINPUTCONTEXTHOOKS{};
}

// The value classes come first because their types are passed to Register below, and
// CKTPMarkupStyle must be registered before its resources property is dereferenced for AddOwner.
void CKTPMarkupInputElement::RegisterProperties() {
  CKTPMarkupInt::RegisterMarkupClass();
  CKTPMarkupBool::RegisterMarkupClass();
  CKTPMarkupStyle::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupInputElement::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  m_pCursorProperty = Property::Register(L"Cursor", CKTPMarkupInt::GetClassType(), pOwner,
                                         new Metadata(nullptr, &KTPMarkupConvertCursor, &OnCursorChanged));
  // The default is false, so OnMouseLeave can go back to it by clearing the element's own value
  // instead of storing a false.
  m_pIsMouseOverProperty = Property::Register(L"IsMouseOver", CKTPMarkupBool::GetClassType(), pOwner,
                                              new Metadata(KTPMarkupCreateFalseValue()));
  m_pResourcesProperty = CKTPMarkupStyle::m_pResourcesProperty->AddOwner(pOwner);
  m_pStyleProperty = Property::Register(L"Style", CKTPMarkupStyle::GetClassType(), pOwner,
                                        new Metadata(nullptr, &OnStyleChanged));
  // The style code gets the pointer from here, so this must follow the Register call that creates
  // the property.
  CKTPMarkupStyle::m_pElementStyleProperty = m_pStyleProperty;
  m_pIsKeyboardFocusedProperty = Property::Register(L"IsKeyboardFocused", CKTPMarkupBool::GetClassType(), pOwner,
                                                    new Metadata(KTPMarkupCreateFalseValue(), ktpMarkupAffectsRender));
  m_pIsFocusableProperty = Property::Register(L"IsFocusable", CKTPMarkupBool::GetClassType(), pOwner,
                                              new Metadata(KTPMarkupCreateFalseValue()));
  m_pToolTipProperty = Property::Register(L"ToolTip", CKTPMarkupObject::GetClassType(), pOwner);

  m_pMouseLeaveEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseLeave", 0, pOwner);
  m_pMouseEnterEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseEnter", 0, pOwner);
  m_pMouseLeftButtonUpEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseLeftButtonUp", 0, pOwner);
  m_pMouseLeftButtonDownEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseLeftButtonDown", 0, pOwner);
  m_pMouseRightButtonUpEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseRightButtonUp", 0, pOwner);
  m_pMouseRightButtonDownEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseRightButtonDown", 0, pOwner);
  m_pMouseMoveEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"MouseMove", 0, pOwner);
  m_pLostMouseCaptureEvent = CKTPMarkupRoutedEvent::RegisterRoutedEvent(L"LostMouseCapture", 0, pOwner);
}

CKTPMarkupInputElement::CKTPMarkupInputElement() = default;

// Gives back each reference the element took: one per handler list entry, then the trigger
// collections, the dispatch handlers and the style.
CKTPMarkupInputElement::~CKTPMarkupInputElement() {
  if (m_pHandlers) {
    for (POSITION pos = m_pHandlers->GetStartPosition(); pos;) {
      CKTPMarkupRoutedEvent* pEvent = nullptr;
      CPtrList* pList = nullptr;
      m_pHandlers->GetNextAssoc(pos, pEvent, pList);
      if (pList == nullptr) continue;
      while (!pList->IsEmpty()) static_cast<CKTPMarkupDelegate*>(pList->RemoveTail())->Release();
      delete pList;
    }
    delete m_pHandlers;
    m_pHandlers = nullptr;
  }
  if (m_pActiveTriggers) m_pActiveTriggers->Release();
  if (m_pTriggerValues) m_pTriggerValues->Release();
  for (CKTPMarkupDelegate*& pDelegate : m_pDispatchHandlers) {
    if (pDelegate) pDelegate->Release();
    pDelegate = nullptr;
  }
  SetStyle(nullptr);
  // The flag stays set when a style is taken away, so an element is subtracted exactly once, here,
  // however often its style changed.
  if (m_bCountedAsStyled) ::InterlockedDecrement(&s_nStyledElements);
}

// ---- values ---------------------------------------------------------------------

CKTPMarkupObject* CKTPMarkupInputElement::GetValueCore(CKTPMarkupDependencyProperty* pProperty) const {
  // The first layer with a value wins: own value, trigger value, style, default style of the type.
  // If the style gives 1 and an active trigger 2, the property reads 2; an own value of 3 hides
  // both. A style without a value for the property still lets the default style answer.
  if (CKTPMarkupObject* pValue = CKTPMarkupObject::GetValueCore(pProperty)) return pValue;
  if (m_pTriggerValues) {
    if (CKTPMarkupObject* pValue = m_pTriggerValues->Get(pProperty)) return pValue;
  }
  if (m_pStyle) {
    if (CKTPMarkupObject* pValue = m_pStyle->GetStyleValue(pProperty)) return pValue;
  }
  // A process-wide test first: as long as no type has a default style, a property without a value
  // costs no look at the element's type.
  if (!CKTPMarkupType::AnyDefaultStyle()) return nullptr;
  const CKTPMarkupType* pType = GetType();
  if (pType && pType->GetDefaultStyle()) {
    if (CKTPMarkupStyle* pDefault = KTPMarkupGetDefaultStyle(pType)) return pDefault->GetStyleValue(pProperty);
  }
  return nullptr;
}

// Reads the effective value, so a trigger or style can supply it too; a value that is not a
// CKTPMarkupBool counts as FALSE.
BOOL CKTPMarkupInputElement::IsMouseOver() const {
  auto* pValue =
      static_cast<CKTPMarkupBool*>(KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), GetValue(m_pIsMouseOverProperty)));
  return pValue ? pValue->GetValue() : FALSE;
}

CKTPMarkupObject* CKTPMarkupInputElement::GetToolTip() const { return GetValue(m_pToolTipProperty); }

// The new style is referenced and stored before the old one is released, so anything the release
// sets off already finds the new style. This neither runs triggers nor notifies; callers such as
// UpdateStyle do that themselves.
void CKTPMarkupInputElement::SetStyle(CKTPMarkupStyle* pStyle) {
  if (pStyle == m_pStyle) return;
  if (pStyle) {
    pStyle->AddRef();
    CountAsStyled();
  }
  CKTPMarkupStyle* pOld = m_pStyle;
  m_pStyle = pStyle;
  if (pOld) pOld->Release();
}

// Counts the element once. It has to be called before a style or an active trigger can matter,
// since OnPropertyChanged ignores both while the count is 0.
void CKTPMarkupInputElement::CountAsStyled() {
  if (m_bCountedAsStyled) return;
  m_bCountedAsStyled = TRUE;
  ::InterlockedIncrement(&s_nStyledElements);
}

// Keeps m_pStyle in step with the Style property. A new value that is not a style clears m_pStyle;
// a style is sealed before the element starts to use it.
void CKTPMarkupInputElement::OnStyleChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs) {
  auto* pElement =
      static_cast<CKTPMarkupInputElement*>(KTPMarkupDynamicCast(CKTPMarkupInputElement::GetClassType(), pObject));
  if (pElement == nullptr) return;
  auto* pStyle = static_cast<CKTPMarkupStyle*>(KTPMarkupDynamicCast(CKTPMarkupStyle::GetClassType(), pArgs->m_pNewValue));
  if (pStyle) pStyle->Seal();
  pElement->SetStyle(pStyle);
}

// Asks the context to query the cursor again; an element outside a context has nobody to ask.
void CKTPMarkupInputElement::OnCursorChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs*) {
  if (g_hooks.pfnQueryCursor && pObject->GetMarkupContext()) g_hooks.pfnQueryCursor(pObject->GetMarkupContext());
}

void CKTPMarkupInputElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                               CKTPMarkupObject* pNewValue) {
  // The base's part (CKTPMarkupObject::OnPropertyChanged), inline: an
  // inherited change comes here for every element of a tree.
  KTPMarkupCallPropertyChanged(this, pProperty, pOldValue, pNewValue);
  // Most elements have no style and no triggers, and a change of an
  // inherited property reaches thousands of them: the type (shared by all
  // of them) and the count are asked before the element's own fields. An
  // element of this thread with a style or triggers is counted already.
  if (HasTypeDefaultStyle() || (s_nStyledElements != 0 && (m_pStyle || m_pActiveTriggers)))
    UpdateTriggers(pProperty, pNewValue);
}

// ---- class handlers -----------------------------------------------------------

void CKTPMarkupInputElement::OnMouseLeave(CKTPMarkupMouseEventArgs*) { SetValue(m_pIsMouseOverProperty, nullptr); }

// The change of IsMouseOver is what starts triggers on that property, by way of OnPropertyChanged.
void CKTPMarkupInputElement::OnMouseEnter(CKTPMarkupMouseEventArgs*) {
  SetValue(m_pIsMouseOverProperty, KTPMarkupCreateTrueValue());
}

void CKTPMarkupInputElement::OnMouseMove(CKTPMarkupMouseEventArgs*) {}

void CKTPMarkupInputElement::OnQueryCursor(CKTPMarkupQueryCursorEventArgs* pArgs) {
  auto* pCursor =
      static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), GetValue(m_pCursorProperty)));
  // Without a cursor value the query stays unhandled, so someone else can still answer it.
  if (pCursor == nullptr || pArgs == nullptr) return;
  pArgs->SetHandled(TRUE);
  // "None" (0) answers the query with no cursor at all.
  const WORD nId = LOWORD(pCursor->GetValue());
  // The number is a system cursor id: 32649 loads IDC_HAND. Cursors loaded with a null instance
  // are shared, so the receiver must not destroy them.
  pArgs->m_hCursor = nId ? ::LoadCursorW(nullptr, MAKEINTRESOURCEW(nId)) : nullptr;
}

void CKTPMarkupInputElement::OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs*) {}
void CKTPMarkupInputElement::OnMouseRightButtonUp(CKTPMarkupMouseButtonEventArgs*) {}
void CKTPMarkupInputElement::OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs*) {}
void CKTPMarkupInputElement::OnMouseRightButtonDown(CKTPMarkupMouseButtonEventArgs*) {}
void CKTPMarkupInputElement::OnLostMouseCapture(CKTPMarkupMouseEventArgs*) {}
void CKTPMarkupInputElement::OnMouseWheel(CKTPMarkupMouseWheelEventArgs*) {}

CKTPMarkupInputElement* CKTPMarkupInputElement::InputHitTest(int, int) { return nullptr; }

void CKTPMarkupInputElement::CaptureMouse() {
  if (g_hooks.pfnSetCapture && GetMarkupContext()) g_hooks.pfnSetCapture(GetMarkupContext(), this);
}

void CKTPMarkupInputElement::ReleaseMouseCapture() {
  if (g_hooks.pfnReleaseCapture && GetMarkupContext()) g_hooks.pfnReleaseCapture(GetMarkupContext());
}

// Focus belongs to the context's keyboard navigation; an element without a context ignores the
// request.
void CKTPMarkupInputElement::Focus() {
  if (CKTPMarkupContext* pContext = GetMarkupContext()) pContext->GetKeyboardNavigation()->Focus(this);
}

// ---- routed events ------------------------------------------------------------------

namespace {

// References taken on the objects of a route, given back when it goes
// (also when a handler raises).
class CRouteHold {
 public:
  CRouteHold() = default;
  // Releases in reverse order of adding, so the element that raised the event, added first, is let
  // go last.
  ~CRouteHold() {
    for (INT_PTR i = m_items.GetSize() - 1; i >= 0; --i) m_items[i]->Release();
  }
  // A copy would release the same references a second time.
  CRouteHold(const CRouteHold&) = delete;
  CRouteHold& operator=(const CRouteHold&) = delete;
  // The object must not be null; adding one twice is fine, as each entry has its own reference.
  void Add(CKTPMarkupObject* pObject) {
    pObject->AddRef();
    m_items.Add(pObject);
  }
  INT_PTR GetSize() const { return m_items.GetSize(); }
  CKTPMarkupObject* operator[](INT_PTR i) const { return m_items[i]; }

 private:
  CArray<CKTPMarkupObject*, CKTPMarkupObject*> m_items;
};

}  // namespace

// The table is created on first use, so a null m_pHandlers tells RaiseEvent quickly that the
// element has no handlers.
CMap<CKTPMarkupRoutedEvent*, CKTPMarkupRoutedEvent*, CPtrList*, CPtrList*>* CKTPMarkupInputElement::GetHandlers() {
  if (!m_pHandlers) m_pHandlers = new CMap<CKTPMarkupRoutedEvent*, CKTPMarkupRoutedEvent*, CPtrList*, CPtrList*>();
  return m_pHandlers;
}

void CKTPMarkupInputElement::AddHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate* pDelegate) {
  if (pEvent == nullptr || pDelegate == nullptr) return;
  // A reference to the map's own slot: for a new event operator[] makes a null entry, and the list
  // created next is stored straight into the map.
  CPtrList*& pList = (*GetHandlers())[pEvent];
  if (pList == nullptr) pList = new CPtrList(10);
  // Delegates run in the order they were added. One added twice is listed twice, runs twice and
  // needs two RemoveHandler calls.
  pList->AddTail(pDelegate);
  pDelegate->AddRef();
}

BOOL CKTPMarkupInputElement::RemoveHandler(CKTPMarkupRoutedEvent* pEvent, CKTPMarkupDelegate* pDelegate) {
  CPtrList* pList = nullptr;
  if (m_pHandlers == nullptr || !m_pHandlers->Lookup(pEvent, pList) || pList == nullptr) return FALSE;
  POSITION pos = pList->Find(pDelegate);
  if (pos == nullptr) return FALSE;
  // The list stays in the table even when this empties it, which is why InvokeHandlers also tests
  // for an empty list.
  pList->RemoveAt(pos);
  pDelegate->Release();
  return TRUE;
}

void CKTPMarkupInputElement::InvokeHandlers(CKTPMarkupObject* pSender, CKTPMarkupRoutedEventArgs* pArgs) {
  if (pArgs == nullptr || m_pHandlers == nullptr) return;
  CPtrList* pList = nullptr;
  if (!m_pHandlers->Lookup(pArgs->GetEvent(), pList) || pList == nullptr || pList->IsEmpty()) return;
  // The delegates as they are now, each held: a handler may remove the
  // next one, or drop this element and its table, while it runs.
  CRouteHold delegates;
  for (POSITION pos = pList->GetHeadPosition(); pos;)
    delegates.Add(static_cast<CKTPMarkupDelegate*>(pList->GetNext(pos)));
  // All delegates of the element run, even after one has marked the event handled. One added
  // meanwhile waits for the next raise, and one removed meanwhile still runs. An exception from
  // Execute skips the rest and goes on to the caller.
  for (INT_PTR i = 0; i < delegates.GetSize(); ++i)
    static_cast<CKTPMarkupDelegate*>(delegates[i])->Execute(pSender, pArgs);
}

// A bubbling event visits this element, then its input element ancestors, then the context's
// handlers. With a button in a panel in a window, a panel handler that sets handled keeps the
// event from the window and the context.
void CKTPMarkupInputElement::RaiseEvent(CKTPMarkupRoutedEventArgs* pArgs) {
  if (pArgs == nullptr || pArgs->GetEvent() == nullptr) return;
  if (!pArgs->GetEvent()->IsBubbling()) {
    if (m_pHandlers == nullptr) return;
    // A handler may drop the last outside reference of this element, so it is held until the
    // handlers are done.
    CRouteHold self;
    self.Add(this);
    InvokeHandlers(this, pArgs);
    return;
  }
  // The route is fixed before the first handler runs, each member held:
  // logical parents are not counted, and a handler may take elements out
  // of the tree while the event is on its way up.
  CRouteHold route;
  route.Add(this);
  const CKTPMarkupType* pInputType = GetClassType();
  for (CKTPMarkupObject* p = GetParent(); p; p = p->GetParent()) {
    // Parents of other kinds are walked through but left out, which makes the cast in the loop
    // below valid.
    if (p->IsKindOfType(pInputType)) route.Add(p);
  }
  for (INT_PTR i = 0; i < route.GetSize(); ++i) {
    auto* pElement = static_cast<CKTPMarkupInputElement*>(route[i]);
    // The sender is the element whose handlers run, not the one the event started from; the
    // context hook below gets the starting element.
    if (pElement->m_pHandlers) pElement->InvokeHandlers(pElement, pArgs);
    if (pArgs->IsHandled()) return;
  }
  if (g_hooks.pfnInvokeContextHandlers && GetMarkupContext())
    g_hooks.pfnInvokeContextHandlers(GetMarkupContext(), this, pArgs);
}

void CKTPMarkupInputElement::SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                                               CKTPMarkupObject* pValue) {
  // An event is set in markup like a property whose value is the handler's name; everything else
  // is the base class's business.
  if (pProperty == nullptr || !pProperty->IsEvent()) {
    CKTPMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
    return;
  }
  CKTPMarkupContext* pContext = GetMarkupContext();
  if (pContext == nullptr) CKTPMarkupBuilder::ThrowBuilderException(L"Markup Context is NULL");
  const CKTPMarkupString* pName = KTPMarkupAsString(pValue);
  // A value that is not a string is looked up as the empty name.
  LPCWSTR lpszName = pName ? pName->GetBuffer() : L"";
  CKTPMarkupDelegate* pDelegate = g_hooks.pfnGetDelegate ? g_hooks.pfnGetDelegate(pContext, lpszName) : nullptr;
  if (pDelegate == nullptr) CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"'%ls' delegate not found", lpszName);
  // AddHandler takes its own reference and nothing here releases pDelegate, so the hook must
  // return a pointer without an added reference, as CKTPMarkupDelegateMap::Resolve does. The cast
  // relies on the IsEvent test above.
  AddHandler(static_cast<CKTPMarkupRoutedEvent*>(pProperty), pDelegate);
}

// ---- styles and triggers ------------------------------------------------------------

void CKTPMarkupInputElement::UpdateStyle() {
  // An element without a style looks for a resource whose key is its type. The one found goes
  // straight to m_pStyle, not through the Style property, and is kept: later calls no longer
  // search.
  if (m_pStyle == nullptr) {
    if (CKTPMarkupType* pType = GetType()) {
      auto* pStyle = static_cast<CKTPMarkupStyle*>(
          KTPMarkupDynamicCast(CKTPMarkupStyle::GetClassType(), KTPMarkupFindResource(this, pType)));
      if (pStyle) {
        pStyle->Seal();
        SetStyle(pStyle);
      }
    }
  }
  // With a null property, all triggers of the style are judged against the element's current
  // values.
  if (m_pStyle) UpdateTriggers(nullptr, nullptr);
}

BOOL CKTPMarkupInputElement::ApplyStyleTriggers(CKTPMarkupStyle* pStyle, CKTPMarkupDependencyProperty* pProperty,
                                                CKTPMarkupObject* pValue) {
  return ApplyStyleTriggers(pStyle, pProperty, pValue, 0);
}

// Adds the matching triggers of a style and its based-on chain to the active ones. With pProperty,
// just the triggers on it are judged, against pValue; without it, each is judged against the
// current value of its own property. TRUE means at least one was added.
BOOL CKTPMarkupInputElement::ApplyStyleTriggers(CKTPMarkupStyle* pStyle, CKTPMarkupDependencyProperty* pProperty,
                                                CKTPMarkupObject* pValue, int nDepth) {
  // The depth limit also ends a chain of based-on styles that leads back to itself.
  if (pStyle == nullptr || nDepth > CKTPMarkupStyle::kMaxBasedOnDepth) return FALSE;
  // The based-on style goes first: step 3 of UpdateTriggers lets later triggers win, so the
  // derived style overrides its base.
  BOOL bApplied = ApplyStyleTriggers(pStyle->GetBasedOn(), pProperty, pValue, nDepth + 1);
  CKTPMarkupTriggerCollection* pTriggers = pStyle->GetTriggers();
  if (pTriggers == nullptr) return bApplied;
  // Backwards, so of triggers 0 and 1 matching in the same pass, 1 is added first and 0 wins a
  // property both set.
  for (int i = pTriggers->GetCount() - 1; i >= 0; --i) {
    CKTPMarkupTrigger* pTrigger = pTriggers->GetTrigger(i);
    CKTPMarkupDependencyProperty* pTriggerProperty = pTrigger ? pTrigger->GetProperty() : nullptr;
    if (pTriggerProperty == nullptr) continue;
    if (pProperty && pTriggerProperty != pProperty) continue;
    CKTPMarkupObject* pJudged = pProperty ? pValue : GetValue(pTriggerProperty);
    CKTPMarkupObject* pTriggerValue = pTrigger->GetValue();
    // A trigger without a value never matches, not even a property that has none.
    if (pTriggerValue == nullptr || !pTriggerValue->IsEqual(pJudged)) continue;
    if (!m_pActiveTriggers) {
      m_pActiveTriggers = new CKTPMarkupActiveTriggerCollection();
      CountAsStyled();
    }
    // The reference is for the collection; if Add refuses the trigger, it is given back and the
    // trigger does not count as applied.
    pTrigger->AddRef();
    if (!m_pActiveTriggers->Add(pTrigger)) {
      pTrigger->Release();
      continue;
    }
    bApplied = TRUE;
  }
  return bApplied;
}

namespace {

// What a property read before the triggers changed: its trigger value and
// its effective value, each held.
struct CTriggerChange {
  // Both pointers carry a reference, given back in step 4 of UpdateTriggers, because replacing the
  // trigger value could otherwise free them.
  CKTPMarkupObject* pOldTriggerValue;
  CKTPMarkupObject* pOldValue;
};

using CTriggerChangeMap =
    CMap<CKTPMarkupDependencyProperty*, CKTPMarkupDependencyProperty*, CTriggerChange, const CTriggerChange&>;

// Records the property's values once, before the first change to its trigger value.
void RecordBefore(CTriggerChangeMap& changes, CKTPMarkupObject* pElement, CKTPMarkupProperties* pTriggerValues,
                  CKTPMarkupDependencyProperty* pProperty) {
  CTriggerChange change = {};
  // The first record stands: later calls in the same update would see values already half changed.
  if (changes.Lookup(pProperty, change)) return;
  change.pOldTriggerValue = pTriggerValues ? pTriggerValues->Get(pProperty) : nullptr;
  // Must be read before the trigger value is set, since GetValue takes trigger values into
  // account.
  change.pOldValue = pElement->GetValue(pProperty);
  if (change.pOldTriggerValue) change.pOldTriggerValue->AddRef();
  if (change.pOldValue) change.pOldValue->AddRef();
  changes.SetAt(pProperty, change);
}

// Compares by content; two nulls are the same, a null and an object are not.
BOOL SameValue(const CKTPMarkupObject* pA, const CKTPMarkupObject* pB) {
  if (pA == nullptr || pB == nullptr) return pA == pB;
  return pA->IsEqual(pB);
}

}  // namespace

// Brings active triggers and trigger values up to date after pProperty changed to pNewValue, or
// for all triggers of the style when pProperty is null. The notifications at the end can come back
// here for another property, so one trigger may set off the next; m_nTriggerDepth ends endless
// rounds, with depths 0 to 7 running and the next call returning at once.
void CKTPMarkupInputElement::UpdateTriggers(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pNewValue) {
  if (m_nTriggerDepth >= kMaxTriggerDepth) return;
  // The common case, an element without a style or active triggers, costs
  // no look at its type: every property change of every element comes here.
  CKTPMarkupStyle* pStyle = m_pStyle;
  if (pStyle == nullptr && HasTypeDefaultStyle()) pStyle = KTPMarkupGetDefaultStyle(GetType());
  // Active triggers are enough to go on without a style: those left from an earlier style must
  // still be dropped when they stop matching.
  if (pStyle == nullptr && (m_pActiveTriggers == nullptr || m_pActiveTriggers->GetCount() == 0)) return;

  // The notifications below may run code that drops this element.
  CRouteHold self;
  // Declared before depth, so it is destroyed after it: the depth counter is a member of this
  // element, which must still exist when it is counted down.
  self.Add(this);
  struct CDepth {
    int& n;
    explicit CDepth(int& nDepth) : n(nDepth) { ++n; }
    ~CDepth() { --n; }
  } depth(m_nTriggerDepth);
  CTriggerChangeMap changes(10);
  changes.InitHashTable(17);
  BOOL bChanged = FALSE;

  // 1. Triggers on the property that the new value no longer matches. A
  // trigger without setters goes too: kept, it would be appended again each
  // time it matches.
  if (pProperty && m_pActiveTriggers) {
    // Backwards, because RemoveAt moves the later entries down.
    for (int i = m_pActiveTriggers->GetCount() - 1; i >= 0; --i) {
      CKTPMarkupTrigger* pTrigger = m_pActiveTriggers->GetTrigger(i);
      if (pTrigger->GetProperty() != pProperty || SameValue(pTrigger->GetValue(), pNewValue)) continue;
      if (CKTPMarkupSetterCollection* pSetters = pTrigger->GetSetters()) {
        for (int j = 0; j < pSetters->GetCount(); ++j) {
          CKTPMarkupDependencyProperty* pSetterProperty = pSetters->GetSetter(j)->GetProperty();
          if (pSetterProperty == nullptr) continue;
          RecordBefore(changes, this, m_pTriggerValues, pSetterProperty);
          // Cleared even if another active trigger sets the same property; step 3 puts that
          // trigger's value back.
          if (m_pTriggerValues) m_pTriggerValues->Set(pSetterProperty, nullptr);
        }
      }
      m_pActiveTriggers->RemoveAt(i);
      bChanged = TRUE;
    }
  }

  // 2. The style's triggers that match now.
  if (pStyle && ApplyStyleTriggers(pStyle, pProperty, pNewValue)) bChanged = TRUE;

  // 3. The trigger values again, from every active trigger in order: later
  // setters of a property win.
  if (bChanged && m_pActiveTriggers) {
    if (!m_pTriggerValues) m_pTriggerValues = new CKTPMarkupProperties(nullptr);
    for (int i = 0; i < m_pActiveTriggers->GetCount(); ++i) {
      CKTPMarkupSetterCollection* pSetters = m_pActiveTriggers->GetTrigger(i)->GetSetters();
      if (pSetters == nullptr) continue;
      for (int j = 0; j < pSetters->GetCount(); ++j) {
        CKTPMarkupSetter* pSetter = pSetters->GetSetter(j);
        CKTPMarkupDependencyProperty* pSetterProperty = pSetter->GetProperty();
        if (pSetterProperty == nullptr || !m_pTriggerValues->HasSlot(pSetterProperty)) continue;
        CKTPMarkupObject* pValue = pSetter->GetValue();
        // Compares with the value at this moment, not the final one. If two active triggers set 1
        // and then 2 and the value was 2, it goes to 1 and back to 2; the record still says 2, so
        // step 4 reports nothing.
        if (SameValue(pValue, m_pTriggerValues->Get(pSetterProperty))) continue;
        RecordBefore(changes, this, m_pTriggerValues, pSetterProperty);
        // The reference is handed to the trigger values; the setter keeps its own.
        if (pValue) pValue->AddRef();
        m_pTriggerValues->Set(pSetterProperty, pValue);
      }
    }
  }

  // 4. Every property whose trigger value changed hears of it, with its
  // effective values before and after.
  for (POSITION pos = changes.GetStartPosition(); pos;) {
    CKTPMarkupDependencyProperty* pChanged = nullptr;
    CTriggerChange change = {};
    changes.GetNextAssoc(pos, pChanged, change);
    // Read afresh for each property, as an earlier notification in this loop may have changed the
    // trigger values again.
    CKTPMarkupObject* pNow = m_pTriggerValues ? m_pTriggerValues->Get(pChanged) : nullptr;
    if (!SameValue(change.pOldTriggerValue, pNow)) {
      CKTPMarkupObject* pNewEffective = GetValue(pChanged);
      // Effective values are passed, so under an own value both may be the same object. This call
      // leads back to UpdateTriggers for triggers that watch pChanged.
      OnPropertyChanged(pChanged, change.pOldValue, pNewEffective);
      if (pChanged->GetFlags() & ktpMarkupInherits)
        NotifyDescendantsPropertyChanged(pChanged, change.pOldValue, pNewEffective);
    }
    if (change.pOldTriggerValue) change.pOldTriggerValue->Release();
    if (change.pOldValue) change.pOldValue->Release();
  }
}

// Styles the whole logical subtree, children before their parent. A null child ends its branch,
// and objects that are not input elements are passed over while their children are still visited.
void KTPMarkupApplyStyles(CKTPMarkupObject* pObject) {
  if (pObject == nullptr) return;
  const int nCount = pObject->GetLogicalChildrenCount();
  for (int i = 0; i < nCount; ++i) KTPMarkupApplyStyles(pObject->GetLogicalChild(i));
  if (pObject->IsKindOfType(CKTPMarkupInputElement::GetClassType()))
    static_cast<CKTPMarkupInputElement*>(pObject)->UpdateStyle();
}
