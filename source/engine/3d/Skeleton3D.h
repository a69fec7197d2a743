#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Bone3D;
struct NodeData;

// The bones of a skinned model, built from its skeleton's node trees.
class Skeleton3D : public Ref {
public:
    // A skeleton with one bone per node (rest pose = the node's transform),
    // autoreleased.
    static Skeleton3D* create(const std::vector<NodeData*>& skeletonData);

    ~Skeleton3D() override;

    std::size_t getBoneCount() const { return _bones.size(); }
    // Bones in the order of the node trees, parents before children.
    Bone3D* getBoneByIndex(std::size_t index) const { return index < _bones.size() ? _bones[index] : nullptr; }
    // The first bone of that name, or null.
    Bone3D* getBoneByName(const std::string& id) const;
    int getBoneIndex(const Bone3D* bone) const;
    std::size_t getRootCount() const { return _roots.size(); }
    Bone3D* getRootBone(std::size_t index) const { return index < _roots.size() ? _roots[index] : nullptr; }

    // Applies the animation values set since the last call and recomputes
    // every bone's transforms.
    void updateBoneMatrix();

private:
    Skeleton3D() = default;
    Bone3D* createBone(const NodeData& node, Bone3D* parent);

    std::vector<Bone3D*> _bones; // retained
    std::vector<Bone3D*> _roots; // retained
};

} // namespace engine
