#pragma once

#include "engine/math/Vec2.h"
#include "player/world2d/VxPObject.h"

#include <memory>

class CCParallaxScrollNode;
class VxModelObjectBackground;

// A scrolling background of a 2D world: a horizontal strip of copies of the
// model's image, long enough to cover the screen along the layer's
// direction with spare tiles at both ends, moved by a parallax scroll node
// that wraps the tiles so that the strip seems endless. The world screen
// scrolls it by the camera's movement and moves the layer along with the
// camera.
class VxPObjectBackgroundLayer : public VxPObject {
public:
    // The most tiles one strip holds.
    static constexpr int kMaxTiles = 1024;

    // A layer built from the model, autoreleased. Without a usable image it
    // is an empty layer.
    static VxPObjectBackgroundLayer* create(const std::shared_ptr<VxModelObjectBackground>& model);
    ~VxPObjectBackgroundLayer() override;

    // A slow drift: the tiles scroll by (-1, -1) over dt / 32.
    void update(float dt) override;
    // The tiles scroll by (-speed, -speed) over dt.
    void scroll(float speed, float dt);
    // Back to where the layer was built; the tiles stay where they are.
    void reset() override;

    CCParallaxScrollNode* scrollNode() const { return m_scrollNode; }
    const engine::Vec2& initialPosition() const { return m_initialPosition; }

    // The distance from the point, along the direction the rotation (in
    // degrees) turns the x axis to (d < 0 backwards, else forwards), to the
    // edge of the design area; 0 when the point lies outside it or the edge
    // is beyond reach.
    static float distanceToScreenEdge(const engine::Vec2& point, float rotation, int d);

private:
    explicit VxPObjectBackgroundLayer(const std::shared_ptr<VxModelObjectBackground>& model);
    void build(const VxModelObjectBackground& model);

    CCParallaxScrollNode* m_scrollNode = nullptr;
    engine::Vec2 m_initialPosition;
};
