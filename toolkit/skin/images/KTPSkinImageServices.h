#pragma once
// What the skin images take from the active skin: whether alpha images are
// premultiplied when loaded, and the skin manager's colour filters. One place,
// so that the images do not depend on how the manager keeps them.
#include <windows.h>

class CKTPSkinManager;

namespace KTPSkinImageServices {

// TRUE unless the active skin's schema turned premultiplying off (also
// without a skin).
BOOL PreMultiplyImages();
// The skin manager's colour filters, found before an image takes its lock:
// applying them then asks the manager for nothing and takes no lock (the
// filters are plain colour functions, fixed while the manager draws).
class CColorFilters {
 public:
  CColorFilters();
  // TRUE when there are filters to apply.
  BOOL Exist() const { return m_pManager != nullptr; }
  // Passes a colour (red in the low byte) through the filters.
  void Apply(COLORREF& clr) const;

 private:
  CKTPSkinManager* m_pManager = nullptr;  // set only when it has filters
};

}  // namespace KTPSkinImageServices
