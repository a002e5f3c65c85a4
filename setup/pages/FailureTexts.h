#pragma once
// Which texts the progress page shows for each failure the install worker
// reports: one row per kind, looked up by kind, so that a new kind is one new
// row (and one new line in the test that walks every kind). Unknown kinds get
// the general "Installation failed." texts. Pure lookup and formatting on the
// current text table; no windows.

#include <cstdint>
#include <string>

#include "Kestro/product/TextIds.h"

namespace Kestro {

// What a text's fields are filled with.
enum class FailureFields {
  None,
  Code,                     // %d: the failure code
  PackageTag,               // %s: the product's package tag
  PackageTagAndCode,        // %s %d
  TargetFolder,             // %s
  PreviousAndTargetFolder,  // %s %s
  PrerequisiteVersions,     // %s %s: the runtime versions to install by hand
};

struct FailureTextRow {
  int32_t kind;
  TextId heading;
  FailureFields headingFields;
  TextId body;
  FailureFields bodyFields;
  // Heading when the failure code is 0, where it differs from `heading` (a
  // file-access failure without a system error has no "(%d)" to show).
  TextId headingWithoutCode;
  // Yes/No question instead of an error: Yes goes on with the installation.
  bool question = false;
};

// The facts a failure text may name.
struct FailureFacts {
  std::wstring previousFolder;
  std::wstring targetFolder;
  std::wstring packageTag;
  int32_t code = 0;
};

struct FailureMessage {
  std::wstring heading;
  std::wstring body;
  bool question = false;
};

// InstallWorkerListener::onError kinds (InstallErrorKind).
FailureMessage installErrorMessage(int32_t kind, const FailureFacts& facts);
// InstallWorkerListener::onInstallFailed kinds (InstallFailureKind).
FailureMessage installFailureMessage(int32_t kind, const FailureFacts& facts);

}  // namespace Kestro
