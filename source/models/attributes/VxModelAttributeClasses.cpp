/*
 * Makes the typed reference attributes known to the core. The attribute factory gets a maker for
 * each class name, the model controller gets a reader for the references it follows, and the
 * general settings get a maker for their icon. Makers and readers are functions with one common
 * signature each, so the core can call them without including the attribute classes.
 */
#include "models/attributes/VxModelAttributeClasses.h"

#include "core/VxBaseModelGeneralSettings.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFactory.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/attributes/VxAttributeEntity.h"
#include "models/attributes/VxAttributeEntityAsset.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/attributes/VxAttributeObjectAsset.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <memory>
#include <string>

namespace {

// A new attribute of the class.
template <typename Attribute>
VxBaseAttribute* make(const std::string& name, VxModel* owner)
{
    // Each instance of the template is a separate function, which can be passed to the factory as
    // it is.
    return new Attribute(name, owner);
}

// The model a typed reference attribute refers to.
template <typename Attribute>
std::shared_ptr<VxModel> referenceOf(VxBaseAttribute* attribute)
{
    // The cast is not checked, so a reader may be registered only under the type hash of its own
    // class; with another class it would read the wrong object.
    return static_cast<Attribute*>(attribute)->value();
}

// The general settings' icon: a picture kept out of the atlas.
VxBaseAttribute* makeIcon(const std::string& name, VxModel* owner)
{
    auto* icon = new VxAttributeSprite(name, owner);
    // A new attribute refers to no container, so the flag is only stored here; a later
    // setReferencedModel writes it into the picture.
    icon->setExcludedFromAtlas(true);
    return icon;
}

} // namespace

void VxModelAttributeClasses::registerAll()
{
    // Each string equals the name its class gives in VX_DEFINE_ATTRIBUTE_IDENTITY; the two have to
    // be changed together.
    registerAttributeClass("VxAttributeAnimation", make<VxAttributeAnimation>);
    registerAttributeClass("VxAttributeAsset", make<VxAttributeAsset>);
    registerAttributeClass("VxAttributeEntity", make<VxAttributeEntity>);
    registerAttributeClass("VxAttributeEntityAsset", make<VxAttributeEntityAsset>);
    registerAttributeClass("VxAttributeMesh", make<VxAttributeMesh>);
    registerAttributeClass("VxAttributeObject", make<VxAttributeObject>);
    registerAttributeClass("VxAttributeObjectAsset", make<VxAttributeObjectAsset>);
    registerAttributeClass("VxAttributeShape", make<VxAttributeShape>);
    registerAttributeClass("VxAttributeSound", make<VxAttributeSound>);
    registerAttributeClass("VxAttributeSprite", make<VxAttributeSprite>);
    // The store follows the animations and shapes models refer to both ways,
    // and their pictures and meshes when models are added.
    VxModelController::followReferences(VxAttributeAnimation::staticTypeHash(), referenceOf<VxAttributeAnimation>,
                                        true);
    VxModelController::followReferences(VxAttributeShape::staticTypeHash(), referenceOf<VxAttributeShape>, true);
    // Animations and shapes pass true above, and their attributes clone the model when copied.
    // Pictures and meshes pass false, and a copied attribute shares the model.
    VxModelController::followReferences(VxAttributeSprite::staticTypeHash(), referenceOf<VxAttributeSprite>, false);
    VxModelController::followReferences(VxAttributeMesh::staticTypeHash(), referenceOf<VxAttributeMesh>, false);
    // Hands over the function instead of an icon, so each call makes a new attribute for the owner
    // given.
    VxBaseModelGeneralSettings::setIconMaker(makeIcon);
}
