/*
 * Registers the markup classes once per process and takes the registry down at shutdown. Function
 * pointers from other libraries are collected in a fixed table first; registration then runs this
 * library's classes, those lists in the order they were added, and the thickness. Two flags steer
 * this: g_bRegistered stops a second pass and g_bTakenDown blocks any pass after shutdown. A list
 * is called only from within the registration pass, so it has to be in the table by then.
 */
#include "toolkit/markup/startup/KTPMarkupClassList.h"

#include "toolkit/markup/builder/KTPMarkupObjectProperty.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkContentElement.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/extensions/KTPMarkupExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/paths/KTPMarkupPathGeometry.h"
#include "toolkit/markup/script/KTPMarkupKtpScript.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorKey.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

namespace {
// Process-wide and unlocked: start-up and shutdown run on the thread that
// starts and stops the toolkit.
BOOL g_bRegistered = FALSE;
// Nothing sets this back to FALSE, so the sequence register, unregister, register ends with the
// last call doing nothing.
BOOL g_bTakenDown = FALSE;
// Slots 0 to g_nLists - 1 are filled, without gaps.
PFNKTPMARKUPREGISTERCLASSES g_pfnLists[8] = {};
int g_nLists = 0;

// This library's classes, in registration order.
void RegisterOwnClasses() {
  CKTPMarkupType::RegisterMarkupClass();
  CKTPMarkupObject::RegisterMarkupClass();
  CKTPMarkupDependencyProperty::RegisterMarkupClass();
  CKTPMarkupObjectProperty::RegisterMarkupClass();
  CKTPMarkupExtension::RegisterMarkupClass();
  CKTPMarkupPathData::RegisterMarkupClass();
  CKTPMarkupPathGeometry::RegisterMarkupClass();
  CKTPMarkupPathGeometryFigures::RegisterMarkupClass();
  CKTPMarkupGradientStop::RegisterMarkupClass();
  CKTPMarkupGradientStops::RegisterMarkupClass();
  CKTPMarkupGradientBrush::RegisterMarkupClass();
  CKTPMarkupLinearGradientBrush::RegisterMarkupClass();
  CKTPMarkupSolidColorBrush::RegisterMarkupClass();
  CKTPMarkupFrameworkElement::RegisterMarkupClass();
  CKTPMarkupCollection::RegisterMarkupClass();
  CKTPMarkupDoubleCollection::RegisterMarkupClass();
  CKTPMarkupResourceDictionary::RegisterMarkupClass();
  CKTPMarkupSetter::RegisterMarkupClass();
  CKTPMarkupSetterCollection::RegisterMarkupClass();
  CKTPMarkupStyle::RegisterMarkupClass();
  CKTPMarkupTrigger::RegisterMarkupClass();
  CKTPMarkupTriggerCollection::RegisterMarkupClass();
  CKTPMarkupBrush::RegisterMarkupClass();
  CKTPMarkupBrushKey::RegisterMarkupClass();
  CKTPMarkupUIElement::RegisterMarkupClass();
  CKTPMarkupVisual::RegisterMarkupClass();
  CKTPMarkupInputElement::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  CKTPMarkupDouble::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupBool::RegisterMarkupClass();
  CKTPMarkupColor::RegisterMarkupClass();
  // The script class registers this one from its own RegisterProperties as well, so a repeated
  // call has to stay harmless.
  CKTPMarkupString::RegisterMarkupClass();
  CKTPMarkupColorKey::RegisterMarkupClass();
  CKTPMarkupPoint::RegisterMarkupClass();
  CKTPMarkupPointCollection::RegisterMarkupClass();
  CKTPMarkupFrameworkContentElement::RegisterMarkupClass();
  CKTPMarkupKeyboardNavigation::RegisterMarkupClass();
  CKTPMarkupKtpScript::RegisterMarkupClass();
}
}  // namespace

// NULL, a function already in the table and a ninth distinct one all leave the table unchanged,
// and the caller gets no sign of it. Refusing duplicates keeps a list from being run twice in one
// pass.
void KTPMarkupAddClassList(PFNKTPMARKUPREGISTERCLASSES pfnRegisterClasses) {
  if (!pfnRegisterClasses || g_nLists == _countof(g_pfnLists)) return;
  for (int i = 0; i < g_nLists; ++i) {
    if (g_pfnLists[i] == pfnRegisterClasses) return;
  }
  g_pfnLists[g_nLists++] = pfnRegisterClasses;
}

void KTPMarkupEngineRegisterClasses() {
  if (g_bRegistered || g_bTakenDown) return;
  // Set before the work starts, so a call that comes back in from one of the lists returns at
  // once. If a registration throws, the flag stays set: a later call does not start over, and
  // unregistering still takes the registry down.
  g_bRegistered = TRUE;
  KTPMarkupInitializeRegistry();
  KTPMarkupInstallContextHooks();
  RegisterOwnClasses();
  // The lists run after this library's classes, so they can build on them. The count is read again
  // on each turn, so a list added by a running list is called in the same pass.
  for (int i = 0; i < g_nLists; ++i) g_pfnLists[i]();
  // The thickness comes last, after every list (a list that needs it
  // earlier registers it itself).
  CKTPMarkupThickness::RegisterMarkupClass();
}

void KTPMarkupEngineUnregisterClasses() {
  // Without a registration before it, this call changes nothing: g_bTakenDown stays FALSE and
  // registering is still possible later. It also makes a second shutdown call harmless.
  if (!g_bRegistered) return;
  g_bRegistered = FALSE;
  g_bTakenDown = TRUE;
  KTPMarkupTakeDownRegistry();
}

// Already nonzero while the registration pass is still running, and zero again as soon as the
// takedown begins.
int KTPMarkupEngineIsRegistered() { return g_bRegistered; }
