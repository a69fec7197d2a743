/*
 * Gives a unit actor a picture of its own and returns it as the frame source, in place of the idle
 * animation's.
 */
#include "models/objects/VxModelAssetUnitActorUi.h"

#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetUnitActorUi, VxModelAssetUnitActor)

std::shared_ptr<VxModel> createVxModelAssetUnitActorUi()
{
    return adoptModel(new VxModelAssetUnitActorUi(""));
}

VxModelAssetUnitActorUi::VxModelAssetUnitActorUi(const std::string& name)
    : VxModelAssetUnitActor(name), m_picture(createVxModelSpriteContainer())
{
    m_picture->addChild(createVxModelSprite(), false);
}

// Copying only the pointer would make both models share one picture, so it is cloned; a null
// picture stays null.
VxModelAssetUnitActorUi::VxModelAssetUnitActorUi(const VxModelAssetUnitActorUi& source)
    : VxModelAssetUnitActor(source), m_picture(source.m_picture ? source.m_picture->cloneShared() : nullptr)
{
}

std::shared_ptr<VxModel> VxModelAssetUnitActorUi::frameSource() const
{
    return m_picture;
}
