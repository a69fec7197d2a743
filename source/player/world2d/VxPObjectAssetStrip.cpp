/*
 * Draws textured ribbons of two kinds: a trail laid along the path its object has taken, and a
 * flag that waves from a fixed edge. Both take their shape from settings inside the model and
 * share the choice of texture, shader program and opacity. The trail keeps its points in game
 * field coordinates: update adds, moves and drops them, and draw widens them into a strip. The
 * flag stores only a phase, which update advances and draw turns into fresh vertices.
 */
#include "player/world2d/VxPObjectAssetStrip.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectTrail.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/world2d/VxNoise.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The result is borrowed, not owned, and is null for a model of another type; the methods that use
// the settings check for that.
const VxStripSettings* trailSettings(const std::shared_ptr<VxModelObject>& model)
{
    const auto trail = modelCast<VxModelObjectTrail>(model);
    return trail ? &trail->strip() : nullptr;
}

const VxStripSettings* flagSettings(const std::shared_ptr<VxModelObject>& model)
{
    const auto flag = modelCast<VxModelObjectFlag>(model);
    return flag ? &flag->strip() : nullptr;
}

// Turns a vector by 90 degrees: (1, 0) becomes about (0, 1).
engine::Vec2 turnedQuarter(const engine::Vec2& v)
{
    const float angle = 1.5707964f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return engine::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

} // namespace

// --- Shared ------------------------------------------------------------------------------------------

VxPObjectAssetStrip::VxPObjectAssetStrip(const std::shared_ptr<VxModelObject>& model, const VxStripSettings* settings)
    : VxPObjectAsset(model), m_settings(settings)
{
    setObjectType(kTypeEffect);
    m_program = engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_COLOR);
    // Without a program both draw methods skip their geometry.
    if (m_program)
        m_colorLocation = m_program->getUniformLocation("u_color");
    m_collisionType = 0;
    m_linearMovement = true;
}

// The first frame of the settings' own texture wins; the built-in file is used only when that
// chain breaks somewhere. Null when the file does not exist either, and then nothing is drawn.
engine::Texture2D* VxPObjectAssetStrip::stripTexture(const VxStripSettings* settings, const char* builtInFile)
{
    if (settings) {
        if (const auto container = settings->texture()) {
            if (engine::SpriteFrame* frame = container->getSpriteFrame(0)) {
                if (frame->getTexture())
                    return frame->getTexture();
            }
        }
    }
    const std::string path = VxModelController::getInstance()->dataPath() + builtInFile;
    if (!engine::FileUtils::getInstance()->isFileExist(path))
        return nullptr;
    return engine::TextureCache::getInstance()->addImage(path);
}

engine::Rect VxPObjectAssetStrip::boundingRect() const
{
    // A fixed box of 100 by 100 centred on the object, whatever the strip's length.
    const engine::Vec2 position = parentPositionInGameField();
    return engine::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

float VxPObjectAssetStrip::drawOpacity() const
{
    const std::shared_ptr<VxModelObject> model = getModel();
    return (model ? model->opacityAt(0.0f, 0) : 1.0f) * opacity();
}

// --- Trail -------------------------------------------------------------------------------------------

VxPObjectAssetTrail::VxPObjectAssetTrail(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAssetStrip(model, trailSettings(model))
{
    m_phase = static_cast<float>(std::rand()) / 32767.0f * 100.0f;
    m_texture = stripTexture(m_settings, "/fx/trailMap.png");
}

VxPObjectAsset* VxPObjectAssetTrail::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetTrail(model);
}

void VxPObjectAssetTrail::initPhysics(b2World* world, std::int32_t, std::int32_t)
{
    m_physicsWorld = world;
    const engine::Vec2 position = parentPositionInGameField();
    // All points start at the object, so the first update measures no distance and lays no ribbon
    // from the origin.
    std::fill(std::begin(m_points), std::end(m_points), position);
}

float VxPObjectAssetTrail::segmentLength() const
{
    // A length of 400 gives segments of 10. Zero means there is nothing to lay or draw.
    return m_settings ? m_settings->length() / 40.0f : 0.0f;
}

void VxPObjectAssetTrail::update(float dt)
{
    // Calls VxPObject's update directly, so the one of VxPObjectAsset is passed over. The steps
    // below work on the head stored by the previous update; the new head is written near the end.
    VxPObject::update(dt);
    engine::Node* field = gameField();
    if (!field || !m_settings)
        return;
    m_time += dt * 0.5f;
    if (m_count == 0) {
        m_points[1] = m_points[0];
        m_count = 2;
    }
    const float distance = m_points[0].distance(m_points[1]);
    const float segment = segmentLength();
    m_lastDistance = distance;
    // A trail without length keeps its two points and draws nothing.
    if (segment > 0.0f && distance > segment) {
        // With a segment of 10 and a distance of 35, k is 3 and points go in at one and two thirds
        // of the way. Below 20, k is 1 and nothing is added yet. The cap limits one update to 31
        // new points, which then lie further apart after a long move.
        const int k = std::min(32, static_cast<int>(distance / segment));
        const engine::Vec2 a = m_points[1];
        const engine::Vec2 b = m_points[0];
        for (int w = 1; w < k; ++w) {
            m_points[0] = a + (b - a) * (static_cast<float>(w) / static_cast<float>(k));
            ++m_count;
            // Runs from the tail so that no value is overwritten before it is copied. The count
            // may be one above kMaxPoints here, so the arrays need that extra slot.
            for (int j = m_count - 1; j >= 1; --j) {
                m_points[j] = m_points[j - 1];
                m_sways[j] = m_sways[j - 1];
            }
            m_sways[0] = static_cast<float>(noise1((m_phase + m_time) * m_settings->waveLength() / 50.0f) *
                                            m_settings->waveHeight() / 50.0f);
            // Drops the oldest point.
            if (m_count > kMaxPoints)
                --m_count;
        }
    }

    // At rotation 0, a1 is a quarter turn and a2 is 0, so the drift runs along x and the sway
    // along y; both turn with the object. They are steps per update.
    const float r = getRotation() * 0.017453292f;
    const float a1 = r + 1.57079632679f;
    const float a2 = a1 - 1.57079632679f;
    const float drift = m_settings->speed() * 0.0166f;
    // Starts at 1 because the head stays on the object.
    for (int i = 1; i < m_count; ++i) {
        m_points[i].x += m_sways[i] * std::sin(a2) + std::sin(a1) * drift;
        m_points[i].y += m_sways[i] * std::cos(a2) + std::cos(a1) * drift;
    }

    engine::Node* parent = getParent();
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    // Written after the drift, so the next update measures from the object's true place.
    m_points[0] = world - field->getPosition();

    // A carried trail takes its carrier's state, so it stops drawing once the carrier is dying or
    // removed.
    if (isCarried()) {
        if (auto* carrier = dynamic_cast<VxPObject*>(parent))
            setState(carrier->state());
    }
}

void VxPObjectAssetTrail::draw()
{
    if (state() == kStateDying || state() == kStateRemoved || !m_texture || m_count < 2 || !m_settings)
        return;
    const float segment = segmentLength();
    // Draw divides by the segment below. This test must also stay before the matrix push, which a
    // return would leave unmatched.
    if (!(segment > 0.0f))
        return;
    engine::Director* director = engine::Director::getInstance();
    director->pushMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    const std::shared_ptr<VxModelObject> model = getModel();
    engine::Mat4 transform;
    engine::Mat4::createRotationZ((model ? model->rotationAt(0.0f, 0) : 0.0f) * 0.017453292f, &transform);
    director->multiplyMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    // The points are in field coordinates, so the object's position is taken off them; as the last
    // matrix multiplied, this acts before the rotation.
    const engine::Vec2 position = parentPositionInGameField();
    director->multiplyMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW,
                             engine::Mat4::createTranslation(-position.x, -position.y, 0.0f));

    // Slides texture and width along as the head moves away from the last laid point. With a
    // segment of 10 and a distance of 15, e is -0.0125 and t is i / 39 + 0.0125; a whole segment
    // shifts t by 0.025, close to the 1 / 39 between neighbouring points.
    const float e = (segment - m_lastDistance) / segment * 0.025f;
    engine::Vec2 vertices[kPointSlots * 2];
    engine::Vec2 texCoords[kPointSlots * 2];
    // Each normal needs the next point, so the last one gets no vertices: 3 points make 4
    // vertices. The width is laid off on both sides, so the ribbon is twice as wide.
    for (int i = 0; i + 1 < m_count; ++i) {
        engine::Vec2 normal = turnedQuarter(m_points[i] - m_points[i + 1]);
        normal.normalize();
        const float t = static_cast<float>(i) / 39.0f - e;
        const float width = m_settings->startWidth() * (1.0f - t) + m_settings->endWidth() * t;
        vertices[2 * i] = m_points[i] + normal * width;
        vertices[2 * i + 1] = m_points[i] - normal * width;
        texCoords[2 * i] = engine::Vec2(t, 0.0f);
        texCoords[2 * i + 1] = engine::Vec2(t, 1.0f);
    }
    const float o = drawOpacity();
    const int stripCount = 2 * m_count - 2;
    VxPRawGeometry::useProgram(m_program, m_colorLocation, o, o, o, o);
    if (m_program) {
        VxPRawGeometry::bindTexture(m_texture);
        m_geometry.draw(GL_TRIANGLE_STRIP, vertices, texCoords, stripCount);
        VxPRawGeometry::bindTexture(nullptr);
        m_geometry.draw(GL_LINE_STRIP, vertices, nullptr, stripCount);
        m_geometry.draw(GL_LINE_STRIP, m_points, nullptr, m_count - 1);
    }
    // Outside the program check, because the push has happened either way.
    director->popMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// --- Flag --------------------------------------------------------------------------------------------

VxPObjectAssetFlag::VxPObjectAssetFlag(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAssetStrip(model, flagSettings(model))
{
    m_texture = stripTexture(m_settings, "/fx/flagMap.png");
    if (m_texture)
        m_texture->retain();
    m_phase = static_cast<float>(std::rand()) / 32767.0f * 2.0f - 1.0f;
}

VxPObjectAssetFlag::~VxPObjectAssetFlag()
{
    if (m_texture)
        m_texture->release();
}

VxPObjectAsset* VxPObjectAssetFlag::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetFlag(model);
}

void VxPObjectAssetFlag::update(float dt)
{
    VxPObjectAsset::update(dt);
    // At speed 100 the phase falls by 0.1 a second. updateVertices multiplies it by 10, so the
    // wave travels one flag length towards the free end in that time.
    if (m_settings)
        m_phase -= m_settings->speed() * (dt * 0.001f);
}

void VxPObjectAssetFlag::updateVertices()
{
    if (!m_settings)
        return;
    for (int k = 0; k < kColumns; ++k) {
        // s runs from 0 at the fixed edge to one step short of 1. Multiplying the wave by s holds
        // the fixed edge still and lets the sway grow along the flag.
        const float s = static_cast<float>(k) / static_cast<float>(kColumns);
        const float wave = m_settings->waveHeight() *
                           static_cast<float>(noise1((m_phase * 10.0f + s) * m_settings->waveLength() / 50.0f));
        const float width = m_settings->startWidth() * (1.0f - s) + m_settings->endWidth() * s;
        const float x = m_settings->length() * s;
        m_vertices[2 * k] = engine::Vec2(x, wave * s + width);
        m_vertices[2 * k + 1] = engine::Vec2(x, wave * s - width);
        m_texCoords[2 * k] = engine::Vec2(s, 0.0f);
        m_texCoords[2 * k + 1] = engine::Vec2(s, 1.0f);
    }
}

void VxPObjectAssetFlag::draw()
{
    if (!m_texture || !m_settings)
        return;
    // Rebuilt at each draw from the current phase, in the object's own coordinates, so unlike the
    // trail no matrix is pushed.
    updateVertices();
    const float o = drawOpacity();
    VxPRawGeometry::useProgram(m_program, m_colorLocation, o, o, o, o);
    if (!m_program)
        return;
    VxPRawGeometry::bindTexture(m_texture);
    m_geometry.draw(GL_TRIANGLE_STRIP, m_vertices, m_texCoords, kColumns * 2);
}
