/*
 * Stores the settings of one particle emitter as named attributes and hands them out as plain
 * values. The main constructor creates the attributes and fills in a working default effect, while
 * the copy constructor only finds the attributes that the base copy brought along. The getters
 * then read through the same pointers in both cases. Variances come from the variable value of the
 * same attribute as the main value, not from attributes of their own.
 */
#include "models/objects/VxModelObjectParticlesEmitter.h"

#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectParticlesEmitter, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectParticlesEmitter()
{
    return adoptModel(new VxModelObjectParticlesEmitter(""));
}

namespace {

// The variable value of a member, 0 without one.
float varianceOf(const VxAttributeFloat* attribute)
{
    // A null attribute therefore reads as no variance, so the variance getters need no check of
    // their own.
    return attribute ? attribute->variableValue() : 0.0f;
}

// Needs a non-null attribute, unlike varianceOf. The constructor calls it just for attributes it
// has created itself.
void setWithVariance(VxAttributeFloat* attribute, float value, float variance)
{
    attribute->setValue(value, true);
    attribute->setVariableValue(variance, true);
}

} // namespace

// The floats created with a trailing 1 are those with a variance getter; "Total Particles" and
// "Emission Rate" have a value alone. The attribute names are also the keys that the copy
// constructor looks up, so a renamed attribute must change in both places.
VxModelObjectParticlesEmitter::VxModelObjectParticlesEmitter(const std::string& name)
    : VxModelObjectAsset(name), m_texture(new VxAttributeSprite("Texture", this)),
      m_totalParticles(new VxAttributeFloat("Total Particles", this)),
      m_emissionRate(new VxAttributeFloat("Emission Rate", this)),
      m_blendAdditive(new VxAttributeBool("Blend Additive", this)),
      m_startSize(new VxAttributeFloat("Start Size", this, 1)), m_endSize(new VxAttributeFloat("End Size", this, 1)),
      m_startSpin(new VxAttributeFloat("Start Spin", this, 1)), m_endSpin(new VxAttributeFloat("End Spin", this, 1)),
      m_gravity(new VxAttributePoint("Gravity", this)),
      m_radialAcceleration(new VxAttributeFloat("Radial Acceleration", this, 1)),
      m_speed(new VxAttributeFloat("Speed", this, 1)), m_angle(new VxAttributeFloat("Angle", this, 1)),
      m_life(new VxAttributeFloat("Life", this, 1)), m_color(new VxAttributeGradient("Color", this)),
      m_colorVariation(new VxAttributeGradient("Color Variation", this)),
      m_positionType(new VxAttributeStringList("Position Type", this))
{
    // The position attribute belongs to the base class, so it is made variable here and not in the
    // initializer list.
    positionAttribute()->setVariable(1);
    m_texture->setExcludedFromAtlas(true);
    // Must be set before the emission rate, which is worked out from totalParticles() further
    // down.
    m_totalParticles->setValue(150.0f, true);
    // Start and end size are equal with no variance, so by default particles neither grow nor
    // shrink.
    setWithVariance(m_startSize, 50.0f, 0.0f);
    setWithVariance(m_endSize, 50.0f, 0.0f);
    // The third argument is the variance, so speed is 60 with a variance of 20.
    setWithVariance(m_speed, 60.0f, 20.0f);
    setWithVariance(m_angle, 90.0f, 10.0f);
    // Life must also be set before the rate, because it is the divisor: 150 particles over a life
    // of 3 give a rate of 50. The variance of 0.25 plays no part in that division.
    setWithVariance(m_life, 3.0f, 0.25f);
    // The rate empties the system once per life: whole particles per second.
    m_emissionRate->setValue(static_cast<float>(wholeUInt32(totalParticles() / m_life->value())), true);
    // The two colour stops run from opaque white at the start to opaque black at the end.
    // Positions 0 and 1 matter, since colorAt looks a stop up by its exact position.
    m_color->setStop(0.0f, engine::Color4F(1, 1, 1, 1), true);
    m_color->setStop(1.0f, engine::Color4F(0, 0, 0, 1), true);
    // All four channels are 0 at both ends, so a new emitter has no colour variation, not even in
    // alpha.
    m_colorVariation->setStop(0.0f, engine::Color4F(0, 0, 0, 0), true);
    m_colorVariation->setStop(1.0f, engine::Color4F(0, 0, 0, 0), true);
    m_color->setMarker(1);
    m_colorVariation->setMarker(1);
}

// Sets no defaults and does not work out the emission rate again, so an edited rate is not
// replaced by the computed one. The base must be copied first, because every lookup searches the
// new object by attribute name.
VxModelObjectParticlesEmitter::VxModelObjectParticlesEmitter(const VxModelObjectParticlesEmitter& source)
    : VxModelObjectAsset(source), m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_totalParticles(boundAttribute<VxAttributeFloat>(*this, "Total Particles")),
      m_emissionRate(boundAttribute<VxAttributeFloat>(*this, "Emission Rate")),
      m_blendAdditive(boundAttribute<VxAttributeBool>(*this, "Blend Additive")),
      m_startSize(boundAttribute<VxAttributeFloat>(*this, "Start Size")),
      m_endSize(boundAttribute<VxAttributeFloat>(*this, "End Size")),
      m_startSpin(boundAttribute<VxAttributeFloat>(*this, "Start Spin")),
      m_endSpin(boundAttribute<VxAttributeFloat>(*this, "End Spin")),
      m_gravity(boundAttribute<VxAttributePoint>(*this, "Gravity")),
      m_radialAcceleration(boundAttribute<VxAttributeFloat>(*this, "Radial Acceleration")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_angle(boundAttribute<VxAttributeFloat>(*this, "Angle")),
      m_life(boundAttribute<VxAttributeFloat>(*this, "Life")),
      m_color(boundAttribute<VxAttributeGradient>(*this, "Color")),
      m_colorVariation(boundAttribute<VxAttributeGradient>(*this, "Color Variation")),
      m_positionType(boundAttribute<VxAttributeStringList>(*this, "Position Type"))
{
}

// The time is ignored, and so are the particle sizes: an emitter with a start size of 50 still
// reports 30 x 30.
engine::Size VxModelObjectParticlesEmitter::contentSize(float) const
{
    return engine::Size(30, 30);
}

std::shared_ptr<VxModelSpriteContainer> VxModelObjectParticlesEmitter::texture() const
{
    return valueOf(m_texture);
}

// Gives the number as stored, fraction included; totalParticles() is the whole-number form.
float VxModelObjectParticlesEmitter::totalParticlesValue() const
{
    return valueOf(m_totalParticles);
}

// A stored 150.7 counts as 150 and a stored -3 as 0. The constructor uses this count, not the raw
// value, for the default emission rate.
std::uint32_t VxModelObjectParticlesEmitter::totalParticles() const
{
    return wholeUInt32(totalParticlesValue());
}

// Reads the stored rate. It is computed from the particle count and life just once, in the main
// constructor, so these getters do not keep the three in step after a later change.
float VxModelObjectParticlesEmitter::emissionRate() const
{
    return valueOf(m_emissionRate);
}

bool VxModelObjectParticlesEmitter::blendAdditive() const
{
    return valueOf(m_blendAdditive);
}

float VxModelObjectParticlesEmitter::startSize() const
{
    return valueOf(m_startSize);
}

// Reads the variable value of "Start Size" itself; the other variance getters work the same way on
// their own attributes.
float VxModelObjectParticlesEmitter::startSizeVariance() const
{
    return varianceOf(m_startSize);
}

float VxModelObjectParticlesEmitter::endSize() const
{
    return valueOf(m_endSize);
}

float VxModelObjectParticlesEmitter::endSizeVariance() const
{
    return varianceOf(m_endSize);
}

float VxModelObjectParticlesEmitter::startSpin() const
{
    return valueOf(m_startSpin);
}

float VxModelObjectParticlesEmitter::startSpinVariance() const
{
    return varianceOf(m_startSpin);
}

float VxModelObjectParticlesEmitter::endSpin() const
{
    return valueOf(m_endSpin);
}

float VxModelObjectParticlesEmitter::endSpinVariance() const
{
    return varianceOf(m_endSpin);
}

engine::Vec2 VxModelObjectParticlesEmitter::gravity() const
{
    return valueOf(m_gravity);
}

float VxModelObjectParticlesEmitter::radialAcceleration() const
{
    return valueOf(m_radialAcceleration);
}

float VxModelObjectParticlesEmitter::radialAccelerationVariance() const
{
    return varianceOf(m_radialAcceleration);
}

float VxModelObjectParticlesEmitter::speed() const
{
    return valueOf(m_speed);
}

float VxModelObjectParticlesEmitter::speedVariance() const
{
    return varianceOf(m_speed);
}

float VxModelObjectParticlesEmitter::angle() const
{
    return valueOf(m_angle);
}

float VxModelObjectParticlesEmitter::angleVariance() const
{
    return varianceOf(m_angle);
}

float VxModelObjectParticlesEmitter::life() const
{
    return valueOf(m_life);
}

float VxModelObjectParticlesEmitter::lifeVariance() const
{
    return varianceOf(m_life);
}

// The fallback here covers a missing attribute, in which case no stop can be looked up at all.
engine::Color4F VxModelObjectParticlesEmitter::colorAt(float position) const
{
    return m_color ? m_color->stopColor(position) : engine::Color4F(0, 0, 0, 1);
}

engine::Color4F VxModelObjectParticlesEmitter::colorVariationAt(float position) const
{
    return m_colorVariation ? m_colorVariation->stopColor(position) : engine::Color4F(0, 0, 0, 1);
}

std::string VxModelObjectParticlesEmitter::positionTypeText() const
{
    return valueOf(m_positionType);
}

// Turns the stored text into a number by exact, case-sensitive comparison, so a new position type
// needs a branch here as well as its text.
std::int32_t VxModelObjectParticlesEmitter::positionType() const
{
    const std::string type = positionTypeText();
    if (type == "kCCPositionTypeRelative") {
        return 1;
    }
    if (type == "kCCPositionTypeGrouped") {
        return 2;
    }
    // An empty or unknown text also ends here.
    return 0;
}
