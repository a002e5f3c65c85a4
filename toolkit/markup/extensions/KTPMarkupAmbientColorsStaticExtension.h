#pragma once
// "AmbientColors": colours and brushes that follow the application's ambient
// properties.
//
// AccentColor and AccentBrush follow ambient property 0 (the accent colour),
// StateColor and StateBrush ambient property 1. Each value observes the
// application: when its property changes, the colour object takes the new
// value in place and the brush sets its Color property (a property change
// its holders hear). Values are opaque whatever the ambient value's top
// byte. A value leaves the application's observers when it goes; it is told
// of changes on the thread that makes them.

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/values/KTPMarkupColor.h"

// The 32-bit value of an application ambient property (0 when there is no
// application or the value is not a number).
DWORD KTPMarkupGetAmbientValue(int nProperty);

class CKTPMarkupAmbientColor : public CKTPMarkupColor, public IKTPApplicationEvents {
 public:
  explicit CKTPMarkupAmbientColor(int nProperty);
  ~CKTPMarkupAmbientColor() override;

  int GetAmbientProperty() const { return m_nProperty; }
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;

 private:
  int m_nProperty;
};

class CKTPMarkupAmbientColorBrush : public CKTPMarkupSolidColorBrush, public IKTPApplicationEvents {
 public:
  explicit CKTPMarkupAmbientColorBrush(int nProperty);
  ~CKTPMarkupAmbientColorBrush() override;

  int GetAmbientProperty() const { return m_nProperty; }
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;

 private:
  int m_nProperty;
};

class CKTPMarkupAmbientColorsStaticExtensionProperty : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupAmbientColorsStaticExtensionProperty(LPCWSTR lpszName, int nProperty);
};

class CKTPMarkupAmbientColorsBrushStaticExtensionProperty : public CKTPMarkupStaticExtensionProperty {
 public:
  CKTPMarkupAmbientColorsBrushStaticExtensionProperty(LPCWSTR lpszName, int nProperty);
};

class CKTPMarkupAmbientColorsStaticExtension : public CKTPMarkupStaticExtension {
 public:
  CKTPMarkupAmbientColorsStaticExtension();
};

// Adds and removes an application observer without throwing: there may be
// no application any more when a value goes at exit.
void KTPMarkupObserveApplication(IKTPApplicationEvents* pObserver);
void KTPMarkupStopObservingApplication(IKTPApplicationEvents* pObserver);
