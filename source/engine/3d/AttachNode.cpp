#include "engine/3d/AttachNode.h"

#include "engine/3d/Bone3D.h"

namespace engine {

AttachNode* AttachNode::create(Bone3D* attachBone)
{
    auto* node = new AttachNode();
    node->_attachBone = attachBone;
    node->autorelease();
    return node;
}

const Mat4& AttachNode::getNodeToParentTransform() const
{
    _boneTransform = _attachBone->getWorldMat() * Node::getNodeToParentTransform();
    return _boneTransform;
}

} // namespace engine
