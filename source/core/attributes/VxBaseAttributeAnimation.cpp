/*
 * Copies an animation reference with its loop flag, and once the base class has read the
 * reference, lets the animation found there overwrite that flag.
 */
#include "core/attributes/VxBaseAttributeAnimation.h"

template class VxBaseAttributeModel<VxModelAnimation>;

VxBaseAttributeAnimation::VxBaseAttributeAnimation(const std::string& name, VxModel* model,
                                                   const VxBaseAttributeAnimation& source)
    : VxBaseAttributeModel(name, model, source), m_loop(source.m_loop)
{
    referToClone();
}

void VxBaseAttributeAnimation::unpackConnections(const VxPackContext& context)
{
    VxBaseAttributeModel::unpackConnections(context);
    // Without an animation the loop flag keeps its earlier value.
    if (std::shared_ptr<VxModelAnimation> animation = value()) {
        m_loop = animation->loop();
    }
}
