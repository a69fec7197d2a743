/*
 * Stores a collision outline in pixels, saves and loads it in two forms (msgpack records and text
 * dictionaries), and turns it into a Box2D shape on request. Edits change the point list and then
 * notify, unless silent. For a fixture, the points are copied through scaledPoints into metres,
 * and makeShape picks polygon, circle or box by the model's exact type. Nothing built is cached,
 * so each request works from the current points and the given scale.
 */
#include "models/resources/VxModelPolygon.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "models/VxPointTexts.h"
#include "models/resources/VxModelCircle.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

VX_DEFINE_MODEL_CLASS(VxModelPolygon, VxModel)

std::shared_ptr<VxModel> createVxModelPolygon()
{
    return adoptModel(new VxModelPolygon(""));
}

std::shared_ptr<VxModelPolygon> createSquarePolygon(float side)
{
    // The cast holds because createVxModelPolygon makes exactly this class. The side must be
    // positive to get a square, since setBox answers other sizes with its default box.
    std::shared_ptr<VxModelPolygon> square = std::static_pointer_cast<VxModelPolygon>(createVxModelPolygon());
    square->setBox(engine::Size(side, side), engine::Vec2(0, 0), false);
    return square;
}

namespace {

// The decimals of a shape's point texts (those of "%f").
constexpr int kPolygonTextDecimals = 6;

// Pixels to metres in the 2D world, whose y axis points the other way.
constexpr float kMetresPerPixel = 0.05f;
// A polygon read from a model file keeps at most this many points; Box2D
// takes no more.
constexpr std::size_t kMaximumPoints = 8;
// The scaled points a fixture is built from.
constexpr std::size_t kScaledCapacity = 64;

engine::Vec2 readPoint(const msgpack::object& object)
{
    // The floats have no initial values, so this relies on readFloatArray filling both or
    // throwing.
    float xy[2];
    readFloatArray(object, xy, 2);
    return engine::Vec2(xy[0], xy[1]);
}

bool isFinite(const engine::Vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The shape createFixtureDef gives for the scaled points, or none.
std::unique_ptr<b2Shape> makeShape(const VxModelPolygon& model, const engine::Vec2* scaled, std::size_t count,
                                   float scaleX)
{
    // This comes first, so an empty model of whatever kind has no shape, and the circle branch can
    // read scaled[0].
    if (count == 0) {
        return nullptr;
    }
    // Compares the exact type, so a circle, though derived from the polygon, does not enter this
    // branch.
    if (model.typeHash() == VxModelPolygon::staticTypeHash()) {
        // The count test must precede the copy below, because corners has room for only 8. The
        // distance test sees scaled points: corners 1.5 pixels apart at scale 0.5 are 0.0375 m
        // apart and are refused.
        if (count < 3 || count > kMaximumPoints || VxModelPolygon::hasNearDuplicates(scaled, count)) {
            return nullptr;
        }
        b2Vec2 corners[kMaximumPoints];
        for (std::size_t i = 0; i < count; ++i) {
            corners[i].Set(scaled[i].x, scaled[i].y);
        }
        // Tested before Set, so unusable corners end in no shape.
        if (!VxFixtureDefinition::isUsablePolygon(corners, static_cast<int>(count))) {
            return nullptr;
        }
        auto polygon = std::make_unique<b2PolygonShape>();
        polygon->Set(corners, static_cast<int>(count));
        return polygon;
    }
    if (model.typeHash() == VxModelCircle::staticTypeHash()) {
        // The radius follows the horizontal scale alone, while the centre is scaled on both axes.
        // The absolute value keeps it positive for a mirrored object: 30 pixels at scale -2 give 3
        // m.
        float radius = static_cast<const VxModelCircle&>(model).radius() * kMetresPerPixel * std::fabs(scaleX);
        if (!isFinite(scaled[0]) || !std::isfinite(radius)) {
            return nullptr;
        }
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p.Set(scaled[0].x, scaled[0].y);
        circle->m_radius = radius;
        // A zero radius skips the mass test, so a circle whose rim lies on its centre still gets a
        // shape.
        if (radius != 0.0f && !VxFixtureDefinition::hasUsableMass(*circle)) {
            return nullptr;
        }
        return circle;
    }
    // SetAsBox takes half sides: 1.6 m each way is 3.2 m, or 64 pixels. The scale plays no part
    // here.
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(1.6f, 1.6f);
    return box;
}

// The shape of the model drawn at that scale, in metres with y pointing up.
std::unique_ptr<b2Shape> shapeAtScale(const VxModelPolygon& model, float scaleX, float scaleY)
{
    // Larger than the 8 corners a polygon may have, so that makeShape sees a count of 9 and
    // refuses it instead of building a shape from the first 8.
    engine::Vec2 scaled[kScaledCapacity];
    // The negative y factor flips the axis: at scale 1 the pixel point (20, 40) becomes (1, -2).
    std::size_t count =
        model.scaledPoints(scaled, kScaledCapacity, scaleX * kMetresPerPixel, scaleY * -kMetresPerPixel);
    return makeShape(model, scaled, count, scaleX);
}

} // namespace

void VxModelPolygon::collectKeys()
{
    // The names added here must match the keys packAttributes writes.
    VxModel::collectKeys();
    addCollectedKeyName("points");
    addCollectedKeyName("oneWayCollisionVector");
}

void VxModelPolygon::packAttributes(VxPackContext& context)
{
    VxModel::packAttributes(context);
    context.put("points", m_points);
    context.put("oneWayCollisionVector", floatArray({m_oneWayCollisionVector.x, m_oneWayCollisionVector.y}));
}

void VxModelPolygon::unpackAttributes(const VxPackContext& context)
{
    VxModel::unpackAttributes(context);
    // A missing key leaves the current value in place, for the points and the vector alike.
    if (const msgpack::object* points = context.find("points")) {
        m_points = readPointList(*points);
    }
    if (const msgpack::object* vector = context.find("oneWayCollisionVector")) {
        m_oneWayCollisionVector = readPoint(*vector);
    }
    // The limit applies to this reading path only; addPoint and initWithDictionary can leave a
    // longer list.
    if (m_points.size() > kMaximumPoints) {
        m_points.resize(kMaximumPoints);
    }
}

void VxModelPolygon::initWithDictionary(const engine::__Dictionary* dictionary)
{
    VxModel::initWithDictionary(dictionary);
    if (const engine::__Array* points = arrayForKey(dictionary, "points")) {
        // Cleared first because the texts are appended; without an array under the key the old
        // points stay.
        m_points.clear();
        appendPointTexts(points, m_points);
    }
    if (const engine::__String* vector = dictionaryText(dictionary, "oneWayCollisionVector")) {
        engine::pointFromText(vector->getString(), m_oneWayCollisionVector);
    }
}

engine::__Dictionary* VxModelPolygon::toDictionary() const
{
    engine::__Dictionary* dictionary = VxModel::toDictionary();
    dictionary->setObject(pointTextArray(m_points, kPolygonTextDecimals), "points");
    putDictionaryText(dictionary, "oneWayCollisionVector", pointText(m_oneWayCollisionVector, kPolygonTextDecimals));
    return dictionary;
}

void VxModelPolygon::addPoint(const engine::Vec2& point, bool silent)
{
    m_points.push_back(point);
    if (!silent) {
        notifyChanged();
    }
}

void VxModelPolygon::insertPoint(int index, const engine::Vec2& point, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) > m_points.size()) {
        return;
    }
    if (static_cast<std::size_t>(index) == m_points.size()) {
        m_points.push_back(point);
        return;
    }
    m_points.insert(m_points.begin() + index, point);
    if (!silent) {
        notifyChanged();
    }
}

void VxModelPolygon::removePoint(int index, bool silent)
{
    // Leaving here also skips the notice, so listeners hear only of real removals.
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) {
        return;
    }
    m_points.erase(m_points.begin() + index);
    if (!silent) {
        notifyChanged();
    }
}

void VxModelPolygon::setPoint(int index, const engine::Vec2& point, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) {
        return;
    }
    m_points[index] = point;
    if (!silent) {
        notifyChanged();
    }
}

bool VxModelPolygon::isConvex() const
{
    std::size_t n = m_points.size();
    if (n < 3) {
        return false;
    }
    // The first corner's turn sets the direction the others must share.
    float first = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2& p0 = m_points[i];
        const engine::Vec2& p1 = m_points[(i + 1) % n];
        const engine::Vec2& p2 = m_points[(i + 2) % n];
        // Both indices wrap, so the corners at the end of the list are tested too. For (0, 0),
        // (10, 0), (10, 10), (0, 10) each turn is -100, and the outline is convex.
        engine::Vec2 d = p1 - p0;
        // Truncated toward zero, so turns below one unit count as straight.
        float turn = std::trunc(d.y * p2.x - d.x * p2.y + d.x * p0.y - d.y * p0.x);
        if (i == 0) {
            first = turn;
        } else if ((turn >= 0.0f && first < 0.0f) || (turn <= 0.0f && first > 0.0f)) {
            return false;
        }
    }
    return true;
}

void VxModelPolygon::setBox(const engine::Size& size, const engine::Vec2& offset, bool silent)
{
    float w = 120.0f;
    float h = 80.0f;
    // Both sides must be positive for either to count: 200 x 0 still gives 120 x 80.
    if (size.width > 0.0f && size.height > 0.0f) {
        w = size.width;
        h = size.height;
    }
    // The corners are appended, so clear the points first to replace an outline. A 40 x 20 box
    // with offset (5, 0) starts at (-25, -10).
    addPoint(engine::Vec2(-w / 2 - offset.x, -h / 2 - offset.y), true);
    addPoint(engine::Vec2(w / 2 - offset.x, -h / 2 - offset.y), true);
    addPoint(engine::Vec2(w / 2 - offset.x, h / 2 - offset.y), true);
    addPoint(engine::Vec2(-w / 2 - offset.x, h / 2 - offset.y), true);
    if (!silent) {
        notifyChanged();
    }
}

engine::Vec2 VxModelPolygon::pointAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) {
        return engine::Vec2();
    }
    return m_points[index];
}

void VxModelPolygon::clearPoints(bool silent)
{
    if (m_points.empty()) {
        return;
    }
    m_points.clear();
    if (!silent) {
        notifyChanged();
    }
}

std::size_t VxModelPolygon::scaledPoints(engine::Vec2* out, std::size_t capacity, float factorX, float factorY) const
{
    std::size_t count = std::min(m_points.size(), capacity);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = engine::Vec2(m_points[i].x * factorX, m_points[i].y * factorY);
    }
    return count;
}

// Compares each pair once, j staying below i, so a point is not measured against itself.
bool VxModelPolygon::hasNearDuplicates(const engine::Vec2* points, std::size_t n)
{
    std::size_t count = std::min(n, kMaximumPoints);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            float dx = points[i].x - points[j].x;
            float dy = points[i].y - points[j].y;
            // Squared distance against 0.05 squared, which avoids a square root.
            if (dx * dx + dy * dy < 0.0025f) {
                return true;
            }
        }
    }
    return false;
}

bool VxModelPolygon::canCreateFixture(float scaleX, float scaleY) const
{
    // Builds the shape and discards it, so the answer follows the same rules as createFixtureDef
    // but costs as much.
    return shapeAtScale(*this, scaleX, scaleY) != nullptr;
}

VxFixtureDefinition VxModelPolygon::createFixtureDef(float scaleX, float scaleY) const
{
    VxFixtureDefinition definition;
    definition.setShape(shapeAtScale(*this, scaleX, scaleY));
    return definition;
}
