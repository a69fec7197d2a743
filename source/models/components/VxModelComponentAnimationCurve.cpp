/*
 * Holds the settings and ports of an animation curve: a play input, a looped flag, a length, and
 * outputs for a number, a vector and a plain signal. The methods here compute no curve point; they
 * read the attributes, and durationSeconds turns the stored length into seconds.
 */
#include "models/components/VxModelComponentAnimationCurve.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimationCurve, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimationCurve()
{
    return adoptModel(new VxModelComponentAnimationCurve("Animation Curve"));
}

VxModelComponentAnimationCurve::VxModelComponentAnimationCurve(const std::string& name)
    : VxModelComponent(name), m_out(new VxAttributeFloat("Out", this)), m_vector3D(new VxAttributeVector3D("3D", this)),
      m_duration(new VxAttributeInt("Duration", this)), m_play(new VxAttributeBool("Play", this)),
      m_looped(new VxAttributeBool("Looped", this)), m_output(new VxAttribute("Output", this))
{
    m_out->setConnectionType(kConnectionOutput, true);
    m_vector3D->setConnectionType(kConnectionOutput, true);
    // The length is in thirtieths of a second, so a new curve lasts about 3.33 seconds.
    m_duration->setValue(100, true);
    m_play->setConnectionType(kConnectionInput, true);
    m_output->setConnectionType(kConnectionOutput, true);
}

// The class given to each lookup must be the one created above: "Duration" is an integer
// attribute, "Out" a float one.
VxModelComponentAnimationCurve::VxModelComponentAnimationCurve(const VxModelComponentAnimationCurve& source)
    : VxModelComponent(source), m_out(boundAttribute<VxAttributeFloat>(*this, "Out")),
      m_vector3D(boundAttribute<VxAttributeVector3D>(*this, "3D")),
      m_duration(boundAttribute<VxAttributeInt>(*this, "Duration")),
      m_play(boundAttribute<VxAttributeBool>(*this, "Play")),
      m_looped(boundAttribute<VxAttributeBool>(*this, "Looped")), m_output(boundAttribute<VxAttribute>(*this, "Output"))
{
}

float VxModelComponentAnimationCurve::out() const
{
    return valueOf(m_out);
}

engine::Vec3 VxModelComponentAnimationCurve::vector3D() const
{
    return valueOf(m_vector3D);
}

std::int32_t VxModelComponentAnimationCurve::duration() const
{
    return valueOf(m_duration);
}

bool VxModelComponentAnimationCurve::play() const
{
    return valueOf(m_play);
}

bool VxModelComponentAnimationCurve::looped() const
{
    return valueOf(m_looped);
}

float VxModelComponentAnimationCurve::durationSeconds() const
{
    // The factor is one thirtieth: 30 gives 1 second and 45 gives 1.5. The product is taken in
    // double and narrowed to float only at the end. Zero gives 0, and the sign is kept.
    return static_cast<float>(static_cast<double>(duration()) * 0.03333333333333333);
}
