#pragma once
// CKTPMarkupStyle ("Style"): property values (setters) for elements of one
// target type, optionally based on another style and carrying property
// triggers.
//
// A style loads unsealed: its setters are resolved as they arrive (names to
// property objects, texts to values of the property's type). Its first user
// seals it: the setters, over those of the BasedOn chain, become a value
// table read by property index, and the style leaves its logical parent so
// that one style serves many elements. A sealed style never changes.
//
// The elements that use styles (input elements, the layer above) keep the
// style, its active triggers and the trigger values; this class answers the
// style's own values and resources.

#include "toolkit/markup/styles/KTPMarkupTrigger.h"

class CKTPMarkupProperties;
class CKTPMarkupType;

class CKTPMarkupStyle : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupStyle)

 public:
  CKTPMarkupStyle();
  ~CKTPMarkupStyle() override;

  CKTPMarkupSetterCollection* GetSetters() const { return m_pSetters; }
  // NULL when the BasedOn value is not a style.
  CKTPMarkupStyle* GetBasedOn() const;
  // NULL when the TargetType value is not a type.
  CKTPMarkupType* GetTargetType() const;
  CKTPMarkupTriggerCollection* GetTriggers() const;
  // Takes over the collection's reference.
  void SetTriggers(CKTPMarkupTriggerCollection* pTriggers);

  // The sealed value of the property (borrowed); NULL before sealing.
  CKTPMarkupObject* GetStyleValue(const CKTPMarkupDependencyProperty* pProperty) const;
  // Builds the value table once (sealing the BasedOn chain below first);
  // later calls do nothing.
  void Seal();
  BOOL IsSealed() const { return m_bSealed; }
  // A resource of the style's own Resources (KTPMarkupFindResource from
  // the style, which never looks above it).
  CKTPMarkupObject* FindResource(CKTPMarkupObject* pKey);

  // Load-time resolution of a setter (or a trigger's own Property and
  // Value) against the TargetType; nothing without a target type. Raises
  // "Must specify both Property and Value for Setter." and "Cannot find the
  // Style Property '%ls'".
  void ResolveSetter(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pSetter);
  // The trigger, then each of its setters.
  void ResolveTrigger(CKTPMarkupBuilder* pBuilder, CKTPMarkupTrigger* pTrigger);

  // Setters are resolved and added; other content raises a load error.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  // Triggers are resolved before the collection is stored; a BasedOn
  // style whose own chain is kMaxBasedOnDepth long already raises "A
  // BasedOn chain may not be longer than %d styles".
  void SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                         CKTPMarkupObject* pValue) override;

  // The longest BasedOn chain below a style that markup may build and that
  // triggers follow. (Code may build longer ones: sealing and release walk
  // a chain in a loop. Scripts have no member that sets BasedOn.)
  static constexpr int kMaxBasedOnDepth = 64;

  static CKTPMarkupDependencyProperty* m_pResourcesProperty;
  static CKTPMarkupDependencyProperty* m_pTargetTypeProperty;
  static CKTPMarkupDependencyProperty* m_pBasedOnProperty;
  static CKTPMarkupDependencyProperty* m_pTriggersProperty;
  // The "Style" property of elements: registered by the input element,
  // which sets this when it registers it. Resource lookups read an
  // element's explicit style through it.
  static CKTPMarkupDependencyProperty* m_pElementStyleProperty;

 private:
  // Puts the setters' values into the value table over what is there.
  void ApplySetters();
  // Lets go of the BasedOn chain below a style that is going, in a loop.
  void ReleaseBasedOnChain();

  CKTPMarkupSetterCollection* m_pSetters = nullptr;
  BOOL m_bSealed = FALSE;
  CKTPMarkupProperties* m_pValues = nullptr;
  // Set while sealing: a BasedOn chain that comes back to this style (made
  // in code; markup cannot name a style before it exists) ends there.
  BOOL m_bSealing = FALSE;
};

// The style of a type's elements when they have none (one per type and
// thread): seals the style and hands its reference to the type.
void KTPMarkupSetDefaultStyle(CKTPMarkupType* pType, CKTPMarkupStyle* pStyle);
// The type's default style, sealed, or NULL (borrowed).
CKTPMarkupStyle* KTPMarkupGetDefaultStyle(const CKTPMarkupType* pType);
