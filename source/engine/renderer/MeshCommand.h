#pragma once

#include "engine/math/Mat4.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/RenderCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Material;

// Indexed triangles (or any other primitive) drawn once per pass of the
// technique in use of a material. The command keeps the model-view matrix of
// the moment it is queued; the projection is read from the director's
// projection stack when the renderer executes it, so that commands queued
// before it can change what it is drawn with. It also keeps a copy of the
// uniform values of each pass's program state as they are when it is queued
// (tint, texture, matrix palette, lights …), so meshes sharing one program
// state each draw with their own values.
//
// The vertex array object holds the vertex attribute layout and the index
// buffer; it belongs to the mesh, which must keep it (and the material)
// alive until the renderer has run.
class MeshCommand : public RenderCommand {
public:
    MeshCommand() : RenderCommand(Type::MESH_COMMAND)
    {
        set3D(true);
        setTransparent(false);
    }

    // `indexType` is GL_UNSIGNED_SHORT or GL_UNSIGNED_INT; `firstIndexByte`
    // the byte offset of the first index in the index buffer. A 3D command
    // (the default) starts not transparent; the depth in view comes from the
    // visiting camera.
    void init(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
              unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte, const Mat4& modelView,
              uint32_t flags);
    // The same drawn once, with `programState` (its values as they are when
    // the command runs) in place of the passes' own states, with the first
    // pass's switches: the mesh drawn by another program, such as one that
    // writes depth only.
    void initWithProgramState(float globalZOrder, Material* material, GLProgramState* programState,
                              unsigned int vertexArray, unsigned int primitive, unsigned int indexType,
                              std::size_t indexCount, std::size_t firstIndexByte, const Mat4& modelView,
                              uint32_t flags);

    // Draws the first pass with a variant of its state's program (see
    // `GLProgramState::apply`) until the next `init`.
    void setProgramVariant(GLProgram* variant) { _variant = variant; }

    // Lets the command be drawn together with the commands queued next to it that have the same key,
    // program, mesh, switches and program of their passes' states, in one instanced draw by `instanced` (a program of
    // the same uniforms that takes per instance its model-view matrix, normal matrix, `u_color` and the vec4 uniform
    // named `secondColor`, if any), until the next `init`. The key promises that their uniform values
    // differ in those two colours at most: a key of 0, or no program, draws alone. A colour the
    // values lack comes as white.
    void setInstancing(GLProgram* instanced, std::uintptr_t key, const char* secondColor = nullptr)
    {
        _instanced = instanced;
        _instancingKey = instanced != nullptr ? key : 0;
        _secondColor = secondColor;
    }
    // Whether `other` may be drawn in one instanced draw after this command.
    bool instancesWith(const MeshCommand& other) const;
    // Draws the commands (the first of which `instancesWith` each other one) as one instanced draw of
    // their first pass, the per-instance values streamed through `instanceBuffer` (`scratch` holds
    // them meanwhile). The buffer's store, of `capacity` bytes, is kept and written over; only when
    // the values do not fit is a store half as large again as they need made (and `capacity` set),
    // so that a scene growing by one instance a frame does not get a new store every frame.
    // Returns the number of draw calls.
    static unsigned int executeInstanced(const std::vector<const MeshCommand*>& commands, bool depthTestAllowed,
                                         unsigned int instanceBuffer, std::size_t& capacity,
                                         std::vector<float>& scratch);

    // Whether the first pass draws with blending (as things stand now).
    bool isBlended() const;

    Material* getMaterial() const { return _material; }
    const Mat4& getModelView() const { return _modelView; }
    unsigned int getVertexArray() const { return _vertexArray; }

    // Draws every pass; the depth test stays off when `depthTestAllowed` is
    // false (a 3D command queued as 2D). Returns the number of draw calls.
    unsigned int execute(bool depthTestAllowed) const;
    // Lets go of the values taken when it was queued: the renderer does once
    // it has drawn it, so that a state changed before the next frame changes
    // its own values instead of copying them away from the drawn command.
    void releaseValues() { _passValues.clear(); }

private:
    void initDraw(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
                  unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte, const Mat4& modelView,
                  uint32_t flags);

    Material* _material = nullptr;
    GLProgramState* _programState = nullptr; // in place of the passes' own, or null
    GLProgram* _variant = nullptr;           // drawing the first pass, or null
    GLProgram* _instanced = nullptr;         // drawing the first pass of an instanced draw, or null
    std::uintptr_t _instancingKey = 0;
    const char* _secondColor = nullptr; // the uniform's name
    unsigned int _vertexArray = 0;
    unsigned int _primitive = 0;
    unsigned int _indexType = 0;
    std::size_t _indexCount = 0;
    std::size_t _firstIndexByte = 0;
    Mat4 _modelView;
    // Per pass of the technique in use, the values when queued.
    std::vector<std::shared_ptr<const GLProgramState::Values>> _passValues;
};

} // namespace engine
