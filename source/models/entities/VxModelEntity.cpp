/*
 * Gives 3D entities their placement, their flags and their keyframe animation. Position, rotation
 * and scale each have a static value and curves: the plain getters read the value, the ...At
 * getters read the curves, and the setters and key functions write one or the other. Small helpers
 * do this work for the three vectors alike and accept a null attribute. Derived models build on
 * these constructors, so their attributes follow the ones made here.
 */
#include "models/entities/VxModelEntity.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelEntity, VxModel)

namespace {

// The keyframes live on state 0.
constexpr std::int32_t kKeyframeState = 0;

// Gives the curves' share alone, without the static value. A missing attribute gives the zero
// vector, which leaves a sum unchanged.
engine::Vec3 offsetAt(const VxAttributeVector3D* attribute, float time)
{
    return attribute ? attribute->animatedValue(time, kKeyframeState) : engine::Vec3();
}

// Changes the static value and leaves the curves alone; does nothing without an attribute.
void setVector(VxAttributeVector3D* attribute, const engine::Vec3& value)
{
    if (attribute) {
        attribute->setValue(value, false);
    }
}

// Adds to the curves and leaves the static value alone. The key must be an offset from that value:
// to show x = 15 on an entity that stands at x = 10, pass 5.
void addKey(VxAttributeVector3D* attribute, const engine::Vec3& value, float time)
{
    if (attribute) {
        attribute->addAnimationKey(value, time, kKeyframeState);
    }
}

// No state is named in the question, so curves on a state other than 0 count too, although the
// ...At getters do not read them.
bool hasCurves(const VxAttributeVector3D* attribute)
{
    return attribute && attribute->hasAnimations();
}

} // namespace

VxModelEntity::VxModelEntity(const std::string& name) : VxModel(name)
{
    m_position = new VxAttributeVector3D("Position", this);
    m_rotation = new VxAttributeVector3D("Rotation", this);
    m_scale = new VxAttributeVector3D("Scale", this);
    // A scale of 1 on each axis keeps the natural size; with 0 a new entity would have no extent.
    m_scale->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), false);
    m_hidden = new VxAttributeBool("Hidden", this);
    m_locked = new VxAttributeBool("Locked", this);
    m_duration = new VxAttributeInt("Duration", this);
    // 100 frames of 1/30 s are about 3.3 seconds.
    m_duration->setValue(100, false);
    m_looped = new VxAttributeBool("Looped", this);
    m_globalZ = new VxAttributeFloat("Global Z", this);
}

// Binds to the copied attributes, so a later change to the copy does not reach the source. The
// names must equal those in the constructor above.
VxModelEntity::VxModelEntity(const VxModelEntity& source)
    : VxModel(source), m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributeVector3D>(*this, "Scale")),
      m_hidden(boundAttribute<VxAttributeBool>(*this, "Hidden")),
      m_locked(boundAttribute<VxAttributeBool>(*this, "Locked")),
      m_duration(boundAttribute<VxAttributeInt>(*this, "Duration")),
      m_looped(boundAttribute<VxAttributeBool>(*this, "Looped")),
      m_globalZ(boundAttribute<VxAttributeFloat>(*this, "Global Z"))
{
}

engine::Vec3 VxModelEntity::position() const
{
    return valueOf(m_position);
}

// The time goes to the curves unchanged: it is not wrapped for a looped entity nor limited to the
// duration here.
engine::Vec3 VxModelEntity::positionAt(float time) const
{
    return offsetAt(m_position, time);
}

engine::Vec3 VxModelEntity::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelEntity::rotationAt(float time) const
{
    return offsetAt(m_rotation, time);
}

engine::Vec3 VxModelEntity::scale() const
{
    return valueOf(m_scale);
}

// An offset like the others, not a factor: a scale of 1 with a curve value of 0.5 makes 1.5, and
// without curves the 0 leaves the scale as it is.
engine::Vec3 VxModelEntity::scaleAt(float time) const
{
    return offsetAt(m_scale, time);
}

// One animated vector is enough, so a caller still has to expect zero offsets from the other two.
bool VxModelEntity::isAnimated() const
{
    return hasCurves(m_position) || hasCurves(m_rotation) || hasCurves(m_scale);
}

void VxModelEntity::setPosition(const engine::Vec3& position)
{
    setVector(m_position, position);
}

void VxModelEntity::addPositionKey(const engine::Vec3& position, float time)
{
    addKey(m_position, position, time);
}

void VxModelEntity::setRotation(const engine::Vec3& rotation)
{
    setVector(m_rotation, rotation);
}

void VxModelEntity::addRotationKey(const engine::Vec3& rotation, float time)
{
    addKey(m_rotation, rotation, time);
}

void VxModelEntity::setScale(const engine::Vec3& scale)
{
    setVector(m_scale, scale);
}

// Takes the difference from the static scale, so a key of (0, 0, 0) means the entity's own scale
// and not a vanished entity.
void VxModelEntity::addScaleKey(const engine::Vec3& scale, float time)
{
    addKey(m_scale, scale, time);
}

bool VxModelEntity::hidden() const
{
    return valueOf(m_hidden);
}

bool VxModelEntity::locked() const
{
    return valueOf(m_locked);
}

int VxModelEntity::duration() const
{
    return valueOf(m_duration);
}

bool VxModelEntity::looped() const
{
    return valueOf(m_looped);
}

float VxModelEntity::globalZ() const
{
    return valueOf(m_globalZ);
}
