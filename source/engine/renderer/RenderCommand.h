#pragma once

namespace engine {

// A drawing step queued on the renderer during the visit and executed after
// it, in the order of the queue it lands in.
class RenderCommand
{
  public:
    enum class Type {
        UNKNOWN_COMMAND,
        CUSTOM_COMMAND,
        QUAD_COMMAND,
    };

    virtual ~RenderCommand() = default;

    Type getType() const { return _type; }
    // The node's global Z order: the 2D queue is drawn in rising order, queue
    // order among equals.
    float getGlobalOrder() const { return _globalOrder; }
    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool value) { _isTransparent = value; }

  protected:
    explicit RenderCommand(Type type) : _type(type) {}
    void init(float globalOrder) { _globalOrder = globalOrder; }

  private:
    Type _type;
    float _globalOrder = 0.0f;
    bool _is3D = false;
    bool _isTransparent = true;
};

} // namespace engine
