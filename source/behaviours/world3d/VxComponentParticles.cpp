/*
 * Creates the particle system when the component joins a compound, starts it and hands it to the
 * entity; the "Enabled" signal later acts on that same system and has no effect before it exists.
 */
#include "behaviours/world3d/VxComponentParticles.h"

#include "core/VxModelCast.h"
#include "engine/3d/PUParticleSystem3D.h"
#include "models/components/VxBaseModelComponentParticles.h"
#include "scene3d/entities/VxEntityCc.h"

namespace {

constexpr float kNodeUnits = 50.0f;

} // namespace

void VxComponentParticles::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    VxEntityCc* owner = entityNode();
    const auto own = modelKindCast<VxBaseModelComponentParticles>(model());
    // A system that already exists ends the call here, so setting the compound again adds no
    // second effect.
    if (owner == nullptr || !own || particleSystem_ != nullptr) {
        return;
    }
    particleSystem_ = engine::PUParticleSystem3D::create(own->effectFilePath(), "pu_example.material");
    if (particleSystem_ == nullptr) {
        return;
    }
    particleSystem_->startParticleSystem();
    // A "Position" of (1, 2, 0) becomes (50, 100, 0) in node units.
    particleSystem_->setPosition3D(vectorSetting("Position") * kNodeUnits);
    const float scale = floatSetting("Scale", 1.0f) * kNodeUnits;
    particleSystem_->setScale(scale);
    particleSystem_->setScaleY(scale);
    particleSystem_->setScaleZ(scale);
    owner->addChild(particleSystem_);
}

void VxComponentParticles::receiveBool(VxComponent*, VxBaseAttribute* target, bool value)
{
    if (particleSystem_ == nullptr || !isPort(target, "Enabled")) {
        return;
    }
    if (value) {
        particleSystem_->startParticleSystem();
    } else {
        particleSystem_->stopParticleSystem();
    }
}
