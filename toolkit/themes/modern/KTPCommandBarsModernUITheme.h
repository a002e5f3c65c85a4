#pragma once
// CKTPCommandBarsModernUITheme: the command-bar look the markup-drawn looks
// stand on. It is the flat look without popup shadows, with the image
// switches of the modern looks and no margin around message bars, and it
// owns a markup context (with a DPI scaler of its own) into which its frame
// painters load their parts. The context is made by the constructor and
// released, its handlers, caches and theme colours cleared, by the
// destructor; elements still alive then keep the context itself until they
// go. The process-wide resource images are the store the look's INI values
// come from. UI thread only.
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

class CKTPMarkupContext;
class CKTPResourceImages;

class CKTPCommandBarsModernUITheme : public CKTPCommandBarsOfficeXPTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsModernUITheme)
 public:
  CKTPCommandBarsModernUITheme();
  ~CKTPCommandBarsModernUITheme() override;

  void RefreshMetrics() override;
  BOOL IsModernUIStyle() override { return TRUE; }

  // --- The look's own operations, after the flat look's. ---
  // The look's markup context, still owned by the look; null only when the
  // markup engine is not linked.
  virtual CKTPMarkupContext* GetMarkupContext();

 protected:
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  CKTPResourceImages* m_pResourceImages = nullptr;
};
