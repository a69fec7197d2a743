#pragma once

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Ref.h"
#include "engine/math/AABB.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/MeshCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GLProgramState;
class Material;
class MeshIndexData;
class MeshSkin;
class Renderer;
class Texture2D;

// One drawn sub-mesh of a 3D sprite: its buffers, material, texture, blend
// function and, when skinned, its skin. Drawing queues one mesh command:
// in the transparent 3D group when the transparent flag is set, in the 2D
// group of its global Z (no depth test) when forced into the 2D queue.
class Mesh : public Ref {
public:
    // A mesh of interleaved float vertices (`perVertexSizeInFloat` floats
    // each, laid out as the attributes say) and one list of 16-bit indices
    // (a triangle list), autoreleased; null (with one log line) when it has
    // more than 65,535 vertices or no attributes.
    static Mesh* create(const std::vector<float>& vertices, int perVertexSizeInFloat,
                        const std::vector<unsigned short>& indices, const std::vector<MeshVertexAttrib>& attribs);
    // A mesh drawing the sub-mesh (retained), autoreleased; null without one.
    static Mesh* create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin = nullptr);

    ~Mesh() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    MeshIndexData* getMeshIndexData() const { return _indexData; }
    bool hasVertexAttrib(int attrib) const;

    // The box around the sub-mesh in the mesh's own space.
    const AABB& getAABB() const { return _aabb; }

    // The texture drawn (CC_Texture0); null draws the engine's white texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }

    // The material (retained); its switches start from the mesh's blend function.
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    // A new material of one pass drawing with the state.
    void setGLProgramState(GLProgramState* programState);
    // The state of the first pass of the material in use, or null.
    GLProgramState* getGLProgramState() const;

    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Transparent meshes are drawn after the opaque ones, back to front.
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool isTransparent() const { return _isTransparent; }

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Draws the mesh in the renderer's 2D queue (global Z order), without depth test.
    void setForce2DQueue(bool force2D) { _force2DQueue = force2D; }
    bool isForce2DQueue() const { return _force2DQueue; }

    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }

    // Queues the mesh with the node's transform and colour (the "u_color" tint).
    void draw(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags, unsigned int lightMask,
              const Vec4& color);

    MeshCommand& getMeshCommand() { return _command; }

private:
    Mesh() = default;

    std::string _name;
    MeshIndexData* _indexData = nullptr; // retained, with its vertex data
    Material* _material = nullptr;       // retained
    Texture2D* _texture = nullptr;       // retained
    MeshSkin* _skin = nullptr;           // retained
    BlendFunc _blend = BlendFunc::DISABLE;
    AABB _aabb;
    bool _isTransparent = false;
    bool _visible = true;
    bool _force2DQueue = false;
    MeshCommand _command;
};

} // namespace engine
