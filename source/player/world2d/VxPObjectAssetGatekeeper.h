#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>

class VxModelObjectGatekeeper;

// A gate of a 2D world: it counts the contacts of characters (and actors)
// and lets the first "Passed Amount" of them pass; the character of every
// further contact is removed at its next update. One character touching
// twice counts twice.
class VxPObjectAssetGatekeeper : public VxPObjectAsset {
public:
    explicit VxPObjectAssetGatekeeper(const std::shared_ptr<VxModelObject>& model);
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // The trigger body: contacts with every body, neither falling nor
    // pushing.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // Counts a character's contact; past the amount, the character goes.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;

    std::int32_t passedCount() const { return m_passedCount; }

private:
    std::shared_ptr<VxModelObjectGatekeeper> m_gatekeeper;
    std::int32_t m_passedCount = 0;
};
