#pragma once
// The "command-bars format" page's layout saved and loaded through the
// command bars' persistence, in the property exchange's archive form, as a
// program keeps its users' bars between sessions. UI thread.

#include "platform/platform.h"

#include <optional>
#include <string>
#include <vector>

namespace galleryhost {

class FormatFrame;

// The owner's bars as bytes; nothing, with the reason, when saving failed.
std::optional<std::vector<BYTE>> saveFormatLayout(FormatFrame& frame, std::wstring& error);
// The bars of those bytes in place of the owner's, which stay as they were
// when loading fails (false, with the reason).
bool loadFormatLayout(FormatFrame& frame, const std::vector<BYTE>& bytes, std::wstring& error);

}  // namespace galleryhost
