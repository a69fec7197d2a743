/*
 * Keeps a loop flag and a frame source beside the animation referred to. Both ways of loading let
 * the base resolve the reference first and then take the loop flag from the animation.
 * setFrameSource goes the other way: it empties or creates the animation and fills it from a
 * sprite container.
 */
#include "models/attributes/VxBaseAttributeAnimation.h"

#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelSpriteContainer.h"

template class VxBaseAttributeModel<VxModelAnimation>;

VxBaseAttributeAnimation::VxBaseAttributeAnimation(const std::string& name, VxModel* model,
                                                   const VxBaseAttributeAnimation& source)
    : VxBaseAttributeModel(name, model, source), m_loop(source.m_loop)
{
    // The base has copied the reference to the source's own animation; this replaces it with a
    // clone.
    referToClone();
}

void VxBaseAttributeAnimation::collectHeldModels(std::vector<VxModel*>& models) const
{
    VxBaseAttributeModel::collectHeldModels(models);
    if (m_frameSource) {
        models.push_back(m_frameSource.get());
    }
}

void VxBaseAttributeAnimation::releaseHeldModels()
{
    VxBaseAttributeModel::releaseHeldModels();
    m_frameSource.reset();
}

void VxBaseAttributeAnimation::unpackConnections(const VxPackContext& context)
{
    VxBaseAttributeModel::unpackConnections(context);
    // Without an animation the flag keeps its present value, which is true for a new attribute.
    if (std::shared_ptr<VxModelAnimation> animation = value()) {
        m_loop = animation->loop();
    }
}

void VxBaseAttributeAnimation::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    VxBaseAttributeModel::initConnectionsWithDictionary(dictionary);
    if (std::shared_ptr<VxModelAnimation> animation = value()) {
        m_loop = animation->loop();
    }
}

void VxBaseAttributeAnimation::setFrameSource(const std::shared_ptr<VxModelSpriteContainer>& container)
{
    VxModelController* store = VxModelController::getInstance();
    std::shared_ptr<VxModelAnimation> animation = value();
    if (animation) {
        animation->removeAllFrames();
    } else {
        animation = store->addNewAnimation();
        animation->setLoop(m_loop);
        animation->setDuration(3.0f);
        changeReference(animation);
    }
    m_frameSource = container;
    // Without a container the animation stays empty and no duration is worked out, so one just
    // created keeps its 3 seconds.
    if (container) {
        std::shared_ptr<VxModelObjectImage> image = store->addNewObjectImage(container->name());
        image->setImage(container);
        animation->addChild(image, false);
        // 30 sprites give about 1 second, 45 about 1.5; a container without sprites gives 0.
        double seconds = static_cast<double>(container->sprites().size()) * 0.03333333333333333;
        animation->setDuration(static_cast<float>(seconds));
    }
    notifyChanged(kValueChanged);
}
