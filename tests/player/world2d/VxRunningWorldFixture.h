/*
 * Sets up a world screen that tests drive by hand, one update at a time. The models come first,
 * then the navigator builds the scene from the world's key, and the fixture keeps a plain pointer
 * to the resulting screen. Objects are placed through that screen and looked up again among the
 * children of its game field. Calls that build, update or drop engine objects run inside their own
 * autorelease pool, so temporaries go when the call ends.
 */
#pragma once

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_world.h>

#include <memory>
#include <vector>

namespace playertest {

// The callers below use the result without a null check, so the name must be that of an attribute
// the model has with type A.
template <typename A>
A* attributeNamed(const std::shared_ptr<VxModel>& model, const char* name)
{
    return boundAttribute<A>(*model, name);
}

// The 2D world "Field" run by the screen navigator (the running world
// screen of the world objects), against a 1136 × 640 window, without gravity
// and game speed, with player characters of 20 × 20 pixels.
class VxRunningWorldFixture : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        // Comes after the reset, which takes the settings anew and could undo it.
        VxPGameplaySettings::getInstance()->setGameSpeed(0.0f);
        VxScreenNavigator::getInstance()->reset();
        worldModel = addNewModel<VxModelScreenScene>("Field");
        // The same key is handed to the navigator in startWorld, so it must be set before the
        // world is started.
        attributeNamed<VxAttributeString>(worldModel, "Key")->setValue("Field", true);
        auto box = makeModel<VxModelPolygon>();
        box->setBox(engine::Size(20, 20), engine::Vec2(), true);
        heroAsset = makeModel<VxModelAssetCharacter>("Runner");
        attributeNamed<VxAttributeShape>(heroAsset, "Collision Shape")->setValue(box, true);
        // A failed ASSERT in here leaves only startWorld, but as a fatal failure during SetUp it
        // also keeps GoogleTest from running the test body with a null screen.
        startWorld();
    }
    void TearDown() override
    {
        {
            // The inner block ends the pool before the window is torn down, so objects released by
            // the reset do not outlive it in this pool.
            engine::AutoreleasePool pool;
            VxScreenNavigator::getInstance()->reset();
        }
        // The settings are a shared instance; without this the zero game speed would carry over to
        // later tests.
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxWindowFixture::TearDown();
    }

    // Builds the world scene anew through the navigator.
    void startWorld()
    {
        engine::AutoreleasePool pool;
        VxScreenNavigator::getInstance()->resetFrom("Field");
        ASSERT_NE(VxScreenNavigator::getInstance()->runningScene(), nullptr);
        screen = VxScreenNavigator::getInstance()->screenScene();
        ASSERT_NE(screen, nullptr);
        // Gravity belongs to the physics world of the screen just fetched, so it is cleared on
        // each start and not once in SetUp.
        screen->physicsWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    }
    // A world object built by the world from the model, on the game field.
    template <typename T>
    T* place(const std::shared_ptr<VxModelObject>& model, const engine::Vec2& position)
    {
        engine::AutoreleasePool pool;
        // Gives null when the object built is not a T, so a test should check the result. The
        // pointer is not retained here.
        return dynamic_cast<T*>(screen->createObjectFromModel(model, nullptr, position, 0.0f));
    }
    // Each call makes a new model but shares heroAsset, so heroes have the same collision box.
    VxPObjectAssetCharacter* hero(const engine::Vec2& position)
    {
        auto model = makeModel<VxModelObjectAssetCharacter>("Hero");
        model->setAsset(heroAsset);
        return place<VxPObjectAssetCharacter>(model, position);
    }
    // One frame of the world screen.
    void frame()
    {
        engine::AutoreleasePool pool;
        screen->update(1.0f / 60.0f);
    }
    // The characters on the game field, but the given one, not removed.
    std::vector<VxPObjectAssetCharacter*> charactersBesides(const VxPObject* original) const
    {
        std::vector<VxPObjectAssetCharacter*> found;
        // Looks at direct children only; a character nested deeper is not found. With a null
        // original, no character is left out by the comparison.
        for (engine::Node* child : screen->getGameField()->getChildren()) {
            auto* character = dynamic_cast<VxPObjectAssetCharacter*>(child);
            // A removed character can still be among the children, so its state is checked too.
            if (character && character != original && character->state() != VxPObject::kStateRemoved)
                found.push_back(character);
        }
        return found;
    }

    std::shared_ptr<VxModelScreenScene> worldModel;
    std::shared_ptr<VxModelAssetCharacter> heroAsset;
    // Not owned. Null until startWorld succeeds, and out of date once the navigator is reset, so
    // fetch it again after a restart.
    VxPScreenScene* screen = nullptr;
};

} // namespace playertest
