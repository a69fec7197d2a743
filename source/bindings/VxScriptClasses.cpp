/*
 * Registers the script classes, global functions and callbacks of the bindings with
 * VxScriptClassTable, and the maker of script components with the component factory. registerAll
 * is the single entry point; it declares no class itself but hands over functions that do so once
 * given a context and a global object. The helpers above it adapt the bindings to the shapes the
 * table and the factory take. For script components control runs from the factory through
 * createScriptComponent to the script controller, while collectComponent picks the native
 * component out of what a script returns.
 */
#include "bindings/VxScriptClasses.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsAds.h"
#include "bindings/VxJsAnimation.h"
#include "bindings/VxJsAnimationComponent.h"
#include "bindings/VxJsButton.h"
#include "bindings/VxJsCamera.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponent.h"
#include "bindings/VxJsComponentCollision.h"
#include "bindings/VxJsComponentLabel.h"
#include "bindings/VxJsComponentPhysics3D.h"
#include "bindings/VxJsComponentScript.h"
#include "bindings/VxJsComponentTrail.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsEntity.h"
#include "bindings/VxJsGlobalFunctions.h"
#include "bindings/VxJsInput.h"
#include "bindings/VxJsKeyframeAnimation.h"
#include "bindings/VxJsKeyframeAnimationModel.h"
#include "bindings/VxJsLabel.h"
#include "bindings/VxJsLinker.h"
#include "bindings/VxJsMat4.h"
#include "bindings/VxJsModel3D.h"
#include "bindings/VxJsModelWrapper.h"
#include "bindings/VxJsNode.h"
#include "bindings/VxJsPhysicsWorld.h"
#include "bindings/VxJsPointLight.h"
#include "bindings/VxJsQuaternion.h"
#include "bindings/VxJsScene.h"
#include "bindings/VxJsScenePath.h"
#include "bindings/VxJsSpotLight.h"
#include "bindings/VxJsSubScene.h"
#include "bindings/VxJsSun.h"
#include "bindings/VxJsSystem.h"
#include "bindings/VxJsUi.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelCast.h"
#include "models/components/VxModelComponentScript.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"

#include <functional>
#include <memory>

namespace {

// The 34 script classes in their order. A row without a declaring function is
// a class whose functions are not written yet: it is declared without any
// (scripts cannot make one with `new`); wrapper rows hold their native object
// the wrappers' way.
enum Kind : bool { kTwin = false, kWrapper = true };
// Only declarationOf reads these fields. It uses name and kind just for a row whose declare is
// null; a row with its own function is represented by that function alone.
struct Row {
    const char* name;
    bool (*declare)(JSContext*, JS::HandleObject);
    Kind kind;
};
// The rows are registered from top to bottom, so a row's position sets when its declaration is
// added to the table. A new class needs its header included above and a row here.
const Row kRows[] = {
    {"Component", VxJsComponent::init, kTwin},
    {"Entity", VxJsEntity::init, kTwin},
    {"Scene", VxJsScene::init, kTwin},
    {"ComponentScript", VxJsComponentScript::init, kTwin},
    {"Mat4", VxJsMat4::init, kTwin},
    {"Quaternion", VxJsQuaternion::init, kTwin},
    {"ComponentPhysics3D", VxJsComponentPhysics3D::init, kTwin},
    {"Model3D", VxJsModel3D::init, kTwin},
    {"ComponentLabel", VxJsComponentLabel::init, kTwin},
    {"ComponentTrail", VxJsComponentTrail::init, kTwin},
    {"ComponentCollision", VxJsComponentCollision::init, kTwin},
    {"Node", VxJsNode::init, kWrapper},
    {"Camera", VxJsCamera::init, kTwin},
    {"ScenePath", VxJsScenePath::init, kWrapper},
    {"Animation", VxJsAnimation::init, kWrapper},
    {"AnimationModel", VxJsModelWrapper::initAnimationModel, kWrapper},
    {"System", VxJsSystem::init, kTwin},
    {"Ads", VxJsAds::init, kTwin},
    {"Button", VxJsButton::initButton, kWrapper},
    {"Image", VxJsButton::initImage, kWrapper},
    {"Ui", VxJsUi::init, kTwin},
    {"Linker", VxJsLinker::init, kTwin},
    {"Physics World", VxJsPhysicsWorld::init, kTwin},
    {"Mesh Model", VxJsModelWrapper::initMeshModel, kWrapper},
    {"AnimationComponent", VxJsAnimationComponent::init, kTwin},
    {"Asset Model", VxJsModelWrapper::initAssetModel, kWrapper},
    {"Label", VxJsLabel::init, kWrapper},
    {"Sun", VxJsSun::init, kTwin},
    {"Point Light", VxJsPointLight::init, kTwin},
    {"Spot Light", VxJsSpotLight::init, kTwin},
    {"Input", VxJsInput::init, kTwin},
    {"Keyframe Animation Model", VxJsKeyframeAnimationModel::init, kWrapper},
    {"Keyframe Animation", VxJsKeyframeAnimation::init, kTwin},
    {"Sub Scene", VxJsSubScene::init, kTwin},
};

// The declaring function of a row: its own, or the plain declaration of a
// class without functions.
VxScriptClassTable::Declare declarationOf(const Row& row)
{
    // The row's function already has the signature the table takes, so it is passed on without a
    // wrapper.
    if (row.declare != nullptr) {
        return row.declare;
    }
    return [row](JSContext* cx, JS::HandleObject global) {
        return VxJsClass::declare(cx, global, VxJsClass::pendingClass(row.name, row.kind), VxJsClass::noOp, nullptr,
                                  nullptr, nullptr, nullptr) != nullptr;
    };
}

// Runs a component's script, keeping only the component it gave.
VxComponentScript* collectComponent(const std::function<JSObject*()>& run)
{
    // The collector is made before the script runs and lives until this function returns, so it is
    // in place for the whole run. Creating it after run() would leave it absent while the script
    // makes its components.
    VxJsComponentScript::Collector made;
    JSObject* result = run();
    // A null result and an object of another class both end as a null component. keepOnly is still
    // called then, so the collector is told of the outcome on the failure path too.
    VxComponentScript* component = result != nullptr ? VxJsComponentScript::nativeOf(result) : nullptr;
    return made.keepOnly(component);
}

std::shared_ptr<VxComponentScriptSource> componentSourceOf(JSObject* object)
{
    // An object that is not a component script's twin, or whose component is gone, gives an empty
    // pointer, so callers must test the result.
    VxComponentScript* component = VxJsComponentScript::nativeOf(object);
    return component != nullptr ? component->scriptSource() : nullptr;
}

// The script host compiles and runs the model's script and hands over the
// component the script made (null after a logged failure).
VxComponent* createScriptComponent(const std::shared_ptr<VxModelComponent>& model)
{
    // The factory deals in the base model type, so the model is narrowed first. One of another
    // kind gives null here and never reaches the script host.
    std::shared_ptr<VxModelComponentScript> script = modelCast<VxModelComponentScript>(model);
    if (!script) {
        return nullptr;
    }
    return VxScriptController::getInstance()->createComponentScript(script);
}

} // namespace

void VxScriptClasses::registerAll()
{
    // The flag lasts for the whole run of the program. The first call does the work and later
    // calls return at once, so the table does not receive the same rows twice.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    VxScriptClassTable::addGlobalFunction("bezierPoint", VxJsGlobalFunctions::jsBezierPoint, 5);
    VxScriptClassTable::addGlobalFunction("HSVtoRGB", VxJsGlobalFunctions::jsHsvToRgb, 3);
    for (const Row& row : kRows) {
        // Adds one declaration for each row, in the order of kRows.
        VxScriptClassTable::addDeclaration(declarationOf(row));
    }
    VxScriptClassTable::setModelReader(VxJsModelWrapper::modelOf);
    VxScriptClassTable::setVectorReader(jsValueToVector);
    // The two callbacks belong together: the first turns a script run into its component, the
    // second goes from a script object back to the source of the component behind it.
    VxScriptClassTable::setComponentScriptClass(collectComponent, componentSourceOf);
    // The key is the type hash of the same model class that createScriptComponent casts to. The
    // two must stay in step, because a maker registered under another model's hash would fail its
    // cast and give null.
    registerComponentKind(VxModelComponentScript::staticTypeHash(), createScriptComponent);
}
