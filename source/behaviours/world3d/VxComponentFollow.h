#pragma once

#include "components/VxGraphComponent.h"
#include "engine/math/Vec3.h"

#include <vector>

class VxComponentAnimation3D;
class VxSprite3D;

// Lays copies of one 3D model component of its entity ("Model To Copy",
// hidden once copied) along the trail the entity leaves behind, "Space"
// node units apart, like the carriages of a train: copy 0 at the entity,
// each later one turned toward the copy before it, all offset by the
// source sprite's position. "Copies" gives their number; a float on it adds
// or removes copies at the end, never beyond kMaxCopies. The copies are
// children of the entity's scene. Each copy is a sprite the source component
// makes of its mesh, drawn with its own clone of the source sprite's first
// material and with the textures the source's meshes show when it is made:
// what the source shows later (a new colour, a new texture) changes no copy.
//
// The source component is checked every update and dropped once it has
// left its container (its sprite is read each time, never kept); without it
// the copies stay where they are. The trail keeps only the points the last
// copy needs plus one more segment. Without an owning entity nothing is
// copied.
class VxComponentFollow : public VxGraphComponent {
public:
    // The most copies one follower lays, whatever "Copies" asks: each copy
    // is a sprite drawn every frame, and placing them walks the trail once
    // per copy, so a huge count would exhaust memory and stall every frame.
    // Far more than a train of carriages needs.
    static constexpr int kMaxCopies = 256;

    ~VxComponentFollow() override;

    void init() override;
    void update(float dt) override;
    void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value) override;

    const std::vector<VxSprite3D*>& copies() const { return copies_; }
    const std::vector<engine::Vec3>& trail() const { return trail_; }
    VxComponentAnimation3D* sourceComponent() const { return sourceComponent_; }

private:
    // The source component while it is still in the container; forgets it
    // otherwise.
    VxComponentAnimation3D* liveSource();
    void addCopies(int count);
    void removeCopies(int count);
    void placeCopies(const VxSprite3D* source);
    void shortenTrail();

    VxComponentAnimation3D* sourceComponent_ = nullptr;
    // Retained: the scene holds them as children too.
    std::vector<VxSprite3D*> copies_;
    // Newest first.
    std::vector<engine::Vec3> trail_;
};
