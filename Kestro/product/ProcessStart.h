#pragma once
// The start-up steps every program of the family takes, in the order they
// must come: first useUserLocaleForConversions, then the program starts its
// toolkit and class library, then prepareProductProcess. The toolkit's own
// right-to-left flag lives above this library: the program sets it when
// prepareProductProcess says so. UI thread, once per process.

#include <cstdint>
#include <functional>

namespace Kestro {

// The user's default locale becomes the conversion locale and the standard
// library's global locale, so narrow text follows the user's code page.
void useUserLocaleForConversions();

// Fixes the product record, then selects and applies the language (the one
// chooseLanguage returns, read after the record is set; the product's default
// when empty), exports the product to the environment children inherit and
// switches the process to right-to-left for a right-to-left language.
// True when right-to-left is on.
bool prepareProductProcess(int32_t productId, uint32_t programKind, const std::function<int()>& chooseLanguage = {});

}  // namespace Kestro
