/*
 * Keeps a curve as points in ascending x, each with a height and two handle heights, and evaluates
 * it at a given x. The points travel in two stored forms, MessagePack and dictionary, and both
 * write a point as two neighbouring pairs: x with y, then inHandle with outHandle. The free
 * functions wrap maps of curves, keyed by state, around these per-curve methods. addPoint keeps
 * the order that valueAt searches by, while both readers append points as they come, so stored
 * points must already be in order.
 */
#include "core/attributes/VxAnimationCurve.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "engine/math/Vec2.h"

void VxAnimationCurve::collectKeys()
{
    addCollectedKeyName("points");
    addCollectedKeyName("preset");
    // This key and the next belong to the elements that packCurveMap writes around each curve, not
    // to the curve's own fields.
    addCollectedKeyName("state");
    addCollectedKeyName("animation");
}

void VxAnimationCurve::packAttributes(VxPackContext& context)
{
    std::vector<engine::Vec2> pairs;
    // Two pairs for each point: 3 points make 6 elements.
    pairs.reserve(m_points.size() * 2);
    for (const VxCurvePoint& point : m_points) {
        pairs.emplace_back(point.x, point.y);
        pairs.emplace_back(point.inHandle, point.outHandle);
    }
    context.put("points", pairs);
    context.put("preset", m_preset);
}

void VxAnimationCurve::unpackAttributes(const VxPackContext& context)
{
    if (const msgpack::object* points = context.find(vxfield::points)) {
        if (points->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        const std::uint32_t count = points->via.array.size;
        // Points are gathered here first, so an exception while reading a pair leaves m_points as
        // it was.
        std::vector<VxCurvePoint> read;
        read.reserve(count / 2);
        for (std::uint32_t i = 0; i < count; ++i) {
            float pair[2];
            readFloatArray(points->via.array.ptr[i], pair, 2);
            if (i % 2 == 0) {
                // A last pair without its partner is read but makes no point: 5 elements give 2
                // points. An odd element therefore always finds the point that the even one before
                // it added.
                if (i + 1 < count) {
                    read.emplace_back();
                    read.back().x = pair[0];
                    read.back().y = pair[1];
                }
            } else {
                read.back().inHandle = pair[0];
                read.back().outHandle = pair[1];
            }
        }
        if (m_points.empty()) {
            m_points = std::move(read);
        } else {
            // A curve that already has points keeps them, and the stored ones follow.
            m_points.insert(m_points.end(), read.begin(), read.end());
        }
    }
    context.get(vxfield::preset, m_preset);
}

void VxAnimationCurve::packConnections(VxPackContext&) {}

void VxAnimationCurve::unpackConnections(const VxPackContext&) {}

// Outside the points the curve is flat, holding the first or last height. Between two points, t is
// the share of the x distance covered, and the mode decides how the heights are blended.
float VxAnimationCurve::valueAt(float x) const
{
    if (m_points.empty()) {
        return 0.0f;
    }
    if (m_points.size() == 1) {
        return m_points[0].y;
    }
    // Where several points share an x, the search passes them all, so the last of them starts the
    // segment.
    std::size_t count = 0; // points up to and including the one at or before x
    while (count < m_points.size() && m_points[count].x <= x) {
        ++count;
    }
    if (count == 0) {
        return m_points.front().y;
    }
    if (count == m_points.size()) {
        return m_points.back().y;
    }
    const VxCurvePoint& p = m_points[count - 1];
    const VxCurvePoint& q = m_points[count];
    // The search leaves p.x at or before x and q.x after it, so the divisor is above 0 and t lies
    // from 0 up to 1.
    const float t = (x - p.x) / (q.x - p.x);
    const float u = 1.0f - t;
    switch (m_mode) {
    case kCurveLinear:
        // From (0, 0) to (2, 10), x = 0.5 gives t = 0.25 and a height of 2.5.
        return u * p.y + t * q.y;
    case kCurveBezier:
        // The handles are heights only and t stays linear in x, so no equation has to be solved
        // for t. With the same two points, outHandle 0 and inHandle 10, t = 0.25 gives 1.40625 +
        // 0.15625 = 1.5625.
        return u * u * u * p.y + 3.0f * t * u * u * p.outHandle + 3.0f * t * t * u * q.inHandle + t * t * t * q.y;
    default:
        return 0.0f;
    }
}

// Inserts before the first later point, which keeps x ascending: time 1 added to points at 0 and 2
// lands between them. A point at exactly the same time is overwritten instead, with level handles,
// and the method returns at once, so addPoint never makes two points of one x.
void VxAnimationCurve::addPoint(float value, float time, bool smooth)
{
    auto position = m_points.begin();
    for (; position != m_points.end(); ++position) {
        if (position->x == time) {
            position->inHandle = value;
            position->y = value;
            position->outHandle = value;
            return;
        }
        if (position->x > time) {
            break;
        }
    }
    VxCurvePoint point;
    point.inHandle = value;
    point.x = time;
    point.y = value;
    point.outHandle = value;
    m_points.insert(position, point);
    if (smooth) {
        // The parameter hides the method's name, hence this->.
        this->smooth();
    }
}

// Gives each inner point handles that lie evenly about its height, a quarter of the difference
// between its neighbours' heights away, so the curve passes through without a kink when points are
// evenly spaced. The first and last points keep their handles. Only heights are read and only
// handles written, so repeating it changes nothing.
void VxAnimationCurve::smooth()
{
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        VxCurvePoint& point = m_points[i];
        const float y = point.y;
        float in = (m_points[i - 1].y + y) * 0.5f;
        float out = (y + m_points[i + 1].y) * 0.5f;
        // Moves both midpoints by the same amount until their mean is y. For heights 0, 1, 4 the
        // midpoints are 0.5 and 2.5, a is -0.5, and the handles become 0 and 2.
        const float a = ((y - out) + (y - in)) * 0.5f;
        point.inHandle = in + a;
        point.outHandle = out + a;
    }
}

std::unique_ptr<VxAnimationCurve> VxAnimationCurve::copy() const
{
    auto curve = std::make_unique<VxAnimationCurve>();
    for (const VxCurvePoint& point : m_points) {
        // Only x and y are passed on; the handles of inner points are worked out anew by smooth().
        curve->addPoint(point.y, point.x, true);
    }
    return curve;
}

std::unique_ptr<VxAnimationCurve> defaultAnimationCurve()
{
    auto curve = std::make_unique<VxAnimationCurve>();
    curve->setPreset(5);
    return curve;
}

void packCurveMap(const VxCurveMap& curves, VxPackContext& context, const std::string& key)
{
    msgpack::zone& zone = context.zone();
    std::vector<msgpack::object> elements;
    elements.reserve(curves.size());
    for (const auto& entry : curves) {
        // The nested contexts use the outer zone because msgpack objects point into their zone,
        // and elements still holds these objects after the contexts end with each turn.
        VxPackContext animation(&zone);
        entry.second->packAttributes(animation);
        VxPackContext element(&zone);
        element.put("state", entry.first);
        element.put("animation", animation);
        elements.push_back(element.toObject());
    }
    context.put(key, elements);
}

// Throws for anything but an array. When a state appears twice, the later curve replaces the
// earlier one.
VxCurveMap unpackCurveMap(const msgpack::object& array)
{
    if (array.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    VxCurveMap curves;
    for (std::uint32_t i = 0; i < array.via.array.size; ++i) {
        const VxPackContext element = VxPackContext::fromObject(array.via.array.ptr[i]);
        // -1 stands for no state: an element left at it is still read, but its curve is dropped.
        std::int32_t state = -1;
        element.get(vxfield::state, state);
        VxPackContext animation;
        element.get(vxfield::animation, animation);
        auto curve = std::make_unique<VxAnimationCurve>();
        curve->unpackAttributes(animation);
        if (state != -1) {
            curves[state] = std::move(curve);
        }
    }
    return curves;
}

VxCurveMap copyCurveMap(const VxCurveMap& curves)
{
    VxCurveMap copies;
    for (const auto& entry : curves) {
        copies.emplace(entry.first, entry.second->copy());
    }
    return copies;
}

// ---------------------------------------------------------------------------
// Dictionary form

namespace {

bool pointText(const engine::Ref* element, engine::Vec2& point)
{
    // The cast gives null for a null element as well as for one of another class, so both count as
    // no point.
    auto* text = dynamic_cast<const engine::__String*>(element);
    return text != nullptr && engine::pointFromText(text->getString(), point);
}

} // namespace

void VxAnimationCurve::initWithDictionary(const engine::__Dictionary* dictionary)
{
    if (engine::__Array* points = arrayForKey(dictionary, "points")) {
        for (std::size_t i = 0; i + 1 < points->count(); i += 2) {
            engine::Vec2 key;
            engine::Vec2 handles;
            if (!pointText(points->getObjectAtIndex(i), key) || !pointText(points->getObjectAtIndex(i + 1), handles)) {
                // An unreadable text drops the whole point, and the step of 2 keeps the following
                // pairs aligned.
                continue;
            }
            VxCurvePoint point;
            point.x = key.x;
            point.y = key.y;
            point.inHandle = handles.x;
            point.outHandle = handles.y;
            m_points.push_back(point);
        }
    }
    std::string presetText;
    std::int32_t preset = 0;
    // The preset keeps its value when the text is missing, empty or not a number.
    if (dictionaryNonEmptyText(dictionary, "preset", presetText) && engine::intFromText(presetText, preset)) {
        m_preset = preset;
    }
}

engine::__Dictionary* VxAnimationCurve::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    engine::__Array* points = engine::__Array::create();
    for (const VxCurvePoint& point : m_points) {
        // Three decimals are kept, so 0.12345 is read back as 0.123.
        points->addObject(engine::__String::createWithFormat("{%.3f,%.3f}", point.x, point.y));
        points->addObject(engine::__String::createWithFormat("{%.3f,%.3f}", point.inHandle, point.outHandle));
    }
    dictionary->setObject(points, "points");
    putDictionaryFormat(dictionary, "preset", "%d", m_preset);
    return dictionary;
}

engine::__Array* curveMapToDictionary(const VxCurveMap& curves)
{
    if (curves.empty()) {
        // An empty map gives null rather than an empty array, so callers must test the result;
        // curveMapFromDictionary takes null back as an empty map.
        return nullptr;
    }
    engine::__Array* array = engine::__Array::create();
    for (const auto& entry : curves) {
        engine::__Dictionary* element = engine::__Dictionary::create();
        // State -2 is written as 4294967294.
        putDictionaryFormat(element, "state", "%u", static_cast<std::uint32_t>(entry.first));
        element->setObject(entry.second->toDictionary(), "animation");
        array->addObject(element);
    }
    return array;
}

VxCurveMap curveMapFromDictionary(const engine::__Array* array)
{
    VxCurveMap curves;
    if (array == nullptr) {
        return curves;
    }
    for (engine::Ref* object : array->objects()) {
        auto* element = dynamic_cast<const engine::__Dictionary*>(object);
        if (element == nullptr) {
            continue;
        }
        // The state is written unsigned: read it back the same way, so that
        // a negative state comes back whole.
        std::int32_t state = -1;
        std::uint32_t stateBits = 0;
        std::string stateText;
        if (dictionaryNonEmptyText(element, "state", stateText) && engine::uintFromText(stateText, stateBits)) {
            state = static_cast<std::int32_t>(stateBits);
        }
        engine::__Dictionary* animation = dictionaryForKey(element, "animation");
        if (animation == nullptr) {
            // An element without its animation is skipped, and the rest of the array is still
            // read.
            continue;
        }
        auto curve = std::make_unique<VxAnimationCurve>();
        curve->initWithDictionary(animation);
        if (state != -1) {
            curves[state] = std::move(curve);
        }
    }
    return curves;
}
