/*
 * Records the node's path as ageing points and draws them as a triangle strip. The update drops
 * faded points and adds the current position; draw turns the points into vertices and queues a
 * command, whose callback onDraw later sends those vertices to the graphics card. The vertices and
 * the parent transform are members because they must last from draw until the command runs.
 */
#include "engine/3d/MotionStreak3D.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <GL/glew.h>

#include <algorithm>

namespace engine {

MotionStreak3D* MotionStreak3D::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture)
{
    auto* streak = new MotionStreak3D();
    streak->_fade = fade > 0.0f ? fade : 0.0f;
    streak->_minSeg = std::max(minSeg, 0.0f);
    streak->_stroke = stroke;
    streak->setColor(color);
    streak->setTexture(texture);
    // The raw pointer causes no retain cycle: the command is a member of the streak and would
    // otherwise keep its own owner alive.
    streak->_command.func = [streak] { streak->onDraw(); };
    streak->autorelease();
    return streak;
}

MotionStreak3D::~MotionStreak3D()
{
    if (_texture != nullptr) {
        _texture->release();
    }
}

void MotionStreak3D::setTexture(Texture2D* texture)
{
    // Retaining the new texture before releasing the old one keeps it alive when the same texture
    // is set again.
    if (texture != nullptr) {
        texture->retain();
    }
    if (_texture != nullptr) {
        _texture->release();
    }
    _texture = texture;
}

void MotionStreak3D::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak3D::update(float delta)
{
    for (Point& point : _points) {
        point.age += delta;
    }
    // With a fade time of 0 every point is dropped here, so at most the one added below remains
    // and no ribbon is drawn.
    _points.erase(std::remove_if(_points.begin(), _points.end(),
                                 [this](const Point& p) { return _fade <= 0.0f || p.age >= _fade; }),
                  _points.end());
    const Vec3 position = getPosition3D();
    // The emptiness test must come first, since back() needs a point. With a minimum segment of 2
    // and the last point at x = 0, a move to 1.5 adds nothing and a move to 2.5 adds a point.
    if (_points.empty() || _points.back().position.distance(position) >= _minSeg) {
        _points.push_back({position, 0.0f});
    }
}

void MotionStreak3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (_points.size() < 2) {
        return;
    }
    // The points are in the parent's space.
    _parentTransform = transform * getNodeToParentTransform().getInversed();
    const Vec3 half = _sweepAxis * (_stroke / 2.0f);
    const Color3B& colour = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    _vertices.clear();
    // At least 1 because of the early return, so the division for u is defined; 5 points give u =
    // 0, 0.25, 0.5, 0.75 and 1, oldest first.
    const auto count = static_cast<float>(_points.size() - 1);
    for (std::size_t i = 0; i < _points.size(); ++i) {
        const Point& point = _points[i];
        // At full opacity, a point aged 0.5 with a fade time of 2 gets alpha 0.75.
        const float alpha = opacity * (_fade > 0.0f ? std::max(0.0f, 1.0f - point.age / _fade) : 0.0f);
        const float u = static_cast<float>(i) / count;
        // Each point gives two vertices, one on either side of the path, in the alternating order
        // a triangle strip needs.
        for (int side = 0; side < 2; ++side) {
            const Vec3 p = side == 0 ? point.position + half : point.position - half;
            _vertices.insert(_vertices.end(), {p.x, p.y, p.z, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                               alpha, u, side == 0 ? 0.0f : 1.0f});
        }
    }
    _command.init(_globalZOrder, _parentTransform, flags);
    _command.set3D(true);
    _command.setTransparent(!_opaque);
    renderer->addCommand(&_command);
}

void MotionStreak3D::onDraw()
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    if (program == nullptr || _vertices.empty()) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins(_parentTransform);
    Texture2D* texture = _texture != nullptr ? _texture : TextureCache::getInstance()->getWhiteTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glEnable(GL_BLEND);
    glBlendFunc(_blend.src, _blend.dst);
    // The ribbon is a flat surface that can be seen from both sides.
    glDisable(GL_CULL_FACE);
    _stream.draw(_vertices, GL_TRIANGLE_STRIP);
}

} // namespace engine
