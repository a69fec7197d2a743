/*
 * Checks the model class factory of the controller singleton against two hand-written tables. One
 * table lists what the factory must make and under which default name, the other lists each class
 * with its parent kind. The tests create models through the factory entries, then compare class
 * names, default names, ids, self references and type hashes with the table rows. Classes that
 * have a kind but no factory entry are built directly, so their kinds can be checked too. The
 * controller's store is shared by the whole process, so it is cleared around each test.
 */
#include "core/VxModelCompound.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxModelIdentity.h"
#include "core/VxModelNode.h"
#include "models/VxModelSdk.h"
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
#include "models/components/VxBaseModelComponentParticles.h"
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
#include "models/entities/VxBaseModelEntityLight.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntity.h"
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
#include "models/screens/VxNode.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "models/screens/VxNodeUIStart.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Gives each test an empty model store. The expected default names in the table hold only for an
// empty store, and the controller is a singleton, so models left by another test in the same
// process could change the results.
class VxModelRegistryTest : public testing::Test {
protected:
    // Clears before the test as well as after it, because code that ran earlier without this
    // fixture may have left models in the singleton.
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    // Needed even though most created models are not stored: the creator of VxModelGeneralSettings
    // puts its instance into the store, and that instance would otherwise outlive the test.
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// The classes of the factory in the order of registration, with the name a
// new model has on an empty store. complete: the class's own attributes and
// overrides are built; the others so far have their identity, creator, copy
// creator and default name only.
struct RegistryRow {
    // Used both as the key into classFactory and as the text that className() must return, so the
    // spelling and the case have to match the class exactly.
    const char* className;
    // Compared with the first model, with a second one made while the first is still alive, and
    // with a clone. An empty string means the model must have an empty name, not that the check is
    // skipped.
    const char* defaultName;
    bool complete;
};

// One row for each factory entry. Registering a class means adding a row here, a row in kKindTree,
// and raising the expected count of 135 in the tests. The tests look rows up by name, so nothing
// here fails if the order changes. Names such as "New World 1" and "New UI 1" end in 1 for every
// instance the tests make; VxNodeUI and VxNodeUIStart both expect "New UI 1".
const RegistryRow kRegistry[] = {
    {"VxModelGeneralSettings", "", true},
    {"VxModelSprite", "", true},
    {"VxModelSound", "", true},
    {"VxModelFont", "Default Font", true},
    {"VxModelPolygon", "", true},
    {"VxModelCircle", "", true},
    {"VxModelSpriteContainer", "", true},
    {"VxModelAnimation", "", true},
    {"VxModelAtlas", "", true},
    {"VxModelSdk", "", true},
    {"VxModelAsset", "", true},
    {"VxModelAssetCharacter", "", true},
    {"VxModelAssetObstacle", "Obstacle", true},
    {"VxModelAssetPowerup", "Powerup", true},
    {"VxModelLinker", "", true},
    {"VxModelObject", "Untitled", true},
    {"VxModelObjectAccelerometer", "", true},
    {"VxModelObjectAsset", "", true},
    {"VxModelObjectAssetCharacter", "", true},
    {"VxModelObjectAssetPowerup", "", true},
    {"VxModelObjectAssetUnit", "", true},
    {"VxModelObjectEntityProxy", "", true},
    {"VxModelObjectBackground", "Untitled", true},
    {"VxModelObjectButton", "Navigation Button", true},
    {"VxModelObjectButtonCharacterUnlock", "Single Unlock", true},
    {"VxModelObjectButtonControl", "Control Button", true},
    {"VxModelObjectButtonFacebook", "Facebook Button", true},
    {"VxModelObjectButtonPowerup", "Action Button", true},
    {"VxModelObjectButtonPurchase", "Purchase Button", true},
    {"VxModelObjectButtonRevokeConsent", "Revoke Consent Button", true},
    {"VxModelObjectButtonSoundControl", "Audio Button", true},
    {"VxModelObjectButtonSwitch", "Switch Button", true},
    {"VxModelObjectButtonUrl", "URL Button", true},
    {"VxModelObjectCharacterSelector", "", true},
    {"VxModelObjectEventObserver", "Event Observer", true},
    {"VxModelObjectFlag", "Flag", true},
    {"VxModelObjectGatekeeper", "Gatekeeper", true},
    {"VxModelObjectGroup", "My Group Layer", true},
    {"VxModelObjectImage", "Image", true},
    {"VxModelObjectInstance", "", true},
    {"VxModelObjectLight", "Light", true},
    {"VxModelObjectLoadingBar", "Loading Bar", true},
    {"VxModelObjectLockButton", "Lock Button", true},
    {"VxModelObjectLogic", "Transform", true},
    {"VxModelObjectManipulator", "", true},
    {"VxModelObjectMirror", "Mirror", true},
    {"VxModelObjectParticles", "Particle", true},
    {"VxModelObjectParticlesEmitter", "", true},
    {"VxModelObjectPath", "Path", true},
    {"VxModelObjectScreenJump", "Menu Jump", true},
    {"VxModelObjectSwipeControl", "", true},
    {"VxModelObjectTeleport", "Portal", true},
    {"VxModelObjectTrail", "Trail", true},
    {"VxModelObjectUnlocker", "Unlock", true},
    {"VxModelObjectLabel", "Untitled", true},
    {"VxModelLevelSection", "", true},
    {"VxModelScreen", "", true},
    {"VxModelScreenStart", "Start", true},
    {"VxModelScreenScene", "", true},
    {"VxNodeScene", "New World 1", true},
    {"VxNodeUI", "New UI 1", true},
    {"VxNodeUIStart", "New UI 1", true},
    {"VxModelComponentCharacterGameplaySettings", "Character Gameplay Settings", true},
    {"VxModelComponentCharacterIcon", "Character Icon", true},
    {"VxModelComponentDamage", "Damage", true},
    {"VxModelComponentDeletionThreshold", "Object Deletion Threshold", true},
    {"VxModelComponentForcedMovement", "Forced Movement", true},
    {"VxModelComponentHealth", "Health", true},
    {"VxModelComponentIsoJump", "Ghost Jump", true},
    {"VxModelComponentMotor", "Motor", true},
    {"VxModelComponentMove", "Advanced Move", true},
    {"VxModelComponentRotationMapper", "Rotation Mapper", true},
    {"VxModelComponentSlide", "Slide", true},
    {"VxModelComponentSpawner", "Spawner", true},
    {"VxModelComponentWakeup", "Wake Up", true},
    {"VxModelComponentScore", "Score", true},
    {"VxModelComponentAnimation3D", "3D Model", true},
    {"VxModelComponentAnimation", "Animation", true},
    {"VxModelComponentPhysics3D", "Physics", true},
    {"VxModelComponentPhysics3DMove", "Move", true},
    {"VxModelComponentMove3D", "Move", true},
    {"VxModelAssetUnitActor", "Unit", true},
    {"VxModelAssetUnitActorUi", "", true},
    {"VxModelAssetActor", "Actor", true},
    {"VxModelEntityAsset", "", true},
    {"VxModelLightSun", "Sun", true},
    {"VxModelScene", "", true},
    {"VxModelCamera", "", true},
    {"VxModelMesh", "", true},
    {"VxModelComponentConverter", "Converter", true},
    {"VxModelComponentJoystick", "Touch Move", true},
    {"VxModelComponentTimer", "Timer", true},
    {"VxModelComponentAnimationCurve", "Animation Curve", true},
    {"VxModelComponentMath", "Math", true},
    {"VxModelLevelBorder", "", true},
    {"VxModelComponentLevelPath", "Move Path", true},
    {"VxModelComponentDistance", "Distance", true},
    {"VxModelComponentFollow", "Follow", true},
    {"VxModelComponentTrail", "Trail", true},
    {"VxModelComponentCollision", "If Collide", true},
    {"VxModelComponentState", "State", true},
    {"VxModelComponentDelay", "Delay", true},
    {"VxModelComponentRemove", "Remove", true},
    {"VxModelComponentAttraction", "Attraction", true},
    {"VxModelComponentTouch", "Touch", true},
    {"VxModelComponentShape", "Shape", true},
    {"VxModelComponentLinker", "Linker", true},
    {"VxModelComponentScript", "Script", true},
    {"VxModelComponentLabel", "Label", true},
    {"VxModelComponentEvent", "Event", true},
    {"VxModelComponentSound", "Sound", true},
    {"VxModelComponentKeyButton", "Keyboard Button", true},
    {"VxModelComponentKeyMove", "Keyboard Move", true},
    {"VxModelComponentParticles", "Particles", true},
    {"VxModelComponentUIButton", "UI Button", true},
    {"VxModelEntityLabel", "", true},
    {"VxModelComponentMouseButton", "Mouse Button", true},
    {"VxModelComponentMouseMove", "Mouse Move", true},
    {"VxModelComponentMouseScroll", "Mouse Scroll", true},
    {"VxModelEntityLinker", "Linker", true},
    {"VxModelLevelPath", "", true},
    {"VxModelEntityPointLight", "Point Light", true},
    {"VxModelEntitySpotLight", "Spot Light", true},
    {"VxModelEntityGround", "Ground", true},
    {"VxModelRandomNode", "Random", true},
    {"VxModelComponentBillboardIcon", "Billboard Icon", true},
    {"VxModelComponentGroup", "", true},
    {"VxModelComponentPostEffects", "Post Effects", true},
    {"VxModelComponentSimpleEffects", "Simple Effects", true},
    {"VxModelComponentGaussianBlurEffect", "Gaussian Blur", true},
    {"VxModelKeyframeAnimation", "", true},
    {"VxModelComponentSubScene", "Sub Scene", true},
    {"VxModelSkeleton", "", true},
    {"VxModelSubScene", "Sub Scene", true},
    {"VxModelComponentKeyframeAnimation", "Keyframe Animation", true},
};

// The kind tree: each class with the nearest class above it that has an
// identity of its own, and a test of the C++ class underneath.
struct KindRow {
    // Key of the row when the tree is indexed, and the name used to find a matching factory entry
    // or a builder in kUnregistered.
    const char* className;
    // Holds the address of the class's static function rather than its result, so the hash is
    // asked for when the test runs and not while the table is being set up.
    std::uint32_t (*typeHash)();
    // Must be the className of another row, or empty for the root. kindPath follows this text from
    // row to row and stops at the empty string.
    const char* kindParent;
    // Tells whether the object really is of this C++ class. It is independent of the type hashes,
    // so it can catch a kind that is declared but not backed by inheritance.
    bool (*isA)(const VxModel*);
};

// Builds one row from two class names. Class supplies the text, the hash function and the cast, so
// these three cannot drift apart. Parent is only turned into text, so the compiler does not notice
// a misspelled parent; that shows up at run time, when kindPath fails to find it. The lambda
// captures nothing, which is what lets it convert to the plain function pointer in KindRow. The
// cast needs the full class definition, so the header of each listed class must be included.
#define KIND(Class, Parent)                                                                                            \
    {                                                                                                                  \
#Class, &Class::staticTypeHash, #Parent,                                                                       \
            [](const VxModel* model) { return dynamic_cast<const Class*>(model) != nullptr; }                          \
    }

// VxModel is written out by hand because it is the root: its parent is empty, and any VxModel
// pointer passes its class test. The other rows lead back to it through their parents, for example
// VxNodeUIStart to VxNodeUI to VxNode to VxModel. Each class may appear once only, since a
// repeated row would repeat a hash and fail the distinctness check. A parent may stand before or
// after its children, because the whole table is indexed before any path is followed.
const KindRow kKindTree[] = {
    {"VxModel", &VxModel::staticTypeHash, "", [](const VxModel*) { return true; }},
    KIND(VxModelAnimation, VxModel),
    KIND(VxModelAtlas, VxModel),
    KIND(VxModelComponent, VxModel),
    KIND(VxModelCompound, VxModel),
    KIND(VxModelEntity, VxModel),
    KIND(VxModelFont, VxModel),
    KIND(VxModelGeneralSettings, VxModel),
    KIND(VxModelKeyframeAnimation, VxModel),
    KIND(VxModelLevelSection, VxModel),
    KIND(VxModelLinker, VxModel),
    KIND(VxModelMesh, VxModel),
    KIND(VxModelPolygon, VxModel),
    KIND(VxModelSdk, VxModel),
    KIND(VxModelSkeleton, VxModel),
    KIND(VxModelSound, VxModel),
    KIND(VxModelSprite, VxModel),
    KIND(VxModelSpriteContainer, VxModel),
    KIND(VxModelSubScene, VxModel),
    KIND(VxNode, VxModel),
    KIND(VxBaseModelComponentParticles, VxModelComponent),
    KIND(VxModelComponentAnimation, VxModelComponent),
    KIND(VxModelComponentAnimation3D, VxModelComponent),
    KIND(VxModelComponentAnimationCurve, VxModelComponent),
    KIND(VxModelComponentAttraction, VxModelComponent),
    KIND(VxModelComponentBillboardIcon, VxModelComponent),
    KIND(VxModelComponentCharacterGameplaySettings, VxModelComponent),
    KIND(VxModelComponentCharacterIcon, VxModelComponent),
    KIND(VxModelComponentConverter, VxModelComponent),
    KIND(VxModelComponentDamage, VxModelComponent),
    KIND(VxModelComponentDelay, VxModelComponent),
    KIND(VxModelComponentDeletionThreshold, VxModelComponent),
    KIND(VxModelComponentDistance, VxModelComponent),
    KIND(VxModelComponentEvent, VxModelComponent),
    KIND(VxModelComponentFollow, VxModelComponent),
    KIND(VxModelComponentForcedMovement, VxModelComponent),
    KIND(VxModelComponentGaussianBlurEffect, VxModelComponent),
    KIND(VxModelComponentGroup, VxModelComponent),
    KIND(VxModelComponentHealth, VxModelComponent),
    KIND(VxModelComponentIsoJump, VxModelComponent),
    KIND(VxModelComponentJoystick, VxModelComponent),
    KIND(VxModelComponentKeyButton, VxModelComponent),
    KIND(VxModelComponentKeyMove, VxModelComponent),
    KIND(VxModelComponentKeyframeAnimation, VxModelComponent),
    KIND(VxModelComponentLabel, VxModelComponent),
    KIND(VxModelComponentLevelPath, VxModelComponent),
    KIND(VxModelComponentLinker, VxModelComponent),
    KIND(VxModelComponentMath, VxModelComponent),
    KIND(VxModelComponentMotor, VxModelComponent),
    KIND(VxModelComponentMouseButton, VxModelComponent),
    KIND(VxModelComponentMouseMove, VxModelComponent),
    KIND(VxModelComponentMouseScroll, VxModelComponent),
    KIND(VxModelComponentMove, VxModelComponent),
    KIND(VxModelComponentMove3D, VxModelComponent),
    KIND(VxModelComponentPhysics3DMove, VxModelComponent),
    KIND(VxModelComponentPostEffects, VxModelComponent),
    KIND(VxModelComponentRemove, VxModelComponent),
    KIND(VxModelComponentRotationMapper, VxModelComponent),
    KIND(VxModelComponentScore, VxModelComponent),
    KIND(VxModelComponentScript, VxModelComponent),
    KIND(VxModelComponentShape, VxModelComponent),
    KIND(VxModelComponentSimpleEffects, VxModelComponent),
    KIND(VxModelComponentSlide, VxModelComponent),
    KIND(VxModelComponentSound, VxModelComponent),
    KIND(VxModelComponentSpawner, VxModelComponent),
    KIND(VxModelComponentState, VxModelComponent),
    KIND(VxModelComponentSubScene, VxModelComponent),
    KIND(VxModelComponentTimer, VxModelComponent),
    KIND(VxModelComponentTouch, VxModelComponent),
    KIND(VxModelComponentTrail, VxModelComponent),
    KIND(VxModelComponentUIButton, VxModelComponent),
    KIND(VxModelComponentWakeup, VxModelComponent),
    KIND(VxModelComponentParticles, VxBaseModelComponentParticles),
    KIND(VxModelComponentCollision, VxModelComponentShape),
    KIND(VxModelComponentPhysics3D, VxModelComponentShape),
    KIND(VxModelAsset, VxModelCompound),
    KIND(VxModelNode, VxModelCompound),
    KIND(VxModelObject, VxModelCompound),
    KIND(VxModelScene, VxModelCompound),
    KIND(VxModelScreen, VxModelCompound),
    KIND(VxModelAssetActor, VxModelAsset),
    KIND(VxModelAssetCharacter, VxModelAsset),
    KIND(VxModelAssetObstacle, VxModelAsset),
    KIND(VxModelAssetPowerup, VxModelAsset),
    KIND(VxModelAssetUnitActor, VxModelAsset),
    KIND(VxModelAssetUnitActorUi, VxModelAssetUnitActor),
    KIND(VxModelRandomNode, VxModelNode),
    KIND(VxModelObjectAsset, VxModelObject),
    KIND(VxModelObjectBackground, VxModelObject),
    KIND(VxModelObjectCharacterSelector, VxModelObject),
    KIND(VxModelObjectEventObserver, VxModelObject),
    KIND(VxModelObjectGroup, VxModelObject),
    KIND(VxModelObjectImage, VxModelObject),
    KIND(VxModelObjectInstance, VxModelObject),
    KIND(VxModelObjectLabel, VxModelObject),
    KIND(VxModelObjectLoadingBar, VxModelObject),
    KIND(VxModelObjectManipulator, VxModelObject),
    KIND(VxModelObjectSwipeControl, VxModelObject),
    KIND(VxModelObjectUnlocker, VxModelObject),
    KIND(VxModelObjectAssetCharacter, VxModelObjectAsset),
    KIND(VxModelObjectAssetPowerup, VxModelObjectAsset),
    KIND(VxModelObjectAssetUnit, VxModelObjectAsset),
    KIND(VxModelObjectEntityProxy, VxModelObjectAsset),
    KIND(VxModelObjectFlag, VxModelObjectAsset),
    KIND(VxModelObjectGatekeeper, VxModelObjectAsset),
    KIND(VxModelObjectLight, VxModelObjectAsset),
    KIND(VxModelObjectLogic, VxModelObjectAsset),
    KIND(VxModelObjectMirror, VxModelObjectAsset),
    KIND(VxModelObjectParticles, VxModelObjectAsset),
    KIND(VxModelObjectParticlesEmitter, VxModelObjectAsset),
    KIND(VxModelObjectPath, VxModelObjectAsset),
    KIND(VxModelObjectScreenJump, VxModelObjectAsset),
    KIND(VxModelObjectTeleport, VxModelObjectAsset),
    KIND(VxModelObjectTrail, VxModelObjectAsset),
    KIND(VxModelObjectButton, VxModelObjectImage),
    KIND(VxModelObjectButtonCharacterUnlock, VxModelObjectButton),
    KIND(VxModelObjectButtonControl, VxModelObjectButton),
    KIND(VxModelObjectButtonFacebook, VxModelObjectButton),
    KIND(VxModelObjectButtonPowerup, VxModelObjectButton),
    KIND(VxModelObjectButtonPurchase, VxModelObjectButton),
    KIND(VxModelObjectButtonRevokeConsent, VxModelObjectButton),
    KIND(VxModelObjectButtonSoundControl, VxModelObjectButton),
    KIND(VxModelObjectButtonSwitch, VxModelObjectButton),
    KIND(VxModelObjectButtonUrl, VxModelObjectButton),
    KIND(VxModelObjectLockButton, VxModelObjectButton),
    KIND(VxModelObjectAccelerometer, VxModelObjectManipulator),
    KIND(VxModelScreenScene, VxModelScreen),
    KIND(VxModelScreenStart, VxModelScreen),
    KIND(VxBaseModelEntityLight, VxModelEntity),
    KIND(VxModelCamera, VxModelEntity),
    KIND(VxModelEntityAsset, VxModelEntity),
    KIND(VxModelEntityGround, VxModelEntity),
    KIND(VxModelEntityLabel, VxModelEntity),
    KIND(VxModelEntityLinker, VxModelEntity),
    KIND(VxModelLevelBorder, VxModelEntity),
    KIND(VxModelLevelPath, VxModelEntity),
    KIND(VxModelEntityPointLight, VxBaseModelEntityLight),
    KIND(VxModelEntitySpotLight, VxBaseModelEntityLight),
    KIND(VxModelLightSun, VxBaseModelEntityLight),
    KIND(VxModelCircle, VxModelPolygon),
    KIND(VxNodeScene, VxNode),
    KIND(VxNodeUI, VxNode),
    KIND(VxNodeUIStart, VxNodeUI),
};

#undef KIND

// The classes with an identity of their own that the factory does not make
// (VxModelNode is abstract).
const std::map<std::string, std::function<std::shared_ptr<VxModel>()>> kUnregistered = {
    {"VxModelCompound", [] { return adoptModel(new VxModelCompound("")); }},
    {"VxModelComponent", [] { return adoptModel(new VxModelComponent("")); }},
    {"VxBaseModelComponentParticles", [] { return adoptModel(new VxBaseModelComponentParticles("")); }},
    {"VxModelEntity", [] { return adoptModel(new VxModelEntity("")); }},
    {"VxBaseModelEntityLight", [] { return adoptModel(new VxBaseModelEntityLight("")); }},
    {"VxNode", [] { return adoptModel(new VxNode("")); }},
};

// Collects the names of all kinds a class must answer to: the class itself and each ancestor up to
// the root. For VxModelObjectLockButton that is six names: itself, VxModelObjectButton,
// VxModelObjectImage, VxModelObject, VxModelCompound and VxModel. The tree must hold a row for
// each name on the way, and the parent links must not form a loop, or the walk would not end. An
// empty name gives an empty set.
std::set<std::string> kindPath(const std::map<std::string, const KindRow*>& tree, std::string name)
{
    // A set is enough because the caller only asks whether a kind is on the path, not how far up
    // it is.
    std::set<std::string> path;
    // The root has an empty parent, so the loop ends after VxModel has been added.
    while (!name.empty()) {
        path.insert(name);
        // The name is a copy owned by this function and serves as the cursor. Using at() makes a
        // parent without a row throw std::out_of_range, which fails the test, where operator[]
        // could not be used on the const map at all.
        name = tree.at(name)->kindParent;
    }
    // Includes the starting class, since a model must also be of its own kind.
    return path;
}

} // namespace

// Compares the factory with the table in both directions. Finding every row's name proves that
// nothing is lacking, and the equal sizes rule out an additional class that the table does not
// list.
TEST_F(VxModelRegistryTest, FactoryHoldsTheRegisteredClassesOnly)
{
    // Taken by reference, so the checks read the controller's own map. SetUp has just cleared the
    // models, and the factory is still expected to be full: clearing the store must not remove the
    // registered creators.
    const auto& factory = VxModelController::getInstance()->classFactory;
    // This number, the one for the table below it and the one at the end of the kind tree test
    // must be changed together when a class is registered or dropped.
    EXPECT_EQ(factory.size(), 135u);
    EXPECT_EQ(std::size(kRegistry), 135u);
    for (const RegistryRow& row : kRegistry) {
        // The class name is streamed into the message because a bare count mismatch would not tell
        // which row failed.
        EXPECT_EQ(factory.count(row.className), 1u) << row.className;
    }
    // Names that must stay out of the factory. Several are base classes that appear in the kind
    // tree but are not meant to be created by name. The lower-case "vxmodelsprite" shows that
    // lookup respects case, since "VxModelSprite" is registered.
    for (const char* name : {"VxModel", "VxModelCompound", "VxModelComponent", "VxModelEntity", "VxModelNode", "VxNode",
                             "VxBaseNode", "VxBaseModelSprite", "VxBaseModelEntityLight", "vxmodelsprite"}) {
        // Uses count(), which only looks. Indexing a map with operator[] would add the missing
        // name instead of reporting it.
        EXPECT_EQ(factory.count(name), 0u) << name;
    }
}

// Runs each creator twice and clones the first result, then checks the class, the default name,
// the identity and the store. The settings class is the one exception to the rule that each call
// gives a new, unstored model.
TEST_F(VxModelRegistryTest, EveryCreatorMakesItsClassWithItsDefaultName)
{
    VxModelController* store = VxModelController::getInstance();
    for (const RegistryRow& row : kRegistry) {
        // Adds the class name to any failure reported in this pass of the loop, so the
        // expectations below need no message of their own.
        SCOPED_TRACE(row.className);
        // A name that is not registered makes at() throw, which ends the test at that row.
        const VxModelCreator create = store->classFactory.at(row.className);
        std::shared_ptr<VxModel> first = create();
        // The second model is made while the first is still held. That separates a creator that
        // makes a new object from one that hands out a shared instance, and shows that a living
        // first model does not change the second one's name.
        std::shared_ptr<VxModel> second = create();
        // An assertion rather than an expectation, because the lines below dereference both
        // pointers. A null result ends the whole test, so the rows after it are not checked.
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->className(), row.className);
        EXPECT_EQ(first->name(), row.defaultName);
        // The name does not count up: VxNodeScene must give "New World 1" both times, not a 2 for
        // the second. This fits the check further down that a new model is not in the store.
        EXPECT_EQ(second->name(), row.defaultName);
        // Comparing shared pointers compares addresses, so this shows that the self reference
        // points to the right object. That it does not keep the model alive is checked in the next
        // test.
        EXPECT_EQ(first->sharedFromThis(), first);
        // The clone must keep the class and the default name, so copying a model on an empty store
        // does not rename it.
        std::shared_ptr<VxModel> copy = first->clone(false, false);
        EXPECT_EQ(copy->className(), row.className);
        EXPECT_EQ(copy->name(), row.defaultName);
        // One side is made a std::string so that the text is compared. Comparing two character
        // pointers would compare addresses.
        if (std::string(row.className) == "VxModelGeneralSettings") {
            // The one settings instance, registered by the creator.
            EXPECT_EQ(first, second);
            EXPECT_EQ(copy, first);
            // The settings model can be found by its id without the test having added it, so the
            // creator itself stored it. It stays stored for the remaining rows, whose default
            // names must still hold.
            EXPECT_EQ(store->getModel(first->id()), first);
        } else {
            // Separate objects are not enough: the ids must differ too, since the store finds a
            // model by its id.
            EXPECT_NE(first, second);
            EXPECT_NE(first->id(), second->id());
            EXPECT_NE(copy, first);
            // A clone gets an id of its own instead of taking over the one it was copied from, so
            // both could be in the store together.
            EXPECT_NE(copy->id(), first->id());
            // The self reference must belong to the clone. If it were copied along with the other
            // data, it would lead back to the source model.
            EXPECT_EQ(copy->sharedFromThis(), copy);
            // Creating an ordinary model does not register it. The caller holds the only handle
            // known here, and putting the model into the store is a separate step.
            EXPECT_EQ(store->getModel(first->id()), nullptr);
        }
    }
}

// Shows that a model's reference to itself does not own it. If the model, or the controller after
// creation, kept an owning pointer, the object would survive the release of the last outside
// handle and the weak pointer would not expire.
TEST_F(VxModelRegistryTest, ACreatedModelsSelfReferenceExpiresWithIt)
{
    std::shared_ptr<VxModel> sprite = VxModelController::getInstance()->classFactory.at("VxModelSprite")();
    // A weak pointer watches the object without adding an owner, so the test does not disturb the
    // lifetime it measures.
    std::weak_ptr<VxModel> self = sprite;
    // Asking for the self reference first makes sure it is set and used. The owning pointer it
    // returns is a temporary that is gone at the end of the statement, so sprite is again the only
    // owner held by the test.
    EXPECT_EQ(sprite->sharedFromThis(), sprite);
    // Drops the test's last owning pointer, after which the model has to be destroyed at once.
    sprite.reset();
    EXPECT_TRUE(self.expired());
}

// Builds one model for each row that can have one and asks it about every kind in the table,
// expecting yes for the class and its ancestors and no for all others. A VxModelCircle, for
// example, must accept VxModelCircle, VxModelPolygon and VxModel and refuse the other 140 of the
// 143 rows. VxModelNode has no instance, but its kind is still asked of every model and must be
// accepted by VxModelRandomNode.
TEST_F(VxModelRegistryTest, KindTreeHoldsForEveryClassAndAncestor)
{
    // Index from class name to row, which kindPath needs to get from a parent's name to that
    // parent's row. It has to be complete before the second loop starts.
    std::map<std::string, const KindRow*> tree;
    std::set<std::uint32_t> hashes;
    for (const KindRow& row : kKindTree) {
        // The stored pointer stays valid because the table is a constant array that lives as long
        // as the program.
        tree[row.className] = &row;
        hashes.insert(row.typeHash());
    }
    // A set drops duplicates, so two classes with the same hash make it smaller than the table.
    // Such a pair could not be told apart by isKindOf, and the results below would mean little.
    EXPECT_EQ(hashes.size(), std::size(kKindTree)) << "type hashes are not distinct";

    VxModelController* store = VxModelController::getInstance();
    // Counts the rows that really got a model. Without it, a class lacking both a factory entry
    // and a builder would be skipped silently and the test would still pass.
    int checked = 0;
    for (const KindRow& row : kKindTree) {
        std::shared_ptr<VxModel> model;
        // Looks in the factory first, so a registered class is tested in the form its creator
        // makes. The builders in kUnregistered are used only for the rest.
        auto factoryEntry = store->classFactory.find(row.className);
        auto unregistered = kUnregistered.find(row.className);
        if (factoryEntry != store->classFactory.end()) {
            model = factoryEntry->second();
        } else if (unregistered != kUnregistered.end()) {
            model = unregistered->second();
        } else {
            // Any other class that ends up here makes the final count too low, so it does not go
            // unnoticed.
            continue; // VxModel and VxModelNode have no instances of their own
        }
        ++checked;
        SCOPED_TRACE(row.className);
        EXPECT_EQ(model->className(), row.className);
        // Compares the hash reported through the object with the one from the class's static
        // function. They differ if a class inherits its parent's answer instead of giving its own.
        EXPECT_EQ(model->typeHash(), row.typeHash());
        // Worked out once per model from the table alone, so the expected result does not depend
        // on the classes' own isKindOf.
        const std::set<std::string> path = kindPath(tree, row.className);
        // Goes through the whole table and not just the ancestors, so a model that wrongly accepts
        // a sibling or an unrelated kind fails as well.
        for (const KindRow& other : kKindTree) {
            const bool expected = path.count(other.className) != 0;
            EXPECT_EQ(model->isKindOf(other.typeHash()), expected) << "kind " << other.className;
            // The C++ class is checked only for kinds the model should have, because code that
            // relies on isKindOf before a cast needs that direction. Nothing is asserted about the
            // C++ class for the other kinds.
            if (expected) {
                EXPECT_TRUE(other.isA(model.get())) << "not a C++ " << other.className;
            }
        }
    }
    // With the six builders in kUnregistered this is 135 + 6 = 141, which is the 143 rows of the
    // tree less VxModel and VxModelNode. A registered class without a row in kKindTree also lowers
    // the count and fails here.
    EXPECT_EQ(checked, 135 + static_cast<int>(kUnregistered.size()));
}
