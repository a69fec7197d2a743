/*
 * Keeps the settings of a frame animation as attributes and a second, typed list of its frames
 * beside the model's general children. The three child callbacks keep that list in step with the
 * children, and frameAt and removeAllFrames work from it. The getters read through the attribute
 * pointers, which either constructor sets up.
 */
#include "models/resources/VxBaseModelAnimation.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelObject.h"

VxBaseModelAnimation::VxBaseModelAnimation(const std::string& name) : VxModel(name)
{
    // Creation order is the attribute order. The true passed to setValue stores a default
    // silently, while the setters below pass false so that a change is notified.
    m_speed = new VxAttributeFloat("Speed", this);
    m_speed->setValue(1.0f, true);
    m_duration = new VxAttributeFloat("Duration", this);
    m_loop = new VxAttributeBool("Loop", this);
    m_loop->setValue(true, true);
    m_additiveBlending = new VxAttributeBool("Additive Blending", this);
}

// The base is built first, so the lookups search the copy's own attributes. The names must match
// those in the other constructor.
VxBaseModelAnimation::VxBaseModelAnimation(const VxBaseModelAnimation& source)
    : VxModel(source), m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration")),
      m_loop(boundAttribute<VxAttributeBool>(*this, "Loop")),
      m_additiveBlending(boundAttribute<VxAttributeBool>(*this, "Additive Blending"))
{
}

void VxBaseModelAnimation::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    m_frames.childAdded(child);
}

void VxBaseModelAnimation::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    m_frames.childRemoved(child);
}

void VxBaseModelAnimation::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    m_frames.clear();
}

// An index past the end gives an empty pointer: with 3 frames, 2 is the last that finds one.
std::shared_ptr<VxModelObject> VxBaseModelAnimation::frameAt(std::size_t index) const
{
    const std::vector<std::shared_ptr<VxModelObject>>& frames = m_frames.items();
    return index < frames.size() ? frames[index] : nullptr;
}

float VxBaseModelAnimation::speed() const
{
    return valueOf(m_speed);
}

float VxBaseModelAnimation::duration() const
{
    return valueOf(m_duration);
}

bool VxBaseModelAnimation::loop() const
{
    return valueOf(m_loop);
}

bool VxBaseModelAnimation::additiveBlending() const
{
    return valueOf(m_additiveBlending);
}

void VxBaseModelAnimation::setDuration(float seconds)
{
    if (m_duration) {
        m_duration->setValue(seconds, false);
    }
}

void VxBaseModelAnimation::setLoop(bool loop)
{
    if (m_loop) {
        m_loop->setValue(loop, false);
    }
}

void VxBaseModelAnimation::removeAllFrames()
{
    // The loop runs over a local vector that also holds a reference to each frame, so whatever
    // childRemoved does to m_frames cannot disturb it.
    const std::vector<std::shared_ptr<VxModelObject>> frames = m_frames.take();
    for (const std::shared_ptr<VxModelObject>& frame : frames) {
        removeChild(frame, false);
    }
}
