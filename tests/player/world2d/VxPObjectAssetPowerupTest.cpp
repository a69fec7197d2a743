/*
 * Checks the life of a power-up from the factory's random draw to its removal, against a real
 * Box2D world and a logging game world. A contact just records the toucher and a pending state;
 * the next update() activates the power-up, gives its reward or effect, and counts down its
 * duration. Most tests therefore build an asset, place it with onField(), call take() and then
 * update() with chosen times. Settings, input, sounds, random source and running world are shared
 * by the process, so the fixture sets them up and clears them in a fixed order.
 */
#include "player/world2d/VxPObjectAssetPowerup.h"

#include "VxWorldSettingsFixture.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxModelIdentity.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPPowerupWorld.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// The running world as the power-ups see it: every call is written to a log.
class StandInWorld : public VxPPowerupWorld {
public:
    b2World* physicsWorld() const override { return world; }
    // The flag holds the latest state and the log the order of the switches; a replaced magnet can
    // be told from an untouched one by the log alone.
    void setMagnet(bool active) override
    {
        magnet = active;
        log.push_back(std::string("magnet ") + (active ? "on" : "off"));
    }
    // Three characters are kept of a text such as "0.500000", which gives "0.5". That is enough
    // for durations below 10 with one decimal.
    void flash(float duration) override { log.push_back("flash " + std::to_string(duration).substr(0, 3)); }
    void shake(float duration) override { log.push_back("shake " + std::to_string(duration).substr(0, 3)); }
    // The casts cut the fractions, so the log can be compared with whole coordinates.
    void saveCheckpoint(const Vec2& position, std::int32_t sectionId) override
    {
        log.push_back("checkpoint " + std::to_string(static_cast<int>(position.x)) + " " +
                      std::to_string(static_cast<int>(position.y)) + " " + std::to_string(sectionId));
    }
    void nextCheckpoint() override { log.push_back("next checkpoint"); }
    void killAllEnemies() override { log.push_back("kill enemies"); }
    void requestRestart(std::int32_t mode) override { log.push_back("restart " + std::to_string(mode)); }
    void endGame() override { log.push_back("end game"); }
    // The search is the real one, run on the test's field; the power-up passed as skip is the one
    // to leave out of it.
    VxPObjectAssetPowerup* findActivePowerup(const std::string& type, const VxPObjectAssetPowerup* skip) const override
    {
        return findActivePowerupIn(field, type, skip);
    }

    // Both pointers are borrowed from the fixture, which frees their objects itself after this
    // world has stopped running.
    b2World* world = nullptr;
    Node* field = nullptr;
    bool magnet = false;
    std::vector<std::string> log;
};

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    // The path is read from the member at each call, so tonePath has to be set before the sound is
    // loaded.
    std::string filePath() const override { return tonePath; }
    std::string tonePath;
};

template <typename A>
A* attr(const std::shared_ptr<VxModel>& model, const char* name)
{
    return boundAttribute<A>(*model, name);
}

// Power-ups on a game field in a real physics world, with registered
// characters and a stand-in world screen.
class VxPObjectAssetPowerupTest : public playertest::VxWorldSettingsFixture {
protected:
    void SetUp() override
    {
        VxWorldSettingsFixture::SetUp();
        // The settings object outlives a test. A push count left over from a test that stopped
        // early would make the first gameplay power-up look like a nested one.
        VxPGameplaySettings::getInstance()->resetPushCount();
        // The folder is set before the script controller is first asked for here, so that it is
        // known when the controller starts.
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        VxScriptController::getInstance();
        VxPSettingsController::destroyInstance();
        VxPInputController::destroyInstance();
        m_input = new VxPInputController();
        m_physics = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        m_physics->SetContactListener(&m_listener);
        // The field starts with one reference that belongs to the fixture; TearDown() gives it
        // back.
        m_field = new Node();
        m_world.world = m_physics.get();
        m_world.field = m_field;
        VxPPowerupWorld::setRunning(&m_world);
    }
    void TearDown() override
    {
        VxPPowerupWorld::setRunning(nullptr);
        // The field goes before the physics world, because its objects hold pointers to bodies and
        // a b2World frees its bodies along with itself. The world in turn has to go here and not
        // with the members: m_listener is declared later, so it would be destroyed while the world
        // still pointed to it.
        m_field->release();
        m_physics.reset();
        VxPInputController::destroyInstance();
        // A test may have installed a source that refers to its own locals, which are gone by now.
        VxRandom::setSource(nullptr);
        // Sounds are stopped while both audio engines still exist.
        VxSound::stopSounds(0, true);
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        VxPSettingsController::destroyInstance();
        VxWorldSettingsFixture::TearDown();
    }

    static std::shared_ptr<VxModelPolygon> box(float side)
    {
        auto polygon = makeModel<VxModelPolygon>();
        polygon->setBox(engine::Size(side, side), Vec2(), true);
        return polygon;
    }
    static std::shared_ptr<VxModelAnimation> animation(bool loop = true)
    {
        // The creating function returns the base type, and the cast is unchecked. No frames are
        // added, so the animation has a length of one second but nothing to draw.
        auto model = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        model->setDuration(1.0f);
        model->setLoop(loop);
        return model;
    }
    // A power-up asset of that kind with a 20-pixel box and an idle
    // animation.
    static std::shared_ptr<VxModelAssetPowerup> asset(const std::string& type, float duration = 0.0f)
    {
        auto model = makeModel<VxModelAssetPowerup>();
        attr<VxAttributeStringList>(model, "Powerup Type")->setValue(type, true);
        // With the default of 0 the power-up ends in the same update that activates it. Tests that
        // look at the active state pass a longer duration.
        attr<VxAttributeFloat>(model, "Duration")->setValue(duration, true);
        attr<VxAttributeShape>(model, "Collision Shape")->setValue(box(20.0f), true);
        // The power-up gets a body only if it has an idle animation, so the collision shape alone
        // would not be enough.
        attr<VxAttributeAnimation>(model, "Idle Animation")->setValue(animation(), true);
        return model;
    }
    // A power-up asset without effect, lasting 10 s, whose start sound is
    // the tone at the path.
    static std::shared_ptr<VxModelAssetPowerup> soundingAsset(const std::string& path)
    {
        auto tone = makeModel<ToneSound>();
        tone->tonePath = path;
        // Ten seconds outlast the times the sound tests step through, so the sound is not cut
        // short by the end of the power-up.
        auto model = asset("kPowerupNone", 10.0f);
        attr<VxAttributeSound>(model, "Start Sound")->setValue(tone, true);
        return model;
    }
    // A power-up of the asset on the game field (the field keeps it).
    VxPObjectAssetPowerup* onField(const std::shared_ptr<VxModelAssetPowerup>& powerupAsset,
                                   const Vec2& position = Vec2(100.0f, 100.0f), Node* parent = nullptr)
    {
        auto model = makeModel<VxModelObjectAssetPowerup>();
        model->setAsset(powerupAsset);
        model->setPosition(position);
        // This is the scale a power-up returns to when it goes back to waiting.
        model->setScale(Vec2(1.0f, 1.0f));
        auto* powerup = new VxPObjectAssetPowerup(model);
        (parent ? parent : m_field)->addChild(powerup);
        powerup->release();
        // The game field is passed separately from the parent. A power-up under another node still
        // reports its place in the field.
        powerup->setGameField(m_field);
        powerup->initPhysics(m_physics.get(), 1, 0);
        return powerup;
    }
    // A registered player character with a dynamic 20-pixel body; its
    // defeated animation keeps it dying (state 4) once it is hit.
    VxPObjectAssetCharacter* character(const Vec2& position = Vec2(0.0f, 0.0f))
    {
        auto defeated = makeModel<VxModelAnimation>();
        // The child image gives the animation something to show; being defeated then takes time
        // instead of leading straight to removal.
        defeated->addChild(createVxModelObjectImage(), true);
        auto asset = makeModel<VxModelAssetCharacter>();
        static_cast<VxAttributeAnimation*>(asset->attribute("Defeated Animation"))->setValue(defeated, true);
        auto model = makeModel<VxModelObjectAssetCharacter>();
        model->setAsset(asset);
        model->setPosition(position);
        model->setScale(Vec2(1.0f, 1.0f));
        auto* object = new VxPObjectAssetCharacter(model);
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // One physics unit is 20 pixels: a position of 40 becomes 2. The half extents of 0.5 below
        // make a box one unit wide, which is the same 20 pixels.
        def.position.Set(position.x * 0.05f, position.y * 0.05f);
        b2Body* body = m_physics->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        // The integer loses the type, so the pointer is first turned into a VxPObject pointer.
        // Code that reads it back has to cast to exactly that type, or the address may be wrong.
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(object));
        body->CreateFixture(&fixture);
        object->setBody(body);
        // Registration makes the character count among the players: a strike reaches it even
        // without a touch, and the start sound fades once no such character lives.
        m_input->addCharacter(object);
        return object;
    }
    // A plain asset object of the given kind bits, on the field.
    VxPObjectAsset* other(std::int32_t bits)
    {
        auto* object = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
        // The object has no body and is not registered with the input controller, so it can touch
        // a power-up only through a direct beginContact() call.
        object->setObjectType(bits);
        m_field->addChild(object);
        object->release();
        return object;
    }
    // Touches and runs the power-up's next update.
    static void take(VxPObjectAssetPowerup* powerup, VxPObjectAsset* by, float dt = 0.1f)
    {
        // The contact leaves the state as it is. The update then activates the power-up and
        // already takes dt from its duration, so 5 s taken with 0.1 leave 4.9.
        powerup->beginContact(by, nullptr, 1);
        powerup->update(dt);
    }

    VxPInputController* m_input = nullptr;
    std::unique_ptr<b2World> m_physics;
    VxPContactListener m_listener;
    Node* m_field = nullptr;
    StandInWorld m_world;
};

} // namespace

// --- factory ----------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, TheFactoryBuildsByAppearanceChanceAgainstTheDrawModuloHundred)
{
    struct Case {
        float chance;
        int draw;
        bool built;
    };
    // A power-up is built when the draw modulo 100 is not above the chance. For 50, a draw of 150
    // gives 50 and passes while 151 gives 51 and fails. For 0, draws of 0 and 100 still pass, so a
    // chance of zero does not rule a power-up out.
    const Case cases[] = {
        {100.0f, 37, true}, {100.0f, 99, true}, {0.0f, 0, true},     {0.0f, 100, true}, {0.0f, 1, false},
        {0.0f, 57, false},  {50.0f, 150, true}, {50.0f, 151, false}, {49.9f, 49, true}, {49.9f, 50, false},
    };
    auto powerupAsset = asset("kPowerupCoin");
    auto model = makeModel<VxModelObjectAssetPowerup>();
    model->setAsset(powerupAsset);
    // The factory's objects are not released by the test although they arrive with a count of 1;
    // the pool takes that reference when it goes out of scope.
    engine::AutoreleasePool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " " + std::to_string(c.draw));
        attr<VxAttributeFloat>(powerupAsset, "Appearance Chance")->setValue(c.chance, true);
        int draws = 0;
        // The source refers to locals of this pass. The next pass replaces it, and TearDown()
        // clears the last one.
        VxRandom::setSource([&draws, &c]() {
            ++draws;
            return c.draw;
        });
        VxPObjectAsset* made = createAssetObject(model);
        EXPECT_EQ(made != nullptr, c.built);
        if (made) {
            EXPECT_NE(dynamic_cast<VxPObjectAssetPowerup*>(made), nullptr);
            EXPECT_EQ(made->objectType(), VxPObject::kTypePowerup);
            EXPECT_EQ(made->getReferenceCount(), 1u);
        }
        // Above 99 nothing is drawn.
        EXPECT_EQ(draws, c.chance > 99.0f ? 0 : 1);
    }
}

// --- body -------------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, OnlyAnIdleAnimationGivesABodyAndItIsASensor)
{
    VxPObjectAssetPowerup* withIdle = onField(asset("kPowerupCoin"));
    ASSERT_NE(withIdle->getBody(), nullptr);
    // Box2D reports contacts of a sensor but does not push bodies apart, so a character passes
    // through the power-up while taking it.
    EXPECT_TRUE(withIdle->getBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(withIdle->collisionType(), 1);
    EXPECT_TRUE(withIdle->hasLinearMovement());
    withIdle->activate();
    EXPECT_TRUE(withIdle->isActivated());

    auto bare = asset("kPowerupCoin");
    // Taking the animation away leaves the collision shape in place, which shows that the shape
    // does not create the body by itself.
    attr<VxAttributeAnimation>(bare, "Idle Animation")->setValue(nullptr, true);
    VxPObjectAssetPowerup* without = onField(bare);
    EXPECT_EQ(without->idleAnimation(), nullptr);
    EXPECT_EQ(without->getBody(), nullptr);
    // Without a body activate() has no effect. This is separate from the active state, which a
    // contact and an update can still bring about.
    without->activate();
    EXPECT_FALSE(without->isActivated());
    // Only a direct contact takes it.
    VxPObjectAssetCharacter* hero = character();
    take(without, hero);
    // The duration is 0, so one update leads from waiting through active to removed. The power-up
    // remains a child of the field, which keeps its state readable.
    EXPECT_EQ(without->state(), VxPObject::kStateRemoved);
}

TEST_F(VxPObjectAssetPowerupTest, AStepThatTouchesRecordsTheTargetAndTheNextUpdateActivates)
{
    VxPObjectAssetPowerup* powerup = onField(asset("kPowerupInvincibility", 5.0f), Vec2(0.0f, 0.0f));
    VxPObjectAssetCharacter* hero = character(Vec2(5.0f, 0.0f));
    // The centres are 5 pixels apart and both boxes are 20 wide, so they overlap and the step
    // reports a contact. Box2D locks its world during such callbacks, and bodies cannot be changed
    // then; leaving the activation to the next update avoids that.
    m_physics->Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(powerup->target(), hero);
    EXPECT_EQ(powerup->pendingState(), VxPObject::kStateActive);
    EXPECT_EQ(powerup->state(), VxPObject::kStateIdle);
    EXPECT_FALSE(hero->isProtected());

    powerup->update(0.1f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateActive);
    EXPECT_TRUE(powerup->isPowerupActive());
    EXPECT_TRUE(hero->isProtected());
    EXPECT_NEAR(powerup->timeLeft(), 4.9f, 1e-5f);
}

TEST_F(VxPObjectAssetPowerupTest, VisibilityMovabilityShadowAndTheIdleScale)
{
    VxPObjectAssetPowerup* powerup = onField(asset("kPowerupNone", 5.0f));
    VxPAnimationObject* idle = powerup->idleAnimation();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getParent(), powerup);
    // An idle animation without frames casts no shadow.
    EXPECT_FALSE(powerup->castsShadow());

    powerup->setVisible(false);
    // The child's own flag is checked: the power-up passes its visibility on and does not leave it
    // to being the parent.
    EXPECT_FALSE(idle->isVisible());
    powerup->setVisible(true);
    EXPECT_TRUE(idle->isVisible());

    powerup->setMovable(false);
    EXPECT_FALSE(powerup->isMovable());
    powerup->setMovable(true);
    powerup->setState(VxPObject::kStateActive);
    // While the power-up is active the request to stop it moving is ignored; the same call worked
    // above while it was waiting.
    powerup->setMovable(false);
    EXPECT_TRUE(powerup->isMovable());

    // Back to waiting: the model's scale comes back.
    powerup->setScale(4.0f);
    powerup->setState(VxPObject::kStateIdle);
    EXPECT_FLOAT_EQ(powerup->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(powerup->getScaleY(), 1.0f);
}

// --- taking -----------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, OnlyALiveCharacterOrActorTakesAWaitingPowerup)
{
    struct Case {
        const char* who;
        std::int32_t bits;
        std::int32_t otherState;
        bool taken;
    };
    // The kind bits and the state both have to fit. The copy is refused although it also carries
    // the character bit, so testing that bit alone would not do. States 0 and 1 count as alive, 4
    // and 7 do not.
    const Case cases[] = {
        {"character", VxPObject::kTypeCharacter, 0, true},
        {"moving character", VxPObject::kTypeCharacter, 1, true},
        {"enemy unit", VxPObject::kTypeUnit, 0, false},
        {"spawned copy", VxPObject::kTypeCharacter | VxPObject::kTypeSpawnedCopy, 0, false},
        {"dying character", VxPObject::kTypeCharacter, 4, false},
        {"removed character", VxPObject::kTypeCharacter, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        VxPObjectAssetPowerup* powerup = onField(asset("kPowerupNone", 5.0f));
        VxPObjectAsset* by = other(c.bits);
        by->setState(c.otherState);
        powerup->beginContact(by, nullptr, 1);
        EXPECT_EQ(powerup->target(), c.taken ? by : nullptr);
        // Taking a power-up leaves a callback on the toucher, through which the power-up learns
        // that its target has been removed.
        EXPECT_EQ(by->callbacks().size(), c.taken ? 1u : 0u);
        powerup->update(0.1f);
        EXPECT_EQ(powerup->state(), c.taken ? 1 : 0);
    }

    // Active, ending or removed: nothing happens.
    for (std::int32_t state : {1, 4, 7}) {
        VxPObjectAssetPowerup* powerup = onField(asset("kPowerupNone", 5.0f));
        powerup->setState(state);
        VxPObjectAsset* by = other(VxPObject::kTypeCharacter);
        powerup->beginContact(by, nullptr, 1);
        EXPECT_EQ(powerup->target(), nullptr) << state;
        // The pending state is checked as well, because a contact that set it would change nothing
        // visible until the next update.
        EXPECT_EQ(powerup->pendingState(), VxPObject::kNoPendingState) << state;
    }

    // A second toucher replaces the first target and its callback.
    VxPObjectAssetPowerup* powerup = onField(asset("kPowerupNone", 5.0f));
    VxPObjectAsset* first = other(VxPObject::kTypeCharacter);
    VxPObjectAsset* second = other(VxPObject::kTypeCharacter);
    powerup->beginContact(first, nullptr, 1);
    powerup->beginContact(second, nullptr, 1);
    EXPECT_EQ(powerup->target(), second);
    // Both contacts happen before an update, so the choice is still open. A callback left on the
    // first object would tie it to a power-up that now follows another target.
    EXPECT_TRUE(first->callbacks().empty());
    EXPECT_EQ(second->callbacks().size(), 1u);
}

// --- kinds ------------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, ACoinWithoutLabelEndsAndIsRemovedInTheUpdateAfterTheContactAndRewardsTwice)
{
    auto coin = asset("kPowerupCoin");
    attr<VxAttributeFloat>(coin, "Reward Coins")->setValue(5.0f, true);
    // The fraction is cut before the reward is added: two rewards of 7 give 14, whereas doubling
    // 7.9 first would give 15.
    attr<VxAttributeFloat>(coin, "Reward Points")->setValue(7.9f, true);
    attr<VxAttributeBool>(coin, "Show coin reward")->setValue(true, true);
    VxPObjectAssetPowerup* powerup = onField(coin);
    // No font in the game: no label.
    EXPECT_EQ(powerup->coinRewardLabel(), nullptr);
    EXPECT_FALSE(powerup->hasEffect());
    VxPObjectAssetCharacter* hero = character();
    VxScoreEntry& global = scoresFor("");
    // A copy, while global is a reference to the live record; the differences below depend on
    // that.
    const VxScoreEntry before = global;

    powerup->beginContact(hero, nullptr, 1);
    // The contact alone gives no reward, which comes with the activation in update().
    EXPECT_EQ(global.coins.current, before.coins.current);
    powerup->update(0.1f);
    // There is no label to wait for, so the power-up skips the dying state that a rising label
    // would hold it in.
    EXPECT_EQ(powerup->state(), VxPObject::kStateRemoved);
    EXPECT_FALSE(powerup->isPowerupActive());
    EXPECT_EQ(powerup->target(), nullptr);
    // The callback has to leave the character together with the target, since the character lives
    // on after the power-up.
    EXPECT_TRUE(hero->callbacks().empty());
    // The game-wide record is also the world's current record: twice.
    EXPECT_EQ(global.coins.current, before.coins.current + 10);
    EXPECT_EQ(global.coins.total, before.coins.total + 10);
    EXPECT_EQ(global.points.current, before.points.current + 14);
    EXPECT_TRUE(m_world.log.empty());

    // Without a running world the record is rewarded once.
    VxPPowerupWorld::setRunning(nullptr);
    VxPObjectAssetPowerup* second = onField(coin);
    take(second, hero);
    // The two rewards from before made 10, and this single one adds 5.
    EXPECT_EQ(global.coins.current, before.coins.current + 15);
}

TEST_F(VxPObjectAssetPowerupTest, ASecondMagnetEndsTheFirstBeforeItActivatesAndTheMagnetStaysOn)
{
    VxPObjectAssetPowerup* first = onField(asset("kPowerupMagnet", 10.0f));
    VxPObjectAssetPowerup* second = onField(asset("kPowerupMagnet", 10.0f));
    VxPObjectAssetCharacter* hero = character();
    take(first, hero);
    EXPECT_EQ(first->state(), VxPObject::kStateActive);
    EXPECT_TRUE(m_world.magnet);

    take(second, hero);
    EXPECT_EQ(first->state(), VxPObject::kStateRemoved);
    EXPECT_FALSE(first->isPowerupActive());
    EXPECT_EQ(second->state(), VxPObject::kStateActive);
    EXPECT_TRUE(m_world.magnet);
    // The order matters: if the second magnet switched on before the first was ended, the late
    // "magnet off" would leave an active magnet without effect.
    EXPECT_EQ(m_world.log, (std::vector<std::string>{"magnet on", "magnet off", "magnet on"}));

    // Running out switches it off.
    second->update(10.0f);
    // The second magnet had 9.9 s left after it was taken, so 10 more seconds end it.
    EXPECT_EQ(second->state(), VxPObject::kStateRemoved);
    EXPECT_FALSE(m_world.magnet);
}

TEST_F(VxPObjectAssetPowerupTest, KindsWithoutAnEffectStackAndOtherKindsDoNotReplaceEachOther)
{
    // Despite their names, these two are of the kind without effect. They sit directly on the
    // field, where a kind with an effect would end its older twin.
    VxPObjectAssetPowerup* coin = onField(asset("kPowerupNone", 10.0f));
    VxPObjectAssetPowerup* coin2 = onField(asset("kPowerupNone", 10.0f));
    VxPObjectAssetPowerup* magnet = onField(asset("kPowerupMagnet", 10.0f));
    VxPObjectAssetPowerup* shield = onField(asset("kPowerupInvincibility", 10.0f));
    VxPObjectAssetCharacter* hero = character();
    for (VxPObjectAssetPowerup* powerup : {coin, coin2, magnet, shield})
        take(powerup, hero);
    for (VxPObjectAssetPowerup* powerup : {coin, coin2, magnet, shield})
        EXPECT_EQ(powerup->state(), VxPObject::kStateActive);
}

TEST_F(VxPObjectAssetPowerupTest, AStrikeProtectsEveryCharacterAndSetsItsVelocityByOrientation)
{
    // The orientation belongs to the shared general settings, so the old value is kept and written
    // back at the end for the tests that follow.
    auto* orientation = static_cast<VxModelGeneralSettings::VxAttributeOrientation*>(
        VxModelGeneralSettings::shared()->attribute("Orientation"));
    const auto saved = orientation->value();
    struct Case {
        VxModelGeneralSettings::Orientation orientation;
        b2Vec2 velocity;
    };
    const Case cases[] = {
        {VxModelGeneralSettings::kOrientationLandscape, b2Vec2(30.0f, 0.0f)},
        {VxModelGeneralSettings::kOrientationPortrait, b2Vec2(0.0f, 30.0f)},
    };
    for (const Case& c : cases) {
        orientation->setValue(c.orientation, true);
        m_input->reset();
        VxPObjectAssetCharacter* a = character(Vec2(0.0f, 0.0f));
        VxPObjectAssetCharacter* b = character(Vec2(200.0f, 0.0f));
        VxPObjectAssetPowerup* strike = onField(asset("kPowerupStrike", 1.0f));
        // Only the first character touches the strike. The second stands 200 pixels away and gets
        // the protection and the speed by being registered.
        take(strike, a);
        for (VxPObjectAssetCharacter* hero : {a, b}) {
            EXPECT_TRUE(hero->isProtected());
            // No physics step runs between the strike and this check, so gravity has not changed
            // the velocity and it can be compared directly.
            EXPECT_FLOAT_EQ(hero->getBody()->GetLinearVelocity().x, c.velocity.x);
            EXPECT_FLOAT_EQ(hero->getBody()->GetLinearVelocity().y, c.velocity.y);
        }
        // The strike had 0.9 s left; its end has to take the protection from both characters, not
        // just from the one that touched it.
        strike->update(1.0f);
        EXPECT_EQ(strike->state(), VxPObject::kStateRemoved);
        EXPECT_FALSE(a->isProtected());
        EXPECT_FALSE(b->isProtected());
    }
    orientation->setValue(saved, true);
}

TEST_F(VxPObjectAssetPowerupTest, TheWorldKindsReachTheWorldAndTheCameraEffectsComeWithAnyKind)
{
    // The pending kinds are handled at the end of the update that
    // activates them.
    struct Case {
        const char* type;
        std::vector<std::string> calls;
    };
    // The camera calls come first, flash before shake, and then the call of the kind. Moving to
    // the next checkpoint also asks for a restart, after the move. A kind that is not known still
    // gets its camera effects and nothing more.
    const Case cases[] = {
        {"kPowerupKillAllEnemies", {"flash 0.5", "shake 1.5", "kill enemies"}},
        // The object's own transform counts on top of its position.
        {"kPowerupCheckpoint", {"flash 0.5", "shake 1.5", "checkpoint 240 200 12"}},
        {"kPowerupRestartCheckpoint", {"flash 0.5", "shake 1.5", "restart 4"}},
        {"kPowerupNextCheckpoint", {"flash 0.5", "shake 1.5", "next checkpoint", "restart 4"}},
        {"kPowerupEndGame", {"flash 0.5", "shake 1.5", "end game"}},
        {"kPowerupCoin", {"flash 0.5", "shake 1.5"}},
        {"kPowerupUnknown", {"flash 0.5", "shake 1.5"}},
    };
    VxPObjectAssetCharacter* hero = character();
    // Placed under another object on the field: the checkpoint takes the
    // position in the game field.
    Node* holder = new Node();
    holder->setPosition(Vec2(40.0f, 0.0f));
    m_field->addChild(holder);
    holder->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_world.log.clear();
        auto model = asset(c.type, 10.0f);
        attr<VxAttributeFloat>(model, "Camera Flash")->setValue(0.5f, true);
        attr<VxAttributeFloat>(model, "Camera Shake")->setValue(1.5f, true);
        VxPObjectAssetPowerup* powerup = onField(model, Vec2(100.0f, 100.0f), holder);
        // This is the 12 in the expected log. The x of 240 is the holder's 40 plus the power-up's
        // 100 counted twice, and the y of 200 is 0 plus twice 100.
        powerup->setCheckpointValue(12);
        take(powerup, hero);
        EXPECT_EQ(m_world.log, c.calls);
        m_world.log.clear();
        powerup->update(0.1f);
        // The power-up is still active with nearly ten seconds left, yet a second update repeats
        // none of the calls.
        EXPECT_TRUE(m_world.log.empty());
    }

    // Without a running world every call is skipped; the pending ones are
    // not even recorded for a world that comes later.
    for (const char* type : {"kPowerupNextCheckpoint", "kPowerupEndGame", "kPowerupMagnet"}) {
        // The power-up is activated while no world runs, and the world is back before its next
        // update. A call stored for later would show up in the log there.
        VxPObjectAssetPowerup* powerup = onField(asset(type, 10.0f));
        VxPPowerupWorld::setRunning(nullptr);
        take(powerup, hero);
        VxPPowerupWorld::setRunning(&m_world);
        powerup->update(0.1f);
    }
    EXPECT_TRUE(m_world.log.empty());
}

TEST_F(VxPObjectAssetPowerupTest, NestedGameplayPowerupsSaveAndRestoreOnlyAtTheOuterOnesAndResetTheGravity)
{
    VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
    // A copy of the value the outermost power-up has to bring back.
    const Vec2 original = settings->gravity();
    auto outerAsset = asset("kPowerupGameplay", 2.0f);
    attr<VxAttributePoint>(outerAsset, "Gravity")->setValue(Vec2(0.0f, -3.0f), true);
    auto innerAsset = asset("kPowerupGameplay", 1.0f);
    attr<VxAttributePoint>(innerAsset, "Gravity")->setValue(Vec2(2.0f, -5.0f), true);
    VxPObjectAssetCharacter* hero = character();
    // Not direct children of the game field: the newer does not replace the
    // older one.
    Node* holder = new Node();
    m_field->addChild(holder);
    holder->release();
    VxPObjectAssetPowerup* outer = onField(outerAsset, Vec2(0.0f, 0.0f), holder);
    VxPObjectAssetPowerup* inner = onField(innerAsset, Vec2(0.0f, 0.0f), holder);

    take(outer, hero, 0.5f);
    EXPECT_EQ(settings->pushDepth(), 1);
    EXPECT_EQ(settings->gravity(), Vec2(0.0f, -3.0f));
    // The new gravity reaches the physics world as well as the settings, with the same numbers and
    // no conversion from pixels.
    EXPECT_FLOAT_EQ(m_physics->GetGravity().y, -3.0f);

    take(inner, hero, 0.5f);
    EXPECT_EQ(outer->state(), VxPObject::kStateActive);
    // The depth counts nested changes. Saving happens on the way from 0 to 1, so the inner
    // power-up does not overwrite the saved original.
    EXPECT_EQ(settings->pushDepth(), 2);
    EXPECT_EQ(settings->gravity(), Vec2(2.0f, -5.0f));
    EXPECT_FLOAT_EQ(m_physics->GetGravity().x, 2.0f);

    // The inner one ends first: its pop restores nothing.
    inner->update(1.0f);
    EXPECT_EQ(inner->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(settings->pushDepth(), 1);
    // The gravity of the outer power-up does not return here: the inner values stay in force until
    // the depth reaches 0.
    EXPECT_EQ(settings->gravity(), Vec2(2.0f, -5.0f));

    outer->update(2.0f);
    EXPECT_EQ(outer->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(settings->pushDepth(), 0);
    EXPECT_EQ(settings->gravity(), original);
    // The physics world ends up with the gravity of the settings, which is what is compared here,
    // and not with the value it was constructed with.
    EXPECT_FLOAT_EQ(m_physics->GetGravity().x, original.x);
    EXPECT_FLOAT_EQ(m_physics->GetGravity().y, original.y);
}

// --- animations -------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, AReplacingStartAnimationFollowsTheCharacterAndIsTakenBack)
{
    auto model = asset("kPowerupInvincibility", 1.0f);
    attr<VxAttributeAnimation>(model, "Start Animation")->setValue(animation(), true);
    attr<VxAttributeStringList>(model, "Animation Placement")->setValue("kPowerupCharacterConstraint", true);
    attr<VxAttributeStringList>(model, "Animation Behaviour")->setValue("kReplaceBehaviour", true);
    VxPObjectAssetPowerup* powerup = onField(model, Vec2(300.0f, 300.0f));
    VxPAnimationObject* start = powerup->startAnimation();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isVisible());
    // The animation has no parent before the take and none after the end, so the power-up has to
    // hold its own reference for the pointer to stay valid.
    EXPECT_EQ(start->getParent(), nullptr);
    VxPObjectAssetCharacter* hero = character(Vec2(40.0f, 60.0f));
    hero->setScale(2.0f);

    take(powerup, hero);
    // In replacing mode the animation becomes the character's current visual, and the idle
    // animation leaves the power-up so that the two are not shown together.
    EXPECT_EQ(start->getParent(), hero);
    EXPECT_EQ(hero->currentVisualNode(), start);
    EXPECT_EQ(powerup->idleAnimation()->getParent(), nullptr);
    // The power-up moves from (300, 300) to the character and takes on its scale. Its body follows
    // too: 40 pixels are 2 physics units.
    EXPECT_EQ(powerup->getPosition(), Vec2(40.0f, 60.0f));
    EXPECT_FLOAT_EQ(powerup->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(powerup->getBody()->GetPosition().x, 2.0f);

    powerup->update(1.0f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(hero->currentVisualNode(), nullptr);
    EXPECT_EQ(start->getParent(), nullptr);
    // Taking the animation back includes hiding it, so it returns to the state it had before the
    // take.
    EXPECT_FALSE(start->isVisible());
}

TEST_F(VxPObjectAssetPowerupTest, AnOverlayStartAnimationIsAttachedToTheTargetAndDetachedWhenItDies)
{
    auto model = asset("kPowerupNone", 5.0f);
    attr<VxAttributeAnimation>(model, "Start Animation")->setValue(animation(), true);
    attr<VxAttributeStringList>(model, "Animation Placement")->setValue("kPowerupCharacterConstraint", true);
    attr<VxAttributeStringList>(model, "Animation Behaviour")->setValue("kOverlayBehaviour", true);
    VxPObjectAssetPowerup* powerup = onField(model);
    VxPAnimationObject* start = powerup->startAnimation();
    VxPObjectAssetCharacter* hero = character();
    take(powerup, hero);
    // In overlay mode the animation is added on top of the character and does not become its
    // current visual.
    EXPECT_TRUE(hero->hasOverlay(start));
    EXPECT_EQ(start->getParent(), hero);

    // The target dies: the power-up takes its animation back and runs on.
    hero->setState(VxPObject::kStateDying);
    // Dying is noticed in the power-up's own update, unlike a removal, which the target's callback
    // reports at once. The effect goes on because its 5 s have not run out.
    powerup->update(0.1f);
    EXPECT_FALSE(hero->hasOverlay(start));
    EXPECT_EQ(start->getParent(), nullptr);
    EXPECT_EQ(powerup->state(), VxPObject::kStateActive);
}

TEST_F(VxPObjectAssetPowerupTest, EveryPowerupTakesTheSizeOfTheFirstOneAtItsOwnPosition)
{
    VxPObjectAssetPowerup* a = onField(asset("kPowerupCoin"), Vec2(100.0f, 50.0f));
    VxPObjectAssetPowerup* b = onField(asset("kPowerupCoin"), Vec2(300.0f, 20.0f));
    // Measured by itself, this power-up would come out three times as large as the other, so equal
    // sizes show that its scale is left out.
    b->setScale(3.0f);
    const engine::Rect first = a->boundingRect();
    const engine::Rect second = b->boundingRect();
    EXPECT_EQ(first.size, second.size);
    // The shared part is the size alone; the rectangle is centred on the position of the power-up
    // it is asked from.
    EXPECT_FLOAT_EQ(first.getMidX(), 100.0f);
    EXPECT_FLOAT_EQ(first.getMidY(), 50.0f);
    EXPECT_FLOAT_EQ(second.getMidX(), 300.0f);
    EXPECT_FLOAT_EQ(second.getMidY(), 20.0f);
}

// --- sounds -----------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetPowerupTest, TheStartSoundNeverReachesARemovedTargetsOrADestroyedPowerup)
{
    const std::string path = testsupport::scratchPath("powerup-start.wav");
    ASSERT_TRUE(testsupport::writeToneWav(path, 2.0));
    auto model = soundingAsset(path);

    // The target is removed while the sound plays: the sound goes.
    VxPObjectAssetPowerup* powerup = onField(model);
    VxPObjectAssetCharacter* hero = character();
    take(powerup, hero);
    ASSERT_NE(powerup->startSound(), nullptr);
    EXPECT_EQ(powerup->startSound()->group(), 1);
    // The sound frees itself when it ends, so the power-up has to drop its pointer in time and
    // must not free it a second time.
    EXPECT_TRUE(powerup->startSound()->releaseWhenDone());
    const std::size_t before = VxSound::sounds().size();
    // No update follows: changing the state runs the callback, which clears the target and the
    // sound at once.
    hero->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(powerup->target(), nullptr);
    EXPECT_EQ(powerup->startSound(), nullptr);
    // The list of sounds shrinks by one, so the sound itself is gone and not just the power-up's
    // pointer to it.
    EXPECT_EQ(VxSound::sounds().size(), before - 1);

    // The power-up is destroyed while its sound plays: the sound plays on
    // and its end reaches nothing freed.
    VxPObjectAssetPowerup* second = onField(model);
    VxPObjectAssetCharacter* other = character();
    take(second, other);
    VxSound* sound = second->startSound();
    ASSERT_NE(sound, nullptr);
    // The field held the last reference, so this destroys the power-up and second must not be used
    // afterwards.
    second->removeFromParent();
    // Ending the sound now would run into freed memory if it still reported to the destroyed
    // power-up.
    VxSound::stopSounds(0, true);
    (void)sound;
    std::remove(path.c_str());
}

TEST_F(VxPObjectAssetPowerupTest, TheStartSoundFadesOutWhenNoCharacterLives)
{
    const std::string path = testsupport::scratchPath("powerup-fade.wav");
    ASSERT_TRUE(testsupport::writeToneWav(path, 2.0));
    auto model = soundingAsset(path);
    VxPObjectAssetPowerup* powerup = onField(model);
    VxPObjectAssetCharacter* hero = character();
    take(powerup, hero);
    VxSound* sound = powerup->startSound();
    ASSERT_NE(sound, nullptr);
    powerup->update(0.1f);
    // While a registered character lives, updates leave the volume at full.
    EXPECT_FLOAT_EQ(sound->volume(), 1.0f);

    hero->setState(VxPObject::kStateDying);
    powerup->update(0.25f);
    // The fade takes one second: 0.25 s lower the volume from 1 to 0.75.
    EXPECT_FLOAT_EQ(sound->volume(), 0.75f);
    powerup->update(0.8f);
    // A further 0.8 s make 1.05 s in all, past the end of the fade. The power-up itself has more
    // than 8 s left, so it is the fade that ends the sound. The local pointer must not be read
    // from here on.
    EXPECT_EQ(powerup->startSound(), nullptr);
    std::remove(path.c_str());
}
