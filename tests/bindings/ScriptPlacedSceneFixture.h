#pragma once

// The scene of the scene functions with what places things: a perspective
// camera up and back from the origin looking down at it (in a window of
// 1136 x 640), two level sections "A" (with the asset entity Post) and "B"
// (with Sign) laid only on request, and on each Crate a flat 2D animation of
// one image 100 x 50 placed 50 node units along x (its box in the entity's
// space: x 0..2, y -0.5..0.5, z 0).

#include "ScriptSceneFixture.h"
#include "core/VxModelCast.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelLevelSection.h"

#include <memory>
#include <string>
#include <vector>

// Caches a frame of that size under the name, on a texture without pixels
// (no display needed): images show it by size only.
inline void addBlankFrame(const std::string& name, float width, float height)
{
    auto* texture = new engine::Texture2D();
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0.0f, 0.0f, width, height)), name);
    texture->release();
}

class PlacedSceneFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        window_ = new engine::GLView();
        window_->setFrameSize(1136.0f, 640.0f);
        window_->setDesignResolutionSize(1136.0f, 640.0f, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(window_);
        SceneFunctions::SetUp();
    }

    void TearDown() override
    {
        SceneFunctions::TearDown();
        engine::Director::getInstance()->setOpenGLView(nullptr);
        window_->release();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(picture_->sprites()[0]->spriteFrameName());
        for (const std::shared_ptr<VxModel>& model : registered_) {
            VxModelController::getInstance()->removeModel(model);
        }
    }

    void extendModel(VxModelScene&) override
    {
        auto camera = makeModel<VxModelCamera>("Camera");
        boundAttribute<VxAttributeStringList>(*camera, "Projection")->setValue("kPerspective", false);
        camera->setPosition(engine::Vec3(0, 10, 10));
        camera->setRotation(engine::Vec3(-45, 0, 0));
        model_->addChild(camera, true);

        boundAttribute<VxAttributeInt>(*model_, "Adding Threshold")->setValue(0, true);
        boundAttribute<VxAttributeInt>(*model_, "Deletion Threshold")->setValue(100000, true);
        section("A", "Post");
        sectionB_ = section("B", "Sign");

        picture_ = addNewModel<VxModelSpriteContainer>("Picture 64");
        registered_.push_back(picture_);
        auto sprite = makeModel<VxModelSprite>();
        picture_->addChild(sprite, true);
        addBlankFrame(sprite->spriteFrameName(), 100.0f, 50.0f);
        for (const std::shared_ptr<VxModel>& entity : model_->children()) {
            auto asset =
                modelCast<VxModelEntityAsset>(entity) ? modelCast<VxModelEntityAsset>(entity)->asset() : nullptr;
            if (asset && asset->name() == "Crate") {
                asset->addChild(flatAnimation(), true);
            }
        }
    }

    // A registered section under the scene from z 0 to -10 (model units)
    // holding one asset entity.
    std::shared_ptr<VxModelLevelSection> section(const std::string& name, const std::string& entityName)
    {
        auto made = addNewModel<VxModelLevelSection>(name);
        registered_.push_back(made);
        model_->addChild(made, true);
        for (int i = 0; i < 2; ++i) {
            auto border = makeModel<VxModelLevelBorder>(name + " border " + std::to_string(i));
            border->setPosition(engine::Vec3(0.0f, 0.0f, -10.0f * i));
            boundAttribute<VxAttributeInt>(*border, "Border Type")->setValue(i, true);
            boundAttribute<VxAttributeInt>(*border, "Border Index")->setValue(i, true);
            made->addChild(border, true);
        }
        auto entity = makeModel<VxModelEntityAsset>(entityName + " 1");
        entity->setAsset(makeModel<VxModelAsset>(entityName));
        made->addChild(entity, true);
        return made;
    }

    std::shared_ptr<VxModelComponentAnimation> flatAnimation() const
    {
        auto image = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
        image->setImage(picture_);
        auto animation = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        animation->setDuration(1.0f);
        animation->addChild(image, true);
        auto component = makeModel<VxModelComponentAnimation>("Flat");
        boundAttribute<VxAttributeAnimation>(*component, "Animation")->setValue(animation, true);
        boundAttribute<VxAttributeBool>(*component, "3D Mode")->setValue(false, true);
        boundAttribute<VxAttributeVector3D>(*component, "Position 3D")->setValue(engine::Vec3(50, 0, 0), true);
        return component;
    }

    engine::GLView* window_ = nullptr;
    std::shared_ptr<VxModelSpriteContainer> picture_;
    std::shared_ptr<VxModelLevelSection> sectionB_;
    std::vector<std::shared_ptr<VxModel>> registered_;
};
