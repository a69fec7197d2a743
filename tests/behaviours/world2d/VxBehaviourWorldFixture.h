#pragma once

#include "behaviours/world2d/VxComponentHealth.h"
#include "core/VxDictionaryForm.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Dictionary.h"
#include "engine/scene/Node.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/components/VxModelComponent.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "player/world2d/VxRunningWorldFixture.h"
#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace behaviourtest {

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return tonePath; }
    std::string tonePath;
};

using playertest::attributeNamed;

// What carries the behaviours in a table row.
enum class Carrier {
    kCharacter,
    kUnit,
};

// Every table of behaviours runs on both.
inline constexpr Carrier kCarriers[] = {Carrier::kCharacter, Carrier::kUnit};

inline const char* nameOf(Carrier carrier)
{
    return carrier == Carrier::kCharacter ? "character" : "unit";
}

// The running world with behaviours on player characters and units: no
// gravity, no speed limit, friction or drag of the gameplay settings, so a
// body keeps the velocity it is given.
class VxBehaviourWorldFixture : public playertest::VxRunningWorldFixture {
protected:
    void SetUp() override
    {
        VxRunningWorldFixture::SetUp();
        VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
        settings->setMoveSpeed(engine::Vec2(0.0f, 0.0f));
        settings->setCharacterFriction(engine::Vec2(1.0f, 1.0f));
        settings->setVelocityScale(1.0f);
        settings->setRotationScale(1.0f);
        settings->setFixedRotation(false);
        // A live character far from the carriers keeps the game from ending.
        keeper = hero(engine::Vec2(60.0f, 600.0f));
    }
    void TearDown() override
    {
        VxRunningWorldFixture::TearDown();
        VxComponentHealth::setTickClock(nullptr);
        switchStates.clear();
        for (std::int32_t group : {0, 1, 2})
            VxSound::stopSounds(group, true);
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        if (!tonePath.empty())
            std::remove(tonePath.c_str());
    }

    // A sound of a generated tone of half a second.
    std::shared_ptr<VxModelSound> tone()
    {
        if (tonePath.empty()) {
            tonePath = testsupport::scratchPath("behaviour-tone.wav");
            EXPECT_TRUE(testsupport::writeToneWav(tonePath, 0.5));
        }
        auto sound = makeModel<ToneSound>("Tone");
        sound->tonePath = tonePath;
        return sound;
    }
    // Whether a sound of the model plays.
    static bool playing(const std::shared_ptr<VxModelSound>& model)
    {
        for (const VxSound* sound : VxSound::sounds()) {
            if (sound->model() == model && sound->state() == 1)
                return true;
        }
        return false;
    }
    static void setSound(const std::shared_ptr<VxModel>& model, const char* name,
                         const std::shared_ptr<VxModelSound>& value)
    {
        attributeNamed<VxAttributeSound>(model, name)->setValue(value, true);
    }

    // A 20 × 20 box.
    static std::shared_ptr<VxModelPolygon> box(float side = 20.0f)
    {
        auto polygon = makeModel<VxModelPolygon>();
        polygon->setBox(engine::Size(side, side), engine::Vec2(), true);
        return polygon;
    }
    // An animation of that many imageless frame objects and that duration.
    static std::shared_ptr<VxModelAnimation> animation(float duration = 1.0f, int images = 1)
    {
        auto model = makeModel<VxModelAnimation>();
        model->setDuration(duration);
        for (int i = 0; i < images; ++i)
            model->addChild(makeModel<VxModelObjectImage>(), true);
        return model;
    }

    // Attribute values by name.
    static void setFloat(const std::shared_ptr<VxModel>& model, const char* name, float value)
    {
        attributeNamed<VxAttributeFloat>(model, name)->setValue(value, true);
    }
    static void setBool(const std::shared_ptr<VxModel>& model, const char* name, bool value)
    {
        attributeNamed<VxAttributeBool>(model, name)->setValue(value, true);
    }
    static void setText(const std::shared_ptr<VxModel>& model, const char* name, const std::string& text)
    {
        attributeNamed<VxAttributeStringList>(model, name)->setValue(text, true);
    }
    static void setPoint(const std::shared_ptr<VxModel>& model, const char* name, engine::Vec2 value)
    {
        attributeNamed<VxAttributePoint>(model, name)->setValue(value, true);
    }
    // A point whose axes may be empty, as the data gives it.
    static void setPointWithEmpties(const std::shared_ptr<VxModel>& model, const char* name, engine::Vec2 value,
                                    bool xEmpty, bool yEmpty)
    {
        engine::AutoreleasePool pool;
        engine::__Dictionary* dictionary = engine::__Dictionary::create();
        putDictionaryText(dictionary, "value", "{" + std::to_string(value.x) + "," + std::to_string(value.y) + "}");
        putDictionaryText(dictionary, "isXEmpty", xEmpty ? "1" : "0");
        putDictionaryText(dictionary, "isYEmpty", yEmpty ? "1" : "0");
        attributeNamed<VxAttributePoint>(model, name)->initWithDictionary(dictionary);
    }
    static void setAnimation(const std::shared_ptr<VxModel>& model, const char* name,
                             const std::shared_ptr<VxModelAnimation>& value)
    {
        attributeNamed<VxAttributeAnimation>(model, name)->setValue(value, true);
    }
    static void setShape(const std::shared_ptr<VxModel>& model, const char* name,
                         const std::shared_ptr<VxModelPolygon>& value)
    {
        attributeNamed<VxAttributeShape>(model, name)->setValue(value, true);
    }

    // An obstacle asset of units, a 20 × 20 box with an idle picture, with
    // the components.
    static std::shared_ptr<VxModelAssetObstacle>
    unitAsset(const std::vector<std::shared_ptr<VxModelComponent>>& components = {})
    {
        auto asset = makeModel<VxModelAssetObstacle>("Block");
        setShape(asset, "Collision Shape", box());
        asset->setIdleAnimation(animation());
        // Dying units stay until this has played.
        setAnimation(asset, "Defeated Animation", animation(0.5f));
        for (const auto& component : components)
            asset->addChild(component, true);
        return asset;
    }
    // A unit of the asset that moves by physics once awake.
    VxPObjectAssetUnit* unit(const engine::Vec2& position, const std::shared_ptr<VxModelAssetObstacle>& asset,
                             const std::string& collision = "kCharacterCollision",
                             const std::string& destroy = "kDestroyNo")
    {
        auto model = makeModel<VxModelObjectAssetUnit>("Unit");
        model->setAsset(asset);
        model->setMovementType("kMovementPhysics");
        model->setCollisionType(collision);
        model->setDestroyType(destroy);
        return place<VxPObjectAssetUnit>(model, position);
    }
    // A unit or a player character with the components on its own asset,
    // awake, with a dynamic body.
    VxPObjectAsset* carrier(Carrier kind, const std::vector<std::shared_ptr<VxModelComponent>>& components,
                            const engine::Vec2& position = engine::Vec2(300.0f, 300.0f))
    {
        if (kind == Carrier::kUnit) {
            VxPObjectAssetUnit* made = unit(position, unitAsset(components));
            if (!made)
                return nullptr;
            made->activate();
            frame();
            return made;
        }
        auto asset = makeModel<VxModelAssetCharacter>("Runner");
        setShape(asset, "Collision Shape", box());
        // Dying characters stay until this has played.
        setAnimation(asset, "Defeated Animation", animation(0.5f));
        for (const auto& component : components)
            asset->addChild(component, true);
        auto model = makeModel<VxModelObjectAssetCharacter>("Hero");
        model->setAsset(asset);
        return place<VxPObjectAssetCharacter>(model, position);
    }
    // The first component of the kind on the object.
    template <typename K>
    static K* behaviour(const VxPObject* object)
    {
        for (VxComponent* component : object->components()) {
            if (auto* found = dynamic_cast<K*>(component))
                return found;
        }
        return nullptr;
    }

    // A control of the interface of that model class and name.
    template <typename M = VxModelObjectButtonControl>
    engine::Node* control(const std::string& name)
    {
        auto model = makeModel<M>(name);
        engine::Node* node = engine::Node::create();
        node->setUserObject(new VxObjectModelHolder(std::shared_ptr<VxModelObject>(model)));
        controls.push_back(node);
        node->retain();
        return node;
    }
    void press(engine::Node* source) { screen->inputController()->actionPressed(11, source); }
    void release(engine::Node* source) { screen->inputController()->actionReleased(12, source); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    static b2Vec2 velocity(const VxPObject* object) { return object->getBody()->GetLinearVelocity(); }

    std::vector<engine::Node*> controls;
    std::string tonePath;
    VxPObjectAssetCharacter* keeper = nullptr;

public:
    ~VxBehaviourWorldFixture() override
    {
        for (engine::Node* node : controls)
            node->release();
    }
};

} // namespace behaviourtest
