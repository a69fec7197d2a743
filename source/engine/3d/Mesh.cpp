/*
 * Ties index data, a material, a texture and an optional skin together and submits them as one
 * draw command. The mesh holds references to all of them and gives them up in its destructor.
 * Drawing writes the color, texture and bone matrices into the state of each pass of the
 * material's technique, then fills the mesh's command and hands it to the renderer. A material has
 * to be set first, since without one nothing is drawn.
 */
#include "engine/3d/Mesh.h"

#include "engine/3d/Bundle3D.h"
#include "engine/3d/MeshData.h"
#include "engine/3d/MeshIndexData.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <GL/glew.h>

namespace engine {

Mesh* Mesh::create(const std::vector<float>& vertices, int perVertexSizeInFloat,
                   const std::vector<unsigned short>& indices, const std::vector<MeshVertexAttrib>& attribs)
{
    MeshData data;
    data.vertex = vertices;
    data.vertexSizeInFloat = perVertexSizeInFloat;
    data.attribs = attribs;
    data.attribCount = static_cast<int>(attribs.size());
    // The raw arrays are wrapped as a model with one sub-mesh: indices, id and box each get one
    // entry, matching numIndex, and entry 0 is what the mesh is built from.
    data.subMeshIndices.push_back(indices);
    data.subMeshIds.emplace_back();
    // calculateAABB takes the vertex size in bytes, hence the factor of 4: 8 floats per vertex
    // become a stride of 32.
    data.subMeshAABB.push_back(Bundle3D::calculateAABB(vertices, perVertexSizeInFloat * 4, indices));
    data.numIndex = 1;
    MeshVertexData* vertexData = MeshVertexData::create(data);
    if (vertexData == nullptr) {
        return nullptr;
    }
    return create("", vertexData->getMeshIndexDataByIndex(0));
}

Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin)
{
    if (indexData == nullptr || indexData->getMeshVertexData() == nullptr) {
        return nullptr;
    }
    auto* mesh = new Mesh();
    mesh->_name = name;
    mesh->_indexData = indexData;
    indexData->retain();
    // The vertex data get a reference of their own besides the index data's; the destructor
    // releases both, so the two places must stay in step.
    indexData->getMeshVertexData()->retain();
    mesh->_aabb = indexData->getAABB();
    mesh->setSkin(skin);
    mesh->autorelease();
    return mesh;
}

Mesh::~Mesh()
{
    if (_material != nullptr) {
        _material->release();
    }
    if (_texture != nullptr) {
        _texture->release();
    }
    if (_skin != nullptr) {
        _skin->release();
    }
    // Read before the index data are released, because that release may delete the object the
    // pointer is read from.
    MeshVertexData* vertexData = _indexData->getMeshVertexData();
    _indexData->release();
    if (vertexData != nullptr) {
        vertexData->release();
    }
}

bool Mesh::hasVertexAttrib(int attrib) const
{
    MeshVertexData* vertexData = _indexData->getMeshVertexData();
    return vertexData != nullptr && vertexData->hasVertexAttrib(attrib);
}

void Mesh::setTexture(Texture2D* texture)
{
    // The new texture is retained before the old one is released, so setting the same texture
    // again cannot free it. Material and skin follow the same order.
    if (texture != nullptr) {
        texture->retain();
    }
    if (_texture != nullptr) {
        _texture->release();
    }
    _texture = texture;
}

void Mesh::setMaterial(Material* material)
{
    if (material != nullptr) {
        material->retain();
    }
    if (_material != nullptr) {
        _material->release();
    }
    _material = material;
    // A blend function chosen before the material existed is applied now. DISABLE, in contrast, is
    // not pushed onto the new material, which then keeps its own setting.
    if (_material != nullptr && _blend != BlendFunc::DISABLE) {
        _material->getStateBlock()->setBlendFunc(_blend);
    }
}

void Mesh::setGLProgramState(GLProgramState* programState)
{
    Material* material = Material::createWithGLStateProgram(programState);
    // If no material can be made from the state, the current one stays in place.
    if (material != nullptr) {
        setMaterial(material);
    }
}

GLProgramState* Mesh::getGLProgramState() const
{
    if (_material == nullptr || _material->getTechnique() == nullptr) {
        return nullptr;
    }
    // Only the first pass is looked at, so with a technique of several passes the states of the
    // others are not reachable through this getter.
    Pass* pass = _material->getTechnique()->getPassByIndex(0);
    return pass != nullptr ? pass->getGLProgramState() : nullptr;
}

void Mesh::setBlendFunc(const BlendFunc& blendFunc)
{
    // Remembered even without a material, so that setMaterial can apply it later; a material
    // already present gets it at once, DISABLE included.
    _blend = blendFunc;
    if (_material != nullptr) {
        _material->getStateBlock()->setBlendFunc(blendFunc);
    }
}

void Mesh::setSkin(MeshSkin* skin)
{
    if (skin != nullptr) {
        skin->retain();
    }
    if (_skin != nullptr) {
        _skin->release();
    }
    _skin = skin;
}

void Mesh::draw(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags, unsigned int,
                const Vec4& color)
{
    if (!_visible || _material == nullptr || _material->getTechnique() == nullptr) {
        return;
    }
    // Without a texture of its own the mesh binds the white one, so the sampler is set in either
    // case.
    Texture2D* texture = _texture != nullptr ? _texture : TextureCache::getInstance()->getWhiteTexture();
    // Each pass has its own program state to fill, so the uniforms are set pass by pass, while the
    // geometry is submitted once below.
    for (Pass* pass : _material->getTechnique()->getPasses()) {
        GLProgramState* state = pass->getGLProgramState();
        state->setUniformVec4("u_color", color);
        state->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER0, texture);
        if (_skin != nullptr) {
            const std::vector<Mat4>& palette = _skin->getMatrixPalette();
            state->setUniformMat4v("u_matrixPalette", palette.size(), palette.data());
        }
    }
    // The command is a member and the renderer receives its address, so the mesh must stay alive
    // for as long as the renderer uses it, and another draw call fills the same command anew.
    _command.init(globalZOrder, _material, _indexData->getVertexArray(), GL_TRIANGLES, GL_UNSIGNED_SHORT,
                  _indexData->getCount(), 0, transform, flags);
    _command.set3D(!_force2DQueue);
    _command.setTransparent(_isTransparent);
    renderer->addCommand(&_command);
}

} // namespace engine
