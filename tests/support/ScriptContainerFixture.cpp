/*
 * Sets up a scene, an asset and an entity as models, and lets tests hang scripted or plain
 * components on them. Tests add the component models first; build() then creates the owners, and
 * componentOf and scriptOf find the live components by model. The creators registered in SetUp
 * decide which kind of component a model type gets, and TearDown takes them out again.
 */
#include "ScriptContainerFixture.h"

#include "bindings/VxComponentScript.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelController.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "support/VxModelSupport.h"

VX_DEFINE_MODEL_TYPE(VxPortsModel, VxModelComponent)
VX_DEFINE_MODEL_TYPE(VxScriptPortsModel, VxPortsModel)

namespace {

VxComponent* createScript(const std::shared_ptr<VxModelComponent>& model)
{
    // The cast gives null for a model of another type; this creator is registered just for the
    // scripted type.
    return VxScriptController::getInstance()->createComponentScript(
        std::dynamic_pointer_cast<VxScriptPortsModel>(model));
}

VxComponent* createPlain(const std::shared_ptr<VxModelComponent>&)
{
    return new VxComponent();
}

} // namespace

void ScriptContainerTest::SetUp()
{
    ScriptHostTest::SetUp();
    VxModelController::getInstance()->clearAllModels();
    setComponentCreator(VxScriptPortsModel::staticTypeHash(), createScript);
    setComponentCreator(VxPortsModel::staticTypeHash(), createPlain);
    // The callback captures the fixture and reads its lists at call time, so models added after
    // SetUp are found too. An unknown id gives null.
    host()->setComponentModelLookup([this](uint32_t id) -> std::shared_ptr<VxComponentScriptSource> {
        for (const auto& model : scriptModels_) {
            if (model->id() == id) {
                return model;
            }
        }
        // Then the lone components' models (makeComponent).
        auto found = models_.find(id);
        return found != models_.end() ? found->second : nullptr;
    });
    level = makeModel<VxModelScene>("Level");
    asset = makeModel<VxModelAsset>("Hero");
    entityModel = makeModel<VxModelEntityAsset>("Hero 1");
    entityModel->setAsset(asset);
}

void ScriptContainerTest::TearDown()
{
    // The entity goes before the scene because it was built with a plain pointer to it. Capturing
    // the log keeps what scripts write during destruction out of the test output.
    captureLog([this] {
        entity.reset();
        scene.reset();
    });
    // Clears the creators so that these test types do not stay registered for later tests.
    setComponentCreator(VxScriptPortsModel::staticTypeHash(), nullptr);
    setComponentCreator(VxPortsModel::staticTypeHash(), nullptr);
    scriptModels_.clear();
    VxModelController::getInstance()->clearAllModels();
    ScriptHostTest::TearDown();
}

std::shared_ptr<VxScriptPortsModel> ScriptContainerTest::scripted(const std::shared_ptr<VxModel>& parent,
                                                                  const std::string& name, const std::string& script)
{
    auto model = makeModel<VxScriptPortsModel>(name);
    // The script text is set before the model joins its parent, so the parent does not receive a
    // model with an empty script.
    model->script = script;
    parent->addChild(model, true);
    scriptModels_.push_back(model);
    return model;
}

std::shared_ptr<VxPortsModel> ScriptContainerTest::plain(const std::shared_ptr<VxModel>& parent,
                                                         const std::string& name)
{
    auto model = makeModel<VxPortsModel>(name);
    parent->addChild(model, true);
    return model;
}

void ScriptContainerTest::build()
{
    // The scene owner must exist first, as the entity owner takes its pointer.
    scene = std::make_unique<VxTestSceneOwner>(level);
    entity = std::make_unique<VxTestEntityOwner>(entityModel, scene.get());
}

VxComponent* ScriptContainerTest::componentOf(const std::shared_ptr<VxModel>& model) const
{
    // Asks the scene first, then the entity. Before build() both are empty and the result is null.
    VxComponent* found = scene ? scene->componentForModel(model) : nullptr;
    return found != nullptr ? found : (entity ? entity->componentForModel(model) : nullptr);
}

VxComponentScript* ScriptContainerTest::scriptOf(const std::shared_ptr<VxModel>& model) const
{
    // Null both when the model has no component and when its component is a plain one.
    return dynamic_cast<VxComponentScript*>(componentOf(model));
}
