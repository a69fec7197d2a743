/*
 * Checks a player character's jumping, walking, grounding, death, visible animation and creation
 * against a real Box2D world. The fixture builds models, wraps them in objects owned by a field
 * node, gives those objects bodies and registers characters with the input controller. A test then
 * drives time itself, the character's update first and the physics step second, and reads back
 * flags, velocities, states and live sounds. Gameplay settings and input sit in shared singletons,
 * so the fixture sets them up afresh for each test. Object positions are in pixels and body values
 * in metres, at 20 pixels to the metre.
 */
#include "player/world2d/VxPObjectAssetCharacter.h"

#include "VxWorldSettingsFixture.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxPackContext.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxPSettingsController.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "script/VxScriptController.h"
#include "support/KeyTableSupport.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// Both the character's update and the physics step advance by this time, so durations in the tests
// turn into frame counts: 0.1 s is 6 frames, 0.5 s is 30. Gravity of 10 takes 1/6 m/s off the
// upward speed at each step.
constexpr float kDt = 1.0f / 60.0f;

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return tonePath; }
    // Empty until tone() fills it in with the file that SetUp() wrote; a sound made without that
    // step would give an empty path.
    std::string tonePath;
};

// The character gameplay settings a test gives the character asset.
struct Gameplay {
    Vec2 maxSpeed;
    Vec2 bounceForce;
    Vec2 jumpForce{0.0f, 10.0f};
    float jumpTimeout = 0.2f;
    // With 0 a character can still jump, even in the air when jumpFromGround is off: the jump
    // sound test starts one without any ground and expects a count of 1. Tests that need a limit
    // set 1 or 2.
    float jumpCounter = 0.0f;
    float groundThreshold = 0.2f;
    bool jumpFromGround = false;
    float platformFriction = 0.5f;
    float leftLeanForce = 0.0f;
    float rightLeanForce = 0.0f;
    float rotationDrag = 1.0f;
    Vec2 airDrag{1.0f, 1.0f};
    // Turns on the fixed-position mode, in which a mouse joint pulls the body after a drive
    // position. The ground test is skipped in this mode, so a grounded flag set by hand stays set.
    bool directMovement = false;
    bool forcedMovement = false;
    bool fixedRotation = true;
    bool imageDirection = false;
};

// The number of live sounds of a group.
int soundsOfGroup(std::int32_t group)
{
    // Sounds of earlier rows may still be alive, so callers take the count before an action and
    // compare the difference, not the absolute number. In these tests group 0 holds the jump
    // sound, 1 the landing sound and 2 the defeated sound.
    int count = 0;
    for (const VxSound* sound : VxSound::sounds())
        count += sound->group() == group ? 1 : 0;
    return count;
}

// Player characters (20 × 20 pixels) above a 400-pixel-wide static ground
// whose top is at y = 0, in a real physics world with gravity, stepped at
// 1/60 s.
class VxPObjectAssetCharacterTest : public playertest::VxWorldSettingsFixture {
protected:
    void SetUp() override
    {
        VxWorldSettingsFixture::SetUp();
        // The gameplay settings are a singleton that keeps its values from one test to the next,
        // so speed and direction start from zero here. A test that wants a game speed sets it
        // after this point.
        VxPGameplaySettings::getInstance()->setGameSpeed(0.0f);
        VxPGameplaySettings::getInstance()->setGameplayAngleDirection(0.0f);
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        VxScriptController::getInstance();
        VxPSettingsController::destroyInstance();
        // Any controller left from before has to go first, so that the one made on the next line
        // is the only one the characters and key presses of this test meet.
        VxPInputController::destroyInstance();
        m_controller = new VxPInputController();
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        // The world keeps only a pointer to the listener, so m_listener has to live as long as the
        // world does. TearDown() resets the world by hand for this reason: the listener is
        // declared after it and would otherwise be destroyed first.
        m_world->SetContactListener(&m_listener);
        m_field = new Node();
        m_tone = testsupport::scratchPath("character-tone.wav");
        // A failed assertion here makes Google Test skip the test body, but TearDown() still runs,
        // so everything it touches has been created before this line.
        ASSERT_TRUE(testsupport::writeToneWav(m_tone, 0.5));
    }
    void TearDown() override
    {
        // The order matters: nodes go before the world, because Box2D frees the remaining bodies
        // with the world and an object still alive would be left with a dead body pointer. The
        // pool is emptied once before the field is released and once after the controller is gone,
        // to catch objects that these steps put into it.
        engine::AutoreleasePool::getCurrent()->clear();
        m_field->release();
        VxPInputController::destroyInstance();
        engine::AutoreleasePool::getCurrent()->clear();
        m_world.reset();
        // The three groups the character plays in are silenced before the audio engines end, and
        // the tone file is deleted last, when no sound can be reading it any more.
        VxSound::stopSounds(0, true);
        VxSound::stopSounds(1, true);
        VxSound::stopSounds(2, true);
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        VxPSettingsController::destroyInstance();
        VxWorldSettingsFixture::TearDown();
        std::remove(m_tone.c_str());
    }

    static std::shared_ptr<VxModelPolygon> box(float width, float height)
    {
        auto polygon = makeModel<VxModelPolygon>();
        // The box is centred on the origin, so an object's position is the middle of its shape. A
        // character of side 20 standing on ground at y = 0 therefore has its position at y = 10.
        polygon->setBox(engine::Size(width, height), Vec2(), true);
        return polygon;
    }
    static std::shared_ptr<VxModelPolygon> box(float side) { return box(side, side); }
    std::shared_ptr<VxModelSound> tone()
    {
        auto sound = makeModel<ToneSound>();
        sound->tonePath = m_tone;
        return sound;
    }
    // An animation of that many image frames.
    static std::shared_ptr<VxModelAnimation> animation(int frames)
    {
        auto model = makeModel<VxModelAnimation>();
        // A count of 0 gives an animation that exists but has no frame, which the fallback test
        // needs.
        for (int i = 0; i < frames; ++i)
            model->addChild(createVxModelObjectImage(), true);
        return model;
    }
    static void setAnimation(VxModel& model, const char* name, const std::shared_ptr<VxModelAnimation>& value)
    {
        // The cast is not checked, so the name has to be that of an animation attribute of this
        // model. The same rule holds for the sound helper below and for the other attribute casts
        // in this fixture.
        static_cast<VxAttributeAnimation*>(model.attribute(name))->setValue(value, true);
    }
    static void setSound(VxModel& model, const char* name, const std::shared_ptr<VxModelSound>& value)
    {
        static_cast<VxAttributeSound*>(model.attribute(name))->setValue(value, true);
    }

    std::shared_ptr<VxModelAssetCharacter> characterAsset(const Gameplay& gameplay)
    {
        auto asset = makeModel<VxModelAssetCharacter>();
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(box(20.0f), true);
        auto settings = makeModel<VxModelComponentCharacterGameplaySettings>();
        // These three helpers write one setting each and differ only in the attribute type they
        // cast to. A setting has to go through the helper that matches its type, since nothing
        // checks the cast.
        auto point = [&](const char* name, const Vec2& value) {
            static_cast<VxAttributePoint*>(settings->attribute(name))->setValue(value, true);
        };
        auto number = [&](const char* name, float value) {
            static_cast<VxAttributeFloat*>(settings->attribute(name))->setValue(value, true);
        };
        auto flag = [&](const char* name, bool value) {
            static_cast<VxAttributeBool*>(settings->attribute(name))->setValue(value, true);
        };
        // Each field of Gameplay is copied here by hand. A field added to the struct has no effect
        // on a character until a line for it is added to this list as well.
        point("Max Speed", gameplay.maxSpeed);
        point("Bounce Force", gameplay.bounceForce);
        point("Jump Force", gameplay.jumpForce);
        number("Jump Timeout", gameplay.jumpTimeout);
        number("Jump Counter", gameplay.jumpCounter);
        number("Ground Threshold", gameplay.groundThreshold);
        flag("Jump From Ground", gameplay.jumpFromGround);
        number("Platform Friction", gameplay.platformFriction);
        number("Left Lean Force", gameplay.leftLeanForce);
        number("Right Lean Force", gameplay.rightLeanForce);
        number("Rotation Drag", gameplay.rotationDrag);
        point("Air Drag", gameplay.airDrag);
        flag("Direct Movement", gameplay.directMovement);
        flag("Forced Movement", gameplay.forcedMovement);
        flag("Fixed Rotation", gameplay.fixedRotation);
        flag("Image Direction", gameplay.imageDirection);
        // The settings travel as a child component of the asset. A character built from the asset
        // puts them in force in the shared gameplay settings, which is why a test can later change
        // the behaviour of a living character through that singleton.
        asset->addChild(settings, true);
        return asset;
    }
    // A character asset with the hero's movement settings of the bundled
    // sample game's description.
    std::shared_ptr<VxModelAssetCharacter> sampleHeroAsset()
    {
        const nlohmann::json game =
            nlohmann::json::parse(testsupport::readFile(testsupport::sourceDir() + "/games/sample/game.json"));
        auto settings = makeModel<VxModelComponentCharacterGameplaySettings>();
        // Several matching components would all be written into the same settings model, with the
        // later values replacing the earlier ones; a description without a match leaves the
        // defaults in place.
        for (const nlohmann::json& model : game["models"]) {
            if (model["class"] != "VxModelComponentCharacterGameplaySettings")
                continue;
            for (const auto& [name, value] : model["attributes"].items()) {
                VxBaseAttribute* attribute = settings->attribute(name);
                // The attribute type is chosen from the JSON value: an array of two numbers is a
                // point, true or false is a flag, and the rest is read as a number. A text value
                // would make get<float>() throw.
                if (value.is_array())
                    static_cast<VxAttributePoint*>(attribute)->setValue(Vec2(value[0], value[1]), true);
                else if (value.is_boolean())
                    static_cast<VxAttributeBool*>(attribute)->setValue(value.get<bool>(), true);
                else
                    static_cast<VxAttributeFloat*>(attribute)->setValue(value.get<float>(), true);
            }
        }
        auto asset = makeModel<VxModelAssetCharacter>();
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(box(20.0f), true);
        asset->addChild(settings, true);
        return asset;
    }
    static std::shared_ptr<VxModelObjectAssetCharacter> placedCharacter(const std::shared_ptr<VxModel>& asset,
                                                                        const Vec2& position)
    {
        auto model = makeModel<VxModelObjectAssetCharacter>();
        model->setAsset(asset);
        model->setPosition(position);
        return model;
    }
    // A character on the game field with its body, registered with the
    // input controller.
    VxPObjectAssetCharacter* character(const std::shared_ptr<VxModelAssetCharacter>& asset,
                                       const Vec2& position = Vec2(300.0f, 11.0f))
    {
        // The object starts with one reference from new, the field adds its own, and release()
        // gives up the first. From then on the field owns the character, and the returned pointer
        // is good only until the character is removed from its parent or the test is torn down.
        auto* object = new VxPObjectAssetCharacter(placedCharacter(asset, position));
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        object->initPhysics(m_world.get(), 1, 0);
        m_controller->addCharacter(object);
        return object;
    }
    VxPObjectAssetCharacter* character(const Gameplay& gameplay, const Vec2& position = Vec2(300.0f, 11.0f))
    {
        return character(characterAsset(gameplay), position);
    }
    // The character's hidden shooting spawner: its last unit child, or null.
    static VxPObjectAssetUnit* spawnerOf(VxPObjectAssetCharacter* character)
    {
        // Running over all children without stopping is what makes the result the last unit.
        // Children of other types fail the dynamic_cast and are passed over.
        VxPObjectAssetUnit* spawner = nullptr;
        for (Node* child : character->getChildren()) {
            if (auto* unit = dynamic_cast<VxPObjectAssetUnit*>(child))
                spawner = unit;
        }
        return spawner;
    }
    // The first damage component among the model's children, or null.
    static std::shared_ptr<VxModelComponentDamage> damageOf(const std::shared_ptr<VxModel>& model)
    {
        std::shared_ptr<VxModelComponentDamage> damage;
        // Once a component is found it is kept, so later ones do not replace it, although the loop
        // runs on to the end.
        for (const auto& child : model->children())
            damage = damage ? damage : modelCast<VxModelComponentDamage>(child);
        return damage;
    }
    // A static solid object: a square of that side centred at the position.
    VxPObjectAsset* solid(const Vec2& position, float side, std::int32_t destroyType = 0,
                          std::int32_t collisionType = 1)
    {
        return solid(box(side), position, 0.0f, destroyType, collisionType);
    }
    // A static solid object of that shape centred at the position, turned
    // clockwise by the rotation in degrees.
    VxPObjectAsset* solid(const std::shared_ptr<VxModelPolygon>& shape, const Vec2& position, float rotation,
                          std::int32_t destroyType = 0, std::int32_t collisionType = 1)
    {
        // Unlike a character, a solid gets a plain asset, and its collision and destroy types are
        // set before initPhysics() so that the body is built with them already in place.
        auto asset = makeModel<VxModelAsset>();
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(shape, true);
        auto model = makeModel<VxModelObjectAsset>();
        model->setAsset(asset);
        model->setPosition(position);
        model->rotationAttribute()->setValue(rotation, true);
        auto* object = new VxPObjectAsset(model);
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        object->setCollisionType(collisionType);
        object->setDestroyType(destroyType);
        object->initPhysics(m_world.get(), 1, 0);
        return object;
    }
    // A 400-pixel square centred 200 pixels below zero has its top at y = 0 and reaches from x =
    // 100 to x = 500. A character that walks past either end falls.
    VxPObjectAsset* ground(std::int32_t destroyType = 0) { return solid(Vec2(300.0f, -200.0f), 400.0f, destroyType); }
    // Ground 4,000 pixels long whose top runs through (300, 0): a slope
    // that rises to the right (the way the character walks) by that many
    // degrees, falls for a negative angle; a lift that rises at that speed;
    // a ceiling 2 pixels above a character standing there; a ledge whose
    // end is under the character's foot, that many pixels of the foot past
    // it, over its right end or its left.
    struct Floor {
        std::string name;
        float degrees = 0.0f;
        float rise = 0.0f;
        bool ceiling = false;
        int overhang = -1; // no end under the foot
        bool overLeft = false;
    };
    // Flat ground, a lift, and slopes up and down, a gentle and a steep one.
    static std::vector<Floor> groundKinds()
    {
        // The flat floor has to stay first: the short jump test records its results as the measure
        // for the ledges, and rows are built in this order.
        return {{"flat"},
                {"lift", 0.0f, 1.0f},
                {"up 20 degrees", 20.0f},
                {"up 35 degrees", 35.0f},
                {"down 20 degrees", -20.0f},
                {"down 35 degrees", -35.0f}};
    }
    // Ledges under the foot of a character at x = 300 (its 20 pixels from
    // 290 to 310) with none to all but a pixel of the foot past their end,
    // over their right end and over their left; laid level, and turned a
    // whole turn either way, which leaves their sides' normals a rounding's
    // upward part (2e-7).
    static std::vector<Floor> ledges()
    {
        std::vector<Floor> floors;
        // Gives 3 turns × 2 ends × 20 overhangs, 120 ledges in all. The overhang stops at 19
        // because at 20 no part of the foot would be left on the ledge.
        for (float turn : {0.0f, 360.0f, -360.0f}) {
            for (bool overLeft : {false, true}) {
                for (int overhang = 0; overhang < 20; ++overhang) {
                    std::string name = "ledge, " + std::to_string(overhang) + " px over its ";
                    name += overLeft ? "left end" : "right end";
                    if (turn != 0.0f)
                        name += ", turned " + std::to_string(static_cast<int>(turn)) + " degrees";
                    floors.push_back({name, turn, 0.0f, false, overhang, overLeft});
                }
            }
        }
        return floors;
    }
    // The floor's solids, the ground first.
    std::vector<VxPObjectAsset*> lay(const Floor& floor)
    {
        // The centre lies 200 pixels below the point (300, 0) along the slope's normal, so that
        // the top passes through that point at any angle. At 20 degrees the sine is 0.342 and the
        // cosine 0.940, which puts the centre at about (368.4, -187.9).
        const float angle = floor.degrees * 0.017453292f;
        float x = 300.0f + 200.0f * std::sin(angle);
        if (floor.overhang >= 0) {
            // The foot reaches from 290 to 310. With 5 pixels over the right end, the ledge ends
            // at 305 and its centre is at 305 - 2000 = -1695; over the left end it begins at 295
            // and is centred at 2295.
            const float end = floor.overLeft ? 290.0f + static_cast<float>(floor.overhang)
                                             : 310.0f - static_cast<float>(floor.overhang);
            x = floor.overLeft ? end + 2000.0f : end - 2000.0f;
        }
        // The rotation attribute turns clockwise, while a positive angle of a Floor rises to the
        // right, hence the minus sign. The ground goes in first because callers take
        // solids.front() as the ground to measure from.
        std::vector<VxPObjectAsset*> solids{
            solid(box(4000.0f, 400.0f), Vec2(x, -200.0f * std::cos(angle)), -floor.degrees)};
        if (floor.rise != 0.0f) {
            // The type has to change before the velocity is set, since Box2D ignores a velocity
            // given to a static body. A kinematic body then rises at this speed without being
            // slowed by gravity or by the character on it.
            solids.front()->getBody()->SetType(b2_kinematicBody);
            solids.front()->getBody()->SetLinearVelocity(b2Vec2(0.0f, floor.rise));
        }
        // The ceiling's underside is at 222 - 200 = 22, and the top of a character standing on
        // flat ground at 20, which leaves the gap of 2 pixels.
        if (floor.ceiling)
            solids.push_back(solid(box(4000.0f, 400.0f), Vec2(300.0f, 222.0f), 0.0f));
        return solids;
    }
    // A character with a landing sound on the floor, grounded, standing or
    // walking to the right at its move speed; at a ledge's end it sets off
    // onto the ledge, and moves at the next update.
    VxPObjectAssetCharacter* characterOn(const Floor& floor, bool walking, const Gameplay& gameplay)
    {
        auto asset = characterAsset(gameplay);
        setSound(*asset, "Ground Collision", tone());
        // The box keeps its angle on a slope, so its uphill corner, 10 pixels to the side, meets
        // the ground first. At 35 degrees the ground there is 10 × 0.70 = 7 pixels higher, so the
        // character starts at 18 instead of 11 and does not begin inside the slope.
        const float above = 11.0f + 10.0f * std::fabs(std::tan(floor.degrees * 0.017453292f));
        VxPObjectAssetCharacter* object = character(asset, Vec2(300.0f, above));
        land(object);
        if (walking && floor.overhang >= 0) {
            // No frame is run here on purpose. The ledge lies to the right of its left end and to
            // the left of its right end, and walking onto it would take the foot away from the
            // edge that the row is about.
            object->setDirection(Vec2(floor.overLeft ? 1.0f : -1.0f, 0.0f));
        } else if (walking) {
            object->setDirection(Vec2(1.0f, 0.0f));
            frame(object, 60);
            // Sixty frames bring the character up to its speed. It may have lost the ground on the
            // way, so it is landed once more before the test starts to count jumps and landing
            // sounds.
            land(object);
        }
        return object;
    }
    // Takes the character and the floor away, and the landing sounds that
    // would fill the mixer's channels over many rows.
    void clear(VxPObjectAssetCharacter* object, const std::vector<VxPObjectAsset*>& solids)
    {
        // The character is taken off the controller first: the field holds its reference, so after
        // removeFromParent() the pointer may be dead and could no longer be passed on.
        m_controller->removeCharacter(object);
        object->removeFromParent();
        for (VxPObjectAsset* solid : solids)
            solid->removeFromParent();
        VxSound::stopSounds(1, true);
    }
    // The character's height above the ground, along the ground's normal,
    // in metres.
    static float heightAbove(const VxPObjectAssetCharacter* object, const VxPObjectAsset* ground)
    {
        const b2Body* floor = ground->getBody();
        // Measured from the centre of the ground's body, not from its surface, so a character
        // standing on flat ground gives about 10 + 0.5 = 10.5. Callers use differences only.
        // Taking the ground's own position and normal keeps the value steady on a rising lift and
        // along a slope.
        return b2Dot(object->getBody()->GetPosition() - floor->GetPosition(),
                     floor->GetWorldVector(b2Vec2(0.0f, 1.0f)));
    }

    // One frame: the character's update, then the physics step.
    void frame(VxPObjectAssetCharacter* object, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // The update sets the velocity that the following step then moves the body with. Tests
            // that want to see the bare result of an update, without gravity or friction, call
            // update() alone instead of this helper.
            object->update(kDt);
            m_world->Step(kDt, 8, 3);
        }
    }
    // Frames until the character stands on the ground (at most ten seconds).
    void land(VxPObjectAssetCharacter* object)
    {
        // The flag is tested before each frame, so a character that is already grounded does not
        // move at all. Running out of frames is not reported here; tests that depend on the
        // landing check the flag or the landing sound themselves.
        for (int i = 0; i < 600 && (object->controlFlags() & VxPObjectAssetCharacter::kGrounded) == 0; ++i)
            frame(object);
    }
    // The last touching contact of the character's body, or null.
    static b2Contact* touchingContact(const VxPObjectAssetCharacter* object)
    {
        b2Contact* contact = nullptr;
        for (b2ContactEdge* edge = object->getBody()->GetContactList(); edge; edge = edge->next) {
            // Box2D lists a contact as soon as the bounding boxes of two fixtures overlap, so an
            // entry in the list does not yet mean that the shapes meet.
            if (edge->contact->IsTouching())
                contact = edge->contact;
        }
        return contact;
    }
    static b2Vec2 velocity(const VxPObjectAssetCharacter* object) { return object->getBody()->GetLinearVelocity(); }
    static bool grounded(const VxPObjectAssetCharacter* object)
    {
        return (object->controlFlags() & VxPObjectAssetCharacter::kGrounded) != 0;
    }

    // Made with new in SetUp() but never deleted through this pointer: TearDown() ends it with
    // destroyInstance().
    VxPInputController* m_controller = nullptr;
    std::unique_ptr<b2World> m_world;
    VxPContactListener m_listener;
    // Holds the field's own reference and, through its children, the objects of the test.
    // Releasing it in TearDown() gives them up.
    Node* m_field = nullptr;
    std::string m_tone;
};

} // namespace

// --- construction and body ------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, IsAnActiveCollidingCharacterWithADynamicBodyAndTheCharacterFilter)
{
    Gameplay gameplay;
    gameplay.jumpForce = Vec2(0.0f, 7.0f);
    VxPObjectAssetCharacter* object = character(gameplay);
    EXPECT_EQ(object->objectType(), VxPObject::kTypeCharacter);
    EXPECT_TRUE(object->isActivated());
    EXPECT_EQ(object->collisionType(), 1);
    EXPECT_EQ(object->destroyType(), 2);
    EXPECT_FALSE(object->hasLinearMovement());
    // The asset's gameplay settings component is in force.
    EXPECT_EQ(VxPGameplaySettings::getInstance()->upForce(), Vec2(0.0f, 7.0f));

    b2Body* body = object->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    const b2Filter& filter = body->GetFixtureList()->GetFilterData();
    // Characters share the group -1, and Box2D never lets fixtures of the same negative group
    // collide. The mask 0x0001 still admits bodies of Box2D's default category, which is how a
    // character stands on ordinary solids.
    EXPECT_EQ(filter.categoryBits, 0x0002);
    EXPECT_EQ(filter.maskBits, 0x0001);
    EXPECT_EQ(filter.groupIndex, -1);
    EXPECT_EQ(object->drivePosition(), Vec2(300.0f, 11.0f));
    EXPECT_EQ(object->driveJoint(), nullptr);
}

TEST_F(VxPObjectAssetCharacterTest, ABulletAnimationGivesTheCharacterAHiddenShootingSpawner)
{
    auto asset = characterAsset(Gameplay());
    // Built before the asset gets a bullet animation. The same asset then makes both characters,
    // which shows that the bullet animation is what brings the spawner, not anything else in the
    // settings.
    VxPObjectAssetCharacter* unarmed = character(asset);
    for (Node* child : unarmed->getChildren())
        EXPECT_EQ(dynamic_cast<VxPObjectAssetUnit*>(child), nullptr);

    auto bullet = animation(1);
    bullet->setName("Shot");
    setAnimation(*asset, "Bullet Animation", bullet);
    auto damage = makeModel<VxModelComponentDamage>();
    damage->setDamage(3);
    damage->setDamageDelay(0.5f);
    asset->addChild(damage, true);
    VxPObjectAssetCharacter* armed = character(asset);

    VxPObjectAssetUnit* spawner = spawnerOf(armed);
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isSpawner());
    EXPECT_EQ(spawner->objectType(), VxPObject::kTypeCharacter);
    EXPECT_EQ(spawner->getLocalZOrder(), armed->getLocalZOrder() - 1);
    EXPECT_EQ(spawner->gameField(), m_field);
    ASSERT_NE(spawner->getBody(), nullptr);
    EXPECT_TRUE(spawner->getBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(spawner->collisionType(), 0);
    EXPECT_EQ(spawner->destroyType(), 2);
    EXPECT_TRUE(spawner->hasLinearMovement());
    EXPECT_EQ(spawner->moveVector(), Vec2(60.0f, 0.0f));
    EXPECT_TRUE(spawner->resetsSpawnTimer());
    // The spawner has to be listed exactly once for action 8, the one the tests use for shooting;
    // a second entry would pass the same press to it twice.
    const auto& shooters = inputReceivers[8];
    EXPECT_EQ(std::count(shooters.begin(), shooters.end(), spawner), 1);

    const auto model = spawner->unitModel();
    EXPECT_EQ(model->spawnAction(), "kShootingSpawning");
    EXPECT_FLOAT_EQ(model->kindQueryValue(), 0.25f);
    EXPECT_EQ(model->positionAt(0.0f, 0), Vec2());
    const auto obstacle = model->obstacleAsset();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->name(), "Shot");
    // The bullet animation itself is shared with the obstacle asset, while the damage component
    // further down must be a copy. Equality is expected for the first and inequality for the
    // second.
    EXPECT_EQ(obstacle->idleAnimation(), bullet);
    EXPECT_EQ(bullet->frames().size(), 1u); // the character's animation is left alone
    const std::shared_ptr<VxModelComponentDamage> copied = damageOf(obstacle);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, damage);
    EXPECT_FLOAT_EQ(copied->damage(), 3.0f);
    EXPECT_FLOAT_EQ(copied->damageDelay(), 0.5f);
}

TEST_F(VxPObjectAssetCharacterTest, TheBulletDamageOfAnyStoredNumberIsAWholeNumberTable)
{
    const struct {
        float stored;
        float copied;
    } cases[] = {
        {2.75f, 2.0f}, {-1.5f, -1.0f}, {std::nanf(""), 0.0f}, {1e30f, 2147483647.0f}, {-INFINITY, -2147483648.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto asset = characterAsset(Gameplay());
        setAnimation(*asset, "Bullet Animation", animation(1));
        auto damage = makeModel<VxModelComponentDamage>();
        // Stored as a model file stores it: as read, not clamped.
        installStandardKeys();
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(c.stored);
        });
        // The record must stay alive while it is unpacked, since the object it hands out points
        // into memory that the handle owns.
        damage->attribute("Damage")->unpackAttributes(VxPackContext::fromObject(record.get()));
        asset->addChild(damage, true);
        VxPObjectAssetUnit* spawner = spawnerOf(character(asset));
        ASSERT_NE(spawner, nullptr);
        const std::shared_ptr<VxModelComponentDamage> copied = damageOf(spawner->unitModel()->obstacleAsset());
        ASSERT_NE(copied, nullptr);
        EXPECT_FLOAT_EQ(copied->damage(), c.copied);
    }
}

TEST_F(VxPObjectAssetCharacterTest, TwoCharactersPassThroughEachOtherButStandOnTheGround)
{
    ground();
    VxPObjectAssetCharacter* lower = character(Gameplay());
    VxPObjectAssetCharacter* upper = character(Gameplay(), Vec2(300.0f, 40.0f));
    for (int i = 0; i < 90; ++i) {
        // Both characters are updated before a single step. Calling frame() for each would step
        // the world twice and let time run at double speed. Were the two solid to each other, the
        // upper one would come to rest near y = 30 instead of 10.
        lower->update(kDt);
        upper->update(kDt);
        m_world->Step(kDt, 8, 3);
    }
    EXPECT_NEAR(lower->getPositionY(), 10.0f, 1.0f);
    EXPECT_NEAR(upper->getPositionY(), 10.0f, 1.0f) << "fell through the other character";
}

// --- jumping --------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, JumpCounterFromGroundTable)
{
    ground();
    Gameplay gameplay;
    gameplay.jumpFromGround = true;
    gameplay.jumpCounter = 2.0f;
    gameplay.jumpTimeout = 0.1f;
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 60.0f));

    enum Step { kJump, kFly, kLand };
    struct Row {
        Step step;
        std::int32_t count;
        bool force;
    };
    // The rows are one continuous story of a single character, so each depends on those before it.
    // Only the first jump of a series needs the ground; the second is allowed in the air because
    // the count of 1 is still below the limit of 2. Flying for 10 frames, 0.167 s, outlasts the
    // jump timeout of 0.1 s, so the force is off again.
    const Row rows[] = {
        {kJump, 0, false},                                                        // falling, never landed: needs ground
        {kLand, 0, false}, {kJump, 1, true},  {kFly, 1, false}, {kJump, 2, true}, // the second jump, in the air
        {kFly, 2, false},  {kJump, 2, false},                                     // the third waits for the landing
        {kLand, 0, false}, {kJump, 1, true},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        if (row.step == kJump)
            object->jump();
        else if (row.step == kFly)
            frame(object, 10);
        else
            land(object);
        EXPECT_EQ(object->jumpCount(), row.count);
        EXPECT_EQ((object->controlFlags() & VxPObjectAssetCharacter::kJumpForce) != 0, row.force);
    }
}

TEST_F(VxPObjectAssetCharacterTest, AJumpWithoutUpForceDoesNothingNotEvenTheSound)
{
    for (bool withForce : {true, false}) {
        SCOPED_TRACE(withForce);
        Gameplay gameplay;
        gameplay.jumpForce = withForce ? Vec2(0.0f, 10.0f) : Vec2();
        auto asset = characterAsset(gameplay);
        setSound(*asset, "Jump Sound", tone());
        VxPObjectAssetCharacter* object = character(asset);
        // The count is taken anew in each round because the tone of the first round may still be
        // playing in the second. The character has no ground here, which does not matter as
        // jumpFromGround is off.
        const int before = soundsOfGroup(0);
        object->jump();
        EXPECT_EQ(object->jumpCount(), withForce ? 1 : 0);
        EXPECT_EQ(object->state(), withForce ? VxPObject::kStateJump : VxPObject::kStateIdle);
        EXPECT_EQ(soundsOfGroup(0), before + (withForce ? 1 : 0));
    }
}

TEST_F(VxPObjectAssetCharacterTest, TheJumpForceEndsAfterItsDurationOrAtTheRelease)
{
    Gameplay gameplay;
    gameplay.jumpTimeout = 0.1f;
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 200.0f));
    object->jump();
    // Five frames make 0.083 s, still short of the timeout of 0.1 s, so the force has to be on.
    frame(object, 5);
    EXPECT_NE(object->controlFlags() & VxPObjectAssetCharacter::kJumpForce, 0u);
    frame(object); // the sixth frame reaches 0.1 s
    EXPECT_EQ(object->controlFlags() & VxPObjectAssetCharacter::kJumpForce, 0u);

    object->jump();
    frame(object);
    object->releaseJump();
    EXPECT_EQ(object->controlFlags() & VxPObjectAssetCharacter::kJumpForce, 0u);
    // Read after the release, so the next frame can only change it through gravity, by about 10/60
    // = 0.17 m/s downwards. A push still in force would set the upward speed again and make the
    // value no smaller.
    const float before = velocity(object).y;
    frame(object);
    EXPECT_LT(velocity(object).y, before) << "no force after the release, only gravity";
}

TEST_F(VxPObjectAssetCharacterTest, AJumpPressedAndLetGoWithinOneFrameJumpsAndLosesNoLaterJump)
{
    ground();
    Gameplay gameplay; // one jump, from the ground only
    gameplay.jumpFromGround = true;
    gameplay.jumpCounter = 1.0f;
    gameplay.jumpTimeout = 0.3f;
    gameplay.jumpForce = Vec2(0.0f, 8.0f);
    VxPObjectAssetCharacter* object = character(gameplay);
    land(object);
    const float standing = object->getPosition().y;
    for (int press = 0; press < 3; ++press) {
        // With one jump allowed and only from the ground, a tap that was counted but never pushed
        // would leave the character standing with its jump used up, and the following presses
        // would be refused. Three presses in a row show that each one lifts the character and that
        // the landing gives the jump back.
        SCOPED_TRACE(press);
        // The key goes down and up before the frame that would push.
        m_controller->actionPressed(5, nullptr);
        m_controller->actionReleased(5, nullptr);
        float highest = standing;
        for (int i = 0; i < 30; ++i) {
            frame(object);
            highest = std::max(highest, object->getPosition().y);
        }
        EXPECT_GT(highest, standing + 10.0f) << "the press lifts the character";
        land(object);
        EXPECT_EQ(object->jumpCount(), 0);
        EXPECT_EQ(object->controlFlags() & VxPObjectAssetCharacter::kJumpForce, 0u);
    }
}

TEST_F(VxPObjectAssetCharacterTest, ATapAndAHoldCountJumpsAlikeAndLandOnlyBackOnTheGroundTable)
{
    // The rows keep pointers into this vector, so it has to be complete before the first row is
    // made; adding a floor later could move the elements and leave the pointers dangling.
    std::vector<Floor> floors = groundKinds();
    for (const Floor& ledge : ledges())
        floors.push_back(ledge);
    struct Row {
        const Floor* floor;
        bool walking;
        int held; // updates before the key is let go; 0: within the frame
        float counter;
        bool fromGround;
    };
    std::vector<Row> rows;
    for (const Floor& floor : floors) {
        for (bool walking : {false, true}) {
            for (int held : {0, 1, 5}) {
                for (float counter : {1.0f, 2.0f}) {
                    for (bool fromGround : {false, true})
                        rows.push_back({&floor, walking, held, counter, fromGround});
                }
            }
        }
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.floor->name << (row.walking ? ", walking" : ", standing") << ", held "
                                        << row.held << ", counter " << row.counter << ", from ground "
                                        << row.fromGround);
        const std::vector<VxPObjectAsset*> solids = lay(*row.floor);
        Gameplay gameplay;
        gameplay.maxSpeed = Vec2(5.0f, 0.0f);
        gameplay.jumpCounter = row.counter;
        gameplay.jumpFromGround = row.fromGround;
        // Half a second is 30 updates, far more than the 5 of the longest hold, so it is the
        // release that ends the push and not the timeout.
        gameplay.jumpTimeout = 0.5f;
        gameplay.jumpForce = Vec2(0.0f, 4.0f);
        VxPObjectAssetCharacter* object = characterOn(*row.floor, row.walking, gameplay);
        const int landings = soundsOfGroup(1);
        // Three presses a few updates apart: the first from the ground, the
        // others in the air.
        int taken = 0;
        for (int press = 0; press < 3; ++press) {
            object->jump();
            // Read straight after the press, before an update can end the push, so it tells
            // whether this press started a jump. With a counter of 1 the three presses give 1, 0,
            // 0, with a counter of 2 they give 1, 1, 0.
            taken += (object->controlFlags() & VxPObjectAssetCharacter::kJumpForce) != 0 ? 1 : 0;
            frame(object, row.held);
            object->releaseJump();
            frame(object, 3);
        }
        EXPECT_EQ(taken, static_cast<int>(row.counter)) << "presses that jumped";
        EXPECT_EQ(object->jumpCount(), static_cast<int>(row.counter));
        // The first updates after a press are still close to the ground. Taking that for a landing
        // would play the sound again and reset the count, and a later press would then jump once
        // too often.
        EXPECT_EQ(soundsOfGroup(1) - landings, 0) << "landings in the air";
        EXPECT_EQ(object->state(), VxPObject::kStateJump);
        land(object);
        EXPECT_EQ(object->jumpCount(), 0);
        EXPECT_EQ(soundsOfGroup(1) - landings, 1) << "landings back on the ground";
        clear(object, solids);
    }
}

TEST_F(VxPObjectAssetCharacterTest, AShortJumpLandsWhenItIsBackOnTheGroundTable)
{
    // Jumps so low that the ground rays never lose the ground: each lands
    // once it has passed its highest point and at the latest when it is
    // back on the ground, though walking up a slope rises as well. At a
    // ledge's end, where the rays may meet only the ledge's side, a jump
    // rises and lands as on flat ground.
    std::vector<Floor> floors = groundKinds();
    floors.push_back({"under a ceiling", 0.0f, 0.0f, true});
    for (const Floor& ledge : ledges())
        floors.push_back(ledge);
    struct Row {
        const Floor* floor;
        bool walking;
        float force;
        int held; // updates before the key is let go; 0: within the frame
    };
    std::vector<Row> rows;
    // Keyed by force and held updates. The floats can be compared exactly because the keys come
    // from the same list of literals.
    std::map<std::pair<float, int>, std::pair<float, int>> onFlatGround;
    for (const Floor& floor : floors) {
        for (bool walking : {false, true}) {
            for (float force : {0.75f, 1.5f, 2.25f}) {
                for (int held : {0, 1, 5})
                    rows.push_back({&floor, walking, force, held});
            }
        }
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.floor->name << (row.walking ? ", walking" : ", standing") << ", force "
                                        << row.force << ", held " << row.held);
        const std::vector<VxPObjectAsset*> solids = lay(*row.floor);
        const VxPObjectAsset* ground = solids.front();
        Gameplay gameplay; // one jump, from the ground only
        gameplay.maxSpeed = Vec2(5.0f, 0.0f);
        gameplay.jumpCounter = 1.0f;
        gameplay.jumpFromGround = true;
        gameplay.jumpTimeout = 0.5f;
        gameplay.jumpForce = Vec2(0.0f, row.force);
        VxPObjectAssetCharacter* object = characterOn(*row.floor, row.walking, gameplay);
        const float standing = heightAbove(object, ground);
        const int landings = soundsOfGroup(1);
        object->jump();
        frame(object, row.held);
        object->releaseJump();
        // Updates since the press: the highest point (a millimetre steps
        // it), the first back on the ground after it, the landing.
        int update = row.held;
        // All three are 0 while not yet seen. A jump that peaks at update 4 and is back at update
        // 8 may land at any update from 4 to 9.
        int highest = 0;
        int back = 0;
        int landed = 0;
        float top = standing;
        while (landed == 0 && update < 600) {
            frame(object);
            ++update;
            const float height = heightAbove(object, ground);
            // A new highest point also clears the return, because the character can be near its
            // standing height before it has risen at all. Only a return that comes after the last
            // rise counts. The margin of a millimetre keeps solver jitter from being taken for a
            // rise.
            if (height > top + 0.001f) {
                top = height;
                highest = update;
                back = 0;
            } else if (back == 0 && height < standing + 0.002f) {
                back = update;
            }
            if (soundsOfGroup(1) != landings)
                landed = update;
        }
        EXPECT_GT(landed, 0) << "never landed";
        if (landed > 0) {
            EXPECT_GE(landed, highest) << "landed in the air, still rising";
            if (back > 0) {
                EXPECT_LE(landed, back + 1) << "landed after it was back on the ground at " << back;
            }
        }
        // The same jump standing on flat ground (its rows come first): its
        // rise and the update it lands at. At a ledge the walk onto the
        // ledge sets off with the jump, which rises as one standing.
        const auto key = std::make_pair(row.force, row.held);
        // The standing rows of the flat floor are the first nine to run, so the map is filled
        // before a ledge reads it. If the order were changed, at() would throw and end the test.
        if (row.floor == &floors.front() && !row.walking)
            onFlatGround[key] = {top - standing, landed};
        if (row.floor->overhang >= 0) {
            EXPECT_NEAR(top - standing, onFlatGround.at(key).first, 0.001f) << "the rise on flat ground";
            EXPECT_NEAR(landed, onFlatGround.at(key).second, 1) << "the landing on flat ground";
        }
        // The landing has to bring back the state that fits the movement input, and the jump after
        // it proves that the count was reset, as only one jump is allowed.
        EXPECT_EQ(object->state(), row.walking ? VxPObject::kStateActive : VxPObject::kStateIdle);
        object->jump();
        EXPECT_NE(object->controlFlags() & VxPObjectAssetCharacter::kJumpForce, 0u) << "the next jump";
        clear(object, solids);
    }
}

TEST_F(VxPObjectAssetCharacterTest, TheSamplesHeroWalksAndJumpsButUpAndDownMoveItNeitherWayTable)
{
    ground();
    VxPObjectAssetCharacter* object = character(sampleHeroAsset());
    land(object);
    const struct {
        int action; // held for half a second
        float right;
        float up;
    } rows[] = {{1, 0.0f, 0.0f}, {2, 0.0f, 0.0f}, {5, 0.0f, 60.0f}, {3, 20.0f, 0.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        const Vec2 start = object->getPosition();
        float highest = start.y;
        m_controller->actionPressed(row.action, nullptr);
        for (int i = 0; i < 30; ++i) {
            frame(object);
            highest = std::max(highest, object->getPosition().y);
        }
        m_controller->actionReleased(row.action, nullptr);
        if (row.right > 0.0f)
            EXPECT_GT(object->getPosition().x - start.x, row.right);
        else
            EXPECT_NEAR(object->getPosition().x, start.x, 1.0f);
        if (row.up > 0.0f)
            EXPECT_GT(highest - start.y, row.up);
        else
            EXPECT_LT(highest - start.y, 1.0f);
        // The next row measures from its own start, so the character is first brought back to the
        // ground and given half a second to settle; leftover motion would otherwise count as the
        // next action's.
        land(object);
        frame(object, 30);
    }
}

TEST_F(VxPObjectAssetCharacterTest, OneJumpingUpdateDoublesTheUpForceAndDragsTheAir)
{
    Gameplay gameplay;
    gameplay.airDrag = Vec2(0.8f, 1.0f);
    gameplay.jumpForce = Vec2(0.0f, 6.0f);
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 200.0f));
    object->getBody()->SetLinearVelocity(b2Vec2(5.0f, -3.0f));
    object->jump();
    // Only the update runs, with no step, so gravity takes no part in the numbers. Sideways the
    // air drag gives 5 × 0.8 = 4. Upwards the falling speed of -3 is replaced, not added to: the
    // result is 2 × 6 = 12.
    object->update(kDt);
    EXPECT_FLOAT_EQ(velocity(object).x, 4.0f);
    EXPECT_FLOAT_EQ(velocity(object).y, 12.0f);
    EXPECT_EQ(object->frameVelocity(), Vec2(0.0f, 6.0f));
}

// --- movement -------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, MoveSpeedClampsTheHorizontalSpeedOnlyTable)
{
    const float directions[] = {1.0f, -1.0f};
    for (float direction : directions) {
        SCOPED_TRACE(direction);
        Gameplay gameplay;
        gameplay.maxSpeed = Vec2(10.0f, 0.0f);
        // The two characters start on opposite sides and high up with nothing below, so each falls
        // freely for the whole 1.5 s. Gravity alone brings the fall to about -15 m/s, beyond the
        // -14 checked below, although the vertical maximum speed is 0.
        VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f + direction * 1000.0f, 2000.0f));
        object->setDirection(Vec2(direction, 0.0f));
        float fastest = 0.0f;
        for (int i = 0; i < 90; ++i) {
            frame(object);
            fastest = std::max(fastest, std::fabs(velocity(object).x));
            EXPECT_LE(std::fabs(velocity(object).x), 10.0f + 1e-4f);
        }
        EXPECT_NEAR(fastest, 10.0f, 1e-4f);
        EXPECT_LT(velocity(object).y, -14.0f) << "falling is not clamped";
    }
}

TEST_F(VxPObjectAssetCharacterTest, ForcedMovementAddsTheGameSpeedAtEachGroundedUpdate)
{
    ground();
    Gameplay gameplay;
    gameplay.forcedMovement = true;
    VxPObjectAssetCharacter* object = character(gameplay);
    land(object);
    ASSERT_TRUE(grounded(object));
    // Raised only after the landing, so that the character comes down without sideways motion.
    // Leaving out the physics step afterwards keeps friction away, and two updates add exactly 3 +
    // 3.
    VxPGameplaySettings::getInstance()->setGameSpeed(3.0f);
    const float before = velocity(object).x;
    object->update(kDt);
    EXPECT_NEAR(velocity(object).x, before + 3.0f, 1e-4f);
    object->update(kDt);
    EXPECT_NEAR(velocity(object).x, before + 6.0f, 1e-4f);
}

TEST_F(VxPObjectAssetCharacterTest, ALandingWithABounceForceSetsThatVelocityAtTheNextUpdate)
{
    ground();
    Gameplay gameplay;
    gameplay.bounceForce = Vec2(2.0f, 5.0f);
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 30.0f));
    land(object);
    ASSERT_TRUE(grounded(object));
    // The landing only marks the bounce as pending; the velocity is not set until the following
    // update. That update is called without a step, so gravity has not yet changed the 5 m/s.
    EXPECT_NE(object->controlFlags() & VxPObjectAssetCharacter::kBouncePending, 0u);
    object->update(kDt);
    EXPECT_EQ(object->controlFlags() & (VxPObjectAssetCharacter::kBouncePending | VxPObjectAssetCharacter::kJumpForce),
              0u);
    EXPECT_FLOAT_EQ(velocity(object).x, 2.0f);
    EXPECT_FLOAT_EQ(velocity(object).y, 5.0f);
}

TEST_F(VxPObjectAssetCharacterTest, LeaningTable)
{
    struct Row {
        bool left;
        bool right;
        float omega;
        float expected;
    };
    // With a lean factor of 0.5, left adds 2 × 0.5 = 1, right takes off 3 × 0.5 = 1.5, and both
    // together give -0.5. The rows that start at -5 and 5 expect the speed unchanged, neither
    // pushed nor dragged. Without any lean the drag applies: 4 × 0.5 = 2.
    const Row rows[] = {
        {true, false, 0.0f, 1.0f},  {true, false, -5.0f, -5.0f}, // at the lower limit
        {false, true, 0.0f, -1.5f}, {false, true, 5.0f, 5.0f},   // at the upper limit
        {true, true, 0.0f, -0.5f},  {false, false, 4.0f, 2.0f},  // the drag
    };
    Gameplay gameplay;
    gameplay.fixedRotation = false;
    gameplay.leftLeanForce = 2.0f;
    gameplay.rightLeanForce = 3.0f;
    gameplay.rotationDrag = 0.5f;
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 300.0f));
    object->setLeanFactor(0.5f);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.left << row.right << row.omega);
        object->clearRotateLeft();
        object->clearRotateRight();
        if (row.left)
            object->setRotateLeft();
        if (row.right)
            object->setRotateRight();
        object->getBody()->SetAngularVelocity(row.omega);
        object->update(kDt);
        EXPECT_FLOAT_EQ(object->getBody()->GetAngularVelocity(), row.expected);
    }
}

TEST_F(VxPObjectAssetCharacterTest, FixedRotationFollowsTheSettingsAndResetsTheAngle)
{
    Gameplay gameplay;
    gameplay.fixedRotation = false;
    auto model = placedCharacter(characterAsset(gameplay), Vec2(300.0f, 300.0f));
    model->rotationAttribute()->setValue(30.0f, true);
    // Built by hand because character() has no way to give the model a rotation. The object is not
    // registered with the controller, as the test calls its update directly.
    auto* object = new VxPObjectAssetCharacter(model);
    m_field->addChild(object);
    object->release();
    object->initPhysics(m_world.get(), 1, 0);
    b2Body* body = object->getBody();
    ASSERT_FALSE(body->IsFixedRotation());
    body->SetTransform(body->GetPosition(), 1.0f);
    // Changed in the shared settings, not on the body: the update has to notice the difference and
    // pass it on. Fixing the rotation also drops the angle of 1 radian for the model's own, which
    // is -30 degrees because Box2D counts counterclockwise and the model clockwise.
    VxPGameplaySettings::getInstance()->setFixedRotation(true);
    object->update(kDt);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_NEAR(body->GetAngle(), -30.0f * 0.017453292f, 1e-5f);
    VxPGameplaySettings::getInstance()->setFixedRotation(false);
    object->update(kDt);
    EXPECT_FALSE(body->IsFixedRotation());
}

TEST_F(VxPObjectAssetCharacterTest, ANewBounceForceClearsTheGround)
{
    Gameplay gameplay;
    gameplay.directMovement = true; // no ground test
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 300.0f));
    // There is no ground below, so the flag holds only because this mode does not test for it. The
    // first update shows that it stays by itself, which leaves the changed bounce force as the
    // cause when the second one clears it.
    object->setGrounded(true);
    object->update(kDt);
    EXPECT_TRUE(grounded(object));
    VxPGameplaySettings::getInstance()->setBounceForce(Vec2(0.0f, 4.0f));
    object->update(kDt);
    EXPECT_FALSE(grounded(object));
}

TEST_F(VxPObjectAssetCharacterTest, AutoTiltLeansAgainstTheHorizontalSpeed)
{
    Gameplay gameplay;
    gameplay.directMovement = true;
    gameplay.fixedRotation = false;
    auto asset = characterAsset(gameplay);
    static_cast<VxAttributeBool*>(asset->attribute("Auto Tilt"))->setValue(true, true);
    VxPObjectAssetCharacter* object = character(asset, Vec2(300.0f, 300.0f));
    object->getBody()->SetLinearVelocity(b2Vec2(30.0f, 0.0f)); // clamped to 20
    object->update(kDt);
    // About -0.942 radians. A speed to the right gives a negative, clockwise tilt, and the
    // expected angular velocity is -0.942 × 20 = -18.85.
    const float tilt = -1.57079632679f * 0.6f;
    EXPECT_NEAR(object->tilt(), tilt, 1e-5f);
    EXPECT_NEAR(object->getBody()->GetAngularVelocity(), tilt * 20.0f, 1e-4f);
}

TEST_F(VxPObjectAssetCharacterTest, ApplyVelocitySetsTheBodyVelocityOrMovesTheDrive)
{
    VxPObjectAssetCharacter* free = character(Gameplay(), Vec2(300.0f, 300.0f));
    free->applyVelocity(3.0f, 4.0f);
    EXPECT_EQ(velocity(free), b2Vec2(3.0f, 4.0f));

    Gameplay gameplay;
    gameplay.directMovement = true;
    gameplay.maxSpeed = Vec2(2.0f, 2.0f);
    VxPObjectAssetCharacter* driven = character(gameplay, Vec2(100.0f, 300.0f));
    driven->applyVelocity(3.0f, 4.0f);
    // In this mode the velocity is scaled by the maximum speed and added to the drive position in
    // pixels: 100 + 3 × 2 = 106 and 300 + 4 × 2 = 308. The body itself is left for the joint to
    // move.
    EXPECT_EQ(driven->drivePosition(), Vec2(106.0f, 308.0f));
}

// --- ground ---------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, GroundRayTable)
{
    struct Row {
        std::int32_t destroyType;
        std::int32_t collisionType;
        bool grounds;
    };
    const Row rows[] = {
        {0, 1, true},  {2, 1, true},  {1, 1, false}, // a hazard
        {3, 1, false}, {0, 0, false},                // a sensor
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.destroyType << " " << row.collisionType);
        VxPObjectAsset* floor = solid(Vec2(300.0f, -20.0f), 40.0f, row.destroyType, row.collisionType);
        VxPObjectAssetCharacter* object = character(Gameplay(), Vec2(300.0f, 11.0f));
        // Without gravity and without a step the character hangs 1 pixel above the floor, so only
        // the rays of checkGround() can set the flag. Floor and character are removed after each
        // row, or the next row's rays could hit the wrong floor.
        object->getBody()->SetGravityScale(0.0f);
        object->checkGround();
        EXPECT_EQ(grounded(object), row.grounds);
        m_controller->removeCharacter(object);
        object->removeFromParent();
        floor->removeFromParent();
    }
}

TEST_F(VxPObjectAssetCharacterTest, LandingResetsTheJumpsPlaysTheGroundSoundAndSetsTheStateTable)
{
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving);
        auto asset = characterAsset(Gameplay());
        setSound(*asset, "Ground Collision", tone());
        VxPObjectAssetCharacter* object = character(asset, Vec2(300.0f, 500.0f));
        object->jump();
        object->releaseJump();
        object->setState(VxPObject::kStateJump);
        if (moving)
            object->setDirection(Vec2(0.001f, 0.0f));
        // Set once more because giving a direction can change the state, and the landing is to be
        // seen starting from the jump state in both rounds. Even a direction of 0.001 counts as
        // moving.
        object->setState(VxPObject::kStateJump);
        const int before = soundsOfGroup(1);
        object->setGrounded(true);
        EXPECT_EQ(object->jumpCount(), 0);
        EXPECT_EQ(soundsOfGroup(1), before + 1);
        EXPECT_EQ(object->state(), moving ? VxPObject::kStateActive : VxPObject::kStateIdle);
        EXPECT_TRUE(grounded(object));
        // Already grounded: nothing but the bit.
        object->setState(VxPObject::kStateJump);
        object->setGrounded(true);
        EXPECT_EQ(object->state(), VxPObject::kStateJump);
        EXPECT_EQ(soundsOfGroup(1), before + 1);
    }
}

// --- protection and death -------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, ProtectionShieldsFromDeathAndMakesTheCharacterDeadly)
{
    VxPObjectAssetCharacter* object = character(Gameplay());
    VxPObjectAsset* shield = solid(Vec2(900.0f, 300.0f), 10.0f);
    shield->setObjectType(VxPObject::kTypePowerup);
    object->addProtector(shield);
    EXPECT_EQ(object->protectionValue(), 100);
    object->setState(VxPObject::kStateDying);
    // The request to die is refused altogether: the state stays as it was before and does not pass
    // through dying.
    EXPECT_EQ(object->state(), VxPObject::kStateIdle);

    // The protected character attacking a unit of destroy type 1: 99 damage.
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded);
        // The first round attacks with the protector in place and the second without it. Each
        // round makes a fresh unit, because the one hit in the first round already has its death
        // pending.
        if (!shielded)
            object->removeProtector(shield);
        VxPObjectAsset* unit = solid(Vec2(600.0f, 300.0f), 20.0f, 1);
        unit->setObjectType(VxPObject::kTypeUnit);
        object->beginContact(unit, nullptr, 1);
        EXPECT_EQ(unit->hasPendingDeath(), shielded);
    }

    object->addProtector(shield);
    object->clearProtectors();
    EXPECT_EQ(object->protectionValue(), 0);
    object->setState(VxPObject::kStateDying);
    EXPECT_EQ(object->state(), VxPObject::kStateRemoved); // no defeated animation
}

TEST_F(VxPObjectAssetCharacterTest, DeathWithoutADefeatedAnimationEndsInStateSevenAtOnce)
{
    auto asset = characterAsset(Gameplay());
    setSound(*asset, "Defeated Sound", tone());
    VxPObjectAssetCharacter* object = character(asset);
    VxPObjectAsset* child = solid(Vec2(), 10.0f);
    // The extra reference keeps the child alive between leaving the field and joining the
    // character, when no parent holds it. It is given up once the character has become the owner.
    child->retain();
    child->removeFromParent();
    object->addChild(child);
    child->release();
    int released = 0;
    m_controller->bindKey(8, this, [&released](Node*) { ++released; });
    m_controller->actionPressed(8, nullptr);
    ASSERT_EQ(object->state(), VxPObject::kStateAction);
    const int before = soundsOfGroup(2);

    // Only the death itself is captured, so the logged line must come from it. Without a defeated
    // animation to wait for, this one call runs the whole ending: children, controller, pressed
    // keys and body are all dealt with before it returns.
    testing::internal::CaptureStderr();
    object->setState(VxPObject::kStateDying);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("deathAnimationDidEnd --- "), std::string::npos);
    EXPECT_EQ(object->state(), VxPObject::kStateRemoved);
    EXPECT_TRUE(m_controller->characters().empty());
    EXPECT_EQ(child->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(soundsOfGroup(2), before + 1);
    EXPECT_EQ(released, 2); // pressed, then released by the death
    EXPECT_TRUE(m_controller->pressedActions().empty());
    EXPECT_EQ(object->getBody(), nullptr);
    EXPECT_FALSE(object->castsShadow());
    // The bound callback refers to the local counter, so it has to be removed before the test
    // returns and the counter is gone.
    m_controller->unbindComponent(this);
}

TEST_F(VxPObjectAssetCharacterTest, ADefeatedAnimationWithFramesKeepsStateFourWhereOnlySevenIsAccepted)
{
    auto asset = characterAsset(Gameplay());
    setAnimation(*asset, "Default Animation", animation(1));
    setAnimation(*asset, "Defeated Animation", animation(2));
    static_cast<VxAttributeFloat*>(asset->attribute("Fall Attribute"))->setValue(2.0f, true);
    VxPObjectAssetCharacter* object = character(asset, Vec2(300.0f, 200.0f));
    EXPECT_TRUE(object->castsShadow());
    object->setState(VxPObject::kStateDying);
    EXPECT_EQ(object->state(), VxPObject::kStateDying);
    ASSERT_NE(object->defeatedAnimation(), nullptr);
    EXPECT_TRUE(object->defeatedAnimation()->isVisible());
    EXPECT_FALSE(object->defaultAnimation()->isVisible());
    EXPECT_TRUE(object->isFalling());
    // While the defeated animation runs, the character is still listed but no longer counts as
    // alive. It leaves the list only with the removed state at the end of the test.
    EXPECT_EQ(m_controller->characters().size(), 1u);
    EXPECT_FALSE(m_controller->hasLiveCharacter());

    // The fall: a sensor dropping at "Fall Attribute" × 20.
    object->update(kDt);
    EXPECT_FALSE(object->isFalling());
    EXPECT_TRUE(object->getBody()->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(velocity(object).x, 0.0f);
    EXPECT_FLOAT_EQ(velocity(object).y, 40.0f);

    // A dying character accepts only the removed state, so a late landing or key press cannot
    // bring it back. Once removed it accepts no return to idle either.
    for (std::int32_t state : {0, 1, 2, 3}) {
        object->setState(state);
        EXPECT_EQ(object->state(), VxPObject::kStateDying);
    }
    object->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(object->state(), VxPObject::kStateRemoved);
    object->setState(VxPObject::kStateIdle);
    EXPECT_EQ(object->state(), VxPObject::kStateRemoved);
    EXPECT_TRUE(m_controller->characters().empty());
}

// --- image direction and paths --------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, AFlipRebuildsTheFixtureWithTheDefaultFilter)
{
    Gameplay gameplay;
    gameplay.imageDirection = true;
    VxPObjectAssetCharacter* object = character(gameplay);
    object->setDirection(Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(object->getScaleX(), 1.0f);
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0002); // no flip
    object->setDirection(Vec2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(object->getScaleX(), -1.0f);
    // Fetched after the flip, as the fixture from before it has been destroyed and replaced. The
    // new one has Box2D's default filter instead of the character's, which the next three checks
    // pin down.
    const b2Fixture* fixture = object->getBody()->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    // The cast to the base class matters, since the address of a base part can differ from that of
    // the whole object. Code that reads the pointer back as a VxPObject needs exactly this
    // address.
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetUserData().pointer,
              reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(object)));
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetNext(), nullptr);

    // Carried by a path: the input is ignored.
    object->setObjectType(VxPObject::kTypeCharacter | VxPObject::kTypeOnPath);
    object->setDirection(Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(object->getScaleX(), -1.0f);
    EXPECT_EQ(object->moveInput(), Vec2(-1.0f, 0.0f));
}

TEST_F(VxPObjectAssetCharacterTest, AFlipInsideTheStepRebuildsTheFixtureAtTheNextUpdate)
{
    Gameplay gameplay;
    gameplay.imageDirection = true;
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 11.0f));
    ground();
    // Turned from a contact handler, while the world is locked.
    object->addCallback(VxPObjectAsset::kCallbackContact, this, [](VxPObjectAsset* self, VxPObjectAsset*) {
        static_cast<VxPObjectAssetCharacter*>(self)->setDirection(Vec2(-1.0f, 0.0f));
    });
    // Only the world is stepped, without updates, because an update would rebuild the fixture and
    // hide the state between. The character falls 1 pixel before it touches the ground, which
    // takes about 6 steps; the limit of 30 ends the loop if the contact never comes.
    for (int i = 0; i < 30 && object->getScaleX() > 0.0f; ++i)
        m_world->Step(kDt, 8, 3);
    ASSERT_FLOAT_EQ(object->getScaleX(), -1.0f);
    // The scale turns at once, but Box2D allows no fixture to be created or destroyed while its
    // world is locked, so the old filter is still there until the update outside the step.
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0002);
    object->removeCallback(this);
    object->update(kDt);
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0001);
}

// --- fixed-position mode --------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, TheDriveJointFollowsTheDrivePositionAndTheMovableFlag)
{
    Gameplay gameplay;
    gameplay.directMovement = true;
    gameplay.forcedMovement = true;
    gameplay.maxSpeed = Vec2(2.0f, 3.0f);
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 200.0f));
    ASSERT_TRUE(object->hasFixedPosition());
    b2MouseJoint* joint = object->driveJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 10000.0f);
    float stiffness = 0.0f;
    float damping = 0.0f;
    // Stiffness and damping are worked out from the masses of the two bodies, for 10 Hz and a
    // damping ratio of 1, and compared with what the joint holds. This way the test stays right if
    // the size of the character changes.
    b2LinearStiffness(stiffness, damping, 10.0f, 1.0f, object->driveBody(), object->getBody());
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint->GetDamping(), damping);
    EXPECT_GT(stiffness, 0.0f);

    VxPGameplaySettings::getInstance()->setGameSpeed(4.0f);
    object->setDirection(Vec2(1.0f, -1.0f));
    object->update(kDt);
    // (1, -1) × (2, 3) + 4 × (1, 0) × dt × 60.
    EXPECT_NEAR(object->drivePosition().x, 306.0f, 1e-3f);
    EXPECT_NEAR(object->drivePosition().y, 197.0f, 1e-3f);
    EXPECT_NEAR(joint->GetTarget().x, 306.0f * 0.05f, 1e-4f);
    EXPECT_NEAR(joint->GetTarget().y, 197.0f * 0.05f, 1e-4f);

    object->setMovable(false);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 0.0f);
    // Moved while the joint has no force. Becoming movable again has to take the new place as the
    // drive position; with the old one at (306, 197) the joint would pull the character back
    // there.
    object->setPosition(Vec2(250.0f, 150.0f));
    object->setMovable(true);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 10000.0f);
    EXPECT_EQ(object->drivePosition(), Vec2(250.0f, 150.0f));

    // The joystick moves the drive position.
    object->applyMoveInput(1.0f, 0.0f);
    EXPECT_EQ(object->drivePosition(), Vec2(252.0f, 150.0f));
    EXPECT_EQ(object->state(), VxPObject::kStateActive);

    // The box follows the drive target.
    const b2AABB box = object->getBodyAABB();
    const b2Vec2 centre = 0.5f * (box.lowerBound + box.upperBound);
    EXPECT_NEAR(centre.x, joint->GetTarget().x, 1e-3f);
    EXPECT_NEAR(centre.y, joint->GetTarget().y, 1e-3f);
    object->getBody()->SetEnabled(false);
    EXPECT_EQ(object->getBodyAABB().upperBound, b2Vec2(0.0f, 0.0f));
}

// --- contacts -------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, PreSolveTable)
{
    struct Row {
        std::int32_t type;
        bool spawner;
        bool enabled;
    };
    const Row rows[] = {
        {0, false, true},
        {VxPObject::kTypeUnit, false, true},
        {VxPObject::kTypeCharacter, false, true},
        {VxPObject::kTypeCharacter | VxPObject::kTypeUnit, false, false},
        {VxPObject::kTypeUnit, true, false},
    };
    Gameplay gameplay;
    gameplay.platformFriction = 0.6f;
    VxPObjectAsset* floor = ground();
    VxPObjectAssetCharacter* object = character(gameplay, Vec2(300.0f, 10.0f));
    frame(object, 3);
    b2Contact* contact = touchingContact(object);
    ASSERT_NE(contact, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.spawner);
        floor->setObjectType(row.type);
        floor->setSpawner(row.spawner);
        // Switched on again for each row, as a row that expects a disabled contact would otherwise
        // decide the result of the next. Neither type bit alone disables it; both together do, and
        // so does a spawner.
        contact->SetEnabled(true);
        object->preSolve(floor, contact, nullptr);
        EXPECT_EQ(contact->IsEnabled(), row.enabled);
        EXPECT_NEAR(contact->GetFriction(), 0.6f, 1e-5f); // flat ground: full friction
    }
}

TEST_F(VxPObjectAssetCharacterTest, AWallGivesNoFriction)
{
    VxPObjectAsset* wall = solid(Vec2(320.0f, 200.0f), 20.0f);
    // The wall's left side is at x = 310 and the character's right side at 310.5, so the two
    // overlap by half a pixel and touch at once. Without gravity the character stays beside the
    // wall, and the contact normal is horizontal: no friction, against the full 0.6 on flat
    // ground.
    VxPObjectAssetCharacter* object = character(Gameplay(), Vec2(300.5f, 200.0f));
    object->getBody()->SetGravityScale(0.0f);
    frame(object, 2);
    b2Contact* contact = touchingContact(object);
    ASSERT_NE(contact, nullptr);
    object->preSolve(wall, contact, nullptr);
    EXPECT_NEAR(contact->GetFriction(), 0.0f, 1e-5f);
}

// --- animations -----------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, VisibleAnimationTable)
{
    enum Shown { kDefault, kShooting, kJump, kMove };
    struct Row {
        std::int32_t state;
        bool grounded;
        bool moving;
        bool shooting;
        bool jumpShown;
        bool moveShown;
        Shown expected;
    };
    // In idle and active states, being in the air with the jump animation showing keeps the jump.
    // On the ground the idle state goes by movement and shooting. State 2 shows shooting unless
    // the move animation is already on, and state 3 shows the jump even when grounded.
    const Row rows[] = {
        {0, true, false, false, false, false, kDefault},  {0, false, false, false, true, false, kJump},
        {0, true, true, false, false, false, kMove},      {0, true, false, true, false, false, kShooting},
        {1, true, false, false, false, false, kMove},     {1, false, false, false, true, false, kJump},
        {2, true, false, false, false, false, kShooting}, {2, true, false, false, false, true, kMove},
        {3, true, false, false, false, false, kJump},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << row.grounded << row.moving << row.shooting << row.jumpShown
                                        << row.moveShown);
        auto asset = characterAsset(Gameplay());
        setAnimation(*asset, "Default Animation", animation(1));
        setAnimation(*asset, "Shooting Animation", animation(1));
        setAnimation(*asset, "Jump Animation", animation(1));
        setAnimation(*asset, "Move Animation", animation(1));
        VxPObjectAssetCharacter* object = character(asset, Vec2(300.0f, 300.0f));
        object->setGrounded(row.grounded);
        if (row.moving)
            object->setDirection(Vec2(1.0f, 0.0f));
        if (row.shooting)
            object->setAction8(true);
        // Comes after grounding, direction and shooting, because those calls may change the state
        // themselves. The two visibility flags are set later still, right before setVisible(true),
        // which chooses the animation partly by what is showing.
        object->setState(row.state);
        object->jumpAnimation()->setVisible(row.jumpShown);
        object->moveAnimation()->setVisible(row.moveShown);
        object->setVisible(true);
        EXPECT_EQ(object->defaultAnimation()->isVisible(), row.expected == kDefault);
        EXPECT_EQ(object->shootingAnimation()->isVisible(), row.expected == kShooting);
        EXPECT_EQ(object->jumpAnimation()->isVisible(), row.expected == kJump);
        EXPECT_EQ(object->moveAnimation()->isVisible(), row.expected == kMove);

        object->setVisible(false);
        EXPECT_FALSE(object->defaultAnimation()->isVisible());
        EXPECT_FALSE(object->jumpAnimation()->isVisible());
        m_controller->removeCharacter(object);
        object->removeFromParent();
    }
}

TEST_F(VxPObjectAssetCharacterTest, AnimationsWithoutFramesFallBackToTheDefault)
{
    auto asset = characterAsset(Gameplay());
    setAnimation(*asset, "Default Animation", animation(1));
    setAnimation(*asset, "Jump Animation", animation(0));
    setAnimation(*asset, "Move Animation", animation(0));
    VxPObjectAssetCharacter* object = character(asset);
    // The two empty animations behave differently: the jump animation is not created at all, while
    // the move animation exists but stays hidden. Only the second may be asked for its visibility.
    EXPECT_EQ(object->jumpAnimation(), nullptr); // needs a frame
    for (std::int32_t state : {1, 3}) {
        object->setState(state);
        object->setVisible(true);
        EXPECT_TRUE(object->defaultAnimation()->isVisible());
        EXPECT_FALSE(object->moveAnimation()->isVisible());
    }
}

// --- factory --------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetCharacterTest, TheFactoryMakesAndRegistersTheCharacterOfAShapedAsset)
{
    // A pool of its own, which ends when the test returns and so before TearDown(). The controller
    // is reset first, at the end of the test, while the characters in its list are still alive.
    engine::AutoreleasePool pool;
    auto model = placedCharacter(characterAsset(Gameplay()), Vec2(100.0f, 100.0f));
    testing::internal::CaptureStderr();
    VxPObjectAsset* made = createAssetObject(model);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(dynamic_cast<VxPObjectAssetCharacter*>(made), nullptr);
    EXPECT_NE(log.find("character created"), std::string::npos);
    ASSERT_EQ(m_controller->characters().size(), 1u);
    EXPECT_EQ(m_controller->characters().front(), made);

    // An asset without a collision shape gives no character.
    EXPECT_EQ(createAssetObject(placedCharacter(makeModel<VxModelAssetCharacter>(), Vec2())), nullptr);
    EXPECT_EQ(m_controller->characters().size(), 1u);
    m_controller->reset();
}

TEST_F(VxPObjectAssetCharacterTest, TheFactoryBuildsTheSelectedCharacterFromACopyOfTheModel)
{
    engine::AutoreleasePool pool;
    // The selection is an index into the models held by the controller, so leftovers would shift
    // it. After this, index 0 is the asset without a shape and index 1 the shaped one; the placed
    // model's own asset is deliberately not added.
    VxModelController::getInstance()->clearAllModels();
    auto placedAsset = characterAsset(Gameplay());
    auto first = addNewModel<VxModelAssetCharacter>();
    auto second = characterAsset(Gameplay());
    VxModelController::getInstance()->addModel(second, -1);
    auto model = placedCharacter(placedAsset, Vec2(100.0f, 100.0f));

    VxPSettingsController::getInstance()->setSelectedCharacter(1);
    VxPObjectAsset* made = createAssetObject(model);
    ASSERT_NE(made, nullptr);
    const auto copy = modelCast<VxModelObjectAssetCharacter>(made->getModel());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->asset(), second);
    EXPECT_EQ(model->asset(), placedAsset); // the placed model keeps its asset
    EXPECT_EQ(made->getPosition(), Vec2(100.0f, 100.0f));

    // The selected asset has no shape: no character.
    VxPSettingsController::getInstance()->setSelectedCharacter(0);
    EXPECT_EQ(createAssetObject(model), nullptr);
    // Out of range: the model's own asset.
    VxPSettingsController::getInstance()->setSelectedCharacter(5);
    VxPObjectAsset* own = createAssetObject(model);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getModel(), model);
    // The characters built for index 1 and for the index out of range are listed; the attempt that
    // gave none must not have left an entry behind.
    EXPECT_EQ(m_controller->characters().size(), 2u);
    m_controller->reset();
    VxModelController::getInstance()->clearAllModels();
}

TEST_F(VxPObjectAssetCharacterTest, AKeyedVisualFixtureTakesTheCharacterFilter)
{
    VxPObjectAssetCharacter* object = character(Gameplay());
    const auto visual = box(60.0f);
    // Replaces the 20-pixel shape of the body by one of 60 pixels for this key. Unlike a flip,
    // which leaves Box2D's default filter, both this replacement and the return to the old shape
    // have to keep the character's filter.
    object->addStateVisual(1, nullptr, visual);
    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored);
        b2Fixture* fixture = object->getBody()->GetFixtureList();
        EXPECT_FALSE(fixture->IsSensor());
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0001);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
        // The first round checks the fixture of the added visual and then takes the visual away,
        // so the second round sees the restored one. Key and shape have to be the same as those
        // given when it was added.
        object->removeStateVisual(1, nullptr, visual);
    }
}
