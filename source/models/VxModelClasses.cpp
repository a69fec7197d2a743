/*
 * Connects the model store, which works with class names and creators, to the concrete model
 * classes. A constant table pairs each class name with its creating function, and registerAll
 * hands the pairs to the store one by one, then tells the compounds which type marks a component.
 * The store's own methods for making a polygon, a spawner, an animation or an image are also
 * defined here, where the concrete types are known. They share one helper that refuses on a
 * loading helper thread, creates the model, adds it to the store and returns it typed.
 */
#include "models/VxModelClasses.h"

#include "core/VxBaseModelCompound.h"
#include "core/VxDetachedBuild.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "models/VxModelSdk.h"
#include "models/attributes/VxModelAttributeClasses.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/buttons/VxModelObjectButtonRevokeConsent.h"
#include "models/buttons/VxModelObjectButtonSoundControl.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/buttons/VxModelObjectButtonUrl.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentAnimationCurve.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentBillboardIcon.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentCharacterIcon.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentConverter.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentDistance.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentFollow.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/components/VxModelComponentGaussianBlurEffect.h"
#include "models/components/VxModelComponentGroup.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentJoystick.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentLevelPath.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentMath.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentMove3D.h"
#include "models/components/VxModelComponentParticles.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentPhysics3DMove.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentScore.h"
#include "models/components/VxModelComponentScript.h"
#include "models/components/VxModelComponentShape.h"
#include "models/components/VxModelComponentSimpleEffects.h"
#include "models/components/VxModelComponentSlide.h"
#include "models/components/VxModelComponentSound.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/components/VxModelComponentState.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentTrail.h"
#include "models/components/VxModelComponentUIButton.h"
#include "models/components/VxModelComponentWakeup.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/objects/VxModelAssetUnitActorUi.h"
#include "models/objects/VxModelLinker.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectGatekeeper.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectInstance.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectLoadingBar.h"
#include "models/objects/VxModelObjectLogic.h"
#include "models/objects/VxModelObjectManipulator.h"
#include "models/objects/VxModelObjectMirror.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectParticlesEmitter.h"
#include "models/objects/VxModelObjectPath.h"
#include "models/objects/VxModelObjectScreenJump.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "models/objects/VxModelObjectTeleport.h"
#include "models/objects/VxModelObjectTrail.h"
#include "models/objects/VxModelObjectUnlocker.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelAtlas.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/resources/VxModelSubScene.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelRandomNode.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxModelScreenStart.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "models/screens/VxNodeUIStart.h"

namespace {

// One row of the table: what a class is called and how to make one. Rows are plain constant data,
// so the table itself does nothing until registerAll walks it; adding a row is enough to have a
// class registered, provided its header is included above.
struct VxModelClass {
    // Points to a string literal made by the macro below, so it stays valid for the whole run and
    // nobody has to free it. It is the exact spelling of the C++ class name, which makes that
    // spelling part of the file format: renaming a class changes the name the store knows it by.
    const char* name;
    // The free function that makes a model of this class. The ones in the model files take no
    // arguments and return the new object as a shared pointer to VxModel, so that all classes fit
    // one function type.
    VxModelCreator creator;
};

// Builds a row from the class name alone, so the text and the function cannot drift apart.
// VX_MODEL_CLASS(VxModelFont) becomes the pair "VxModelFont" and createVxModelFont. A class
// therefore needs a creator named create followed by its exact name, declared in one of the
// included headers; without it the row does not compile. The macro is undefined again after the
// table because nothing else needs it.
#define VX_MODEL_CLASS(Class)                                                                                          \
    {                                                                                                                  \
#Class, create##Class                                                                                          \
    }

// The classes the model files may name, in the order of registration.
const VxModelClass kModelClasses[] = {
    VX_MODEL_CLASS(VxModelGeneralSettings),
    VX_MODEL_CLASS(VxModelSprite),
    VX_MODEL_CLASS(VxModelSound),
    VX_MODEL_CLASS(VxModelFont),
    VX_MODEL_CLASS(VxModelPolygon),
    VX_MODEL_CLASS(VxModelCircle),
    VX_MODEL_CLASS(VxModelSpriteContainer),
    VX_MODEL_CLASS(VxModelAnimation),
    VX_MODEL_CLASS(VxModelAtlas),
    VX_MODEL_CLASS(VxModelSdk),
    VX_MODEL_CLASS(VxModelAsset),
    VX_MODEL_CLASS(VxModelAssetCharacter),
    VX_MODEL_CLASS(VxModelAssetObstacle),
    VX_MODEL_CLASS(VxModelAssetPowerup),
    VX_MODEL_CLASS(VxModelLinker),
    VX_MODEL_CLASS(VxModelObject),
    VX_MODEL_CLASS(VxModelObjectAccelerometer),
    VX_MODEL_CLASS(VxModelObjectAsset),
    VX_MODEL_CLASS(VxModelObjectAssetCharacter),
    VX_MODEL_CLASS(VxModelObjectAssetPowerup),
    VX_MODEL_CLASS(VxModelObjectAssetUnit),
    VX_MODEL_CLASS(VxModelObjectEntityProxy),
    VX_MODEL_CLASS(VxModelObjectBackground),
    VX_MODEL_CLASS(VxModelObjectButton),
    VX_MODEL_CLASS(VxModelObjectButtonCharacterUnlock),
    VX_MODEL_CLASS(VxModelObjectButtonControl),
    VX_MODEL_CLASS(VxModelObjectButtonFacebook),
    VX_MODEL_CLASS(VxModelObjectButtonPowerup),
    VX_MODEL_CLASS(VxModelObjectButtonPurchase),
    VX_MODEL_CLASS(VxModelObjectButtonRevokeConsent),
    VX_MODEL_CLASS(VxModelObjectButtonSoundControl),
    VX_MODEL_CLASS(VxModelObjectButtonSwitch),
    VX_MODEL_CLASS(VxModelObjectButtonUrl),
    VX_MODEL_CLASS(VxModelObjectCharacterSelector),
    VX_MODEL_CLASS(VxModelObjectEventObserver),
    VX_MODEL_CLASS(VxModelObjectFlag),
    VX_MODEL_CLASS(VxModelObjectGatekeeper),
    VX_MODEL_CLASS(VxModelObjectGroup),
    VX_MODEL_CLASS(VxModelObjectImage),
    VX_MODEL_CLASS(VxModelObjectInstance),
    VX_MODEL_CLASS(VxModelObjectLight),
    VX_MODEL_CLASS(VxModelObjectLoadingBar),
    VX_MODEL_CLASS(VxModelObjectLockButton),
    VX_MODEL_CLASS(VxModelObjectLogic),
    VX_MODEL_CLASS(VxModelObjectManipulator),
    VX_MODEL_CLASS(VxModelObjectMirror),
    VX_MODEL_CLASS(VxModelObjectParticles),
    VX_MODEL_CLASS(VxModelObjectParticlesEmitter),
    VX_MODEL_CLASS(VxModelObjectPath),
    VX_MODEL_CLASS(VxModelObjectScreenJump),
    VX_MODEL_CLASS(VxModelObjectSwipeControl),
    VX_MODEL_CLASS(VxModelObjectTeleport),
    VX_MODEL_CLASS(VxModelObjectTrail),
    VX_MODEL_CLASS(VxModelObjectUnlocker),
    VX_MODEL_CLASS(VxModelObjectLabel),
    VX_MODEL_CLASS(VxModelLevelSection),
    VX_MODEL_CLASS(VxModelScreen),
    VX_MODEL_CLASS(VxModelScreenStart),
    VX_MODEL_CLASS(VxModelScreenScene),
    VX_MODEL_CLASS(VxNodeScene),
    VX_MODEL_CLASS(VxNodeUI),
    VX_MODEL_CLASS(VxNodeUIStart),
    VX_MODEL_CLASS(VxModelComponentCharacterGameplaySettings),
    VX_MODEL_CLASS(VxModelComponentCharacterIcon),
    VX_MODEL_CLASS(VxModelComponentDamage),
    VX_MODEL_CLASS(VxModelComponentDeletionThreshold),
    VX_MODEL_CLASS(VxModelComponentForcedMovement),
    VX_MODEL_CLASS(VxModelComponentHealth),
    VX_MODEL_CLASS(VxModelComponentIsoJump),
    VX_MODEL_CLASS(VxModelComponentMotor),
    VX_MODEL_CLASS(VxModelComponentMove),
    VX_MODEL_CLASS(VxModelComponentRotationMapper),
    VX_MODEL_CLASS(VxModelComponentSlide),
    VX_MODEL_CLASS(VxModelComponentSpawner),
    VX_MODEL_CLASS(VxModelComponentWakeup),
    VX_MODEL_CLASS(VxModelComponentScore),
    VX_MODEL_CLASS(VxModelComponentAnimation3D),
    VX_MODEL_CLASS(VxModelComponentAnimation),
    VX_MODEL_CLASS(VxModelComponentPhysics3D),
    VX_MODEL_CLASS(VxModelComponentPhysics3DMove),
    VX_MODEL_CLASS(VxModelComponentMove3D),
    VX_MODEL_CLASS(VxModelAssetUnitActor),
    VX_MODEL_CLASS(VxModelAssetUnitActorUi),
    VX_MODEL_CLASS(VxModelAssetActor),
    VX_MODEL_CLASS(VxModelEntityAsset),
    VX_MODEL_CLASS(VxModelLightSun),
    VX_MODEL_CLASS(VxModelScene),
    VX_MODEL_CLASS(VxModelCamera),
    VX_MODEL_CLASS(VxModelMesh),
    VX_MODEL_CLASS(VxModelComponentConverter),
    VX_MODEL_CLASS(VxModelComponentJoystick),
    VX_MODEL_CLASS(VxModelComponentTimer),
    VX_MODEL_CLASS(VxModelComponentAnimationCurve),
    VX_MODEL_CLASS(VxModelComponentMath),
    VX_MODEL_CLASS(VxModelLevelBorder),
    VX_MODEL_CLASS(VxModelComponentLevelPath),
    VX_MODEL_CLASS(VxModelComponentDistance),
    VX_MODEL_CLASS(VxModelComponentFollow),
    VX_MODEL_CLASS(VxModelComponentTrail),
    VX_MODEL_CLASS(VxModelComponentCollision),
    VX_MODEL_CLASS(VxModelComponentState),
    VX_MODEL_CLASS(VxModelComponentDelay),
    VX_MODEL_CLASS(VxModelComponentRemove),
    VX_MODEL_CLASS(VxModelComponentAttraction),
    VX_MODEL_CLASS(VxModelComponentTouch),
    VX_MODEL_CLASS(VxModelComponentShape),
    VX_MODEL_CLASS(VxModelComponentLinker),
    VX_MODEL_CLASS(VxModelComponentScript),
    VX_MODEL_CLASS(VxModelComponentLabel),
    VX_MODEL_CLASS(VxModelComponentEvent),
    VX_MODEL_CLASS(VxModelComponentSound),
    VX_MODEL_CLASS(VxModelComponentKeyButton),
    VX_MODEL_CLASS(VxModelComponentKeyMove),
    VX_MODEL_CLASS(VxModelComponentParticles),
    VX_MODEL_CLASS(VxModelComponentUIButton),
    VX_MODEL_CLASS(VxModelEntityLabel),
    VX_MODEL_CLASS(VxModelComponentMouseButton),
    VX_MODEL_CLASS(VxModelComponentMouseMove),
    VX_MODEL_CLASS(VxModelComponentMouseScroll),
    VX_MODEL_CLASS(VxModelEntityLinker),
    VX_MODEL_CLASS(VxModelLevelPath),
    VX_MODEL_CLASS(VxModelEntityPointLight),
    VX_MODEL_CLASS(VxModelEntitySpotLight),
    VX_MODEL_CLASS(VxModelEntityGround),
    VX_MODEL_CLASS(VxModelRandomNode),
    VX_MODEL_CLASS(VxModelComponentBillboardIcon),
    VX_MODEL_CLASS(VxModelComponentGroup),
    VX_MODEL_CLASS(VxModelComponentPostEffects),
    VX_MODEL_CLASS(VxModelComponentSimpleEffects),
    VX_MODEL_CLASS(VxModelComponentGaussianBlurEffect),
    VX_MODEL_CLASS(VxModelKeyframeAnimation),
    VX_MODEL_CLASS(VxModelComponentSubScene),
    VX_MODEL_CLASS(VxModelSkeleton),
    VX_MODEL_CLASS(VxModelSubScene),
    VX_MODEL_CLASS(VxModelComponentKeyframeAnimation),
};

#undef VX_MODEL_CLASS

// A new model of the store's making, registered at the end of its class
// list; none on a helper thread of the loading.
template <typename T, typename Create>
std::shared_ptr<T> addNewModel(VxModelController& store, Create create)
{
    // Asked before anything is built, so a refused call neither constructs a model nor touches the
    // store. The null returned here goes straight through the store methods below to their
    // callers, who have to expect it wherever a call can come from a loading helper thread.
    if (VxDetachedBuild::refuse()) {
        return nullptr;
    }
    // The creators return the base type, and this cast turns the pointer into T without a check at
    // run time. The creator passed in must therefore really make a T or a class derived from it:
    // pairing VxModelPolygon with createVxModelCircle would do, as a circle is a polygon, but
    // pairing it with createVxModelFont would compile and give undefined behaviour. The cast
    // pointer shares ownership with the created one.
    std::shared_ptr<T> model = std::static_pointer_cast<T>(create());
    // The creators only make the object; this call is what brings it into the store. It comes
    // before the return, so a caller gets a model that has already been added and must not add it
    // a second time.
    store.addModel(model, -1);
    return model;
}

} // namespace

// Has to run before a model is made from a class name, as the store has no creators of its own for
// these classes. The typed references go first, then the table, then the component kind.
void VxModelClasses::registerAll()
{
    VxModelAttributeClasses::registerAll();
    VxModelController* store = VxModelController::getInstance();
    for (const VxModelClass& entry : kModelClasses) {
        // Only the name and the function are passed on, and no model is created at this point. The
        // rows are visited from VxModelGeneralSettings at the top to
        // VxModelComponentKeyframeAnimation at the bottom, so moving a row changes the order of
        // registration.
        store->registerModelClass(entry.name, entry.creator);
    }
    // Core code cannot name VxModelComponent, so it is given the type hash instead.
    // VxModelComponent has no row in the table, only its concrete kinds such as
    // VxModelComponentTimer do; its header is included for this hash. Without this call the
    // compounds would not be told what counts as a component.
    VxBaseModelCompound::setComponentKind(VxModelComponent::staticTypeHash());
}

// Used by VxModelAsset::setCollisionBox when an asset has no collision shape yet. The polygon
// comes back in the store but without a box from this method; the caller attaches it to the
// attribute and sets its size and offset.
std::shared_ptr<VxModelPolygon> VxModelController::createPolygon()
{
    return addNewModel<VxModelPolygon>(*this, [] { return createVxModelPolygon(); });
}

// Makes the spawner with the same creator function that its table row registers, so both ways of
// making one start from the same defaults.
std::shared_ptr<VxModelComponentSpawner> VxModelController::createSpawnerModel()
{
    return addNewModel<VxModelComponentSpawner>(*this, [] { return createVxModelComponentSpawner(); });
}

// The animation keeps the default name given by its creator, since no name is passed in; a caller
// who wants another one sets it afterwards.
std::shared_ptr<VxModelAnimation> VxModelController::addNewAnimation()
{
    return addNewModel<VxModelAnimation>(*this, [] { return createVxModelAnimation(); });
}

// Differs from the three methods above in taking the name up front: the image already carries it
// when the store adds it, rather than being added under a default name and renamed later.
std::shared_ptr<VxModelObjectImage> VxModelController::addNewObjectImage(const std::string& name)
{
    // The lambda wraps the name so that the creator fits the helper, which calls it with no
    // arguments. Capturing by reference avoids a copy and holds because addNewModel runs the
    // lambda before it returns; keeping the lambda for later would leave a dangling reference.
    return addNewModel<VxModelObjectImage>(*this, [&name] { return createVxModelObjectImageWithName(name); });
}
