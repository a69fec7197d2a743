#pragma once

// A running 3D scene for the call tables of the scene and entity script
// classes: real asset entities and a real physics world, the scene's twin as
// the script global `scene`.

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/screens/VxModelScene.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;
constexpr ScriptOutcome kEndedSilent = ScriptOutcome::kEndedSilent;
constexpr ScriptOutcome kWentOn = ScriptOutcome::kWentOn;

} // namespace

// A running scene "Level 64" with the asset entities Crate, Crate and Ball
// (real asset entities, Ball with a dynamic body in the real physics world), its twin as the global `scene`.
class SceneFunctions : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        scoresFor("Level 64") = VxScoreEntry();
        scoresFor("") = VxScoreEntry();
        barrel_ = addNewModel<VxModelAssetActor>("Barrel 64");
        model_ = makeModel<VxModelScene>("Level 64");
        for (const char* name : {"Crate", "Crate", "Ball"}) {
            auto entity = makeModel<VxModelEntityAsset>(std::string(name) + " 1");
            auto asset = makeModel<VxModelAsset>(name);
            if (std::string(name) == "Ball") {
                auto physics = makeModel<VxModelComponentPhysics3D>("Ball physics");
                static_cast<VxAttributeString*>(physics->attribute("Object Type"))->setValue("kDynamic", true);
                static_cast<VxAttributeString*>(physics->attribute("Collision Shape"))->setValue("kCubeShape", true);
                asset->addChild(physics, true);
            }
            entity->setAsset(asset);
            model_->addChild(entity, true);
        }
        extendModel(*model_);
        top_ = engine::Scene::create();
        top_->retain();
        scene_ = new VxScreenScene3D(model_);
        top_->addChild(scene_);
        scene_->release();
        top_->onEnter();
        captureLog([this] {
            scene_->init();
            scene_->update(0.0f);
        });
        define("scene", scene_->jsObject());
    }

    void TearDown() override
    {
        captureLog([this] {
            top_->onExit();
            top_->release();
            pool_.clear();
        });
        VxModelController::getInstance()->removeModel(barrel_);
        ScriptHostTest::TearDown();
    }

    // Adds what a test's scene needs beyond the three entities, before the
    // scene is built.
    virtual void extendModel(VxModelScene&) {}

    void define(const char* name, JSObject* object)
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue value(cx(), JS::ObjectOrNullValue(object));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, name, value, 0));
    }

    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) {
            std::string logged = runLoneComponent(script);
            captureLog([this] { pool_.clear(); });
            return logged;
        });
    }

    engine::AutoreleasePool pool_;
    std::shared_ptr<VxModelAssetActor> barrel_;
    std::shared_ptr<VxModelScene> model_;
    engine::Scene* top_ = nullptr;
    VxScreenScene3D* scene_ = nullptr;
};
