// The error text of a file or archive exception: the text of its cause (the
// generic one for a cause out of range) with the file's name filled in,
// copied into the caller's buffer and cut to fit.
#pragma once

#include <windows.h>

#include "platform/string/String.h"

namespace platform {

BOOL copyCauseText(const LPCWSTR* causeTexts, int causeCount, int cause, int genericCause, const CString& fileName,
                   LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext);

}  // namespace platform
