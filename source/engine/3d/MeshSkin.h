#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

#include <string>
#include <vector>

namespace engine {

class Bone3D;
class Skeleton3D;

// How a mesh's vertices follow the bones of a skeleton: the bones its blend
// indices name, in order, with their inverse bind poses.
class MeshSkin : public Ref {
public:
    // Skinned programs take at most this many bone matrices.
    static constexpr std::size_t MAX_MATRIX_PALETTE_SIZE = 60;

    // A skin of the named bones (a name the skeleton lacks keeps its place
    // with the identity), autoreleased; null without a skeleton.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                            const std::vector<Mat4>& invBindPose);

    ~MeshSkin() override;

    Skeleton3D* getSkeleton() const { return _skeleton; }
    std::size_t getSkinBoneCount() const { return _bones.size(); }
    Bone3D* getBoneByIndex(std::size_t index) const { return index < _bones.size() ? _bones[index] : nullptr; }
    // Per skin bone (at most MAX_MATRIX_PALETTE_SIZE): its world transform in
    // the skeleton times its inverse bind pose.
    const std::vector<Mat4>& getMatrixPalette();

private:
    MeshSkin() = default;

    Skeleton3D* _skeleton = nullptr; // retained
    std::vector<Bone3D*> _bones;     // kept alive by the skeleton; null for an unknown name
    std::vector<Mat4> _invBindPoses;
    std::vector<Mat4> _palette;
};

} // namespace engine
