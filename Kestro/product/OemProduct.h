#pragma once
// The product record: which brand (product id) and which program of the
// family (program kind) this process belongs to, plus a few flags that pick
// alternative display names. Every name the user sees or the system stores is
// derived from it through the fixed tables of ProductNames.cpp.
//
// currentProduct is constant-initialised (product 0, kind 1, flags 0), so it
// can be read from any static initialiser. Only application start-up writes
// it, on the UI thread, before any other thread exists; afterwards it is read
// from any thread without a lock. The name functions never fail: an id
// without a row takes the table's default, so no name is ever null or empty
// (suiteName and editionName may be empty by design).

#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>
#include <vector>

namespace Kestro {

class OemProduct {
public:
    // Program kinds with a meaning of their own to the installer.
    static constexpr uint32_t kDesktopClient = 7;
    static constexpr uint32_t kMobilePlayer = 9;
    static constexpr uint32_t kMaxProgramKind = 9;

    // Flags selecting alternative display-name rows of a few brands.
    static constexpr uint32_t kFlagAltName40 = 0x40;
    static constexpr uint32_t kFlagAltName80 = 0x80;

    constexpr OemProduct(int32_t productId, uint32_t programKind) noexcept
        : productId(productId), programKind(programKind), flags(0)
    {
    }

    // True for ids 0 to 53 and 1000 to 1021.
    static constexpr bool isValidProductId(int32_t id) noexcept
    {
        return (id >= 0 && id <= 53) || (id >= 1000 && id <= 1021);
    }

    // Stores a valid id (an invalid one leaves the id as it was) and a kind up
    // to 9. False when either was refused; a refused kind does not undo an
    // accepted id.
    bool set(int32_t productId, uint32_t programKind) noexcept;

    // Window captions, headings and the "%s" of most texts. Never null/empty.
    static const wchar_t* displayName(int32_t productId, uint32_t programKind, uint32_t flags) noexcept;

    Q5String fullName() const;                    // name with its edition
    Q5String suiteName() const;                   // long description, may be empty
    Q5String installFolderName() const;           // last component(s) of the default folder
    Q5String registryTag() const;                 // package, MSI and message tag
    const wchar_t* editionName() const noexcept;  // may be empty, never null

    // Default language index (see Language.h) of a product.
    static int languageGroup(int32_t productId) noexcept;
    // Clears the list, then fills it with the offered language indices in
    // display order.
    static void offeredLanguages(int32_t productId, std::vector<int>& list);

    int32_t productId;
    uint32_t programKind;
    uint32_t flags;
};

// The process-wide record (see the header comment).
extern constinit OemProduct currentProduct;

}  // namespace Kestro
