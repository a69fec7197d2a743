/*
 * Adds a running script host and a 3D scene built from a model in memory to the GL scene of the
 * base class, and runs script snippets against them. A test makes entities with entityWith,
 * publishes script objects through define, and passes its rows to check. Teardown goes the other
 * way round, so that entities and pooled objects are released before the script host stops.
 */
#pragma once

// Call tables of the script classes whose twins draw: a window with a GL
// context (meshes, fonts and ribbons need one), a running script host, and
// asset entities of a running 3D scene built from an in-memory model.

#include "bindings/VxComponentScript.h"
#include "core/VxModelController.h"
#include "engine/base/AutoreleasePool.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "script/VxJsObject.h"
#include "script/VxScriptController.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/ScriptHostSupport.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ScriptMeshScene : public MeshSceneGLTest {
protected:
    void SetUp() override
    {
        MeshSceneGLTest::SetUp();
        // A fatal assertion leaves only the base SetUp, not this one, so it is asked for here.
        // Stopping now also keeps scene3D_ null, which TearDown tests for.
        if (HasFatalFailure()) {
            return;
        }
        VxModelController::getInstance()->clearAllModels();
        testsupport::startScriptHostQuietly();
        // The host finds a component's model by its id in scripts_, which check fills; an unknown
        // id gives null. The callback captures this fixture by pointer, so it may be called only
        // while the fixture lives.
        VxScriptController::getInstance()->setComponentModelLookup(
            [this](uint32_t id) -> std::shared_ptr<VxComponentScriptSource> {
                auto found = scripts_.find(id);
                return found != scripts_.end() ? found->second : nullptr;
            });
        sceneModel_ = makeModel<VxModelScene>("Level 67");
        scene3D_ = new VxScreenScene3D(sceneModel_);
        scene->addChild(scene3D_);
        // The parent holds the scene now, so the reference from new is given up and scene3D_ is a
        // borrowed pointer from here on.
        scene3D_->release();
        scene3D_->init();
    }

    void TearDown() override
    {
        // The scene and its entities go while the script host runs.
        if (scene3D_ != nullptr) {
            scene3D_->removeFromParent();
        }
        pool_.clear();
        testsupport::stopScriptHost();
        VxModelController::getInstance()->clearAllModels();
        MeshSceneGLTest::TearDown();
    }

    // An asset entity "Hero" holding the component models, in the scene,
    // initialised and started.
    VxEntityAssetCc* entityWith(const std::vector<std::shared_ptr<VxModel>>& components)
    {
        auto asset = makeModel<VxModelAsset>("Asset");
        for (const std::shared_ptr<VxModel>& component : components) {
            asset->addChild(component, true);
        }
        auto model = makeModel<VxModelEntityAsset>("Hero");
        model->setAsset(asset);
        auto* entity = new VxEntityAssetCc(model, scene3D_);
        scene3D_->addChild(entity);
        // The scene owns the entity after this, so callers must not release the returned pointer.
        entity->release();
        entity->initEntity();
        entity->startComponents();
        return entity;
    }

    // The object as the script global of that name.
    void define(const char* name, JSObject* object)
    {
        VxScriptController* host = VxScriptController::getInstance();
        JSContext* cx = host->context();
        JSAutoRealm realm(cx, host->global());
        JS::RootedObject global(cx, host->global());
        // Rooted because defining a property can collect garbage; a null object is defined as the
        // script's null.
        JS::RootedValue value(cx, JS::ObjectOrNullValue(object));
        ASSERT_TRUE(JS_DefineProperty(cx, global, name, value, 0));
    }

    // A global property's value as an object (null when it is none).
    static JSObject* globalObject(const char* name)
    {
        VxScriptController* host = VxScriptController::getInstance();
        JSContext* cx = host->context();
        JSAutoRealm realm(cx, host->global());
        JS::RootedObject global(cx, host->global());
        JS::RootedValue value(cx);
        if (!JS_GetProperty(cx, global, name, &value) || !value.isObject()) {
            return nullptr;
        }
        // A bare pointer: a caller that runs script or allocates before using it must root it
        // first.
        return &value.toObject();
    }

    void check(const std::vector<ScriptCallRow>& rows)
    {
        checkCallRows(VxScriptController::getInstance(), rows, [this](const std::string& script) {
            auto model = std::make_shared<FakeScriptModel>();
            // Ids count up from 1000, so no row replaces an earlier row's model.
            model->id = nextScriptId_++;
            model->script = script;
            scripts_[model->id] = model;
            testing::internal::CaptureStderr();
            {
                // The component dies at the end of this block and the pool is cleared next, both
                // before the capture ends, so lines written during that cleanup belong to the
                // row's result.
                std::unique_ptr<VxComponentScript> component(
                    VxScriptController::getInstance()->createComponentScript(model));
                if (component) {
                    component->update(0.25f);
                }
            }
            pool_.clear();
            return testing::internal::GetCapturedStderr();
        });
    }

    engine::AutoreleasePool pool_;
    std::shared_ptr<VxModelScene> sceneModel_;
    VxScreenScene3D* scene3D_ = nullptr;
    std::map<uint32_t, std::shared_ptr<FakeScriptModel>> scripts_;
    uint32_t nextScriptId_ = 1000;
};
