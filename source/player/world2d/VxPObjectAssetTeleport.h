#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>

class VxModelObjectTeleport;

// One end of a portal of a 2D world. A character (or actor) touching a
// ready teleport becomes its target; from the next update on, the teleport
// sends a copy of the target to every other teleport of its group ("Group
// ID") that lies closer than its "Search Radius", on every frame while it
// keeps the target. A teleport that receives a copy is made immovable and
// takes nothing afterwards. "Delete Input Object" removes the target after a
// send, "Single Use" removes the teleport, "Exit Only" lets it only receive.
//
// A teleport that keeps its target (neither deleted nor removed) would copy
// it on every frame without end: it queues no further copy while
// `kMaxLiveCopies` copies it made are alive, and logs that once. Many
// teleports together queue none while `kMaxWorldCopies` copies made by the
// teleports of one world are alive (one line too). A "Search Radius" that is
// not a finite number above 0 reaches no teleport.
class VxPObjectAssetTeleport : public VxPObjectAsset {
public:
    static constexpr std::int32_t kMaxLiveCopies = 256;
    static constexpr std::int32_t kMaxWorldCopies = 1024;

    explicit VxPObjectAssetTeleport(const std::shared_ptr<VxModelObject>& model);
    // Takes its removal callback off the target.
    ~VxPObjectAssetTeleport() override;
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // The trigger body: contacts with every body, neither falling nor
    // pushing.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // Takes the other object as target when the teleport is ready for it.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;
    // State 1 sends the target to the group; state 7 lets the target go.
    void setState(std::int32_t state) override;
    // Sends while there is a target; nothing else.
    void update(float dt) override;

    // "Group ID" of the model (0 without a model).
    float groupId() const;
    // The target's removal callback: the teleport is ready again.
    void onTargetRemoved();

    VxPObjectAsset* target() const { return m_target; }
    // Copies this teleport queued or made that are not removed yet.
    std::int32_t liveCopies() const;

private:
    // Counts the copies of one teleport; shared with the copies' removal
    // callbacks, so that it outlives a teleport removed before its copies.
    struct CopyCount {
        std::int32_t live = 0;
        bool limitLogged = false;
    };

    void releaseTarget();
    // Whether the other teleport lies within the search radius.
    bool reaches(const VxPObject& other) const;
    // The count of the copies made by all teleports of that world.
    static std::shared_ptr<CopyCount> worldCopies(const void* world);

    std::shared_ptr<VxModelObjectTeleport> m_teleport;
    VxPObjectAsset* m_target = nullptr;
    std::shared_ptr<CopyCount> m_copies;
    std::shared_ptr<CopyCount> m_worldCopies;
};
