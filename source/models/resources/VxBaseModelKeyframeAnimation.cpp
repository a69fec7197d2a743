/*
 * Ties a keyframe animation to its file on disk by id and keeps its hash and length as attributes,
 * which a copy finds again by name.
 */
#include "models/resources/VxBaseModelKeyframeAnimation.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "models/resources/VxResourcePaths.h"

VxBaseModelKeyframeAnimation::VxBaseModelKeyframeAnimation(const std::string& name) : VxModel(name)
{
    m_hash = new VxAttributeString("Hash", this);
    m_duration = new VxAttributeFloat("Duration", this);
}

VxBaseModelKeyframeAnimation::VxBaseModelKeyframeAnimation(const VxBaseModelKeyframeAnimation& source)
    : VxModel(source), m_hash(boundAttribute<VxAttributeString>(*this, "Hash")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration"))
{
}

std::string VxBaseModelKeyframeAnimation::filePath() const
{
    // The folder is a fixed relative one, not the controller's data path that the atlases use. Id
    // 5 gives data/animations/VxModelKeyframeAnimation_ID5.pack_animation.
    return resourcePath("data/animations/", "VxModelKeyframeAnimation_ID", id(), "pack_animation");
}

float VxBaseModelKeyframeAnimation::duration() const
{
    return m_duration->value();
}
