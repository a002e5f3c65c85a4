// The "parts" page: the looks' part painters called straight, without a
// window, each picture at 96 DPI, at 144 DPI and right to left.
#include "tools/gallery-host/parts/PartsPage.h"

#include "toolkit/common/system/KTPDpi.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

namespace {

// The toolkit's DPI while the scope lives.
class PartsPassDpi {
 public:
  explicit PartsPassDpi(int nDpi) : m_nX(KTPDpiHelper()->GetDPIX()), m_nY(KTPDpiHelper()->GetDPIY()) {
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
  }
  ~PartsPassDpi() { KTPDpiHelper()->Init(m_nX, m_nY, TRUE); }
  PartsPassDpi(const PartsPassDpi&) = delete;
  PartsPassDpi& operator=(const PartsPassDpi&) = delete;

 private:
  int m_nX, m_nY;
};

}  // namespace

void PartsPass::mirror(Board& board) const {
  if (rightToLeft) ::SetLayout(board.hdc(), LAYOUT_RTL);
}

void shootPartsPage(Album& album) {
  const PartsPass passes[] = {
      {96, false, L"", L""},
      {144, false, L"-144dpi", L"; at 144 DPI"},
      {96, true, L"-rtl", L"; right to left (the board mirrored as a right-to-left window's painters get it)"},
  };
  for (const PartsPass& pass : passes) {
    PartsPassDpi dpi(pass.dpi);
    shootPartsBars(album, pass);
    shootPartsScroll(album, pass);
  }
}

}  // namespace galleryhost
