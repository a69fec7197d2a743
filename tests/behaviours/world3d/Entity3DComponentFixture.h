#pragma once

// Components of 3D asset entities in a running scene: host entities built
// by the test, actions stepped by hand, animation packs written under a
// temporary folder (the search path while the test runs), a recording
// component kind for the test component model, the shared 3D transition
// time and the animation cache restored after each test.

#include "components/VxComponentFactory.h"
#include "core/VxModelController.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "support/ScriptHostSupport.h"
#include "support/TempFolder.h"
#include "support/VxModelSupport.h"
#include "support/VxRecordingComponent.h"
#include "support/VxTestComponentModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The frame time of the tests.
constexpr float kStep = 0.1f;

template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    return static_cast<A*>(model->attribute(name));
}

// A running scene whose host entities are built here; animation packs live in a temporary folder.
class Entity3DComponentFixture : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        testsupport::startScriptHostQuietly();
        transitionTime_ = engine::Animate3D::getTransitionTime();
        ASSERT_FALSE(folder_.path().empty());
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder_.path()});
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder_.path() + "data/animations"));
        setComponentCreator(VxTestComponentModel::staticTypeHash(), VxRecordingComponent::create);
    }
    void TearDown() override
    {
        pool_.clear();
        if (top_ != nullptr) {
            top_->onExit();
            top_->release();
        }
        pool_.clear();
        engine::Animate3D::setTransitionTime(transitionTime_);
        engine::Animation3DCache::getInstance()->removeAllAnimations();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        setComponentCreator(VxTestComponentModel::staticTypeHash(), nullptr);
        VxRecordingComponent::record().clear();
        testsupport::stopScriptHost();
        VxModelController::getInstance()->clearAllModels();
    }

    // A running scene (none when withScene is false) with a host entity holding the component
    // models, initialised; started unless told.
    VxEntityAssetCc* host(const std::vector<std::shared_ptr<VxModel>>& components, bool startIt = true,
                          bool withScene = true)
    {
        std::shared_ptr<VxModelEntityAsset> model = hostModel(components);
        top_ = engine::Scene::create();
        top_->retain();
        VxScreenScene3D* scene = nullptr;
        if (withScene) {
            scene = new VxScreenScene3D(sceneModel_ ? sceneModel_ : makeModel<VxModelScene>("World"));
            top_->addChild(scene);
            scene->release();
        }
        top_->onEnter();
        if (scene != nullptr) {
            scene->init();
        }
        VxEntityAssetCc* entity = placeHost(model, scene);
        entity->initEntity();
        if (startIt) {
            entity->startComponents();
        }
        return entity;
    }
    // The model of a host entity whose asset holds the component models.
    static std::shared_ptr<VxModelEntityAsset> hostModel(const std::vector<std::shared_ptr<VxModel>>& components)
    {
        auto asset = makeModel<VxModelAsset>("Host asset");
        for (const std::shared_ptr<VxModel>& c : components) {
            asset->addChild(c, true);
        }
        auto model = makeModel<VxModelEntityAsset>("Host");
        model->setAsset(asset);
        return model;
    }
    // A host entity of the model in the scene (in the top-level scene when
    // null), neither initialised nor started.
    VxEntityAssetCc* placeHost(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene)
    {
        auto* entity = new VxEntityAssetCc(model, scene);
        if (scene != nullptr) {
            scene->addChild(entity);
        } else {
            top_->addChild(entity);
        }
        entity->release();
        return entity;
    }
    static void frame(VxEntityAssetCc* entity, float dt = kStep)
    {
        engine::Director::getInstance()->getActionManager()->update(dt);
        entity->update(dt);
    }
    template <typename Kind>
    static Kind* kindOf(const VxEntityAssetCc* entity)
    {
        for (VxComponent* c : entity->components()) {
            if (auto* kind = dynamic_cast<Kind*>(c)) {
                return kind;
            }
        }
        return nullptr;
    }

    // The model of the scene host builds, when set.
    std::shared_ptr<VxModelScene> sceneModel_;
    engine::AutoreleasePool pool_;
    engine::Scene* top_ = nullptr;
    testsupport::TempFolder folder_;
    std::vector<std::string> searchPaths_;
    float transitionTime_ = 0.0f;
};
