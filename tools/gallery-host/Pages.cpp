#include "tools/gallery-host/Pages.h"

namespace galleryhost {

// New pages go at the end, one line each.
const std::vector<Page>& allPages() {
  static const std::vector<Page> pages = {
      {L"services", L"Toolkit services", shootServicesPage},
  };
  return pages;
}

}  // namespace galleryhost
