#pragma once
// A text of the current language with its fields filled in, the way the
// pages and alerts of both programs show them: the platform's wide printf,
// so %s takes a wide text.

#include <string>

namespace Kestro {

std::wstring formatText(const wchar_t* format, ...);

}  // namespace Kestro
