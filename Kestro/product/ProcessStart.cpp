/*
 * Later steps build on earlier ones here: the product record must be set before a language is
 * chosen, and currentLanguage is read only after the selection, for the UI language id and the
 * right-to-left decision.
 */
#include "Kestro/product/ProcessStart.h"

#include <locale>

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductEnvironment.h"

namespace Kestro {

void useUserLocaleForConversions()
{
    const std::locale user = q5UserDefaultLocale();
    _q5_set_conversion_locale(user);
    std::locale::global(user);
}

bool prepareProductProcess(int32_t productId, uint32_t programKind, const std::function<int()>& chooseLanguage)
{
    currentProduct.set(productId, programKind);
    // Calling an empty std::function would throw, hence the test; the fallback reads the product
    // id stored one line above.
    LanguageTable::select(chooseLanguage ? chooseLanguage() : OemProduct::languageGroup(currentProduct.productId));
    Language::applyToProcess();
    UiLanguageId::instance().set(Language::primaryLangId(currentLanguage));
    exportProductEnvironment(currentProduct);
    if (!Language::isRightToLeft(currentLanguage)) return false;
    RightToLeft::instance().set(true);
    return true;
}

}  // namespace Kestro
