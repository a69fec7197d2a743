#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Bone3D;

// A node that follows one bone of its 3D sprite's skeleton: its transform is
// the bone's transform in the sprite's space times its own.
class AttachNode : public Node {
public:
    // Autoreleased; null without a bone.
    static AttachNode* create(Bone3D* attachBone);

    ~AttachNode() override;

    Bone3D* getAttachBone() const { return _attachBone; }
    const Mat4& getNodeToParentTransform() const override;

private:
    AttachNode() = default;

    Bone3D* _attachBone = nullptr; // retained
    mutable Mat4 _boneTransform;
};

} // namespace engine
