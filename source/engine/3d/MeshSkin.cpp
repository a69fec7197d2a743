/*
 * Resolves bone names to bones once, at creation, and rebuilds the matrix palette from their
 * current world transforms on each request.
 */
#include "engine/3d/MeshSkin.h"

#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"

#include <algorithm>

namespace engine {

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& invBindPose)
{
    if (skeleton == nullptr) {
        return nullptr;
    }
    auto* skin = new MeshSkin();
    skin->_skeleton = skeleton;
    skeleton->retain();
    // Bones and poses grow together, so index i means the same bone in both; a missing pose
    // becomes the identity.
    for (std::size_t i = 0; i < boneNames.size(); ++i) {
        skin->_bones.push_back(skeleton->getBoneByName(boneNames[i]));
        skin->_invBindPoses.push_back(i < invBindPose.size() ? invBindPose[i] : Mat4::IDENTITY);
    }
    skin->autorelease();
    return skin;
}

MeshSkin::~MeshSkin()
{
    if (_skeleton != nullptr) {
        _skeleton->release();
    }
}

const std::vector<Mat4>& MeshSkin::getMatrixPalette()
{
    // With 70 bones only the first 60 get a matrix; the next call overwrites the vector returned
    // here.
    const std::size_t count = std::min(_bones.size(), MAX_MATRIX_PALETTE_SIZE);
    _palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        _palette[i] = _bones[i] != nullptr ? _bones[i]->getWorldMat() * _invBindPoses[i] : Mat4::IDENTITY;
    }
    return _palette;
}

} // namespace engine
