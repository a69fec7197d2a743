#pragma once

// Scenes for the 3D scene's tests: a scene model with entity models under it,
// turned into a running VxScreenScene3D (the only child of a top-level engine
// scene, as the navigation controller places it) with the test entity kinds.

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class VxScene3DFixture : public testing::Test {
protected:
    void TearDown() override
    {
        if (window_ != nullptr) {
            engine::Director::getInstance()->setOpenGLView(nullptr);
            window_->release();
            window_ = nullptr;
        }
        pool_.clear();
        if (top_ != nullptr) {
            top_->onExit();
            top_->release();
            top_ = nullptr;
        }
        pool_.clear();
    }

    // A window of that size in pixels and design units for the director
    // (which cameras fit their projections to), closed at tear-down.
    engine::GLView* openWindow(float width = 1136.0f, float height = 640.0f)
    {
        if (window_ == nullptr) {
            window_ = new engine::GLView();
        }
        window_->setFrameSize(width, height);
        window_->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(window_);
        return window_;
    }

    // A model named name (unique per test: scores are kept by name).
    std::shared_ptr<VxModelScene> sceneModel(const std::string& name = "") { return makeModel<VxModelScene>(name); }

    template <typename T>
    static std::shared_ptr<T> child(const std::shared_ptr<VxModel>& parent, const std::string& name)
    {
        std::shared_ptr<T> model = makeModel<T>(name);
        parent->addChild(model, true);
        return model;
    }

    // An entity model of an asset (an actor when actor is set) with a timer
    // component, whose start the test kinds log.
    static std::shared_ptr<VxModelEntityAsset> assetEntity(const std::shared_ptr<VxModel>& parent,
                                                           const std::string& name, bool actor = false)
    {
        std::shared_ptr<VxModel> asset = actor ? std::shared_ptr<VxModel>(makeModel<VxModelAssetActor>(name + " asset"))
                                               : std::shared_ptr<VxModel>(makeModel<VxModelAsset>(name + " asset"));
        asset->addChild(makeModel<VxModelComponentTimer>(name + " timer"), true);
        std::shared_ptr<VxModelEntityAsset> entity = child<VxModelEntityAsset>(parent, name);
        entity->setAsset(asset);
        return entity;
    }

    // The running scene on the model: initialised inside a top-level scene
    // that runs (its cameras are registered).
    VxScreenScene3D* start(const std::shared_ptr<VxModelScene>& model)
    {
        top_ = engine::Scene::create();
        top_->retain();
        auto* scene = new VxScreenScene3D(model);
        top_->addChild(scene);
        scene->release();
        top_->onEnter();
        scene->init();
        return scene;
    }

    static bool listed(const VxScreenScene3D* scene, const VxEntityCc* entity)
    {
        const std::list<VxEntityCc*>& entities = scene->entities();
        return std::find(entities.begin(), entities.end(), entity) != entities.end();
    }

    // The entity of the scene built on the model, or null.
    static VxEntityCc* entityOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        for (VxEntityCc* entity : scene->entities()) {
            if (entity->model() == model) {
                return entity;
            }
        }
        for (const VxScreenScene3D::VxPendingEntity& record : scene->pendingEntities()) {
            if (record.entity->model() == model) {
                return record.entity;
            }
        }
        return nullptr;
    }

    // The events of the test log that begin with the prefix, in order.
    static std::vector<std::string> logged(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : testEntityLog()) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    engine::AutoreleasePool pool_;
    VxTestEntityKinds kinds_;
    engine::Scene* top_ = nullptr;
    engine::GLView* window_ = nullptr;
};
