#pragma once
// The brand tables behind OemProduct's name functions (internal to this
// library). Each table is a list of rows keyed by one or more product ids;
// OemProduct.cpp holds the rules that pick a table and fall back to a default.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Kestro::ProductNames {

inline constexpr int32_t kNoId = -1;

// One text for up to five product ids. A row may carry a second text that
// replaces the first while a given flag bit is set in the product's flags.
struct Row {
    int32_t ids[5];
    const wchar_t* text;
    uint32_t flag = 0;
    const wchar_t* flaggedText = nullptr;
};

// The row naming id, or null.
constexpr const Row* find(std::span<const Row> rows, int32_t id) noexcept
{
    for (const Row& row : rows) {
        for (int32_t rowId : row.ids) {
            if (rowId == id) return &row;
        }
    }
    return nullptr;
}

// Display names.
extern const wchar_t* const kDefaultClientName;    // kind 7 without a row
extern const wchar_t* const kDefaultServerName;    // other kinds without a row
extern const wchar_t* const kMobilePlayerName;     // kind 9, every product
extern const std::span<const Row> clientNames;     // kind 7
extern const std::span<const Row> otherKindNames;  // kinds other than 7 and 9

// Full names.
extern const std::span<const Row> clientFullNames;        // kind 7 rows that differ
extern const std::span<const Row> mobilePlayerFullNames;  // branded players
extern const wchar_t* const kPlainMobilePlayerFullName;
extern const std::span<const Row> otherKindFullNames;  // fixed full names

// Edition words by program kind 0 to 9, and the brands with their own.
extern const wchar_t* const programKindEditions[10];
extern const wchar_t* const kEdition17Kind0;
extern const wchar_t* const kEdition41And47Kind0;
extern const wchar_t* const kEdition41And47OtherKinds;
extern const wchar_t* const kEdition29OtherKinds;

// Suite names (long descriptions).
extern const wchar_t* const kDefaultClientSuiteName;
extern const wchar_t* const kSuiteName23Kind7;  // followed by the trademark sign
extern const wchar_t* const kSuiteName23OtherKinds;
extern const std::span<const Row> clientSuiteNames;  // kind 7 rows (29 shared)

// Install folders.
extern const std::span<const Row> clientFolders;        // kind 7
extern const std::span<const Row> mobilePlayerFolders;  // branded players
extern const wchar_t* const kPlainMobilePlayerFolder;

// Registry and package tags (kind 7 brands with a short code).
extern const std::span<const Row> clientTags;
extern const wchar_t* const kMobilePlayerTag;

}  // namespace Kestro::ProductNames
