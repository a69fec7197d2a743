#pragma once

#include "engine/3d/particle/PUDynamicValue.h"
#include "engine/3d/particle/PUParticle.h"

#include <random>
#include <string>

namespace engine {

struct PUScriptNode;

// An emitter of a particle technique: where new particles start (a point, a
// box, the surface of a sphere, a circle or a line around its position), how
// many per second, how long they live, how fast and in which direction (a
// random direction within `angle` degrees of `direction`), their colour and
// size.
class PUEmitter {
public:
    enum class Kind { POINT, BOX, SPHERE_SURFACE, CIRCLE, LINE };

    // Emission rates are kept at or below this many particles per second.
    static constexpr float kMaxEmissionRate = 10000.0f;

    // The kind named after "emitter" ("Point", "Box", "SphereSurface", "Circle", "Line"); false for another.
    static bool kindOf(const std::string& name, Kind& kind);

    explicit PUEmitter(Kind kind = Kind::POINT) : _kind(kind) {}

    // Reads the emitter block's statements; anything not read is told in one line each.
    void read(const PUScriptNode& block, const std::string& file);

    Kind kind() const { return _kind; }
    bool isEnabled() const { return _enabled; }
    // How many particles to emit over `delta` seconds (the remainder is carried to the next call).
    int emissionCount(float delta, std::minstd_rand& random);
    // A new particle; width and height start at the technique's defaults unless the emitter sets them.
    PUParticle emit(std::minstd_rand& random, float defaultWidth, float defaultHeight);

    const PUDynamicValue& emissionRate() const { return _emissionRate; }
    const PUDynamicValue& timeToLive() const { return _timeToLive; }

private:
    bool readKindSetting(const PUScriptNode& node, const std::string& file);
    Vec3 startPosition(std::minstd_rand& random, Vec3& outward);

    Kind _kind;
    bool _enabled = true;
    Vec3 _position;
    PUDynamicValue _emissionRate = PUDynamicValue(10.0f);
    PUDynamicValue _timeToLive = PUDynamicValue(3.0f);
    PUDynamicValue _velocity = PUDynamicValue(1.0f);
    PUDynamicValue _angle = PUDynamicValue(20.0f);
    Vec3 _direction = Vec3(0, 1, 0);
    bool _autoDirection = false;
    Color4F _colour = Color4F(1, 1, 1, 1);
    Color4F _colourRangeEnd = Color4F(1, 1, 1, 1);
    bool _colourRange = false;
    PUDynamicValue _width;
    PUDynamicValue _height;
    bool _sizeSet = false;
    bool _widthSet = false;
    bool _heightSet = false;
    // Box: its sizes; sphere surface and circle: the radius; circle: the plane's normal, the step
    // between emissions and where it is; line: the far end from the position and the deviation.
    Vec3 _boxSize = Vec3(1, 1, 1);
    float _radius = 1.0f;
    Vec3 _normal = Vec3(0, 1, 0);
    bool _circleRandom = true;
    float _circleStep = 0.1f;
    float _circleAngle = 0.0f;
    Vec3 _lineEnd;
    float _lineDeviation = 0.0f;
    float _carried = 0.0f;
};

} // namespace engine
