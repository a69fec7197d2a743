#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {

// One joint of a skeleton. Its local transform is its rest pose until
// animation values are set; it then keeps the last values applied (an update
// without new values, such as a second camera's pass, changes nothing).
// Several values set between two updates (two animations blending) are mixed
// by their weights: translation and scale linearly, rotation spherically.
class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& id);

    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    std::size_t getChildBoneCount() const { return _children.size(); }
    Bone3D* getChildBoneByIndex(std::size_t index) const
    {
        return index < _children.size() ? _children[index] : nullptr;
    }
    void addChildBone(Bone3D* bone);

    // The rest pose (relative to the parent bone).
    void setOriPose(const Mat4& pose) { _oriPose = pose; }
    const Mat4& getOriPose() const { return _oriPose; }

    // How a value mixes with the others of the same update.
    enum class BlendMode {
        // Mixed with the other BLEND values by weight (animations).
        BLEND = 0,
        // Applied after the BLEND values: this value replaces their mix (or,
        // without any, the pose shown) whatever its weight, and the weight
        // becomes the bone's (a joint set by hand, on a bone that an
        // animation drives or on one at rest, of weight 0).
        OVERRIDE = 1,
    };

    // An animation value for the next update: translation (3 floats), rotation
    // (quaternion x, y, z, w) and scale (3 floats), each may be null (that
    // part of the rest pose counts instead); `tag` names the source (a second
    // value of the same tag replaces the first); `weight` its share.
    void setAnimationValue(const float* trans, const float* rot, const float* scale, void* tag = nullptr,
                           float weight = 1.0f, BlendMode mode = BlendMode::BLEND);
    // The value the bone shows: the blend of the last update, or the pending
    // one when values were set since. Without any animation the rest pose with
    // weight 0.
    void getAnimationValue(Vec3* translation, Quaternion* rotation, Vec3* scale, float* weight) const;
    void clearBoneBlendState() { _blendStates.clear(); }

    // Recomputes the local and world transforms of this bone and of the bones
    // below it (world = the skeleton's space).
    void updateWorldMat();
    const Mat4& getWorldMat() const { return _world; }
    const Mat4& getLocalMat() const { return _local; }

private:
    struct BlendState {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        float weight = 1.0f;
        void* tag = nullptr;
        BlendMode mode = BlendMode::BLEND;
    };
    Bone3D() = default;
    ~Bone3D() override;
    // The mix of the pending values (there is at least one).
    BlendState blended() const;
    // The pose shown now as a value.
    BlendState current() const;

    std::string _name;
    Bone3D* _parent = nullptr;      // not retained
    std::vector<Bone3D*> _children; // retained
    Mat4 _oriPose;
    Mat4 _local;
    Mat4 _world;
    std::vector<BlendState> _blendStates;
    BlendState _last;
    bool _hasLast = false;
};

} // namespace engine
