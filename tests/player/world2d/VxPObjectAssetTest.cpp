/*
 * Runs asset objects through a real Box2D world and checks what the object, its body and its log
 * say afterwards. A typical test builds a model and an asset, wraps them in an object on the game
 * field, gives it a body with initPhysics and then alternates world steps with update calls.
 * Contacts travel from the world through the contact listener to both objects, whose handlers
 * append lines to one shared log, so the order of events across objects can be compared as a list
 * of strings. Positions are pixels on the node side and metres on the body side, at 20 pixels to
 * the metre. Creator tables and singletons outlive a test, so whatever a test replaces there has
 * to be put back.
 */
#include "player/world2d/VxPObjectAsset.h"

#include "VxWorldSettingsFixture.h"
#include "behaviours/world2d/VxComponentHealth.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeObjectAsset.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectGatekeeper.h"
#include "models/objects/VxModelObjectInstance.h"
#include "models/objects/VxModelObjectPath.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "player/services/VxPSettingsController.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetPath.h"
#include "player/world2d/VxPObjectAssetPowerup.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// An asset object whose movement fields a test sets and whose contact
// handlers write into a log.
class TestObject : public VxPObjectAsset {
public:
    // The log is borrowed and may be null, in which case the object works but writes nothing. The
    // name identifies the object in its own lines and in those of its contact partners.
    explicit TestObject(const std::shared_ptr<VxModelObject>& model, std::vector<std::string>* log = nullptr,
                        const std::string& name = "")
        : VxPObjectAsset(model), m_log(log), m_name(name)
    {
    }
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override
    {
        // The line is written before the base handler runs, because that handler calls the contact
        // callbacks and these may log too. An object's own begin line therefore comes ahead of the
        // lines of its callbacks.
        record("begin", other, std::to_string(flag));
        VxPObjectAsset::beginContact(other, contact, flag);
    }
    void endContact(VxPObjectAsset* other, b2Contact* contact) override
    {
        record("end", other, "");
        VxPObjectAsset::endContact(other, contact);
    }
    void preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override
    {
        // Records the contact's state as it was on entry, before this object may switch it off
        // below. An object that disables a contact therefore still logs "enabled" for that call.
        record("presolve", other, contact->IsEnabled() ? "enabled" : "disabled");
        // The flag clears itself, so one step is affected and the next pre-solve goes through
        // untouched. Box2D enables a contact again each time it updates it, so nothing has to be
        // undone here.
        if (m_disableNextPreSolve) {
            m_disableNextPreSolve = false;
            contact->SetEnabled(false);
        }
        VxPObjectAsset::preSolve(other, contact, oldManifold);
    }
    void onTransformChanged() override
    {
        // Position and rotation are cut to whole numbers and the scale to its first three
        // characters, so 300, 45 and 0.5 give "transform 300 45 0.5". While the base constructor
        // runs, a virtual call does not reach this override, so a transform taken over during
        // construction leaves no line.
        if (m_log)
            m_log->push_back("transform " + std::to_string(static_cast<int>(getPositionX())) + " " +
                             std::to_string(static_cast<int>(getRotation())) + " " +
                             std::to_string(getScaleX()).substr(0, 3));
    }

    // This setter and the four after it write inherited fields directly, so a test can put the
    // object in a given situation without going through a model.
    void setLinearMovement(bool on) { m_linearMovement = on; }
    void setSleepType(std::int32_t type) { m_sleepType = type; }
    void setAngularSpeed(float speed) { m_angularSpeed = speed; }
    void setResetSpawnTimer(bool on) { m_resetSpawnTimer = on; }
    void setSpawnTimer(float value) { m_spawnTimer = value; }
    // Passes the same flag and last argument that the tests give to initPhysics, so the two kinds
    // of body can be compared.
    void initTrigger(b2World* world) { initTriggerPhysics(world, 1, 0); }

    bool m_disableNextPreSolve = false;

private:
    // Builds lines of the form "name what other extra", for example "a begin b 1". A null partner,
    // or one that is not a TestObject, appears as "?", and an empty extra adds no trailing space,
    // which matters because the tests compare whole strings.
    void record(const std::string& what, VxPObjectAsset* other, const std::string& extra)
    {
        if (!m_log)
            return;
        auto* named = dynamic_cast<TestObject*>(other);
        m_log->push_back(m_name + " " + what + " " + (named ? named->m_name : "?") +
                         (extra.empty() ? "" : " " + extra));
    }

    // Not owned. Several objects usually share the fixture's list, and that is what makes the
    // order between them visible.
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A health component that records the damage it is given.
class TestHealth : public VxComponentHealth {
public:
    // Has the signature of a component creator, so it can be put in the factory's table in place
    // of the usual one. The model is ignored.
    static VxComponent* create(const std::shared_ptr<VxModelComponent>&) { return new TestHealth(); }
    // Takes nothing off any health value, so one component can serve a whole table of cases. An
    // entry appears for each call, and an empty list proves that the contact rule made none.
    bool takeDamage(std::int32_t amount, float delay) override
    {
        taken.push_back({amount, delay});
        return true;
    }
    std::vector<std::pair<std::int32_t, float>> taken;
};

// An object model that names a sound, as power-ups and units do.
class SoundingObjectModel : public VxModelObjectAsset {
public:
    explicit SoundingObjectModel(const std::string& name) : VxModelObjectAsset(name) {}
    // Returns whatever the test has put in the field below, which is null until then.
    std::shared_ptr<VxModel> idleSound() const override { return sound; }
    std::shared_ptr<VxModel> sound;
};

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    // Points straight at a file the test has written.
    std::string filePath() const override { return tonePath; }
    std::string tonePath;
};

// Hands over a new object with the single reference it was created with. Taking care of that
// reference is left to the factory, which puts it in the autorelease pool.
VxPObjectAsset* makePlainObject(const std::shared_ptr<VxModelObject>& model)
{
    return new TestObject(model);
}

// A creator may refuse a model by returning null, and the factory has to pass that on as its own
// result.
VxPObjectAsset* declineEverything(const std::shared_ptr<VxModelObject>&)
{
    return nullptr;
}

// Creators are plain function pointers and cannot capture anything, so the log for
// makeLoggedObject travels through this variable. A test sets it before the factory call and
// clears it afterwards, since it points into a fixture that dies with the test.
std::vector<std::string>* factoryLog = nullptr;

VxPObjectAsset* makeLoggedObject(const std::shared_ptr<VxModelObject>& model)
{
    return new TestObject(model, factoryLog, "made");
}

// Asset objects in a real physics world with the contact listener, measured
// against a 1136 × 640 window.
class VxPObjectAssetTest : public playertest::VxWorldSettingsFixture {
protected:
    // The base fixture goes first and the script folder is set before the script controller is
    // asked for. Dropping the settings controller keeps settings of an earlier test out of this
    // one.
    void SetUp() override
    {
        VxWorldSettingsFixture::SetUp();
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        VxScriptController::getInstance();
        VxPSettingsController::destroyInstance();
        // There is no gravity, so a body moves by the velocity a test or an update gives it and by
        // contacts, and expected velocities can be exact.
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        // Box2D keeps the bare pointer, so the listener has to live as long as the world is
        // stepped. It is a member for that reason, and TearDown drops the world while the listener
        // still exists.
        m_world->SetContactListener(&m_listener);
        m_field = new Node();
    }
    void TearDown() override
    {
        // The field goes before the world. Its objects hold the world and their bodies by plain
        // pointer, and releasing them may still need both.
        m_field->release();
        m_world.reset();
        // Empties the row that some tests fill with TestHealth. Doing it here covers a test that
        // an ASSERT ends early.
        setComponentCreator(VxModelComponentHealth::staticTypeHash(), nullptr);
        // Sounds are stopped before the two audio engines shut down.
        VxSound::stopSounds(0, true);
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        VxPSettingsController::destroyInstance();
        VxWorldSettingsFixture::TearDown();
    }

    // The side is in pixels, so box(40) becomes a fixture 2 metres wide. The shape tests rely on
    // this ratio: 60 gives 3 metres and 100 gives 5.
    static std::shared_ptr<VxModelPolygon> box(float side)
    {
        auto polygon = makeModel<VxModelPolygon>();
        polygon->setBox(engine::Size(side, side), Vec2(), true);
        return polygon;
    }
    template <typename Asset = VxModelAsset>
    static std::shared_ptr<Asset> assetWithShape(const std::shared_ptr<VxModelPolygon>& shape)
    {
        // The asset class is a parameter because the contact rule treats a character asset
        // differently from a plain one.
        auto asset = makeModel<Asset>();
        // The attribute is looked up by name and cast without a check, so the name and the
        // attribute class have to agree with the asset model.
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(shape, true);
        return asset;
    }
    // A null asset is allowed, and some tests use it to get an object model that has a transform
    // but nothing to collide or deal damage with. The position is in pixels, the rotation in
    // degrees.
    template <typename Model = VxModelObjectAsset>
    static std::shared_ptr<Model> placed(const std::shared_ptr<VxModel>& asset, const Vec2& position,
                                         float rotation = 0.0f, const Vec2& scale = Vec2(1.0f, 1.0f))
    {
        auto model = makeModel<Model>();
        model->setAsset(asset);
        model->setPosition(position);
        model->setScale(scale);
        model->rotationAttribute()->setValue(rotation, true);
        return model;
    }
    // A new object on the game field (the field keeps it).
    TestObject* onField(const std::shared_ptr<VxModelObject>& model, const std::string& name = "")
    {
        // A new object starts with one reference and addChild takes a second. The release gives up
        // the first, so the field is the owner and the returned pointer is good until the object
        // is removed from the field.
        auto* object = new TestObject(model, &m_log, name);
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        return object;
    }
    // A dynamic 20 × 20 pixel box that carries the object, at a position in
    // pixels.
    b2Body* dynamicBox(VxPObjectAsset* object, const Vec2& position, bool sensor = false)
    {
        // Wires a body by hand instead of through initPhysics, so that a test controls its type,
        // size and sensor flag whatever the object's own settings are. The caller keeps ownership
        // of the object and destroys the body itself. An object of null gives a fixture with no
        // user data.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(position.x * 0.05f, position.y * 0.05f);
        b2Body* body = m_world->CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half extents, so this is 1 metre or 20 pixels a side.
        shape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.isSensor = sensor;
        // The pointer is converted to VxPObject first and to an integer second. Code that reads it
        // back has to use the same class, because a base part can sit at another address than the
        // whole object; the body tests compare against the same double cast.
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(object));
        body->CreateFixture(&fixture);
        if (object)
            object->setBody(body);
        return body;
    }
    // One frame of a sixtieth of a second, with 8 velocity and 3 position iterations. Contact
    // handlers run inside this call, while the world is locked.
    void step() { m_world->Step(1.0f / 60.0f, 8, 3); }

    // The width of the first fixture's polygon, in metres.
    static float shapeWidth(const b2Body* body)
    {
        // Assumes the body has a fixture and that its shape is a polygon. The vertices are in the
        // body's own space, so the rotation of the body does not change the result.
        const auto* polygon = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        float low = polygon->m_vertices[0].x;
        float high = low;
        for (int i = 1; i < polygon->m_count; ++i) {
            low = std::min(low, polygon->m_vertices[i].x);
            high = std::max(high, polygon->m_vertices[i].x);
        }
        return high - low;
    }

    std::unique_ptr<b2World> m_world;
    VxPContactListener m_listener;
    Node* m_field = nullptr;
    // Tests clear this after the setup they are not interested in, then compare the whole list, so
    // an unexpected extra line fails as surely as a missing one.
    std::vector<std::string> m_log;
};

} // namespace

// --- factory -----------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, FactoryTriesItsRowsByExactClassAndGivesNullForAnyOtherClass)
{
    // Setting a creator returns the one it replaces. That lets the test check the default rows and
    // keep them for restoring at the end, since the table is shared by all tests in the process.
    const auto powerupHash = VxModelObjectAssetPowerup::staticTypeHash();
    const auto pathHash = VxModelObjectPath::staticTypeHash();
    const VxAssetObjectCreator powerups = setAssetObjectCreator(powerupHash, &makePlainObject);
    ASSERT_EQ(powerups, &VxPObjectAssetPowerup::create);
    const VxAssetObjectCreator paths = setAssetObjectCreator(pathHash, &declineEverything);
    ASSERT_EQ(paths, &VxPObjectAssetPath::create);
    // A class without a row answers null and gains none by being set: further down, a model of
    // this very class still yields no object although a creator was offered for it here.
    EXPECT_EQ(setAssetObjectCreator(VxModelObjectAsset::staticTypeHash(), &makePlainObject), nullptr);

    engine::AutoreleasePool pool;
    auto powerup = makeModel<VxModelObjectAssetPowerup>();
    VxPObjectAsset* made = createAssetObject(powerup);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getModel(), powerup);
    // The object comes from the replacement creator, so the lookup really went through the changed
    // row.
    EXPECT_NE(dynamic_cast<TestObject*>(made), nullptr);
    EXPECT_EQ(made->getReferenceCount(), 1u); // held by the pool only

    EXPECT_EQ(createAssetObject(makeModel<VxModelObjectPath>()), nullptr); // the kind declines
    const auto gatekeeperHash = VxModelObjectGatekeeper::staticTypeHash();
    // The row stays but holds no creator for a moment, which must give null like a class with no
    // row. It is filled again straight after the check.
    const VxAssetObjectCreator gatekeepers = setAssetObjectCreator(gatekeeperHash, nullptr);
    EXPECT_EQ(createAssetObject(makeModel<VxModelObjectGatekeeper>()), nullptr); // an empty row
    setAssetObjectCreator(gatekeeperHash, gatekeepers);
    EXPECT_EQ(createAssetObject(makeModel<VxModelObjectAsset>()), nullptr); // no row of that class
    EXPECT_EQ(createAssetObject(makeModel<VxModelObject>()), nullptr);
    EXPECT_EQ(createAssetObject(nullptr), nullptr);

    // The returned values show that the replacements were in place the whole time. With the
    // power-up row empty, the same model that worked above gives null, and then the default comes
    // back.
    EXPECT_EQ(setAssetObjectCreator(powerupHash, nullptr), &makePlainObject);
    EXPECT_EQ(setAssetObjectCreator(pathHash, paths), &declineEverything);
    EXPECT_EQ(createAssetObject(powerup), nullptr);
    setAssetObjectCreator(powerupHash, powerups);
}

// The reference and the instance get different transforms, so the result shows which one wins: the
// object keeps the referenced model but stands at the instance's position, rotation and scale.
TEST_F(VxPObjectAssetTest, FactoryBuildsAnInstanceFromItsReferenceWithTheInstanceTransform)
{
    factoryLog = &m_log;
    const VxAssetObjectCreator powerups =
        setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), &makeLoggedObject);
    auto referenced = placed<VxModelObjectAssetPowerup>(nullptr, Vec2(10.0f, 20.0f), 5.0f);
    auto instance = makeModel<VxModelObjectInstance>();
    instance->setPosition(Vec2(300.0f, 40.0f));
    instance->setScale(Vec2(0.5f, 2.0f));
    instance->rotationAttribute()->setValue(45.0f, true);

    engine::AutoreleasePool pool;
    // An instance that refers to nothing has no class to look up and gives null.
    EXPECT_EQ(createAssetObject(instance), nullptr); // no reference yet
    static_cast<VxAttributeObjectAsset*>(instance->attribute("Reference"))->setValue(referenced, true);
    // Entries already waiting in the pool are counted first, so that the difference afterwards
    // belongs to the factory call alone.
    const std::size_t waiting = pool.getObjectCount();
    VxPObjectAsset* made = createAssetObject(instance);
    // The table and the log pointer are restored before the first ASSERT, so a failure below
    // cannot leave them changed for later tests.
    setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), powerups);
    factoryLog = nullptr;

    ASSERT_NE(made, nullptr);
    // Every release waiting in the pool has its reference: it lives on as a
    // child once the pool is drained.
    ASSERT_EQ(made->getReferenceCount(), pool.getObjectCount() - waiting);
    m_field->addChild(made);
    pool.clear();
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(made->getParent(), m_field);
    EXPECT_EQ(made->getModel(), referenced);
    EXPECT_EQ(made->getPosition(), Vec2(300.0f, 40.0f));
    EXPECT_FLOAT_EQ(made->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(made->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(made->getScaleY(), 2.0f);
    // The transform is in place when the object hears of it.
    EXPECT_EQ(m_log, (std::vector<std::string>{"transform 300 45 0.5"}));
}

// --- construction and body ---------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, TakesTheModelTransformAndTheAssetComponents)
{
    // Two health models surround a damage model for which no component is made. The object ends up
    // with two components in model order, each pointing back to it, and healthComponent gives the
    // first of them.
    setComponentCreator(VxModelComponentHealth::staticTypeHash(), &TestHealth::create);
    auto asset = assetWithShape(box(40.0f));
    asset->addChild(makeModel<VxModelComponentHealth>(), true);
    asset->addChild(makeModel<VxModelComponentDamage>(), true); // no kind of its own: skipped
    asset->addChild(makeModel<VxModelComponentHealth>(), true);
    TestObject* object = onField(placed(asset, Vec2(100.0f, 50.0f), 30.0f, Vec2(2.0f, 3.0f)));

    EXPECT_EQ(object->getPosition(), Vec2(100.0f, 50.0f));
    EXPECT_FLOAT_EQ(object->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(object->getScaleY(), 3.0f);
    ASSERT_EQ(object->components().size(), 2u);
    for (VxComponent* component : object->components())
        EXPECT_EQ(component->asset(), object);
    EXPECT_EQ(object->healthComponent(), object->components()[0]);
    EXPECT_EQ(object->idleSound(), nullptr);
    EXPECT_EQ(object->currentVisualNode(), nullptr);
}

// Collision type 0 has to give a sensor and type 1 a solid fixture, with everything else equal.
// Pixels (100, 60) times 0.05 give (5, 3) metres, and the 40 pixel polygon a width of 2 metres.
TEST_F(VxPObjectAssetTest, MakesAStaticSensorOrSolidBodyFromTheAssetPolygon)
{
    // Friction and restitution come from the gameplay settings when the fixture is made, so they
    // are set before initPhysics.
    VxPGameplaySettings::getInstance()->setFriction(0.3f);
    VxPGameplaySettings::getInstance()->setRestitution(0.4f);
    for (std::int32_t collisionType : {0, 1}) {
        SCOPED_TRACE(collisionType);
        TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(100.0f, 60.0f), 90.0f));
        object->setCollisionType(collisionType);
        object->initPhysics(m_world.get(), 1, 0);
        b2Body* body = object->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(object->physicsWorld(), m_world.get());
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_FALSE(body->IsSleepingAllowed());
        EXPECT_FLOAT_EQ(body->GetPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
        // Nodes count degrees clockwise and Box2D counts radians counter-clockwise, hence the
        // minus sign and the factor π / 180.
        EXPECT_FLOAT_EQ(body->GetAngle(), -90.0f * 0.017453292f);
        EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(object)));
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetNext(), nullptr);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.4f);
        EXPECT_EQ(fixture->IsSensor(), collisionType == 0);
        EXPECT_EQ(fixture->GetUserData().pointer, body->GetUserData().pointer);
        EXPECT_NEAR(shapeWidth(body), 2.0f, 1e-4f);
    }
}

// The first row is the one combination that goes without a body despite having a shape: linear
// movement, no collision, no destroy type, no movement or turning, no spawner and a flag of 1. The
// next seven rows each change one of these and get a body. The last three ask for collision and
// destruction, but without a usable polygon or with a zero scale there is nothing to build.
TEST_F(VxPObjectAssetTest, BodyTable)
{
    struct Case {
        const char* name;
        bool shape;
        Vec2 scale;
        std::int32_t collisionType;
        std::int32_t destroyType;
        Vec2 move;
        float angularSpeed;
        bool linear;
        bool spawner;
        std::int32_t flag;
        bool body;
    };
    const Case cases[] = {
        {"pure mover", true, {1, 1}, 0, 0, {0, 0}, 0, true, false, 1, false},
        {"without linear movement", true, {1, 1}, 0, 0, {0, 0}, 0, false, false, 1, true},
        {"colliding", true, {1, 1}, 1, 0, {0, 0}, 0, true, false, 1, true},
        {"destroying", true, {1, 1}, 0, 1, {0, 0}, 0, true, false, 1, true},
        {"moving", true, {1, 1}, 0, 0, {1, 0}, 0, true, false, 1, true},
        {"turning", true, {1, 1}, 0, 0, {0, 0}, 2, true, false, 1, true},
        {"spawner", true, {1, 1}, 0, 0, {0, 0}, 0, true, true, 1, true},
        {"flag 0", true, {1, 1}, 0, 0, {0, 0}, 0, true, false, 0, true},
        {"no polygon", false, {1, 1}, 1, 1, {0, 0}, 0, false, false, 1, false},
        {"scale x 0", true, {0, 1}, 1, 1, {0, 0}, 0, false, false, 1, false},
        {"scale y 0", true, {1, 0}, 1, 1, {0, 0}, 0, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto asset = c.shape ? assetWithShape(box(40.0f)) : makeModel<VxModelAsset>();
        TestObject* object = onField(placed(asset, Vec2(0.0f, 0.0f), 0.0f, c.scale));
        object->setCollisionType(c.collisionType);
        object->setDestroyType(c.destroyType);
        object->setMoveVector(c.move);
        object->setAngularSpeed(c.angularSpeed);
        object->setLinearMovement(c.linear);
        object->setSpawner(c.spawner);
        object->initPhysics(m_world.get(), c.flag, 0);
        EXPECT_EQ(object->getBody() != nullptr, c.body);
    }
    // An empty polygon makes no body either.
    TestObject* empty = onField(placed(assetWithShape(makeModel<VxModelPolygon>()), Vec2()));
    empty->initPhysics(m_world.get(), 1, 0);
    EXPECT_EQ(empty->getBody(), nullptr);
}

// The trigger stays a sensor although its collision type is 1, which gives a solid fixture in
// initPhysics. It is dynamic because Box2D makes no contact between two bodies unless one of them
// is dynamic, so a static trigger would miss static objects. Zero gravity scale keeps it from
// falling.
TEST_F(VxPObjectAssetTest, TriggerBodyIsADynamicSensorWithoutGravityAndNothingWithoutAShape)
{
    TestObject* trigger = onField(placed(assetWithShape(box(40.0f)), Vec2(100.0f, 60.0f)));
    trigger->setCollisionType(1);
    trigger->initTrigger(m_world.get());
    b2Body* body = trigger->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(trigger->physicsWorld(), m_world.get());
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.0f);

    TestObject* empty = onField(placed(makeModel<VxModelAsset>(), Vec2(30.0f, 0.0f)));
    empty->initTrigger(m_world.get());
    EXPECT_EQ(empty->getBody(), nullptr);
    // The world is remembered even when no body comes out of the call.
    EXPECT_EQ(empty->physicsWorld(), m_world.get());
}

// With no shape there is no body, and the update then neither activates the object nor acts on its
// pending death. Compare the victim test further down, where an object with a body enters state 4
// in the same situation.
TEST_F(VxPObjectAssetTest, WithoutABodyTheUpdateDoesTheWorldObjectWorkOnly)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2(30.0f, 0.0f)));
    object->initPhysics(m_world.get(), 1, 0);
    object->markForDeath();
    object->update(0.1f);
    EXPECT_EQ(object->getPosition(), Vec2(30.0f, 0.0f));
    EXPECT_FALSE(object->isActivated());
    EXPECT_TRUE(object->hasPendingDeath());
    EXPECT_EQ(object->state(), 0);
}

// --- update ------------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, WakesUpWithinItsWakeUpDistanceAheadOfTheCharacters)
{
    // The tracked position is the origin and the gameplay direction +x.
    for (float x : {-300.0f, 0.0f, 999.0f, 1000.0f, 1500.0f}) {
        // The limit is exclusive: 999 pixels ahead wakes the object, exactly 1000 does not. Being
        // behind counts as a negative distance, so -300 wakes it as well.
        SCOPED_TRACE(x);
        TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(x, 100.0f)));
        object->setCollisionType(1);
        object->initPhysics(m_world.get(), 1, 0);
        EXPECT_NEAR(object->distanceAheadOfCharacters(), x, 0.05f);
        object->update(0.0f);
        EXPECT_EQ(object->isActivated(), x < 1000.0f);
    }
}

// Follows one object through two updates: the first wakes it and sets its velocities, the second
// finds it past its sleep distance and stops it.
TEST_F(VxPObjectAssetTest, LinearMovementDrivesTheBodyAndStopsPastTheSleepDistance)
{
    VxPGameplaySettings::getInstance()->setVelocityScale(0.5f);
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(0.0f, 0.0f), 90.0f));
    object->setCollisionType(1);
    object->setLinearMovement(true);
    object->setMoveVector(Vec2(2.0f, 0.0f));
    object->setAngularSpeed(32.0f);
    object->setSleepType(1);
    object->initPhysics(m_world.get(), 1, 0);
    b2Body* body = object->getBody();
    ASSERT_NE(body, nullptr);
    // initPhysics makes a static body, and Box2D ignores velocities set on static bodies. Without
    // this change the checks below would read zero.
    body->SetType(b2_kinematicBody);

    object->update(0.5f); // activates, then moves
    EXPECT_TRUE(object->isActivated());
    // (2, 0) turned a quarter clockwise, 3.2 metres a second, halved.
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().y, -1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 1.0f);
    // The full speed is 3.2 metres or 64 pixels a second, so half a second adds 32 pixels. The
    // velocity scale of 0.5 slows the body but does not enter this sum.
    EXPECT_FLOAT_EQ(object->travelled(), 32.0f);
    EXPECT_FALSE(object->isStopped());

    // One long step of a whole second carries the body 1.6 metres down and turns it by 1 radian.
    // The next update should therefore put the node near y = -32 with a rotation of about 90 -
    // 57.3 = 32.7 degrees.
    m_world->Step(1.0f, 1, 1);
    object->update(0.5f); // past the sleep distance 0
    EXPECT_FLOAT_EQ(object->travelled(), 32.0f);
    EXPECT_TRUE(object->isStopped());
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().Length(), 0.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.0f);
    // The node follows the body.
    EXPECT_NEAR(object->getPositionY(), body->GetPosition().y * 20.0f, 1e-3f);
    EXPECT_NEAR(object->getRotation(), -body->GetAngle() * 57.29578f, 1e-3f);
}

// A carried object works the other way round from a moving one: the node leads and the body
// follows. The field is shifted by -100 to show that body positions are measured in field space,
// where that shift does not count.
TEST_F(VxPObjectAssetTest, ACarriedObjectMovesItsBodyWithItsNode)
{
    auto* carrier = new Node();
    m_field->addChild(carrier);
    carrier->release();
    m_field->setPosition(Vec2(-100.0f, 0.0f));
    carrier->setPosition(Vec2(200.0f, 40.0f));
    carrier->setRotation(90.0f);
    auto* object = new TestObject(placed(assetWithShape(box(40.0f)), Vec2(20.0f, 0.0f)));
    carrier->addChild(object);
    object->release();
    object->setGameField(m_field);
    object->setCollisionType(1);
    object->setCarried(true);
    object->initPhysics(m_world.get(), 1, 0);
    ASSERT_NE(object->getBody(), nullptr);
    object->update(0.0f);
    // 20 px along the carrier's x axis, which points down after a quarter turn.
    EXPECT_NEAR(object->getBody()->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(object->getBody()->GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(object->getBody()->GetAngle(), -90.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(object->getPosition(), Vec2(20.0f, 0.0f));
}

// The reset is on unless switched off, so the first call clears the 3 seconds. With it off, the
// timer keeps its value.
TEST_F(VxPObjectAssetTest, SpawningResetsTheTimerOnlyWhenAsked)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()));
    object->setSpawnTimer(3.0f);
    object->setSpawning(true);
    EXPECT_TRUE(object->isSpawning());
    EXPECT_FLOAT_EQ(object->spawnTimer(), 0.0f);
    object->setResetSpawnTimer(false);
    object->setSpawnTimer(3.0f);
    object->setSpawning(false);
    EXPECT_FALSE(object->isSpawning());
    EXPECT_FLOAT_EQ(object->spawnTimer(), 3.0f);
}

// The length of (3, 4) is 5, and the new vector is that length along the given direction. A unit
// vector is passed here, so the result is (0, -5).
TEST_F(VxPObjectAssetTest, SetDirectionKeepsTheSpeed)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()));
    object->setMoveVector(Vec2(3.0f, 4.0f));
    object->setDirection(Vec2(0.0f, -1.0f));
    EXPECT_EQ(object->moveVector(), Vec2(0.0f, -5.0f));
}

// --- keyed visuals -----------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, KeyedVisualsShowTheLowestKeyAndTheLatestOfEqualKeys)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()));
    auto* first = new Node();
    auto* second = new Node();
    auto* damage = new Node();
    auto* jump = new Node();
    auto* elsewhere = new Node();
    // The test holds its own reference to each node until the end, so a node stays usable after
    // the object has let go of it.
    elsewhere->addChild(first); // a visual leaves its old parent
    object->addStateVisual(1, first, nullptr);
    EXPECT_EQ(first->getParent(), object);
    EXPECT_EQ(object->currentVisualNode(), first);

    object->addStateVisual(1, second, nullptr);
    EXPECT_EQ(object->currentVisualNode(), second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    object->addStateVisual(0, damage, nullptr);
    EXPECT_EQ(object->currentVisualNode(), damage);
    EXPECT_FALSE(second->isVisible());
    // A higher key is stored but stays hidden behind the lower one, and turns up later when keys 0
    // and 1 have run out.
    object->addStateVisual(2, jump, nullptr);
    EXPECT_EQ(object->currentVisualNode(), damage);
    EXPECT_FALSE(jump->isVisible());

    // Removing the key-0 visual goes to the last key-1 visual.
    object->removeStateVisual(0, damage, nullptr);
    EXPECT_EQ(damage->getParent(), nullptr);
    EXPECT_EQ(object->currentVisualNode(), second);
    // Removing it brings back the one left of key 1, then key 2.
    object->removeStateVisual(1, second, nullptr);
    EXPECT_EQ(object->currentVisualNode(), first);
    object->removeStateVisual(1, first, nullptr);
    EXPECT_EQ(object->currentVisualNode(), jump);

    // An entry that is not there (wrong key) changes nothing.
    object->removeStateVisual(3, jump, nullptr);
    EXPECT_EQ(object->currentVisualNode(), jump);
    object->removeStateVisual(2, jump, nullptr);
    EXPECT_EQ(object->currentVisualNode(), nullptr);
    EXPECT_TRUE(object->stateVisuals().empty());

    // The shown visual follows the object's visibility.
    object->addStateVisual(4, second, nullptr);
    object->setVisible(false);
    EXPECT_FALSE(second->isVisible());
    object->setVisible(true);
    EXPECT_TRUE(second->isVisible());

    for (Node* node : {first, second, damage, jump, elsewhere})
        node->release();
}

// Both animations are first advanced to a time above zero, so a restart can be told from an
// untouched clock. Key 4 sets the time back to 0, key 3 leaves it running, and attaching the same
// node as an overlay restarts it after all.
TEST_F(VxPObjectAssetTest, AKeyedVisualRestartsItsAnimationUnlessItIsTheRotationVisual)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()));
    auto model = makeModel<VxModelAnimation>();
    model->setDuration(5.0f);
    auto* moving = new VxPAnimationObject(model, nullptr, false);
    auto* rotation = new VxPAnimationObject(model, nullptr, false);
    moving->update(0.25f);
    rotation->update(0.25f);
    ASSERT_GT(moving->time(), 0.0f);
    object->addStateVisual(4, moving, nullptr);
    EXPECT_EQ(moving->time(), 0.0f);
    object->addStateVisual(3, rotation, nullptr);
    EXPECT_EQ(object->currentVisualNode(), rotation);
    EXPECT_GT(rotation->time(), 0.0f);
    object->attachOverlay(rotation);
    EXPECT_EQ(rotation->time(), 0.0f);
    moving->release();
    rotation->release();
}

// The visuals here have a polygon and no node, which is enough to take over the fixture. The width
// follows the lowest key: 5 metres for key 2, then 3 for key 4 once key 2 is gone, then the
// asset's own 2.
TEST_F(VxPObjectAssetTest, AShownVisualPolygonStandsInForTheFixtureUntilTheLastVisualGoes)
{
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(0.0f, 0.0f)));
    object->setCollisionType(1);
    object->initPhysics(m_world.get(), 1, 0);
    b2Body* body = object->getBody();
    ASSERT_NE(body, nullptr);
    auto wide = box(100.0f);
    auto narrow = box(60.0f);

    object->addStateVisual(2, nullptr, wide);
    EXPECT_NEAR(shapeWidth(body), 5.0f, 1e-4f);
    // The old fixture has to be removed when the new one is made; two at once would collide with
    // both shapes. The new one also needs the object in its user data, or the contact listener
    // would ignore it.
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetUserData().pointer,
              reinterpret_cast<uintptr_t>(static_cast<VxPObject*>(object)));
    object->addStateVisual(4, nullptr, narrow); // hidden: the fixture stays
    EXPECT_NEAR(shapeWidth(body), 5.0f, 1e-4f);
    object->removeStateVisual(2, nullptr, wide);
    EXPECT_NEAR(shapeWidth(body), 3.0f, 1e-4f);
    object->removeStateVisual(4, nullptr, narrow);
    EXPECT_NEAR(shapeWidth(body), 2.0f, 1e-4f);
    // Density and the solid state have survived the exchanges.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.1f);
    EXPECT_FALSE(body->GetFixtureList()->IsSensor());
}

TEST_F(VxPObjectAssetTest, AVisualFixtureOfAnotherKindWithTheCharacterBitKeepsTheOrdinaryFilter)
{
    // Actors share the character's kind bit but not its filter.
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2()));
    object->setObjectType(VxPObject::kTypeCharacter);
    object->initPhysics(m_world.get(), 1, 0);
    ASSERT_NE(object->getBody(), nullptr);
    object->addStateVisual(1, nullptr, box(60.0f));
    // This is the fixture made for the visual, not the first one. The three values are Box2D's
    // default filter, so the fixture meets everything that does not filter it out itself.
    const b2Fixture* fixture = object->getBody()->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
}

// Box2D forbids creating or destroying fixtures while the world is stepping, and contact callbacks
// run in exactly that phase. The visual is entered in the list at once, but the fixture keeps its
// 2 metres until update runs outside the step.
TEST_F(VxPObjectAssetTest, AFixtureSwapAskedForInsideTheStepHappensAtTheNextUpdate)
{
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(0.0f, 0.0f)), "object");
    object->setCollisionType(1);
    object->initPhysics(m_world.get(), 1, 0);
    auto* other = new TestObject(nullptr, &m_log, "other");
    dynamicBox(other, Vec2(0.0f, 0.0f));
    auto wide = box(100.0f);
    // The fixture serves as the callback's target, and the lambda borrows the local polygon, so
    // the callback must not run after this test has ended.
    object->addCallback(VxPObjectAsset::kCallbackContact, this,
                        [&](VxPObjectAsset* self, VxPObjectAsset*) { self->addStateVisual(1, nullptr, wide); });
    step();
    // The visual was given without a node, so there is none to show although its entry exists.
    ASSERT_EQ(object->currentVisualNode(), nullptr);
    ASSERT_FALSE(object->stateVisuals().empty());
    EXPECT_NEAR(shapeWidth(object->getBody()), 2.0f, 1e-4f);
    object->update(0.0f);
    EXPECT_NEAR(shapeWidth(object->getBody()), 5.0f, 1e-4f);
    EXPECT_EQ(object->getBody()->GetFixtureList()->GetNext(), nullptr);
    // The body goes while its object is still alive, because ending the touching contact reports
    // to the object through the fixture's user data.
    m_world->DestroyBody(other->getBody());
    other->setBody(nullptr);
    other->release();
}

// The overlay starts hidden and under another parent, so attaching has to move it and show it. A
// second attach and a null leave the child count at 1.
TEST_F(VxPObjectAssetTest, OverlaysAreAttachedOnceShownAndDetached)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()));
    auto* overlay = new Node();
    overlay->setVisible(false);
    auto* elsewhere = new Node();
    elsewhere->addChild(overlay);
    object->attachOverlay(overlay);
    object->attachOverlay(overlay);
    object->attachOverlay(nullptr);
    EXPECT_EQ(overlay->getParent(), object);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(object->hasOverlay(overlay));
    EXPECT_EQ(object->getChildrenCount(), 1u);
    object->detachOverlay(overlay);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_FALSE(object->hasOverlay(overlay));
    overlay->release();
    elsewhere->release();
}

// --- contact rule ------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, ContactRule)
{
    struct Case {
        std::int32_t attackerDestroyType;
        std::int32_t victimBits;
        std::int32_t victimDestroyType;
        bool hit;
    };
    const std::int32_t character = VxPObject::kTypeCharacter;
    const std::int32_t unit = VxPObject::kTypeUnit;
    // Type 1 hits characters, and units whose own type is 2. Type 2 hits units of type 1 but no
    // characters. Type 3 hits characters and units whatever their type, but not bit 0x4. Types 0
    // and 4 hit nobody in these rows.
    const Case cases[] = {
        {1, character, 0, true},
        {1, unit, 2, true},
        {1, unit, 1, false},
        {1, unit, 0, false},
        {1, VxPObject::kTypePowerup, 2, false},
        {2, unit, 1, true},
        {2, unit, 2, false},
        {2, character, 1, false},
        {3, character, 0, true},
        {3, unit, 0, true},
        {3, 0x4, 3, false},
        {0, character, 2, false},
        {0, unit, 1, false},
        {4, character, 1, false},
    };
    auto attackerModel = placed(assetWithShape(box(40.0f)), Vec2());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackerDestroyType) + " on bits " + std::to_string(c.victimBits) +
                     " of destroy type " + std::to_string(c.victimDestroyType));
        // The victim has no health component, so a hit shows as a pending death. Both objects are
        // new for each row, so a mark from one case cannot leak into the next.
        TestObject attacker(attackerModel);
        TestObject victim(nullptr);
        attacker.setDestroyType(c.attackerDestroyType);
        victim.setObjectType(c.victimBits);
        victim.setDestroyType(c.victimDestroyType);
        VxPObjectAsset::applyContactDamage(&attacker, &victim);
        EXPECT_EQ(victim.hasPendingDeath(), c.hit);
    }
}

// Starts from a pair that is sure to hit, type 3 against a unit, and changes one condition per
// row. State 4 stops the attacker, state 1 does not.
TEST_F(VxPObjectAssetTest, ContactRuleNeedsALiveAttackerWithAnAssetAndNoSpawner)
{
    auto attackerModel = placed(assetWithShape(box(40.0f)), Vec2());
    struct Case {
        const char* name;
        bool attackerSpawner;
        bool victimSpawner;
        std::int32_t attackerState;
        bool withAsset;
        bool hit;
    };
    const Case cases[] = {
        {"plain", false, false, 0, true, true},           {"attacker spawner", true, false, 0, true, false},
        {"victim spawner", false, true, 0, true, false},  {"dying attacker", false, false, 4, true, false},
        {"active attacker", false, false, 1, true, true}, {"no asset", false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject attacker(c.withAsset ? attackerModel : placed(nullptr, Vec2()));
        TestObject victim(nullptr);
        attacker.setDestroyType(3);
        attacker.setSpawner(c.attackerSpawner);
        // The qualified call bypasses any override, so the state is set without further effects a
        // derived class may attach to it.
        attacker.VxPObject::setState(c.attackerState);
        victim.setObjectType(VxPObject::kTypeUnit);
        victim.setSpawner(c.victimSpawner);
        VxPObjectAsset::applyContactDamage(&attacker, &victim);
        EXPECT_EQ(victim.hasPendingDeath(), c.hit);
    }
    // Nothing is checked afterwards; the point is that the call returns with both objects null.
    VxPObjectAsset::applyContactDamage(nullptr, nullptr);
}

TEST_F(VxPObjectAssetTest, TheDamageComponentSetsAmountAndDelayForTheVictimHealth)
{
    // The creator has to be in place before the victim is built, because the object makes its
    // components from the asset at construction.
    setComponentCreator(VxModelComponentHealth::staticTypeHash(), &TestHealth::create);
    auto victimAsset = assetWithShape(box(40.0f));
    victimAsset->addChild(makeModel<VxModelComponentHealth>(), true);
    TestObject victim(placed(victimAsset, Vec2()));
    victim.setObjectType(VxPObject::kTypeCharacter);
    auto* health = dynamic_cast<TestHealth*>(victim.healthComponent());
    ASSERT_NE(health, nullptr);

    struct Case {
        float damage;
        std::vector<std::pair<std::int32_t, float>> taken;
    };
    // Damage is cut to a whole number, so 2.9 becomes 2. Anything that comes out as 0, such as
    // 0.9, is not passed on at all, and so its delay is not either.
    const Case cases[] = {{2.9f, {{2, 0.75f}}}, {0.0f, {}}, {0.9f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        auto attackerAsset = assetWithShape(box(40.0f));
        auto damage = makeModel<VxModelComponentDamage>();
        static_cast<VxAttributeFloat*>(damage->attribute("Damage"))->setValue(c.damage, true);
        damage->setDamageDelay(0.75f);
        attackerAsset->addChild(damage, true);
        TestObject attacker(placed(attackerAsset, Vec2()));
        attacker.setDestroyType(1);
        health->taken.clear();
        VxPObjectAsset::applyContactDamage(&attacker, &victim);
        EXPECT_EQ(health->taken, c.taken);
        // With a health component, the hit goes to that component and does not mark the object for
        // death.
        EXPECT_FALSE(victim.hasPendingDeath());
    }

    // Without a damage component a plain asset deals 1, an unprotected
    // character asset nothing.
    health->taken.clear();
    TestObject plain(placed(assetWithShape(box(40.0f)), Vec2()));
    plain.setDestroyType(1);
    VxPObjectAsset::applyContactDamage(&plain, &victim);
    TestObject character(placed(assetWithShape<VxModelAssetCharacter>(box(40.0f)), Vec2()));
    character.setDestroyType(1);
    VxPObjectAsset::applyContactDamage(&character, &victim);
    // The list is not cleared between the two attackers, so this one entry stands for both: the
    // plain asset added it with a delay of 0, the character asset added nothing.
    EXPECT_EQ(health->taken, (std::vector<std::pair<std::int32_t, float>>{{1, 0.0f}}));
}

// The hit itself leaves a mark and nothing more, so the state is still 0 straight after it. The
// update turns the mark into state 4 and clears it. The victim needs a body for this, hence
// initPhysics.
TEST_F(VxPObjectAssetTest, AVictimWithoutHealthEntersStateFourAtTheEndOfItsNextUpdate)
{
    TestObject* victim = onField(placed(assetWithShape(box(40.0f)), Vec2()), "victim");
    victim->setObjectType(VxPObject::kTypeUnit);
    victim->initPhysics(m_world.get(), 1, 0);
    auto* child = new TestObject(nullptr);
    victim->addChild(child);
    child->release();
    TestObject attacker(placed(assetWithShape(box(40.0f)), Vec2()));
    attacker.setDestroyType(3);
    VxPObjectAsset::applyContactDamage(&attacker, victim);
    EXPECT_EQ(victim->state(), 0);
    victim->update(0.0f);
    EXPECT_EQ(victim->state(), 4);
    EXPECT_EQ(child->state(), 4); // dying reaches the child objects
    EXPECT_FALSE(victim->hasPendingDeath());
}

// --- idle sound ----------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, IdleSoundFadesWithTheDistanceFromTheScreenCentre)
{
    // The fade is linear over a range of 868 pixels, half the window width plus 300. At distance
    // 434 the volume is 1 - 434 / 868 = 0.5, and at 868 the sound is no longer played.
    const std::string path = testsupport::scratchPath("asset-idle.wav");
    ASSERT_TRUE(testsupport::writeToneWav(path, 2.0));
    auto sound = makeModel<ToneSound>();
    sound->tonePath = path;
    auto model = placed<SoundingObjectModel>(makeModel<VxModelAsset>(), Vec2(568.0f, 320.0f));
    // Set before the object is built, which is asked for its idle sound right afterwards.
    model->sound = sound;
    m_field->setPosition(Vec2(-100.0f, 0.0f));
    TestObject* object = onField(model);
    VxSound* idle = object->idleSound();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->group(), 1);

    // The window centre in game-field space is (668, 320).
    object->setPosition(Vec2(668.0f, 320.0f));
    object->update(0.1f);
    EXPECT_EQ(idle->state(), 1);
    EXPECT_TRUE(idle->isLoop());
    EXPECT_FLOAT_EQ(idle->volume(), 1.0f);

    object->setPosition(Vec2(668.0f - 434.0f, 320.0f)); // half of 568 + 300
    object->update(0.1f);
    EXPECT_FLOAT_EQ(idle->volume(), 0.5f);

    object->setPosition(Vec2(668.0f + 868.0f, 320.0f));
    object->update(0.1f);
    EXPECT_EQ(idle->state(), 0);

    // Only an idle object plays it.
    object->setPosition(Vec2(668.0f, 320.0f));
    // The object is back at the centre, where the volume would be full, so the silence comes from
    // the state alone.
    object->setState(1);
    object->update(0.1f);
    EXPECT_EQ(idle->state(), 0);
    std::remove(path.c_str());
}

// --- removal -------------------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, StateSevenRunsTheRemovalCallbacksOnceThenTheBodyGoes)
{
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2()), "object");
    // The body count of 1 below makes sure that there is a body to lose, as the default settings
    // give one.
    object->initPhysics(m_world.get(), 1, 0);
    ASSERT_EQ(m_world->GetBodyCount(), 1);
    int owner = 0;
    // The address of owner is used purely as an identity for the target. The callback notes
    // whether the body still exists, which pins the order: callbacks first, body second.
    object->addCallback(VxPObjectAsset::kCallbackRemoval, &owner, [&](VxPObjectAsset* self, VxPObjectAsset* other) {
        m_log.push_back(std::string("removed ") + (other ? "with other" : "alone") +
                        (self->getBody() ? " with body" : " without body"));
    });
    object->addCallback(VxPObjectAsset::kCallbackContact, &owner,
                        [&](VxPObjectAsset*, VxPObjectAsset*) { m_log.push_back("contact"); });
    // An entry with a null target leaves no line in the log, so it does not run.
    object->addCallback(VxPObjectAsset::kCallbackRemoval, nullptr,
                        [&](VxPObjectAsset*, VxPObjectAsset*) { m_log.push_back("without target"); });
    object->setState(7);
    // The second call finds the object already in state 7 and must not repeat anything. The
    // callbacks are gone by then, including the contact one, which never ran.
    object->setState(7);
    EXPECT_EQ(m_log, (std::vector<std::string>{"removed alone with body"}));
    EXPECT_TRUE(object->callbacks().empty());
    EXPECT_EQ(object->getBody(), nullptr);
    EXPECT_EQ(m_world->GetBodyCount(), 0);
}

TEST_F(VxPObjectAssetTest, RemoveCallbackTakesTheFirstEntryOfTheTarget)
{
    TestObject* object = onField(placed(makeModel<VxModelAsset>(), Vec2()), "object");
    int first = 0;
    int second = 0;
    // The inner lambda copies the text, because it runs long after the string passed to note has
    // gone. The log is reached through the fixture.
    auto note = [&](const std::string& text) {
        return [&, text](VxPObjectAsset*, VxPObjectAsset*) { m_log.push_back(text); };
    };
    object->addCallback(VxPObjectAsset::kCallbackContact, &first, note("a"));
    object->addCallback(VxPObjectAsset::kCallbackContact, &second, note("b"));
    object->addCallback(VxPObjectAsset::kCallbackContact, &first, note("c"));
    object->removeCallback(&first);
    // Calling the handler directly fires the contact callbacks without a world. The null partner
    // is logged as "?". Entry "c" still runs although it has the same target as "a", since one
    // call removes one entry.
    object->beginContact(nullptr, nullptr, 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"object begin ? 0", "b", "c"}));
}

// The object that is going away must not get an end call for its own removal, while its partner
// must, or it would go on believing in the contact. Both ways out are tried: state 7, and removal
// from the field.
TEST_F(VxPObjectAssetTest, RemovingAnObjectThatTouchesAnotherTellsOnlyTheOther)
{
    for (bool byState : {true, false}) {
        SCOPED_TRACE(byState ? "state 7" : "removed from the field");
        m_log.clear();
        TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(0.0f, 0.0f)), "object");
        object->setCollisionType(1);
        object->initPhysics(m_world.get(), 1, 0);
        auto* other = new TestObject(nullptr, &m_log, "other");
        dynamicBox(other, Vec2(0.0f, 0.0f));
        step();
        // Makes sure the two really touch before the removal; otherwise there would be no contact
        // to end.
        ASSERT_NE(std::find(m_log.begin(), m_log.end(), "object begin other 1"), m_log.end());
        m_log.clear();
        if (byState) {
            object->setState(7);
            EXPECT_EQ(object->getBody(), nullptr);
            // Gives the object an update after its body has gone, so that a late second report
            // would show in the log.
            m_field->update(0.0f);
        } else {
            m_field->removeChild(object, true);
        }
        EXPECT_EQ(m_log, (std::vector<std::string>{"other end object"}));
        // In the other case the object was removed above and its pointer may no longer be used.
        if (byState)
            m_field->removeChild(object, true);
        // Steps the world with the object gone. A fixture or contact left behind would lead the
        // listener to a dead object here.
        step();
        step();
        m_world->DestroyBody(other->getBody());
        other->release();
    }
}

// Inside a step the state changes at once, but Box2D cannot destroy a body while the world is
// locked. The body therefore survives until update, after which the partner's is the one left.
TEST_F(VxPObjectAssetTest, StateSevenInsideTheStepDestroysTheBodyAtTheNextUpdate)
{
    TestObject* object = onField(placed(assetWithShape(box(40.0f)), Vec2(0.0f, 0.0f)), "object");
    object->setCollisionType(1);
    object->initPhysics(m_world.get(), 1, 0);
    auto* other = new TestObject(nullptr, &m_log, "other");
    dynamicBox(other, Vec2(0.0f, 0.0f));
    object->addCallback(VxPObjectAsset::kCallbackContact, this,
                        [](VxPObjectAsset* self, VxPObjectAsset*) { self->setState(7); });
    step();
    EXPECT_EQ(object->state(), 7);
    EXPECT_NE(object->getBody(), nullptr);
    object->update(0.0f);
    EXPECT_EQ(object->getBody(), nullptr);
    EXPECT_EQ(m_world->GetBodyCount(), 1);
    m_world->DestroyBody(other->getBody());
    other->release();
}

// --- contact listener ----------------------------------------------------------------------------

TEST_F(VxPObjectAssetTest, ContactListenerTellsFixtureAFirstAndBothWithFlagOne)
{
    auto* a = new TestObject(nullptr, &m_log, "a");
    auto* b = new TestObject(nullptr, &m_log, "b");
    // The centres are 10 pixels or half a metre apart and the boxes are 1 metre wide, so they
    // overlap from the first step.
    b2Body* bodyA = dynamicBox(a, Vec2(0.0f, 0.0f));
    b2Body* bodyB = dynamicBox(b, Vec2(10.0f, 0.0f));
    step();
    ASSERT_NE(m_world->GetContactList(), nullptr);
    const b2Contact* contact = m_world->GetContactList();
    // Which body supplies fixture A is Box2D's choice, so it is read from the contact and the
    // expected lines are built from it.
    const std::string first = contact->GetFixtureA()->GetBody() == bodyA ? "a" : "b";
    const std::string second = first == "a" ? "b" : "a";
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], first + " begin " + second + " 1");
    EXPECT_EQ(m_log[1], second + " begin " + first + " 1");
    for (std::size_t i = 2; i < m_log.size(); i += 2) {
        EXPECT_EQ(m_log[i], first + " presolve " + second + " enabled");
        EXPECT_EQ(m_log[i + 1], second + " presolve " + first + " enabled");
    }

    m_log.clear();
    // SetTransform takes metres, so this puts the body far out of reach and the next step ends the
    // contact.
    bodyB->SetTransform(b2Vec2(100.0f, 0.0f), 0.0f);
    step();
    EXPECT_EQ(m_log, (std::vector<std::string>{first + " end " + second, second + " end " + first}));

    m_world->DestroyBody(bodyA);
    m_world->DestroyBody(bodyB);
    a->release();
    b->release();
}

// The three steps take the pair through begin, pre-solve and end. The named object must stay
// silent too, although its own fixture does carry a pointer.
TEST_F(VxPObjectAssetTest, ContactListenerIgnoresFixturesWithoutAnObject)
{
    auto* a = new TestObject(nullptr, &m_log, "a");
    b2Body* bodyA = dynamicBox(a, Vec2(0.0f, 0.0f));
    b2Body* anonymous = dynamicBox(nullptr, Vec2(10.0f, 0.0f));
    step();
    step();
    anonymous->SetTransform(b2Vec2(100.0f, 0.0f), 0.0f);
    step();
    EXPECT_TRUE(m_log.empty());
    m_world->DestroyBody(bodyA);
    m_world->DestroyBody(anonymous);
    a->release();
}

TEST_F(VxPObjectAssetTest, ASensorGetsBeginAndEndButNoPreSolve)
{
    auto* sensor = new TestObject(nullptr, &m_log, "sensor");
    auto* mover = new TestObject(nullptr, &m_log, "mover");
    b2Body* sensorBody = dynamicBox(sensor, Vec2(0.0f, 0.0f), true);
    b2Body* moverBody = dynamicBox(mover, Vec2(10.0f, 0.0f));
    step();
    step();
    moverBody->SetTransform(b2Vec2(100.0f, 0.0f), 0.0f);
    step();
    std::vector<std::string> kinds;
    for (const std::string& line : m_log)
        kinds.push_back(line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1));
    // Each event appears twice because both objects are told. Box2D does not solve contacts with a
    // sensor, so no pre-solve comes between, even with a second step in contact.
    EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "begin", "end", "end"}));
    m_world->DestroyBody(sensorBody);
    m_world->DestroyBody(moverBody);
    sensor->release();
    mover->release();
}

// The ground is 20 metres wide with its top at y = 10. The faller's centre is at 10.25 and its
// half height 0.5, so it begins a quarter of a metre deep and touches in the very first step.
TEST_F(VxPObjectAssetTest, APreSolveThatDisablesTheContactAffectsThatStepOnly)
{
    auto* ground = onField(placed(assetWithShape(box(400.0f)), Vec2(0.0f, 0.0f)), "ground");
    ground->setCollisionType(1);
    ground->initPhysics(m_world.get(), 1, 0);
    auto* faller = new TestObject(nullptr, &m_log, "faller");
    b2Body* body = dynamicBox(faller, Vec2(0.0f, 205.0f));
    body->SetLinearVelocity(b2Vec2(0.0f, -6.0f));
    faller->m_disableNextPreSolve = true;
    step();
    const float afterDisabledStep = body->GetLinearVelocity().y;
    EXPECT_FLOAT_EQ(afterDisabledStep, -6.0f); // nothing pushed back
    step();
    // The contact is enabled again in the second step, so the solver now slows the fall.
    EXPECT_GT(body->GetLinearVelocity().y, afterDisabledStep);
    std::vector<std::string> presolves;
    for (const std::string& line : m_log) {
        // Keeps the faller's lines alone. The ground's line for the first step may be written
        // after the faller has disabled the contact, and its wording would then depend on which of
        // them is told first.
        if (line.rfind("faller presolve", 0) == 0)
            presolves.push_back(line);
    }
    ASSERT_GE(presolves.size(), 2u);
    EXPECT_EQ(presolves[1], "faller presolve ground enabled");
    m_world->DestroyBody(body);
    faller->release();
}
