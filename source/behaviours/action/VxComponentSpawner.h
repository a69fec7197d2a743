#pragma once

#include "behaviours/action/VxActionComponent.h"

#include <cstdint>
#include <optional>
#include <string>

// A true on any input builds, under the scene, the entity of the unit or
// actor asset whose id "Spawn Asset" holds (through a new entity model
// registered for it, which leaves the model store again with the entity),
// or every entity model of the level section of that id, in child order;
// each new entity goes out on "Object" before the next is built.
class VxComponentSpawner : public VxActionComponent {
public:
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    // The id at the start of the text: leading blanks, then decimal digits
    // (trailing text ignored); nothing without digits or beyond 32 bits.
    static std::optional<std::uint32_t> assetId(const std::string& text);
};
