/*
 * Copies the family's program names into the list that add_fth_exclusions takes, and returns that
 * call's result for the chosen registry view.
 */
#include "setup/install/HeapExclusions.h"

#include <list>

#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/registry/Registry.h"

namespace Kestro {

bool addHeapExclusions(vq7::RegistryView view)
{
    const std::list<vq7::tstring> names(Family::kHeapExclusionPrograms.begin(), Family::kHeapExclusionPrograms.end());
    return vq7::win32::add_fth_exclusions(names, vq7::registry_view_flag(view));
}

}  // namespace Kestro
