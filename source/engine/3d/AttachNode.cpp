/*
 * Places a node under a bone by putting the bone's world matrix in front of the node's own
 * transform, recomputed on each call because a bone update does not notify the node.
 */
#include "engine/3d/AttachNode.h"

#include "engine/3d/Bone3D.h"

namespace engine {

AttachNode* AttachNode::create(Bone3D* attachBone)
{
    if (attachBone == nullptr) {
        return nullptr;
    }
    auto* node = new AttachNode();
    node->_attachBone = attachBone;
    attachBone->retain();
    node->autorelease();
    return node;
}

AttachNode::~AttachNode()
{
    _attachBone->release();
}

const Mat4& AttachNode::getNodeToParentTransform() const
{
    _boneTransform = _attachBone->getWorldMat() * Node::getNodeToParentTransform();
    return _boneTransform;
}

} // namespace engine
