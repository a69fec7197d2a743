#include "engine/renderer/MeshCommand.h"

#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"

#include <GL/glew.h>

namespace engine {

void MeshCommand::init(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
                       unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte,
                       const Mat4& modelView, uint32_t flags)
{
    RenderCommand::init(globalZOrder, modelView, flags);
    _material = material;
    _vertexArray = vertexArray;
    _primitive = primitive;
    _indexType = indexType;
    _indexCount = indexCount;
    _firstIndexByte = firstIndexByte;
    _modelView = modelView;
}

unsigned int MeshCommand::execute(bool depthTestAllowed) const
{
    if (_material == nullptr || _vertexArray == 0 || _indexCount == 0 || _material->getTechnique() == nullptr) {
        return 0;
    }
    unsigned int draws = 0;
    glBindVertexArray(_vertexArray);
    for (Pass* pass : _material->getTechnique()->getPasses()) {
        pass->bind(_modelView, depthTestAllowed);
        glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexType,
                       reinterpret_cast<const void*>(_firstIndexByte));
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

} // namespace engine
