/*
 * Checks a component that a script wants to add against both limits and keeps the running total of
 * the scene. The container's own number comes in as an argument, so the total is the one count
 * changed here. What admit() accepted has to be given back through release(), or its place stays
 * taken.
 */
#include "components/VxAddedComponents.h"

#include "core/VxLog.h"
#include "core/VxModel.h"

#include <algorithm>

VxAddedComponents::VxAddedComponents(std::size_t maxPerContainer, std::size_t maxPerScene)
    : maxPerContainer_(maxPerContainer), maxPerScene_(maxPerScene)
{
}

bool VxAddedComponents::admit(std::size_t held, const VxModel* owner, const std::string& kind, const std::string& name)
{
    const bool containerFull = held >= maxPerContainer_;
    if (!containerFull && held_ < maxPerScene_) {
        ++held_;
        return true;
    }
    // Counts this refusal; 0 means that no line is due, so the names below are not gathered.
    const std::size_t refused = refusals_.count();
    if (refused == 0) {
        return false;
    }
    const std::string className = owner != nullptr ? owner->className() : std::string();
    const unsigned id = owner != nullptr ? owner->id() : 0u;
    const std::string ownerName = owner != nullptr ? owner->name() : std::string();
    if (containerFull) {
        log("[VxCompound] component \"%s\" \"%s\" of %s %u \"%s\" refused: it holds %zu components that scripts "
            "added, the most one keeps (%zu refused since the last line)",
            kind.c_str(), name.c_str(), className.c_str(), id, ownerName.c_str(), maxPerContainer_, refused);
    } else {
        log("[VxCompound] component \"%s\" \"%s\" of %s %u \"%s\" refused: the scene holds %zu components that "
            "scripts added, the most it keeps (%zu refused since the last line)",
            kind.c_str(), name.c_str(), className.c_str(), id, ownerName.c_str(), maxPerScene_, refused);
    }
    return false;
}

void VxAddedComponents::release(std::size_t count)
{
    // Held to the total, as the unsigned subtraction would wrap: releasing 5 of 3 leaves 0.
    held_ -= std::min(count, held_);
}
