/*
 * Reads one affector block of an effect script and applies its effect to one particle at a time.
 * Settings common to all kinds are handled in read, the others in readKindSetting, and affect then
 * switches on the same kind. Reading must be finished first, because the colour lookup relies on
 * the sorting at its end. Applying changes only the particle and the random generator, so one
 * affector can serve many particles.
 */
#include "engine/3d/particle/PUAffector.h"

#include "engine/3d/particle/PUScriptReader.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// Keys of a colour affector beyond this many are not read.
constexpr std::size_t kMaxColourKeys = 64;

} // namespace

// Names must match exactly, including case; on false, kind is left as it was.
bool PUAffector::kindOf(const std::string& name, Kind& kind)
{
    static const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"Colour", Kind::COLOUR},
                 {"Scale", Kind::SCALE},
                 {"LinearForce", Kind::LINEAR_FORCE},
                 {"Gravity", Kind::GRAVITY},
                 {"TextureRotator", Kind::ROTATOR}};
    for (const auto& entry : kinds) {
        if (name == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

void PUAffector::read(const PUScriptNode& block, const std::string& file)
{
    for (const PUScriptNode& node : block.children) {
        if (node.keyword == "enabled" && !node.block) {
            PUScriptReader::readBool(node, 0, file, _enabled);
        } else if (node.keyword == "position" && !node.block) {
            PUScriptReader::readVec3(node, 0, file, _position);
        } else if (!readKindSetting(node, file)) {
            PUScriptReader::skip(file, node, node.block ? "block" : "keyword");
        }
    }
    // The lookup needs ascending times. Keys with equal times keep their script order, which makes
    // a hard switch possible: with red and then blue at 0.5, the colour is red up to 0.5 and
    // starts from blue right after it.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const ColourKey& a, const ColourKey& b) { return a.time < b.time; });
}

// True means that the keyword belongs to this kind, even when its value was refused; false lets
// the caller report it as skipped.
bool PUAffector::readKindSetting(const PUScriptNode& node, const std::string& file)
{
    const std::string& key = node.keyword;
    switch (_kind) {
    case Kind::COLOUR:
        if (key == "time_colour" && !node.block) {
            ColourKey colourKey{0.0f, Color4F(1, 1, 1, 1)};
            if (_keys.size() >= kMaxColourKeys) {
                PUScriptReader::tell(file, node, "beyond 64 keys: skipped");
            } else if (PUScriptReader::readFloat(node, 0, file, colourKey.time) &&
                       PUScriptReader::readColour(node, 1, file, colourKey.colour)) {
                // Lookups use the lived share of a particle's life, from 0 to 1, so a key at 1.5
                // is moved to 1.
                colourKey.time = std::min(1.0f, std::max(0.0f, colourKey.time));
                _keys.push_back(colourKey);
            }
            return true;
        }
        if (key == "colour_operation" && !node.block) {
            const std::string operation = node.values.empty() ? std::string() : node.values[0];
            if (operation == "multiply" || operation == "set") {
                _multiply = operation == "multiply";
            } else {
                PUScriptReader::tell(file, node, "needs set or multiply: skipped");
            }
            return true;
        }
        return false;
    case Kind::SCALE:
        if ((key == "xyz_scale" || key == "x_scale" || key == "y_scale") && !node.block) {
            float rate = 0.0f;
            if (PUScriptReader::readFloat(node, 0, file, rate)) {
                // xyz_scale sets both rates and the others one each, so later lines win: xyz_scale
                // 5 followed by x_scale 2 gives 2 and 5, the reverse order gives 5 and 5.
                _scaleX = key == "y_scale" ? _scaleX : rate;
                _scaleY = key == "x_scale" ? _scaleY : rate;
            }
            return true;
        }
        return false;
    case Kind::LINEAR_FORCE:
        if (key == "force_vector" && !node.block) {
            PUScriptReader::readVec3(node, 0, file, _force);
            return true;
        }
        return false;
    case Kind::GRAVITY:
        if (key == "gravity" && !node.block) {
            PUScriptReader::readFloat(node, 0, file, _gravity);
            return true;
        }
        return false;
    case Kind::ROTATOR:
        // Blocks are let through here, unlike for the other settings, and PUDynamicValue reads
        // them.
        if (key == "rotation") {
            PUDynamicValue::read(node, file, _rotation);
            return true;
        }
        if (key == "rotation_speed") {
            PUDynamicValue::read(node, file, _rotationSpeed);
            return true;
        }
        return false;
    }
    return false;
}

// Needs at least one key, which affect checks. Before the first key and after the last the colour
// is held; between two keys it is blended linearly. With alpha 1 at 0.2 and alpha 0 at 0.6, time
// 0.3 gives t = 0.25 and alpha 0.75.
Color4F PUAffector::colourAt(float time) const
{
    if (time <= _keys.front().time) {
        return _keys.front().colour;
    }
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const ColourKey& b = _keys[i];
        if (time <= b.time) {
            const ColourKey& a = _keys[i - 1];
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return Color4F(a.colour.r + (b.colour.r - a.colour.r) * t, a.colour.g + (b.colour.g - a.colour.g) * t,
                           a.colour.b + (b.colour.b - a.colour.b) * t, a.colour.a + (b.colour.a - a.colour.a) * t);
        }
    }
    return _keys.back().colour;
}

void PUAffector::affect(PUParticle& particle, float delta, std::minstd_rand& random) const
{
    if (!_enabled) {
        return;
    }
    switch (_kind) {
    case Kind::COLOUR: {
        if (_keys.empty()) {
            return;
        }
        // The lived share of the particle's life: age 1 of 4 seconds gives 0.25. A particle
        // without a lifetime takes the colour at the end.
        const float life = particle.timeToLive > 0.0f ? std::min(1.0f, particle.age / particle.timeToLive) : 1.0f;
        const Color4F c = colourAt(life);
        if (_multiply) {
            // Starts from the emitted colour, not the current one, or the factor would pile up
            // with every frame.
            const Color4F& e = particle.emittedColour;
            particle.colour = Color4F(e.r * c.r, e.g * c.g, e.b * c.b, e.a * c.a);
        } else {
            particle.colour = c;
        }
        return;
    }
    case Kind::SCALE:
        // The rate is added per second and is not a factor: width 10 with rate -4 over 0.5 seconds
        // becomes 8. The floor of 0 keeps a shrinking particle from turning inside out.
        particle.width = std::max(0.0f, particle.width + _scaleX * delta);
        particle.height = std::max(0.0f, particle.height + _scaleY * delta);
        return;
    case Kind::LINEAR_FORCE:
        particle.velocity += _force * delta;
        return;
    case Kind::GRAVITY: {
        const Vec3 towards = _position - particle.position;
        const float distanceSquared = towards.lengthSquared();
        // Within 0.001 of the centre there is no usable direction, so the velocity stays as it is.
        if (distanceSquared > 1.0e-6f) {
            Vec3 unit = towards;
            unit.normalize();
            // The pull falls with the square of the distance: gravity 8 at distance 2 adds 2 per
            // second. Below distance 0.1 the divisor stays at 0.01, so the pull cannot grow
            // without bound near the centre. A negative gravity pushes away.
            particle.velocity += unit * (_gravity / std::max(distanceSquared, 1.0e-2f) * delta);
        }
        return;
    }
    case Kind::ROTATOR:
        // The random start angle and speed are drawn once per particle; drawing them every frame
        // would make it jitter. Script values are in degrees, the particle's in radians.
        if (!particle.rotationSet) {
            particle.rotation = _rotation.value(random) * kRadiansPerDegree;
            particle.rotationSpeed = _rotationSpeed.value(random) * kRadiansPerDegree;
            particle.rotationSet = true;
        }
        particle.rotation += particle.rotationSpeed * delta;
        return;
    }
}

} // namespace engine
