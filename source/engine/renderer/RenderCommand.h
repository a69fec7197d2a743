#pragma once

#include <cstdint>

namespace engine {

class Mat4;

// A drawing step queued on the renderer during the visit and executed after
// it, in the order of the queue it lands in.
class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND,
        CUSTOM_COMMAND,
        QUAD_COMMAND,
        MESH_COMMAND,
        GROUP_COMMAND,
    };

    virtual ~RenderCommand() = default;

    Type getType() const { return _type; }
    // The node's global Z order: the renderer's queue groups go by its sign,
    // and the 2D commands of a group are drawn in rising order, queue order
    // among equals.
    float getGlobalOrder() const { return _globalOrder; }
    // A 3D command of global Z 0 joins the opaque or the transparent 3D group.
    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool value) { _isTransparent = value; }
    // How far ahead of the visiting camera the command's transform lay when
    // it was initialised with one (`Camera::getDepthInView`; 0 without a
    // camera); the transparent 3D group is drawn from the largest depth down.
    float getDepth() const { return _depth; }
    // Another depth for ordering, set after `init` (such as the largest float
    // for a surface to draw after the others of its group).
    void setDepth(float depth) { _depth = depth; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}
    void init(float globalOrder)
    {
        _globalOrder = globalOrder;
        _depth = 0.0f;
    }
    // The same, with the depth in view of the transform's origin.
    void init(float globalOrder, const Mat4& transform, uint32_t flags);

private:
    Type _type;
    float _globalOrder = 0.0f;
    float _depth = 0.0f;
    bool _is3D = false;
    bool _isTransparent = true;
};

} // namespace engine
