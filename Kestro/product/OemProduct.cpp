/*
 * Turns a product id, program kind and flags into names, folder, tag and language choices. Most
 * name methods follow one path: find a row for the id, let rowText choose between its two texts by
 * flag, and replace a null or empty result with a default, often displayName. Program kind is
 * tested before the tables because client, mobile player and the remaining kinds have separate
 * rules. The language functions depend on the id alone and return indices into languageTable.
 */
#include "Kestro/product/OemProduct.h"

#include "Kestro/product/ProductNames.h"
#include "Kestro/product/SymbolTable.h"

#include <initializer_list>
#include <string>

namespace Kestro {

constinit OemProduct currentProduct {0, 1};

namespace {

namespace names = ProductNames;

// Passes a null row on as null so that lookups can be chained and tested once with isEmpty. A
// matching flag selects flaggedText even if that is empty; the caller then takes its default, not
// the row's plain text.
const wchar_t* rowText(const names::Row* row, uint32_t flags) noexcept
{
    if (row == nullptr) return nullptr;
    if (row->flag != 0 && (flags & row->flag) != 0) return row->flaggedText;
    return row->text;
}

bool isEmpty(const wchar_t* text) noexcept
{
    return text == nullptr || *text == L'\0';
}

bool isOneOf(int32_t id, std::initializer_list<int32_t> ids) noexcept
{
    for (int32_t candidate : ids) {
        if (candidate == id) return true;
    }
    return false;
}

void trimTrailingBlanks(std::wstring& text)
{
    while (!text.empty()) {
        const wchar_t last = text.back();
        if (last != L' ' && last != L'\t' && last != L'\r' && last != L'\n' && last != L'\v' && last != L'\f') break;
        text.pop_back();
    }
}

}  // namespace

// The two parts are judged separately: set(11, 12) stores id 11 and set(60, 7) stores kind 7, yet
// both return false. The flags are not touched.
bool OemProduct::set(int32_t newProductId, uint32_t newProgramKind) noexcept
{
    const bool idAccepted = isValidProductId(newProductId);
    if (idAccepted) productId = newProductId;
    if (newProgramKind > kMaxProgramKind) return false;
    programKind = newProgramKind;
    return idAccepted;
}

const wchar_t* OemProduct::displayName(int32_t id, uint32_t kind, uint32_t flagSet) noexcept
{
    if (kind == kDesktopClient) {
        const wchar_t* text = rowText(names::find(names::clientNames, id), flagSet);
        return isEmpty(text) ? names::kDefaultClientName : text;
    }
    // The mobile player has one name for all products, so id and flags play no part.
    if (kind == kMobilePlayer) return names::kMobilePlayerName;
    const wchar_t* text = rowText(names::find(names::otherKindNames, id), flagSet);
    return isEmpty(text) ? names::kDefaultServerName : text;
}

const wchar_t* OemProduct::editionName() const noexcept
{
    // The brand exceptions must stay ahead of the general table, which would otherwise supply an
    // edition for them.
    if (productId == 11 || productId == 43) return L"";
    if (productId == 17) return programKind == 0 ? names::kEdition17Kind0 : L"";
    if (productId == 41 || productId == 47)
        return programKind == 0 ? names::kEdition41And47Kind0 : names::kEdition41And47OtherKinds;
    if (productId == 29) return programKind == 0 ? L"" : names::kEdition29OtherKinds;
    // programKind is a public field and may have been written without set, so the index is checked
    // here too.
    if (programKind <= kMaxProgramKind) return names::programKindEditions[programKind];
    return L"";
}

Q5String OemProduct::fullName() const
{
    if (programKind == kDesktopClient) {
        const wchar_t* text = rowText(names::find(names::clientFullNames, productId), flags);
        return Q5String(isEmpty(text) ? displayName(productId, programKind, flags) : text);
    }
    if (programKind == kMobilePlayer) {
        const wchar_t* text = rowText(names::find(names::mobilePlayerFullNames, productId), flags);
        return Q5String(isEmpty(text) ? names::kPlainMobilePlayerFullName : text);
    }

    // A fixed full name wins over the name assembled from parts below.
    const wchar_t* fixed = rowText(names::find(names::otherKindFullNames, productId), flags);
    if (!isEmpty(fixed)) return Q5String(fixed);

    std::wstring name = displayName(productId, programKind, flags);
    std::wstring edition = editionName();
    // With name N and edition E, product 17 of kind 0 becomes "N - E" and an ordinary product of
    // kind 0 "N E". For other kinds an ordinary product loses its edition even where editionName
    // supplies one, as for product 29.
    if (productId == 11 || productId == 17) {
        if (!edition.empty()) name += L" -";
    } else if (programKind != 0) {
        edition.clear();
    }
    std::wstring result = name + L" " + edition;
    // An empty edition leaves the joining blank at the end; it is removed here.
    trimTrailingBlanks(result);
    return Q5String(std::move(result));
}

Q5String OemProduct::suiteName() const
{
    if (programKind == kDesktopClient) {
        if (productId == 23) return Q5String(std::wstring(names::kSuiteName23Kind7) + symbolTable()[kSymbolTrademark]);
        const names::Row* row = names::find(names::clientSuiteNames, productId);
        return Q5String(row != nullptr ? row->text : names::kDefaultClientSuiteName);
    }
    if (programKind == kMobilePlayer) return Q5String();
    // No default stands behind this lookup, so the row for 29 must remain in clientSuiteNames.
    if (productId == 29) return Q5String(rowText(names::find(names::clientSuiteNames, 29), 0));
    if (productId == 23) return Q5String(names::kSuiteName23OtherKinds);
    return Q5String();
}

Q5String OemProduct::installFolderName() const
{
    const wchar_t* folder = nullptr;
    if (programKind == kDesktopClient) {
        folder = rowText(names::find(names::clientFolders, productId), flags);
    } else if (programKind == kMobilePlayer) {
        folder = rowText(names::find(names::mobilePlayerFolders, productId), flags);
        // A mobile player without its own row gets the common folder, not its display name as the
        // other kinds do.
        if (isEmpty(folder)) folder = names::kPlainMobilePlayerFolder;
    } else if (isOneOf(productId, {29, 1019, 1021})) {
        folder = rowText(names::find(names::clientFolders, productId), flags);
    }
    return Q5String(isEmpty(folder) ? displayName(productId, programKind, flags) : folder);
}

Q5String OemProduct::registryTag() const
{
    const wchar_t* tag = nullptr;
    if (programKind == kDesktopClient)
        tag = rowText(names::find(names::clientTags, productId), flags);
    else if (programKind == kMobilePlayer)
        tag = names::kMobilePlayerTag;
    // Kinds other than client and mobile player have no tag of their own, so changing their
    // display name changes their tag as well.
    return Q5String(isEmpty(tag) ? displayName(productId, programKind, flags) : tag);
}

int OemProduct::languageGroup(int32_t id) noexcept
{
    // The results are languageTable indices. Product 1016 also gets 5, which LanguageTable::find
    // then maps to the variant record.
    if (isOneOf(id, {6, 49, 50})) return 6;                                 // Japanese
    if (isOneOf(id, {34, 42, 48}) || (id >= 1000 && id <= 1021)) return 5;  // Korean
    return 0;                                                               // English
}

// Each list contains English and the index languageGroup returns for the same id; keep it so, or a
// product's default would be missing from its own choices. The order is that of display, not of
// the numbers.
void OemProduct::offeredLanguages(int32_t id, std::vector<int>& list)
{
    list.clear();
    if (isOneOf(id, {2, 17})) {
        list = {0, 1, 2, 3, 4};
    } else if (isOneOf(id, {5, 12})) {
        list = {0, 1, 2, 3, 4, 10, 11, 14, 19, 15, 16};
    } else if (id == 11) {
        list = {0, 2, 1, 3, 4, 9, 10, 11, 13, 12, 18, 14, 19, 15, 8};
    } else if (isOneOf(id, {22, 36})) {
        // Ids 1000 to 1006, 1010 and 1011 are not matched here and take the long list at the end,
        // which also includes Korean.
        list = {0, 2, 4};
    } else if (isOneOf(id, {34, 42, 1007, 1008, 1009}) || (id >= 1012 && id <= 1021)) {
        list = {0, 5};
    } else if (isOneOf(id, {41, 52})) {
        // The only list with Croatian (20), Serbian (24) and Hebrew (27).
        list = {0, 1, 2, 3, 4, 9, 20, 24, 5, 6, 7, 8, 10, 11, 13, 12, 18, 14, 19, 15, 21, 16, 22, 23, 27};
    } else if (id == 43) {
        list = {0, 1, 2, 3, 4, 5};
    } else {
        list = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8, 10, 11, 13, 14, 15, 21, 16, 22, 23};
    }
}

}  // namespace Kestro
