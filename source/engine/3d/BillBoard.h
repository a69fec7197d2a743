#pragma once

#include "engine/sprite/Sprite.h"

namespace engine {

// A sprite (and the nodes below it) that keeps facing the visiting camera:
// its position and scale come from its place in the scene graph, its
// rotation from the camera. VIEW_POINT_ORIENTED turns its front (+z) towards
// the camera's position, VIEW_PLANE_ORIENTED makes it parallel to the
// camera's view plane; both keep its up direction along the camera's.
class BillBoard : public Sprite {
public:
    enum class Mode {
        VIEW_POINT_ORIENTED = 0,
        VIEW_PLANE_ORIENTED = 1,
    };

    // An empty billboard (no picture of its own), autoreleased.
    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    // A billboard showing the picture file, autoreleased; null when it cannot be loaded.
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);

    Mode getMode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    BillBoard() = default;

    Mode _mode = Mode::VIEW_POINT_ORIENTED;
};

} // namespace engine
