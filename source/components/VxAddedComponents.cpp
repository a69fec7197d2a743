#include "components/VxAddedComponents.h"

#include "core/VxLog.h"
#include "core/VxModel.h"

#include <algorithm>
#include <chrono>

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
    ++refused_;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (lineTime_ >= 0.0 && now - lineTime_ < 1.0) {
        return false;
    }
    const std::string className = owner != nullptr ? owner->className() : std::string();
    const unsigned id = owner != nullptr ? owner->id() : 0u;
    const std::string ownerName = owner != nullptr ? owner->name() : std::string();
    if (containerFull) {
        log("[VxCompound] component \"%s\" \"%s\" of %s %u \"%s\" refused: it holds %zu components that scripts "
            "added, the most one keeps (%zu refused since the last line)",
            kind.c_str(), name.c_str(), className.c_str(), id, ownerName.c_str(), maxPerContainer_, refused_);
    } else {
        log("[VxCompound] component \"%s\" \"%s\" of %s %u \"%s\" refused: the scene holds %zu components that "
            "scripts added, the most it keeps (%zu refused since the last line)",
            kind.c_str(), name.c_str(), className.c_str(), id, ownerName.c_str(), maxPerScene_, refused_);
    }
    lineTime_ = now;
    refused_ = 0;
    return false;
}

void VxAddedComponents::release(std::size_t count)
{
    held_ -= std::min(count, held_);
}
