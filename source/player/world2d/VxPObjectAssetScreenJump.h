#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>

class VxModelObjectScreenJump;

// A trigger of a 2D world that makes the world jump to the screen or scene
// named like its own object model: a live character touching it sets it to
// state 1 at its next update, which makes the jump (pausing the world when
// "Pause Current World" is set, at the last checkpoint for
// "kStartCheckpointJump"); the update after that sets it back to state 0.
class VxPObjectAssetScreenJump : public VxPObjectAsset {
public:
    explicit VxPObjectAssetScreenJump(const std::shared_ptr<VxModelObject>& model);
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // The trigger body: contacts with every body, neither falling nor
    // pushing.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // A player character in neither state 4 nor 7 asks for state 1.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;
    // State 1 jumps, then asks for state 0.
    void setState(std::int32_t state) override;
    void update(float dt) override;

private:
    std::shared_ptr<VxModelObjectScreenJump> m_jump;
    // Set by a jump: state 0 is wanted at the next update.
    bool m_idleWanted = false;
};
