#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/ColouredVertexStream.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Texture2D;

// A ribbon left behind a moving node: every frame the node's position (in its
// parent's space) becomes a new point of the ribbon once it lies at least the
// minimum segment away from the last one; each point fades out over the fade
// time and is then dropped. The ribbon is `stroke` wide across the sweep axis
// (x at first), tinted by the node's colour, textured along its length, and
// drawn in its parent's space.
class MotionStreak3D : public Node {
public:
    // Autoreleased; the texture may be null (white).
    static MotionStreak3D* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    ~MotionStreak3D() override;

    void setSweepAxis(const Vec3& axis) { _sweepAxis = axis; }
    const Vec3& getSweepAxis() const { return _sweepAxis; }
    void setStroke(float stroke) { _stroke = stroke; }
    float getStroke() const { return _stroke; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blend = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // An opaque ribbon is drawn with the opaque 3D meshes; otherwise with the transparent ones.
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }
    // Drops every point.
    void reset() { _points.clear(); }
    std::size_t getPointCount() const { return _points.size(); }

    void onEnter() override;
    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Point {
        Vec3 position;
        float age = 0.0f;
    };
    MotionStreak3D() = default;
    void onDraw();

    float _fade = 1.0f;
    float _minSeg = 0.0f;
    float _stroke = 1.0f;
    Vec3 _sweepAxis = Vec3(1, 0, 0);
    Texture2D* _texture = nullptr; // retained
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _opaque = true;
    std::vector<Point> _points; // oldest first
    std::vector<float> _vertices;
    Mat4 _parentTransform;
    ColouredVertexStream _stream;
    CustomCommand _command;
};

} // namespace engine
