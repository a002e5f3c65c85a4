#pragma once
// Setup takes the family's programs out of the Fault Tolerant Heap: the list
// is Family::kHeapExclusionPrograms, the one Uninstall removes again
// (UninstallProgram::removeHeapExclusions). Names already on the list stay
// as they are; the list value must exist (Windows keeps it). Any thread.

#include "Kestro/vq7/registry/RegistryView.h"

namespace Kestro {

// Adds the family's programs to HKLM "SOFTWARE\Microsoft\FTH" "ExclusionList"
// in the given view; false when the value is missing or cannot be written.
bool addHeapExclusions(vq7::RegistryView view);

}  // namespace Kestro
