#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/math/AABB.h"
#include "engine/scene/Node.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AttachNode;
class GLProgramState;
class Material;
class Mesh;
class MeshVertexData;
class Skeleton3D;
class Texture2D;
struct MaterialDatas;
struct MeshDatas;
struct NodeData;
struct NodeDatas;

// A node drawing 3D meshes, optionally skinned by a skeleton of its own
// (updated before every draw). Settings given to the sprite (texture,
// material, program state, blend function, face culling, 2D queue) go to
// every mesh it has at that moment.
class Sprite3D : public Node {
public:
    // An empty sprite, autoreleased.
    static Sprite3D* create();
    // A sprite of the model file (from the cache when it was read before), autoreleased; null when
    // it cannot be loaded.
    static Sprite3D* create(const std::string& modelPath);

    ~Sprite3D() override;

    bool init() override;
    // Loads the model file from the sprite cache; the engine reads no model file format itself, so a
    // file not in the cache gives false (with one log line).
    virtual bool initWithFile(const std::string& path);
    // Builds the meshes, the skeleton and the child sprites from the records: one mesh per drawn part
    // of each node (a part naming bones is skinned when there is a skeleton), materials by `genMaterial`.
    // False when a mesh's buffers cannot be made.
    bool initFrom(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas);
    // Takes the sprite's data from the cache entry of the path; false without one.
    bool loadFromCache(const std::string& path);

    // Adds the mesh (retained) to the sprite.
    void addMesh(Mesh* mesh);
    const std::vector<Mesh*>& getMeshes() const { return _meshes; }
    std::size_t getMeshCount() const { return _meshes.size(); }
    // The first mesh, or null.
    Mesh* getMesh() const { return _meshes.empty() ? nullptr : _meshes.front(); }
    Mesh* getMeshByIndex(std::size_t index) const { return index < _meshes.size() ? _meshes[index] : nullptr; }
    Mesh* getMeshByName(const std::string& name) const;

    virtual void setTexture(Texture2D* texture);
    // The picture file's texture (through the texture cache); nothing when it cannot be loaded.
    void setTexture(const std::string& texFile);
    // The material for every mesh.
    void setMaterial(Material* material);
    // A material of one pass with the state for every mesh.
    virtual void setGLProgramState(GLProgramState* programState);
    // The state of the first mesh's material, or null.
    GLProgramState* getGLProgramState() const;

    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blend; }

    // Face culling of every mesh's material (on by default).
    void setCullFaceEnabled(bool enabled);
    // Draws the meshes in the 2D queue of their global Z, without depth test.
    void setForce2DQueue(bool force2D);
    bool isForce2DQueue() const { return _force2DQueue; }

    // Lights whose mask shares a bit with this one light the sprite.
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }

    // The meshes' box in world space (empty without meshes).
    const AABB& getAABB() const;
    // The same merged with the boxes of every 3D sprite below this one (attached nodes included).
    AABB getAABBRecursively();

    Skeleton3D* getSkeleton() const { return _skeleton; }
    // The node following the bone of that name (made on first request, a child of this sprite), or
    // null when the skeleton has no such bone.
    AttachNode* getAttachNode(const std::string& boneName);
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNode();

    // Gives every mesh a new material of the engine's 3D program (skinned when the mesh has a skin
    // and blend attributes), keeping its texture and blend function.
    void genMaterial(bool useLight = false);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Sprite3D() = default;
    void createNode(const NodeData& nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite);
    // Releases the meshes, their vertex data and the skeleton; removes the attach nodes.
    void clearModel();

    std::vector<Mesh*> _meshes;                                // retained
    std::vector<MeshVertexData*> _meshVertexDatas;             // retained
    Skeleton3D* _skeleton = nullptr;                           // retained
    std::unordered_map<std::string, AttachNode*> _attachments; // children of this sprite
    MeshDatas* _meshDatas = nullptr;                           // not owned (the cache entry's)
    BlendFunc _blend = BlendFunc::DISABLE;
    mutable AABB _aabb;
    mutable Mat4 _aabbTransform;
    mutable bool _aabbDirty = true;
    unsigned int _lightMask = 0xFFFFFFFF;
    bool _force2DQueue = false;
};

} // namespace engine
