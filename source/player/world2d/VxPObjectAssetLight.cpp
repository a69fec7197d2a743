/*
 * Builds and draws a light's triangle fan, with shadows cut out by ray casts. Each update puts the
 * centre into the fan, gathers targets (the corners of the light's square, then the corners and
 * tangent points of nearby shadow casters) and turns the rays sent towards them into outline
 * vertices in no particular order. Drawing then sorts, closes and textures that fan, so it depends
 * on the last update. Targets and rays are in metres relative to the light's centre; the stored
 * fan is in pixels.
 */
#include "player/world2d/VxPObjectAssetLight.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "models/objects/VxModelObjectLight.h"
#include "player/services/VxPSettingsController.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The two factors must stay reciprocal (20 * 0.05 = 1): one takes the centre into metres, the
// other brings the fan back to pixels.
constexpr float kPixelsPerMetre = 20.0f;
constexpr float kMetresPerPixel = 0.05f;
constexpr float kEpsilon = 1.1920929e-7f;
// Targets are collected only while this many or fewer are known.
constexpr int kTargetCollectionLimit = 1018;

// Relies on the user data of a fixture being a VxPObject pointer or zero.
VxPObject* objectOf(b2Fixture* fixture)
{
    return reinterpret_cast<VxPObject*>(fixture->GetUserData().pointer);
}

b2Vec2 normalizedOrSelf(const b2Vec2& v)
{
    const float length = v.Length();
    if (length < kEpsilon)
        return v;
    return b2Vec2(v.x / length, v.y / length);
}

// The points where the lines from (px, py) touch the circle; false from
// inside it.
bool tangentPoints(float px, float py, float qx, float qy, float rad, b2Vec2& t1, b2Vec2& t2)
{
    if (rad <= 0.0f)
        return false;
    // Works on a unit circle at the origin: (d, e) is the outside point in radii and f its squared
    // distance. A touching point (x, y) satisfies x * d + y * e = 1, which gives y once x (h or g)
    // is known.
    const float e = (py - qy) / rad;
    const float d = (px - qx) / rad;
    const float f = e * e + d * d;
    if (f < 1.0f)
        return false;
    const float s = std::sqrt(f - 1.0f) * e;
    const float h = (d - s) / f;
    const float g = (d + s) / f;
    t1.x = h * rad + qx;
    t2.x = g * rad + qx;
    // Level with the centre, y cannot be had by dividing by e, so it comes from the circle itself.
    // From (2, 0) to a unit circle at the origin, h = g = 0.5 and the points are (0.5, 0.866) and
    // (0.5, -0.866).
    if (e == 0.0f) {
        const float l = std::sqrt(std::max(0.0f, 1.0f - h * h)) * rad;
        t1.y = qy + l;
        t2.y = qy - l;
    } else {
        t1.y = (1.0f - h * d) * rad / e + qy;
        t2.y = (1.0f - g * d) * rad / e + qy;
    }
    return true;
}

} // namespace

bool VxLightFixturesQueryCallback::ReportFixture(b2Fixture* fixture)
{
    VxPObject* object = objectOf(fixture);
    // A fixture beyond the limit gives no targets, but it can still stop a ray.
    if (object && object->castsShadow() && fixtures.size() < kMaxFixtures)
        fixtures.push_back(fixture);
    return true;
}

float VxLightFixturesRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint, const b2Vec2&,
                                                    float fraction)
{
    VxPObject* object = objectOf(fixture);
    if (!object || !object->castsShadow() || fixture->IsSensor())
        return -1.0f;
    hit = true;
    point = hitPoint;
    // Returning the fraction shortens the ray to this hit, so a later report can only be nearer
    // and the last stored point is the nearest. The -1 above ignores a fixture without shortening.
    return fraction;
}

VxPObjectAssetLight::VxPObjectAssetLight(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAsset(model), m_light(modelCast<VxModelObjectLight>(model))
{
    setObjectType(kTypeEffect);
    m_program = engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_COLOR);
    if (m_program)
        m_colorLocation = m_program->getUniformLocation("u_color");
    const std::string path = VxModelController::getInstance()->dataPath() + "/fx/lightMap.png";
    if (engine::FileUtils::getInstance()->isFileExist(path))
        m_lightMap = engine::TextureCache::getInstance()->addImage(path);
}

VxPObjectAsset* VxPObjectAssetLight::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetLight(model);
}

void VxPObjectAssetLight::initPhysics(b2World* world, std::int32_t, std::int32_t)
{
    m_world = world;
}

void VxPObjectAssetLight::setState(std::int32_t state)
{
    VxPObject::setState(state);
    if (state == kStateRemoved)
        m_light.reset();
}

engine::Rect VxPObjectAssetLight::boundingRect() const
{
    if (!m_light)
        return engine::Rect();
    const float half = m_light->radius() * kPixelsPerMetre;
    const engine::Vec2 position = parentPositionInGameField();
    return engine::Rect(position.x - half, position.y - half, half * 2.0f, half * 2.0f);
}

void VxPObjectAssetLight::addFanVertex(const b2Vec2& metres)
{
    // The last slot stays free for the vertex that closes the fan.
    if (m_fanCount >= kCapacity - 1)
        return;
    m_fan[m_fanCount++] = engine::Vec2(metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre);
}

void VxPObjectAssetLight::addTarget(const b2Vec2& target, const b2Vec2& offset)
{
    if (m_targetCount >= kCapacity)
        return;
    m_targets[m_targetCount] = target;
    m_targetOffsets[m_targetCount] = offset;
    ++m_targetCount;
}

void VxPObjectAssetLight::collectTargets(const std::vector<b2Fixture*>& fixtures)
{
    if (m_targetCount > kTargetCollectionLimit)
        return;
    for (b2Fixture* fixture : fixtures) {
        const b2Transform& transform = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int k = polygon->m_count;
            for (int i = 0; i < k; ++i) {
                const int j = i + 1 < k ? i + 1 : 0;
                // Shifts the corner by 5 mm so that its ray can slip past instead of ending on it.
                // For a box, corner 0 at the lower left has normals (0, -1) and (1, 0) to
                // subtract, which gives (-1, -1), pointing diagonally outwards. The offset is only
                // rotated, since it is a direction.
                const b2Vec2 d = normalizedOrSelf(polygon->m_normals[i] - polygon->m_normals[j]);
                const b2Vec2 offset = b2Mul(transform.q, 0.005f * d);
                addTarget(b2Mul(transform, polygon->m_vertices[i]) + offset - m_centre, offset);
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 q = b2Mul(transform, circle->m_p);
            b2Vec2 t1, t2;
            // The tangent points serve as the circle's corners: they bound what the light sees of
            // it.
            if (tangentPoints(m_centre.x, m_centre.y, q.x, q.y, circle->m_radius, t1, t2)) {
                const b2Vec2 d = 0.005f * normalizedOrSelf(t1 - q);
                addTarget(t1 - m_centre + d, d);
                addTarget(t2 - m_centre - d, -d);
            }
        }
    }
}

void VxPObjectAssetLight::update(float dt)
{
    if (!m_light)
        return;
    VxPObject::update(dt);
    // Emptied before the early return, so that a hidden light leaves no old fan to draw.
    m_fanCount = 0;
    if (!m_world || !isVisible())
        return;
    addFanVertex(b2Vec2(0.0f, 0.0f));

    const engine::Vec2 position = parentPositionInGameField();
    m_centre.Set(position.x * kMetresPerPixel, position.y * kMetresPerPixel);
    const float radius = m_light->radius();
    m_lower = m_centre - b2Vec2(radius, radius);
    m_upper = m_centre + b2Vec2(radius, radius);

    m_targetCount = 0;
    addTarget(b2Vec2(m_lower.x, m_lower.y) - m_centre, b2Vec2(0.0f, 0.0f));
    addTarget(b2Vec2(m_lower.x, m_upper.y) - m_centre, b2Vec2(0.0f, 0.0f));
    addTarget(b2Vec2(m_upper.x, m_upper.y) - m_centre, b2Vec2(0.0f, 0.0f));
    addTarget(b2Vec2(m_upper.x, m_lower.y) - m_centre, b2Vec2(0.0f, 0.0f));

    VxPSettingsController* settings = VxPSettingsController::getInstance();
    const bool shadows = m_light->castShadow() && !(settings && settings->isSlowDevice());
    if (!shadows) {
        for (int i = 0; i < m_targetCount; ++i)
            addFanVertex(m_targets[i]);
        return;
    }

    VxLightFixturesQueryCallback inside;
    b2AABB centreBox;
    centreBox.lowerBound = m_centre - b2Vec2(0.05f, 0.05f);
    centreBox.upperBound = m_centre + b2Vec2(0.05f, 0.05f);
    m_world->QueryAABB(&inside, centreBox);
    for (b2Fixture* fixture : inside.fixtures) {
        // The query compares bounding boxes only, so the shape itself is tested here. With its
        // centre inside a shadow caster the light keeps just the centre vertex, which prepareFan
        // rejects.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_centre))
            return;
    }

    VxLightFixturesQueryCallback inRange;
    b2AABB lightBox;
    lightBox.lowerBound = m_lower;
    lightBox.upperBound = m_upper;
    m_world->QueryAABB(&inRange, lightBox);
    collectTargets(inRange.fixtures);

    for (int i = 0; i < m_targetCount; ++i) {
        const b2Vec2& target = m_targets[i];
        const b2Vec2& offset = m_targetOffsets[i];
        const b2Vec2 direction = radius * normalizedOrSelf(target);
        VxLightFixturesRaycastCallback ray;
        const b2Vec2 end = m_centre + direction;
        // Box2D asserts on a ray of zero length.
        if ((end - m_centre).LengthSquared() > 0.0f)
            VxPhysicsGuard::rayCast(m_world, &ray, m_centre, end);
        // Nothing is in the way: the near vertex at the target and the far one at the radius form
        // the shadow's edge. A sideways offset gives them slightly different angles, which settles
        // their order in prepareFan's sort.
        if (!ray.hit) {
            addFanVertex(target);
            addFanVertex(offset + direction);
            continue;
        }
        const b2Vec2 h = ray.point - m_centre;
        // A hit more than 5 cm behind the target means that the ray slipped past a corner, so the
        // unshifted corner is added too. With a corner at 2 m and a wall at 4 m both become
        // vertices; a hit at 1 m hides the corner and stands alone.
        if (h.Length() > target.Length() + 0.05f)
            addFanVertex(target - offset);
        addFanVertex(h);
    }
}

bool VxPObjectAssetLight::prepareFan()
{
    if (!m_light || m_fanCount <= 1)
        return false;
    const float radius = m_light->radius();
    // The texture coordinates divide by the radius.
    if (!(radius > 0.0f))
        return false;
    const int n = m_fanCount;
    // The centre at index 0 stays out of the sort, because a triangle fan turns around its first
    // vertex.
    std::sort(m_fan + 1, m_fan + n,
              [](const engine::Vec2& a, const engine::Vec2& b) { return std::atan2(a.y, a.x) > std::atan2(b.y, b.x); });
    // The closing vertex is not counted in m_fanCount, so another call before the next update does
    // not add a second one.
    m_fan[n] = m_fan[1];
    m_texCoords[0] = engine::Vec2(0.5f, 0.5f);
    // A vertex at the full radius lands 0.6 from the middle whatever the radius: at 3 m, 60 pixels
    // * 0.03 / 3 + 0.5 = 1.1. The map's border is thus reached at five sixths of the radius.
    for (int i = 1; i <= n; ++i)
        m_texCoords[i] = engine::Vec2(m_fan[i].x * 0.03f / radius + 0.5f, m_fan[i].y * 0.03f / radius + 0.5f);
    return true;
}

void VxPObjectAssetLight::draw()
{
    if (!prepareFan() || !m_program)
        return;
    engine::Director* director = engine::Director::getInstance();
    director->pushMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (getParent()) {
        // The fan's directions are those of the world, so the node's own rotation and scale must
        // not turn or stretch it. The inverse cancels the whole node transform and the translation
        // puts back its position alone.
        const engine::Mat4& toParent = getNodeToParentTransform();
        director->multiplyMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, toParent.getInversed());
        director->multiplyMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW,
                                 engine::Mat4::createTranslation(toParent.m[12], toParent.m[13], 0.0f));
    }
    const engine::Color4F color = m_light->color();
    const float o = opacity();
    // The colour is premultiplied by its alpha: with alpha 51, red 255 and an opacity of 0.5, k is
    // 0.2 and both red and alpha come out as 0.1.
    const float k = color.a / 255.0f;
    VxPRawGeometry::useProgram(m_program, m_colorLocation, k * color.r / 255.0f * o, k * color.g / 255.0f * o,
                               k * color.b / 255.0f * o, o * k);
    // Without a light map the fan is drawn untextured, in its colour alone.
    VxPRawGeometry::bindTexture(m_lightMap ? m_lightMap : engine::TextureCache::getInstance()->getWhiteTexture());
    m_geometry.draw(GL_TRIANGLE_FAN, m_fan, m_texCoords, m_fanCount + 1);
    director->popMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}
