#include "engine/renderer/MeshCommand.h"

#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"

#include <GL/glew.h>

namespace engine {

void MeshCommand::initDraw(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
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

void MeshCommand::initWithProgramState(float globalZOrder, Material* material, GLProgramState* programState,
                                       unsigned int vertexArray, unsigned int primitive, unsigned int indexType,
                                       std::size_t indexCount, std::size_t firstIndexByte, const Mat4& modelView,
                                       uint32_t flags)
{
    initDraw(globalZOrder, material, vertexArray, primitive, indexType, indexCount, firstIndexByte, modelView, flags);
    _programState = programState;
    _variant = nullptr;
    _passValues.clear();
}

void MeshCommand::init(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
                       unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte,
                       const Mat4& modelView, uint32_t flags)
{
    initDraw(globalZOrder, material, vertexArray, primitive, indexType, indexCount, firstIndexByte, modelView, flags);
    _programState = nullptr;
    _variant = nullptr;
    Technique* technique = material != nullptr ? material->getTechnique() : nullptr;
    const std::size_t passCount = technique != nullptr ? technique->getPasses().size() : 0;
    _passValues.resize(passCount);
    for (std::size_t i = 0; i < passCount; ++i) {
        const GLProgramState* state = technique->getPasses()[i]->getGLProgramState();
        _passValues[i] = state != nullptr ? state->getSnapshot() : nullptr;
    }
}

bool MeshCommand::isBlended() const
{
    Technique* technique = _material != nullptr ? _material->getTechnique() : nullptr;
    Pass* pass = technique != nullptr ? technique->getPassByIndex(0) : nullptr;
    return pass == nullptr || pass->isBlended();
}

unsigned int MeshCommand::execute(bool depthTestAllowed) const
{
    if (_material == nullptr || _vertexArray == 0 || _indexCount == 0 || _material->getTechnique() == nullptr) {
        return 0;
    }
    unsigned int draws = 0;
    GLStateCache::bindVertexArray(_vertexArray);
    const std::vector<Pass*>& passes = _material->getTechnique()->getPasses();
    if (_programState != nullptr) {
        if (!passes.empty()) {
            passes.front()->bindWith(_programState, _modelView, depthTestAllowed);
            glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexType,
                           reinterpret_cast<const void*>(_firstIndexByte));
            ++draws;
        }
        GLStateCache::unbindVertexArray();
        return draws;
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (i < _passValues.size() && _passValues[i] != nullptr) {
            passes[i]->bind(_modelView, depthTestAllowed, *_passValues[i], i == 0 ? _variant : nullptr);
        } else {
            passes[i]->bind(_modelView, depthTestAllowed);
        }
        glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexType,
                       reinterpret_cast<const void*>(_firstIndexByte));
        ++draws;
    }
    GLStateCache::unbindVertexArray();
    return draws;
}

} // namespace engine
