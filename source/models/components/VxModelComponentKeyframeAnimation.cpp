/*
 * Holds what is needed to play a keyframe animation: the animation, its loop, speed and transition
 * settings, and the ports that start, stop and report it. Play and Stop are inputs and End is an
 * output. Copies bind to their own attributes by name and class. Playback itself is not run here;
 * the getters only supply the settings.
 */
#include "models/components/VxModelComponentKeyframeAnimation.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/resources/VxModelKeyframeAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyframeAnimation, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyframeAnimation()
{
    return adoptModel(new VxModelComponentKeyframeAnimation("Keyframe Animation"));
}

VxModelComponentKeyframeAnimation::VxModelComponentKeyframeAnimation(const std::string& name)
    : VxModelComponent(name), m_animation(new VxAttributeKeyframeAnimation("Animation", this)),
      m_looped(new VxAttributeBool("Looped", this)), m_speed(new VxAttributeFloat("Speed", this)),
      m_transitionTime(new VxAttributeFloat("Transition Time", this)), m_play(new VxAttributeBool("Play", this)),
      m_stop(new VxAttribute("Stop", this)), m_end(new VxAttribute("End", this))
{
    m_speed->setValue(1.0f, true);
    m_transitionTime->setValue(0.5f, true);
    // The default of 0.5 set above already lies within this lower bound.
    m_transitionTime->setMinimum(0.0f);
    m_play->setConnectionType(kConnectionInput, true);
    m_stop->setConnectionType(kConnectionInput, true);
    m_end->setConnectionType(kConnectionOutput, true);
}

// Stop and End are looked up as plain VxAttribute, the class they were created with, because the
// lookup matches class as well as name.
VxModelComponentKeyframeAnimation::VxModelComponentKeyframeAnimation(const VxModelComponentKeyframeAnimation& source)
    : VxModelComponent(source), m_animation(boundAttribute<VxAttributeKeyframeAnimation>(*this, "Animation")),
      m_looped(boundAttribute<VxAttributeBool>(*this, "Looped")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_transitionTime(boundAttribute<VxAttributeFloat>(*this, "Transition Time")),
      m_play(boundAttribute<VxAttributeBool>(*this, "Play")), m_stop(boundAttribute<VxAttribute>(*this, "Stop")),
      m_end(boundAttribute<VxAttribute>(*this, "End"))
{
}

std::shared_ptr<VxModelKeyframeAnimation> VxModelComponentKeyframeAnimation::animation() const
{
    return valueOf(m_animation);
}

bool VxModelComponentKeyframeAnimation::looped() const
{
    return valueOf(m_looped);
}

float VxModelComponentKeyframeAnimation::speed() const
{
    return valueOf(m_speed);
}

float VxModelComponentKeyframeAnimation::transitionTime() const
{
    return valueOf(m_transitionTime);
}

// Gives the stored value whether or not something is wired to "Play"; playAtStart() also takes the
// wiring into account.
bool VxModelComponentKeyframeAnimation::play() const
{
    return valueOf(m_play);
}

// With "Play" true and unconnected this is true; once a connection exists it is false, even though
// play() may still return true.
bool VxModelComponentKeyframeAnimation::playAtStart() const
{
    return isOnAtStart(m_play);
}
