#pragma once

#include "engine/3d/particle/PUDynamicValue.h"
#include "engine/3d/particle/PUParticle.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

struct PUScriptNode;

// An affector of a particle technique, changing every live particle each
// update: its colour over its life ("Colour": "time_colour" keys, set or
// multiplied), its size ("Scale": growth per second), its velocity by a
// force ("LinearForce": the same force everywhere; "Gravity": a pull towards
// the affector's position, weaker with the square of the distance) or its
// rotation ("TextureRotator": a start rotation and a rotation speed).
class PUAffector {
public:
    enum class Kind { COLOUR, SCALE, LINEAR_FORCE, GRAVITY, ROTATOR };

    // The kind named after "affector" ("Colour", "Scale", "LinearForce", "Gravity", "TextureRotator").
    static bool kindOf(const std::string& name, Kind& kind);

    explicit PUAffector(Kind kind = Kind::COLOUR) : _kind(kind) {}

    void read(const PUScriptNode& block, const std::string& file);

    Kind kind() const { return _kind; }
    bool isEnabled() const { return _enabled; }
    void affect(PUParticle& particle, float delta, std::minstd_rand& random) const;

private:
    struct ColourKey {
        float time;
        Color4F colour;
    };
    bool readKindSetting(const PUScriptNode& node, const std::string& file);
    Color4F colourAt(float time) const;

    Kind _kind;
    bool _enabled = true;
    Vec3 _position;
    std::vector<ColourKey> _keys; // by rising time
    bool _multiply = false;
    float _scaleX = 0.0f;
    float _scaleY = 0.0f;
    Vec3 _force;
    float _gravity = 1.0f;
    PUDynamicValue _rotation;
    PUDynamicValue _rotationSpeed;
};

} // namespace engine
