#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color4F.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <vector>

namespace engine {

class Texture2D;

// A particle emitter in gravity mode: while active it emits `emissionRate`
// particles a second (at most `totalParticles` alive at once); each particle
// starts at the emitter's origin moved by a random amount within the position
// variance, leaves at `speed` along `angle`, is pulled by `gravity` and by its
// radial acceleration (away from the origin when positive), and goes from
// its start size, spin and colour to its end values over its life. Every
// setting with a variance takes value + variance × r, r uniform in [−1, 1),
// drawn from the engine's `RandomHelper`.
//
// Particles move in the node's own axes (angles counter-clockwise from +x in
// degrees, spins clockwise in degrees like the node's rotation). Where their
// origin stays depends on the position type: free, the place in world space
// where the emitter was at the particle's birth; relative, that place in the
// parent's space; grouped, the emitter's origin itself (they move with it).
//
// The system is not scheduled: whoever owns it calls `update` (or schedules it).
class ParticleSystem : public Node {
public:
    enum class Mode {
        GRAVITY,
    };

    enum class PositionType {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2,
    };

    // A duration that never runs out.
    static constexpr float DURATION_INFINITY = -1.0f;
    // The most particles a system may hold.
    static constexpr int MAX_TOTAL_PARTICLES = 100000;

    // One live particle.
    struct Particle {
        Vec2 pos;    // from its origin, in the node's axes
        Vec2 origin; // in world space (free), in the parent's space (relative), unused (grouped)
        Vec2 direction;
        float radialAccel = 0.0f;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
    };

    ~ParticleSystem() override;

    // Room for `numberOfParticles` live particles; the system starts active
    // with an infinite duration and no emission. Fails for a count that is
    // negative or above MAX_TOTAL_PARTICLES.
    virtual bool initWithTotalParticles(int numberOfParticles);

    // Emits, then moves and ages every particle by `dt` seconds; particles
    // whose life has run out are removed. Does nothing for a negative `dt`.
    void update(float dt) override;

    // Active again from the start: live particles are removed and emission restarts.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }

    // --- Settings ------------------------------------------------------------------------------------
    // Live particles beyond a smaller total are removed; a total above
    // MAX_TOTAL_PARTICLES (or negative) is ignored.
    virtual void setTotalParticles(int totalParticles);
    int getTotalParticles() const { return _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    // The live particles, oldest first until removals reorder them.
    const std::vector<Particle>& getParticles() const { return _particles; }

    // Seconds of emission after the start (DURATION_INFINITY: for ever).
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    // Particles a second; 0 or less emits none.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }

    // The picture of every particle (retained); null draws white squares.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Additive blending adds the particles' light to what lies behind; off,
    // particles blend by their alpha (premultiplied for a premultiplied texture).
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _blendAdditive; }
    // The blend function the particles are drawn with (set by the two above).
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    const Vec2& getPosVar() const { return _posVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    float getSpeedVar() const { return _speedVar; }
    // Degrees, counter-clockwise from +x.
    void setAngle(float angle) { _angle = angle; }
    float getAngle() const { return _angle; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    float getAngleVar() const { return _angleVar; }
    void setRadialAccel(float radialAccel) { _radialAccel = radialAccel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float radialAccelVar) { _radialAccelVar = radialAccelVar; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    // Seconds.
    void setLife(float life) { _life = life; }
    float getLife() const { return _life; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getLifeVar() const { return _lifeVar; }

    // Sizes in points (never below 0).
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    float getEndSizeVar() const { return _endSizeVar; }
    // Degrees, clockwise.
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    float getEndSpinVar() const { return _endSpinVar; }
    // Colours 0..1; a particle's drawn colour is clamped to 0..1.
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& colorVar) { _startColorVar = colorVar; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& colorVar) { _endColorVar = colorVar; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

protected:
    ParticleSystem();

    // Where the origin of a particle born now lies (see Particle::origin).
    Vec2 currentOrigin() const;
    // Takes particle origins into the node's own space, as it is now (the
    // zero matrix for grouped particles, whose origin is the node's).
    Mat4 originToNodeTransform() const;
    void updateBlendFunc();

    std::vector<Particle> _particles;

private:
    void addParticle();

    int _totalParticles = 0;
    bool _active = true;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    float _duration = DURATION_INFINITY;
    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _emissionRate = 0.0f;
    Texture2D* _texture = nullptr;
    bool _blendAdditive = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    Vec2 _posVar;
    Vec2 _gravity;
    float _speed = 0.0f;
    float _speedVar = 0.0f;
    float _angle = 0.0f;
    float _angleVar = 0.0f;
    float _radialAccel = 0.0f;
    float _radialAccelVar = 0.0f;
    float _life = 0.0f;
    float _lifeVar = 0.0f;
    float _startSize = 0.0f;
    float _startSizeVar = 0.0f;
    float _endSize = 0.0f;
    float _endSizeVar = 0.0f;
    float _startSpin = 0.0f;
    float _startSpinVar = 0.0f;
    float _endSpin = 0.0f;
    float _endSpinVar = 0.0f;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
};

} // namespace engine
