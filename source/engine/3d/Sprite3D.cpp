/*
 * Builds meshes, a skeleton and child nodes from model records, and passes settings and drawing on
 * to the meshes. Loading fills the vertex data and the skeleton before it walks the node records,
 * because createNode looks up index data and skins in them; materials come last, once the meshes
 * exist. Each frame, visit updates the skeleton before anything below it is drawn. The world box
 * is cached and rebuilt on demand.
 */
#include "engine/3d/Sprite3D.h"

#include "engine/3d/AttachNode.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/MaterialDatas.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/MeshIndexData.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/ModelData.h"
#include "engine/3d/NodeDatas.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Sprite3D* Sprite3D::create()
{
    auto* sprite = new Sprite3D();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite3D* Sprite3D::create(const std::string& modelPath)
{
    auto* sprite = new Sprite3D();
    if (!sprite->init() || !sprite->initWithFile(modelPath)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite3D::~Sprite3D()
{
    // Done here while the Node base is still whole, since clearModel removes child nodes.
    clearModel();
}

bool Sprite3D::init()
{
    return Node::init();
}

void Sprite3D::clearModel()
{
    _aabbDirty = true;
    for (Mesh* mesh : _meshes) {
        mesh->release();
    }
    _meshes.clear();
    for (MeshVertexData* data : _meshVertexDatas) {
        data->release();
    }
    _meshVertexDatas.clear();
    if (_skeleton != nullptr) {
        _skeleton->release();
        _skeleton = nullptr;
    }
    removeAllAttachNode();
}

// The old model is dropped before the lookup, so a failed load leaves the sprite without meshes or
// skeleton.
bool Sprite3D::initWithFile(const std::string& path)
{
    clearModel();
    if (loadFromCache(path)) {
        return true;
    }
    log("[Sprite3D] no reader for the model file: %s", path.c_str());
    return false;
}

bool Sprite3D::loadFromCache(const std::string& path)
{
    Sprite3DData* data = Sprite3DCache::getInstance()->getSpriteData(path);
    // An entry without node records counts as no entry, since there would be nothing to build
    // meshes from.
    if (data == nullptr || data->nodedatas == nullptr) {
        return false;
    }
    for (MeshVertexData* vertexData : data->meshVertexDatas) {
        // The sprite's own reference keeps the buffers alive after the cache entry is removed.
        vertexData->retain();
        _meshVertexDatas.push_back(vertexData);
    }
    if (!data->nodedatas->skeleton.empty()) {
        // The bones are built anew for each sprite, so sprites of one model file can hold
        // different poses while sharing vertex data.
        _skeleton = Skeleton3D::create(data->nodedatas->skeleton);
        _skeleton->retain();
    }
    static const MaterialDatas noMaterials;
    const MaterialDatas& materials = data->materialdatas != nullptr ? *data->materialdatas : noMaterials;
    for (const NodeData* node : data->nodedatas->nodes) {
        createNode(*node, this, materials, data->nodedatas->nodes.size() == 1);
    }
    _meshDatas = data->meshDatas;
    genMaterial();
    return true;
}

// Does not clear the sprite first: vertex data and meshes are added to those already there, while
// an existing skeleton is replaced. Vertex data made before a failure stays with the sprite until
// clearModel.
bool Sprite3D::initFrom(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas)
{
    for (const MeshData* meshData : meshdatas.meshDatas) {
        MeshVertexData* vertexData = MeshVertexData::create(*meshData);
        if (vertexData == nullptr) {
            return false;
        }
        vertexData->retain();
        _meshVertexDatas.push_back(vertexData);
    }
    if (!nodedatas.skeleton.empty()) {
        if (_skeleton != nullptr) {
            _skeleton->release();
        }
        _skeleton = Skeleton3D::create(nodedatas.skeleton);
        _skeleton->retain();
    }
    for (const NodeData* node : nodedatas.nodes) {
        createNode(*node, this, materialdatas, nodedatas.nodes.size() == 1);
    }
    genMaterial();
    return true;
}

// Places one node record under root and then recurses into its children. Vertex data and skeleton
// are taken from this sprite at every depth, even when the meshes go to a child sprite. For two
// top records, one with the identity transform and one moved by (1, 0, 0), the first puts its
// meshes into this sprite and the second becomes a child at (1, 0, 0). A single top record is
// merged whatever its transform.
void Sprite3D::createNode(const NodeData& nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite)
{
    // A part-less node, or one placed apart from its parent, becomes a child of its own.
    const bool own = root == this && (singleSprite || nodedata.transform == Mat4::IDENTITY);
    Node* target = root;
    Sprite3D* sprite = own ? this : nullptr;
    if (!own) {
        // A record without parts needs no meshes, so a plain Node is enough to carry its transform
        // and its children.
        Node* node = nodedata.modelNodeDatas.empty() ? Node::create() : nullptr;
        if (node == nullptr) {
            // Its skins follow this sprite's skeleton, which this sprite updates.
            sprite = Sprite3D::create();
            node = sprite;
        }
        node->setName(nodedata.id);
        Vec3 scale;
        Quaternion rotation;
        Vec3 translation;
        // A matrix that cannot be decomposed leaves the node at its default placement.
        if (nodedata.transform.decompose(&scale, &rotation, &translation)) {
            node->setPosition3D(translation);
            node->setRotationQuat(rotation);
            node->setScaleX(scale.x);
            node->setScaleY(scale.y);
            node->setScaleZ(scale.z);
        }
        root->addChild(node);
        target = node;
    }
    for (const ModelData* model : nodedata.modelNodeDatas) {
        MeshIndexData* indexData = nullptr;
        // Parts name their index data by id only, so each vertex data is asked in turn and the
        // first match wins.
        for (MeshVertexData* vertexData : _meshVertexDatas) {
            indexData = vertexData->getMeshIndexDataById(model->subMeshId);
            if (indexData != nullptr) {
                break;
            }
        }
        MeshSkin* skin = nullptr;
        // Without bones or without a skeleton the skin stays null, and genMaterial then picks the
        // unskinned program.
        if (!model->bones.empty() && _skeleton != nullptr) {
            skin = MeshSkin::create(_skeleton, model->bones, model->invBindPose);
        }
        Mesh* mesh = Mesh::create(nodedata.id, indexData, skin);
        if (mesh == nullptr || sprite == nullptr) {
            continue;
        }
        if (const MaterialDatas::Material* material = materialdatas.getMaterialData(model->materialId)) {
            // Only the first texture of the material is used; a mesh whose material is unknown or
            // has no textures gets none here.
            if (!material->textures.empty()) {
                mesh->setTexture(TextureCache::getInstance()->addImage(material->textures.front().filename));
            }
        }
        sprite->addMesh(mesh);
    }
    // The genMaterial call at the end of loading covers only this sprite's own mesh list, so a
    // child sprite must get its materials here.
    if (sprite != nullptr && sprite != this) {
        sprite->genMaterial();
    }
    for (const NodeData* child : nodedata.children) {
        // Passing target keeps the hierarchy: below a merged record, children with the identity
        // transform merge too, while below a separate node each child gets a node of its own. The
        // single-record exception holds for top records only, hence false.
        createNode(*child, target, materialdatas, false);
    }
}

void Sprite3D::addMesh(Mesh* mesh)
{
    if (mesh == nullptr) {
        return;
    }
    mesh->retain();
    _meshes.push_back(mesh);
    // The cached box does not include the new mesh yet.
    _aabbDirty = true;
}

// createNode names every mesh after its node record, so the parts of one node share a name and the
// first one added is returned.
Mesh* Sprite3D::getMeshByName(const std::string& name) const
{
    for (Mesh* mesh : _meshes) {
        if (mesh->getName() == name) {
            return mesh;
        }
    }
    return nullptr;
}

void Sprite3D::setTexture(Texture2D* texture)
{
    for (Mesh* mesh : _meshes) {
        mesh->setTexture(texture);
    }
}

void Sprite3D::setTexture(const std::string& texFile)
{
    if (Texture2D* texture = TextureCache::getInstance()->addImage(texFile)) {
        setTexture(texture);
    }
}

void Sprite3D::setMaterial(Material* material)
{
    for (Mesh* mesh : _meshes) {
        mesh->setMaterial(material);
    }
}

void Sprite3D::setGLProgramState(GLProgramState* programState)
{
    for (Mesh* mesh : _meshes) {
        mesh->setGLProgramState(programState);
    }
}

GLProgramState* Sprite3D::getGLProgramState() const
{
    return _meshes.empty() ? nullptr : _meshes.front()->getGLProgramState();
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc)
{
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) {
        mesh->setBlendFunc(blendFunc);
    }
}

void Sprite3D::setCullFaceEnabled(bool enabled)
{
    for (Mesh* mesh : _meshes) {
        if (Material* material = mesh->getMaterial()) {
            material->getStateBlock()->setCullFace(enabled);
        }
    }
}

void Sprite3D::setForce2DQueue(bool force2D)
{
    _force2DQueue = force2D;
    for (Mesh* mesh : _meshes) {
        mesh->setForce2DQueue(force2D);
    }
}

// Merges the boxes of the visible meshes in the sprite's own space, then transforms the result to
// world space once. The cached box is reused until the world transform differs or addMesh or
// clearModel marks it dirty. The returned reference is to that cache, so a later call can change
// what it shows.
const AABB& Sprite3D::getAABB() const
{
    const Mat4 transform = getNodeToWorldTransform();
    if (_aabbDirty || transform != _aabbTransform) {
        _aabb.reset();
        for (const Mesh* mesh : _meshes) {
            if (mesh->isVisible()) {
                _aabb.merge(mesh->getAABB());
            }
        }
        _aabb.transform(transform);
        _aabbTransform = transform;
        _aabbDirty = false;
    }
    return _aabb;
}

// Walks all descendants with an explicit stack. Nodes that are not 3D sprites add no box, but
// their children are still searched, so a sprite below an attach node counts.
AABB Sprite3D::getAABBRecursively()
{
    AABB box = getAABB();
    std::vector<Node*> pending(_children.begin(), _children.end());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (auto* sprite = dynamic_cast<Sprite3D*>(node)) {
            box.merge(sprite->getAABB());
        }
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return box;
}

AttachNode* Sprite3D::getAttachNode(const std::string& boneName)
{
    auto found = _attachments.find(boneName);
    if (found != _attachments.end()) {
        return found->second;
    }
    Bone3D* bone = _skeleton != nullptr ? _skeleton->getBoneByName(boneName) : nullptr;
    if (bone == nullptr) {
        return nullptr;
    }
    AttachNode* node = AttachNode::create(bone);
    addChild(node);
    // The map holds a plain pointer and the node lives as a child of this sprite. Take it away
    // through removeAttachNode, which drops the entry as well, or the next request would return a
    // stale pointer.
    _attachments[boneName] = node;
    return node;
}

void Sprite3D::removeAttachNode(const std::string& boneName)
{
    auto found = _attachments.find(boneName);
    if (found != _attachments.end()) {
        removeChild(found->second);
        _attachments.erase(found);
    }
}

void Sprite3D::removeAllAttachNode()
{
    for (auto& entry : _attachments) {
        removeChild(entry.second);
    }
    _attachments.clear();
}

void Sprite3D::genMaterial(bool)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (Mesh* mesh : _meshes) {
        // Both are needed: a mesh with a skin but no blend weights in its vertices is drawn with
        // the unskinned program.
        const bool skinned = mesh->getSkin() != nullptr && mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT);
        GLProgram* program = cache->getGLProgram(skinned ? GLProgram::SHADER_3D_SKINPOSITION_TEXTURE
                                                         : GLProgram::SHADER_3D_POSITION_TEXTURE);
        // Without a program the mesh keeps the state it had.
        if (program != nullptr) {
            mesh->setGLProgramState(GLProgramState::create(program));
        }
    }
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    const Color3B& colour = getDisplayedColor();
    // Bytes are scaled to the range 0 to 1, so an opacity of 51 gives an alpha of 0.2.
    const Vec4 tint(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, getDisplayedOpacity() / 255.0f);
    for (Mesh* mesh : _meshes) {
        mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, tint);
    }
}

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    // Must come before Node::visit: this sprite's meshes, its attach nodes and the child sprites
    // skinned by the same skeleton all need this frame's pose. A hidden sprite returned above, so
    // its bones are not updated.
    if (_skeleton != nullptr) {
        _skeleton->updateBoneMatrix();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace engine
