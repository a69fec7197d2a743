/*
 * Builds one particle system per emitter of the model and keeps them in a map that owns a
 * reference to each. The systems hang either on the game field or under this object, and attach
 * moves them whenever the field changes. On a field they do not follow the object by themselves,
 * so update and setVisible recompute their positions from the emitters. Colours and emission rates
 * are read again from the model when opacity or visibility changes, so the model stays the source
 * of the unscaled values.
 */
#include "player/world2d/VxPObjectAssetParticles.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/director/Director.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/SpriteFrame.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectParticlesEmitter.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/world2d/VxPAnimationObject.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Color4F scaled(const engine::Color4F& colour, float factor)
{
    return engine::Color4F(colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor);
}

// An unknown type falls back to FREE.
engine::ParticleSystem::PositionType positionTypeOf(std::int32_t type)
{
    switch (type) {
    case 1:
        return engine::ParticleSystem::PositionType::RELATIVE;
    case 2:
        return engine::ParticleSystem::PositionType::GROUPED;
    default:
        return engine::ParticleSystem::PositionType::FREE;
    }
}

} // namespace

// The 8 is the map's initial bucket count, not a number of emitters; the map grows past it as
// needed.
VxPObjectAssetParticles::VxPObjectAssetParticles(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAsset(model), m_emitters(8)
{
    setObjectType(kTypeEffect);
    m_collisionType = 0;
    m_linearMovement = true;
    if (const auto particles = modelCast<VxModelObjectParticles>(model)) {
        for (const auto& emitter : particles->emitters())
            createEmitter(emitter);
    }
}

// The release gives up the reference each system got from its `new` in createEmitter.
VxPObjectAssetParticles::~VxPObjectAssetParticles()
{
    for (auto& entry : m_emitters) {
        entry.second->removeFromParentAndCleanup(false);
        entry.second->release();
    }
}

VxPObjectAsset* VxPObjectAssetParticles::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetParticles(model);
}

void VxPObjectAssetParticles::createEmitter(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter)
{
    if (!emitter)
        return;
    const auto container = emitter->texture();
    // A missing container or frame carries through as null, so the single texture test covers each
    // of these cases.
    engine::SpriteFrame* frame = container ? container->getSpriteFrame(0) : nullptr;
    engine::Texture2D* texture = frame ? frame->getTexture() : nullptr;
    if (!texture)
        return;
    // "Total Particles" is a float: a count the engine refuses fails here
    // instead of wrapping round.
    const std::uint32_t total = emitter->totalParticles();
    auto* system = new engine::ParticleSystemQuad();
    // The count is compared unsigned before the cast. 3000000000 would turn negative as an int;
    // here it is refused and initWithTotalParticles is not called.
    if (total > static_cast<std::uint32_t>(engine::ParticleSystem::MAX_TOTAL_PARTICLES) ||
        !system->initWithTotalParticles(static_cast<int>(total))) {
        log("VxPObjectAssetParticles::createEmitter - unable to init emitter");
        system->release();
        return;
    }
    system->setDuration(engine::ParticleSystem::DURATION_INFINITY);
    // Gravity, speed and radial acceleration belong to this mode, so it is chosen before they are
    // set.
    system->setEmitterMode(engine::ParticleSystem::Mode::GRAVITY);
    // The position and z order set further down replace the ones attach gives the system.
    attach(emitter, system);

    system->setTexture(texture);
    if (system->getTotalParticles() != static_cast<int>(total))
        system->setTotalParticles(static_cast<int>(total));
    system->setEmissionRate(emitter->emissionRate());
    system->setBlendAdditive(emitter->blendAdditive());
    system->setPosition(emitter->positionAt(0.0f, 0));
    system->setPosVar(emitter->positionVariance());
    system->setRotation(emitter->rotationAt(0.0f, 0));
    system->setLocalZOrder(valueOf(emitter->zDepthAttribute()));
    const engine::Vec2 scale = emitter->scaleAt(0.0f, 0);
    system->setScaleX(scale.x);
    system->setScaleY(scale.y);
    system->setStartSize(emitter->startSize());
    system->setStartSizeVar(emitter->startSizeVariance());
    system->setEndSize(emitter->endSize());
    system->setEndSizeVar(emitter->endSizeVariance());
    system->setStartSpin(emitter->startSpin());
    system->setStartSpinVar(emitter->startSpinVariance());
    system->setEndSpin(emitter->endSpin());
    system->setEndSpinVar(emitter->endSpinVariance());
    system->setGravity(emitter->gravity());
    system->setRadialAccel(emitter->radialAcceleration());
    system->setRadialAccelVar(emitter->radialAccelerationVariance());
    system->setSpeed(emitter->speed());
    system->setSpeedVar(emitter->speedVariance());
    system->setAngle(emitter->angle());
    system->setAngleVar(emitter->angleVariance());
    system->setLife(emitter->life());
    system->setLifeVar(emitter->lifeVariance());
    // 0 and 1 are the two ends of the emitter's colour track: the colour at birth and the colour
    // at death.
    system->setStartColor(emitter->colorAt(0.0f));
    system->setEndColor(emitter->colorAt(1.0f));
    system->setStartColorVar(emitter->colorVariationAt(0.0f));
    system->setEndColorVar(emitter->colorVariationAt(1.0f));
    system->setPositionType(positionTypeOf(emitter->positionType()));
    system->setVisible(!emitter->hidden());

    // Calling this again for the same emitter swaps in the new system. The old one leaves its
    // parent and gives up the map's reference, otherwise it would go on drawing with nothing here
    // controlling it.
    auto found = m_emitters.find(emitter);
    if (found != m_emitters.end()) {
        if (found->second != system) {
            found->second->removeFromParentAndCleanup(false);
            found->second->release();
        }
        found->second = system;
    } else {
        m_emitters.emplace(emitter, system);
    }
    // Only this object's update advances the system.
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(system);
}

// Moves a system under the game field, or under this object when there is no field. It serves both
// a new system without a parent and one that changes parents.
void VxPObjectAssetParticles::attach(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter,
                                     engine::ParticleSystemQuad* system)
{
    // Holds the system through the move, since its old parent drops a reference on removal.
    system->retain();
    system->removeFromParentAndCleanup(false);
    if (engine::Node* field = gameField()) {
        // Tells the next update to set the z order again, once for all the systems.
        m_reparented = true;
        field->addChild(system, gameFieldDepth());
    } else {
        addChild(system, getLocalZOrder());
        system->setPosition(emitter->positionAt(0.0f, 0));
    }
    system->release();
}

// Goes through world space, so the rotation and scale of this object and its parents count. An
// emitter at (10, 0) in an unscaled, unrotated object at (100, 50) directly on the field gives
// (110, 50).
engine::Vec2
VxPObjectAssetParticles::emitterPosition(const std::shared_ptr<VxModelObjectParticlesEmitter>& emitter) const
{
    const engine::Vec2 own = emitter->positionAt(0.0f, 0);
    engine::Node* field = gameField();
    return field ? field->convertToNodeSpace(convertToWorldSpace(own)) : own;
}

void VxPObjectAssetParticles::update(float dt)
{
    if (m_reparented) {
        m_reparented = false;
        const int depth = gameFieldDepth();
        // An object with z order 0 has its particles one step behind the field depth: at depth 5
        // they get 4, while with any other z order they get 5.
        const int z = getLocalZOrder() == 0 ? depth - 1 : depth;
        for (auto& entry : m_emitters)
            entry.second->setLocalZOrder(z);
    }
    if (!gameField()) {
        // Off the field, the scale of the nearest ancestor that is not an animation object is
        // partly balanced out. Layers are left alone.
        engine::Node* ancestor = getParent();
        while (ancestor && dynamic_cast<VxPAnimationObject*>(ancestor))
            ancestor = ancestor->getParent();
        if (ancestor && !dynamic_cast<engine::Layer*>(ancestor)) {
            const float s = std::min(std::fabs(ancestor->getScaleY()), std::fabs(ancestor->getScaleX()));
            // A scale of 2 gives 0.5, a scale of 0.5 gives 1.5. Below 1 the reciprocal is not
            // used, so an ancestor scaled to 0 gives 2 instead of infinity. Both forms meet at 1.
            const float f = s >= 1.0f ? 1.0f / s : 2.0f - s;
            // Taking over the ancestor's sign cancels a mirrored ancestor: -1 times -1 shows the
            // particles the right way round.
            setScaleX(std::copysign(f, ancestor->getScaleX()));
            setScaleY(std::copysign(f, ancestor->getScaleY()));
        }
    }
    // Runs before the positions are computed, so that a move made by the base update counts in the
    // same frame.
    VxPObjectAsset::update(dt);
    if (gameField()) {
        for (auto& entry : m_emitters) {
            entry.second->setPosition(emitterPosition(entry.first));
            entry.second->update(dt);
        }
    }
}

void VxPObjectAssetParticles::setVisible(bool visible)
{
    VxPObjectAsset::setVisible(visible);
    // Without a field the systems are children and are hidden together with this object.
    if (!gameField())
        return;
    for (auto& entry : m_emitters) {
        entry.second->setPosition(emitterPosition(entry.first));
        entry.second->setEmissionRate(visible ? entry.first->emissionRate() : 0.0f);
        // A step of zero length applies the new position and rate without ageing the particles.
        entry.second->update(0.0f);
    }
}

void VxPObjectAssetParticles::setOpacity(float opacity)
{
    VxPObject::setOpacity(opacity);
    for (auto& entry : m_emitters) {
        const auto& emitter = entry.first;
        engine::ParticleSystemQuad* system = entry.second;
        // The scaling starts from the model's colours each time, so setting 0.5 twice still gives
        // half and not a quarter.
        system->setStartColor(scaled(emitter->colorAt(0.0f), opacity));
        system->setStartColorVar(scaled(emitter->colorVariationAt(0.0f), opacity));
        system->setEndColor(scaled(emitter->colorAt(1.0f), opacity));
        system->setEndColorVar(scaled(emitter->colorVariationAt(1.0f), opacity));
    }
}

// A null field brings the systems back under this object, through the other branch of attach.
void VxPObjectAssetParticles::setGameField(engine::Node* field)
{
    VxPObject::setGameField(field);
    for (auto& entry : m_emitters)
        attach(entry.first, entry.second);
}

void VxPObjectAssetParticles::resume()
{
    // Entering the scene resumes a node too: its actions and callbacks go on.
    engine::Node::resume();
    for (auto& entry : m_emitters)
        entry.second->resetSystem();
}

// The counterpart is resume, whose resetSystem makes stopped systems emit again.
void VxPObjectAssetParticles::stop()
{
    for (auto& entry : m_emitters)
        entry.second->stopSystem();
}
