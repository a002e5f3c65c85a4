/*
 * Answers requests to save or load a frame's layout with a refusal: an empty or false result, the
 * reason in error, and the frame untouched.
 */
#include "tools/gallery-host/CommandBarsFormatLayout.h"

#include "tools/gallery-host/CommandBarsFormat.h"

namespace galleryhost {

std::optional<std::vector<BYTE>> saveFormatLayout(FormatFrame&, std::wstring& error) {
  error = L"the command bars cannot save a layout yet";
  return std::nullopt;
}

bool loadFormatLayout(FormatFrame&, const std::vector<BYTE>&, std::wstring& error) {
  error = L"the command bars cannot load a layout yet";
  return false;
}

}  // namespace galleryhost
