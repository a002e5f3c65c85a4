#pragma once
// What the gallery's picture series share: the shooter, the host window that
// owns the dialogs (as the programs' hidden host dialogs do) and the list of
// pictures with a line of English about each, which the driver script turns
// into the rows of its overview. UI thread.

#include "platform/platform.h"

#include <string>
#include <utility>
#include <vector>

#include "Kestro/product/OemProduct.h"
#include "tools/gallery/Shooter.h"

namespace gallery {

struct Gallery {
  explicit Gallery(const std::wstring& folder) : shooter(folder), folder(folder) {}

  // Adds a picture to the catalogue; returns its name.
  const std::wstring& plan(const std::wstring& name, const std::wstring& description) {
    catalogue.emplace_back(name, description);
    return catalogue.back().first;
  }

  Shooter shooter;
  std::wstring folder;
  CWnd* host = nullptr;
  std::vector<std::pair<std::wstring, std::wstring>> catalogue;
};

// The product's name as both programs put it in their captions and alerts.
inline std::wstring displayName() {
  const Kestro::OemProduct& product = Kestro::currentProduct;
  return Kestro::OemProduct::displayName(product.productId, product.programKind, product.flags);
}

// Setup's pages, the please-wait popup and Setup's alerts.
void shootSetup(Gallery& gallery);

// Uninstall's alerts and pages. Its dialog templates and banner are read from
// Uninstall.exe beside the gallery (the two programs number their resources
// alike, so one program cannot carry both sets).
void shootUninstall(Gallery& gallery);

}  // namespace gallery
