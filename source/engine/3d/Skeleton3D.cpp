/*
 * Turns trees of node records into a flat list of linked bones, which can then be looked up by
 * name, index or root. Every bone holds one reference for the flat list and a root holds a second
 * for the root list; the destructor gives back both. Matrix updates start at the roots.
 */
#include "engine/3d/Skeleton3D.h"

#include "engine/3d/Bone3D.h"
#include "engine/3d/NodeData.h"

#include <utility>

namespace engine {

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& skeletonData)
{
    auto* skeleton = new Skeleton3D();
    for (const NodeData* root : skeletonData) {
        if (root == nullptr) {
            continue;
        }
        Bone3D* bone = skeleton->createBone(*root, nullptr);
        // createBone already took the reference for _bones; this second one belongs to _roots.
        bone->retain();
        skeleton->_roots.push_back(bone);
    }
    skeleton->updateBoneMatrix();
    skeleton->autorelease();
    return skeleton;
}

Bone3D* Skeleton3D::createBone(const NodeData& node, Bone3D* parent)
{
    // Breadth by breadth without recursion, so that deep trees need no deep call stack.
    Bone3D* top = Bone3D::create(node.id);
    top->setOriPose(node.transform);
    top->retain();
    _bones.push_back(top);
    if (parent != nullptr) {
        parent->addChildBone(top);
    }
    std::vector<std::pair<const NodeData*, Bone3D*>> pending = {{&node, top}};
    // Taken from the back, so siblings are listed together and the last sibling's subtree comes
    // next. With root A, its children B and C, D below B and E below C, _bones becomes A, B, C, E,
    // D.
    while (!pending.empty()) {
        auto [data, bone] = pending.back();
        pending.pop_back();
        for (const NodeData* childData : data->children) {
            Bone3D* child = Bone3D::create(childData->id);
            child->setOriPose(childData->transform);
            child->retain();
            _bones.push_back(child);
            bone->addChildBone(child);
            pending.emplace_back(childData, child);
        }
    }
    return top;
}

Skeleton3D::~Skeleton3D()
{
    for (Bone3D* bone : _roots) {
        bone->release();
    }
    for (Bone3D* bone : _bones) {
        bone->release();
    }
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const
{
    for (Bone3D* bone : _bones) {
        if (bone->getName() == id) {
            return bone;
        }
    }
    return nullptr;
}

// Gives -1 for a bone that is not in this skeleton.
int Skeleton3D::getBoneIndex(const Bone3D* bone) const
{
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i] == bone) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Skeleton3D::updateBoneMatrix()
{
    for (Bone3D* root : _roots) {
        root->updateWorldMat();
    }
}

} // namespace engine
