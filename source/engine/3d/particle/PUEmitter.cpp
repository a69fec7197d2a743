/*
 * Reads an emitter's settings from its script block and creates particles from them. In use,
 * emissionCount() turns elapsed time into a number of particles, and emit() makes one particle per
 * call, taking its place from startPosition(). Both change the emitter: the first carries a
 * fraction of a particle over, the second may advance the angle on the circle. One emitter object
 * therefore stands for one running emission, and its results depend on the order of calls.
 */
#include "engine/3d/particle/PUEmitter.h"

#include "engine/3d/particle/PUScriptReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Reads a dynamic value and keeps it within [low, high], telling when it had to be clamped.
bool readWithin(const PUScriptNode& node, const std::string& file, float low, float high, const char* clamped,
                PUDynamicValue& value)
{
    PUDynamicValue read;
    if (!PUDynamicValue::read(node, file, read)) {
        return false;
    }
    const PUDynamicValue kept = [&] {
        PUDynamicValue copy = read;
        copy.clamp(low, high);
        return copy;
    }();
    if (kept.min() != read.min() || kept.max() != read.max()) {
        PUScriptReader::tell(file, node, clamped);
    }
    value = kept;
    return true;
}

// Two unit vectors at right angles to each other and to the unit vector `axis`.
void basisAround(const Vec3& axis, Vec3& u, Vec3& v)
{
    // The helper vector must not be nearly parallel to the axis, or the cross product would be
    // close to zero and have no usable direction. For the axis (0, 1, 0) the x axis is taken,
    // giving u = (0, 0, -1) and v = (-1, 0, 0).
    const Vec3 other = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3::cross(axis, other, &u);
    u.normalize();
    // Needs no normalizing, as the axis and u are unit vectors at right angles.
    Vec3::cross(axis, u, &v);
}

Vec3 unitOr(Vec3 vector, const Vec3& fallback)
{
    if (vector.lengthSquared() <= 0.0f) {
        return fallback;
    }
    vector.normalize();
    return vector;
}

} // namespace

bool PUEmitter::kindOf(const std::string& name, Kind& kind)
{
    static const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"Point", Kind::POINT},
                 {"Box", Kind::BOX},
                 {"SphereSurface", Kind::SPHERE_SURFACE},
                 {"Circle", Kind::CIRCLE},
                 {"Line", Kind::LINE}};
    for (const auto& entry : kinds) {
        if (name == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

void PUEmitter::read(const PUScriptNode& block, const std::string& file)
{
    for (const PUScriptNode& node : block.children) {
        const std::string& key = node.keyword;
        // Must come first: a block without a value after its keyword cannot be a dynamic value.
        // Blocks such as "velocity dyn_random { … }" do have one and go on to the branches below.
        if (node.block && node.values.empty()) {
            PUScriptReader::skip(file, node, "block");
        } else if (key == "enabled") {
            PUScriptReader::readBool(node, 0, file, _enabled);
        } else if (key == "position") {
            PUScriptReader::readVec3(node, 0, file, _position);
        } else if (key == "emission_rate") {
            readWithin(node, file, 0.0f, kMaxEmissionRate, "is negative or above 10000 per second: clamped",
                       _emissionRate);
        } else if (key == "time_to_live") {
            readWithin(node, file, 0.0f, PUScriptReader::kMaxMagnitude, "is negative: clamped to 0", _timeToLive);
        } else if (key == "velocity") {
            PUDynamicValue::read(node, file, _velocity);
        } else if (key == "angle") {
            readWithin(node, file, 0.0f, 360.0f, "is outside 0 to 360 degrees: clamped", _angle);
        } else if (key == "direction") {
            PUScriptReader::readVec3(node, 0, file, _direction);
        } else if (key == "auto_direction") {
            PUScriptReader::readBool(node, 0, file, _autoDirection);
        } else if (key == "colour") {
            // The last statement decides: a plain colour switches an earlier range off, and a
            // range statement after it switches the range on again.
            _colourRange = false;
            PUScriptReader::readColour(node, 0, file, _colour);
        } else if (key == "start_colour_range") {
            _colourRange = PUScriptReader::readColour(node, 0, file, _colour) || _colourRange;
        } else if (key == "end_colour_range") {
            // With only an end given, the range starts at the current _colour; with only a start,
            // it runs to the default white. The "or" keeps a range set earlier when this statement
            // cannot be read.
            _colourRange = PUScriptReader::readColour(node, 0, file, _colourRangeEnd) || _colourRange;
        } else if (key == "all_particle_dimensions") {
            if (readWithin(node, file, 0.0f, PUScriptReader::kMaxMagnitude, "is negative: clamped to 0", _width)) {
                _height = _width;
                _sizeSet = true;
            }
        } else if (key == "particle_width") {
            _widthSet =
                readWithin(node, file, 0.0f, PUScriptReader::kMaxMagnitude, "is negative: clamped to 0", _width) ||
                _widthSet;
        } else if (key == "particle_height") {
            _heightSet =
                readWithin(node, file, 0.0f, PUScriptReader::kMaxMagnitude, "is negative: clamped to 0", _height) ||
                _heightSet;
        } else if (!readKindSetting(node, file)) {
            PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
        }
    }
    // Done after the loop so that the order of statements does not matter. A zero direction stays
    // zero and gives particles without speed, while a zero normal becomes the y axis, because
    // basisAround() needs a unit vector.
    _direction = unitOr(_direction, Vec3(0, 0, 0));
    _normal = unitOr(_normal, Vec3(0, 1, 0));
}

// True means that the keyword belongs to this kind of emitter, even when its value could not be
// read; on false, read() reports the keyword as skipped.
bool PUEmitter::readKindSetting(const PUScriptNode& node, const std::string& file)
{
    const std::string& key = node.keyword;
    float number = 0.0f;
    switch (_kind) {
    case Kind::BOX:
        if (key == "box_width" || key == "box_height" || key == "box_depth") {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                // Negative sizes become 0, which flattens the box along that axis.
                const float size = std::max(0.0f, number);
                (key == "box_width" ? _boxSize.x : key == "box_height" ? _boxSize.y : _boxSize.z) = size;
            }
            return true;
        }
        return false;
    case Kind::SPHERE_SURFACE:
        if (key == "sphere_surface_em_radius") {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                _radius = std::max(0.0f, number);
            }
            return true;
        }
        return false;
    case Kind::CIRCLE:
        if (key == "circle_em_radius") {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                _radius = std::max(0.0f, number);
            }
        } else if (key == "circle_em_normal") {
            PUScriptReader::readVec3(node, 0, file, _normal);
        } else if (key == "circle_em_random") {
            PUScriptReader::readBool(node, 0, file, _circleRandom);
        } else if (key == "circle_em_step") {
            PUScriptReader::readFloat(node, 0, file, _circleStep);
        } else if (key == "circle_em_angle") {
            PUScriptReader::readFloat(node, 0, file, _circleAngle);
        } else {
            return false;
        }
        return true;
    case Kind::LINE:
        if (key == "line_em_end") {
            PUScriptReader::readVec3(node, 0, file, _lineEnd);
        } else if (key == "line_em_max_deviation") {
            if (PUScriptReader::readFloat(node, 0, file, number)) {
                _lineDeviation = std::max(0.0f, number);
            }
        } else {
            return false;
        }
        return true;
    case Kind::POINT:
        return false;
    }
    return false;
}

int PUEmitter::emissionCount(float delta, std::minstd_rand& random)
{
    // Written as a negation so that a NaN delta is refused too; it would otherwise stay in
    // _carried for good.
    if (!_enabled || !(delta > 0.0f)) {
        return 0;
    }
    // The rate is drawn anew for each call. At 10 per second and steps of 0.0625 s, the first call
    // carries 0.625 and returns 0; the second reaches 1.25, returns 1 and carries 0.25.
    _carried += _emissionRate.value(random) * delta;
    const float whole = std::floor(_carried);
    _carried -= whole;
    // Particles above the cap are dropped, not postponed, since _carried has already lost the
    // whole part. A rate of 10000 over 2 seconds returns 10000 instead of 20000.
    return static_cast<int>(std::min(whole, kMaxEmissionRate));
}

Vec3 PUEmitter::startPosition(std::minstd_rand& random, Vec3& outward)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> symmetric(-0.5f, 0.5f);
    // Stands for the kinds without an outward direction of their own; the sphere and the circle
    // replace it below.
    outward = _direction;
    switch (_kind) {
    case Kind::POINT:
        return _position;
    case Kind::BOX:
        return _position +
               Vec3(symmetric(random) * _boxSize.x, symmetric(random) * _boxSize.y, symmetric(random) * _boxSize.z);
    case Kind::SPHERE_SURFACE: {
        // An even z together with an even angle around the axis spreads points evenly over the
        // sphere, whereas two even angles would crowd them at the poles. For z = 0.6 the ring has
        // a radius of 0.8, so outward has unit length.
        const float z = unit(random) * 2.0f - 1.0f;
        const float phi = unit(random) * 2.0f * kPi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        outward = Vec3(r * std::cos(phi), r * std::sin(phi), z);
        return _position + outward * _radius;
    }
    case Kind::CIRCLE: {
        float angle = _circleAngle;
        if (_circleRandom) {
            angle = unit(random) * 2.0f * kPi;
        } else {
            // The current angle is used before it is advanced, so the default step of 0.1 radians
            // places particles at 0, 0.1, 0.2 and so on, about 63 to a turn. Wrapping keeps the
            // angle small, where a float is still precise.
            _circleAngle = std::fmod(_circleAngle + _circleStep, 2.0f * kPi);
        }
        Vec3 u;
        Vec3 v;
        basisAround(_normal, u, v);
        outward = u * std::cos(angle) + v * std::sin(angle);
        return _position + outward * _radius;
    }
    case Kind::LINE: {
        // The line's end is an offset from the position, not a point of its own: position (1, 0,
        // 0) and end (4, 0, 0) with a draw of 0.5 give (3, 0, 0).
        Vec3 along = _position + _lineEnd * unit(random);
        if (_lineDeviation > 0.0f && _lineEnd.lengthSquared() > 0.0f) {
            Vec3 u;
            Vec3 v;
            basisAround(unitOr(_lineEnd, Vec3(0, 1, 0)), u, v);
            const float phi = unit(random) * 2.0f * kPi;
            // Moves the point at right angles to the line by up to the deviation. The distance is
            // drawn evenly, so points lie denser near the line.
            along += (u * std::cos(phi) + v * std::sin(phi)) * (_lineDeviation * unit(random));
        }
        return along;
    }
    }
    return _position;
}

PUParticle PUEmitter::emit(std::minstd_rand& random, float defaultWidth, float defaultHeight)
{
    PUParticle particle;
    Vec3 outward;
    particle.position = startPosition(random, outward);
    // Makes a difference for the sphere surface and the circle only, because startPosition() gives
    // _direction as outward for the other kinds.
    Vec3 direction = _autoDirection && _kind != Kind::POINT ? outward : _direction;
    // The drawn angle is the full opening of the cone, so it is halved: the default of 20 degrees
    // lets a particle stray at most 10 degrees from the axis.
    const float cone = std::min(_angle.value(random), 360.0f) * kPi / 180.0f / 2.0f;
    if (cone > 0.0f && direction.lengthSquared() > 0.0f) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float theta = unit(random) * cone;
        const float phi = unit(random) * 2.0f * kPi;
        Vec3 u;
        Vec3 v;
        basisAround(direction, u, v);
        // The axis, u and v are unit vectors at right angles, so the tilted direction keeps unit
        // length and the velocity below alone sets the speed. A negative velocity sends the
        // particle backwards.
        direction = direction * std::cos(theta) + (u * std::cos(phi) + v * std::sin(phi)) * std::sin(theta);
    }
    particle.velocity = direction * _velocity.value(random);
    if (_colourRange) {
        // One draw serves the four channels, so the colour lies on the straight blend between both
        // ends. Red to blue at t = 0.25 gives (0.75, 0, 0.25).
        const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        particle.colour =
            Color4F(_colour.r + (_colourRangeEnd.r - _colour.r) * t, _colour.g + (_colourRangeEnd.g - _colour.g) * t,
                    _colour.b + (_colourRangeEnd.b - _colour.b) * t, _colour.a + (_colourRangeEnd.a - _colour.a) * t);
    } else {
        particle.colour = _colour;
    }
    // Keeps the starting colour apart, so that later changes to colour do not lose it.
    particle.emittedColour = particle.colour;
    if (_sizeSet) {
        // A single draw for both sides keeps the particle square even when the size is a range.
        particle.width = particle.height = _width.value(random);
    } else {
        particle.width = _widthSet ? _width.value(random) : defaultWidth;
        particle.height = _heightSet ? _height.value(random) : defaultHeight;
    }
    particle.timeToLive = _timeToLive.value(random);
    return particle;
}

} // namespace engine
