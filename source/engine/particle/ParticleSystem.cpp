/*
 * Runs a particle emitter on the CPU, one update call at a time. Each update first turns elapsed
 * time into calls of addParticle, which draws a particle's random start values and works out its
 * changes per second. It then checks the duration, and last ages, moves or removes the particles
 * in _particles, the new ones included. The total is 0 until initWithTotalParticles or
 * setTotalParticles sets it, and without room nothing is emitted.
 */
#include "engine/particle/ParticleSystem.h"

#include "engine/base/RandomHelper.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

// Uniform in [-1, 1).
float randomMinus1To1()
{
    return RandomHelper::random_real(-1.0f, 1.0f);
}

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clampUnit(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Named locals fix the order of the four draws; as constructor arguments their order would be
// unspecified, and results could differ between compilers.
Color4F randomColor(const Color4F& value, const Color4F& variance)
{
    const float r = clampUnit(value.r + variance.r * randomMinus1To1());
    const float g = clampUnit(value.g + variance.g * randomMinus1To1());
    const float b = clampUnit(value.b + variance.b * randomMinus1To1());
    const float a = clampUnit(value.a + variance.a * randomMinus1To1());
    return Color4F(r, g, b, a);
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem()
{
    if (_texture != nullptr) {
        _texture->release();
    }
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (numberOfParticles < 0 || numberOfParticles > MAX_TOTAL_PARTICLES) {
        return false;
    }
    try {
        _particles.clear();
        // Capacity for the full count keeps push_back from reallocating during updates; raising
        // the total later reserves nothing, so the vector then grows on demand.
        _particles.reserve(static_cast<std::size_t>(numberOfParticles));
    } catch (const std::bad_alloc&) {
        return false;
    }
    _totalParticles = numberOfParticles;
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _duration = DURATION_INFINITY;
    updateBlendFunc();
    return true;
}

void ParticleSystem::setTotalParticles(int totalParticles)
{
    if (totalParticles < 0 || totalParticles > MAX_TOTAL_PARTICLES) {
        return;
    }
    _totalParticles = totalParticles;
    if (_particles.size() > static_cast<std::size_t>(totalParticles)) {
        _particles.resize(static_cast<std::size_t>(totalParticles));
    }
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    assignRetained(_texture, texture);
    // This replaces a blend function set by hand, so setBlendFunc has to come after setTexture and
    // setBlendAdditive.
    updateBlendFunc();
}

void ParticleSystem::setBlendAdditive(bool additive)
{
    _blendAdditive = additive;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc()
{
    const bool premultiplied = _texture != nullptr && _texture->hasPremultipliedAlpha();
    if (_blendAdditive) {
        // Premultiplied colours already carry their alpha.
        _blendFunc = premultiplied ? BlendFunc{1, 1} : BlendFunc::ADDITIVE;
    } else {
        _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleSystem::resetSystem()
{
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
}

void ParticleSystem::stopSystem()
{
    _active = false;
    _emitCounter = 0.0f;
}

Vec2 ParticleSystem::currentOrigin() const
{
    switch (_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE: {
        Vec3 origin;
        getNodeToParentTransform().transformPoint(Vec3(0.0f, 0.0f, 0.0f), &origin);
        return Vec2(origin.x, origin.y);
    }
    case PositionType::GROUPED:
        break;
    }
    return Vec2::ZERO;
}

Mat4 ParticleSystem::originToNodeTransform() const
{
    switch (_positionType) {
    case PositionType::FREE:
        return getWorldToNodeTransform();
    case PositionType::RELATIVE:
        return getParentToNodeTransform();
    case PositionType::GROUPED:
        break;
    }
    // The zero matrix takes every point to (0, 0), so a grouped particle's pos alone places it.
    return Mat4::ZERO;
}

void ParticleSystem::addParticle()
{
    Particle particle;
    // A life of 1 with variance 2 and a draw of -0.75 gives -0.5, kept as 0.
    particle.timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    particle.pos = Vec2(_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1());
    particle.origin = currentOrigin();

    // Changes per second towards the end values; a particle without life
    // leaves at the next update and keeps its start values.
    const float inverseLife = particle.timeToLive > 0.0f ? 1.0f / particle.timeToLive : 0.0f;
    const Color4F start = randomColor(_startColor, _startColorVar);
    const Color4F end = randomColor(_endColor, _endColorVar);
    particle.color = start;
    particle.deltaColor = Color4F((end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                                  (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife);

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
    particle.size = startSize;
    // From size 10 to 30 over 2 seconds, inverseLife is 0.5 and the change is 10 a second.
    particle.deltaSize = (endSize - startSize) * inverseLife;

    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    particle.rotation = startSpin;
    particle.deltaRotation = (endSpin - startSpin) * inverseLife;

    const float angle = (_angle + _angleVar * randomMinus1To1()) * static_cast<float>(M_PI) / 180.0f;
    const float speed = _speed + _speedVar * randomMinus1To1();
    particle.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    particle.radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
    _particles.push_back(particle);
}

void ParticleSystem::update(float dt)
{
    // Written as a negation so that NaN is turned away too; it would otherwise spread into the
    // particles' values.
    if (!(dt >= 0.0f)) {
        return;
    }
    const auto total = static_cast<std::size_t>(_totalParticles);
    if (_active && _emissionRate > 0.0f) {
        const float interval = 1.0f / _emissionRate;
        // Time counts only while there is room. At a rate of 10 the interval is 0.1, so a dt of
        // 0.25 emits two particles and leaves about 0.05 for the next update.
        if (_particles.size() < total) {
            _emitCounter += dt;
        }
        while (_particles.size() < total && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        if (_particles.size() >= total) {
            // No burst of held-back particles once there is room again.
            _emitCounter = std::min(_emitCounter, interval);
        }
    }
    if (_active) {
        _elapsed += dt;
        // Emission has already run, so the update that passes the duration can still emit. Only
        // exactly -1 means endless; another negative value stops the system at its first update.
        if (_duration != DURATION_INFINITY && _elapsed > _duration) {
            stopSystem();
        }
    }

    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, so removal shifts nothing but changes the order.
            // The index stays put, because the particle moved in has not been aged yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        const Vec2 radial = p.pos.getNormalized();
        // The velocity changes first and the position uses the new one; swapping the two steps
        // would alter the paths.
        p.direction += (radial * p.radialAccel + _gravity) * dt;
        p.pos += p.direction * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace engine
