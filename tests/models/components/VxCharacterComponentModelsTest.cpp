/*
 * Checks the component models for character gameplay settings, jumping and moving. One test
 * compares whole classes with a table of expected attributes, type hashes and getters. The other
 * follows the collision polygon that a jump or move model creates for itself: it enters the model
 * store together with its model, survives connection records that leave it in place, and is
 * released once a record names another polygon. The helpers build those records and ask the store
 * whether a polygon is registered.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxTypeHash.h"
#include "core/attributes/VxAttributePoint.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/components/VxBaseModelComponentCharacterGameplaySettings.h"
#include "models/components/VxBaseModelComponentIsoJump.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMove.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

// Empties the shared model store around each test, so polygons registered by one test cannot be
// found by the next.
class VxCharacterComponentModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        // The keys have to be installed before a record is packed, because connectionsRecord turns
        // "Collision Shape" and "Animation" into key ids.
        installStandardKeys({"Self", "Collision Shape", "Animation"});
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// The collision shape of a jump or move model.
std::shared_ptr<VxModelPolygon> shapeOf(const VxModel& model)
{
    // The cast is unchecked, so the model must have a shape attribute of this name. The result is
    // a strong reference: a caller that keeps it also keeps the polygon alive, which matters for
    // the expiry checks below.
    return static_cast<const VxAttributeShape*>(model.attribute("Collision Shape"))->value();
}

// Asks the store in two ways, by type and by id, and fails the running test if the answers differ.
// The list holds polygons, so the question makes sense for a polygon only, and model must not be
// null because its id is read.
bool isRegistered(const std::shared_ptr<VxModel>& model)
{
    VxModelController* store = VxModelController::getInstance();
    const auto polygons = store->getModelsOfType(VxModelPolygon::staticTypeHash());
    const bool listed = std::find(polygons.begin(), polygons.end(), model) != polygons.end();
    EXPECT_EQ(store->getModel(model->id()) == model, listed);
    return listed;
}

// A connections record: "id" and, when the shape id is given, "Collision
// Shape" naming it; "Animation" naming nothing in any case.
msgpack::object_handle connectionsRecord(std::uint32_t id, const std::uint32_t* shape)
{
    return packed([&](Packer& p) {
        // The map size has to equal the number of pairs that follow: "id" and "Animation" make
        // two, the optional shape a third.
        p.pack_map(shape ? 3 : 2);
        p.pack(keyIdForUnpacking("id"));
        p.pack(id);
        p.pack(keyIdForUnpacking("Animation"));
        // An empty map stands for an entry that is present but names no model.
        p.pack_map(0);
        if (shape) {
            p.pack(keyIdForUnpacking("Collision Shape"));
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(*shape);
        }
    });
}

} // namespace

// The expected lines are in attribute order and include type, default value and range, so adding,
// moving or retyping an attribute in a model means changing its row here. Each getter is paired
// with the attribute it belongs to.
TEST_F(VxCharacterComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    using Settings = VxModelComponentCharacterGameplaySettings;
    using Jump = VxModelComponentIsoJump;
    // VX_FLOAT_RANGE directly follows a string literal, so the compiler joins both into one line
    // of text. A comma between them would turn the range into an entry of its own.
    const ComponentModelCase cases[] = {
        {"VxModelComponentCharacterGameplaySettings",
         "Character Gameplay Settings",
         &Settings::staticTypeHash,
         typeHashOf<VxBaseModelComponentCharacterGameplaySettings>(),
         {"Max Speed: VxAttributePoint = (27, 0)", "Bounce Force: VxAttributePoint = (0, 50)",
          "Jump Force: VxAttributePoint = (0, 0)", "Jump Timeout: VxAttributeFloat = 0.25" VX_FLOAT_RANGE,
          "Jump Counter: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Ground Threshold: VxAttributeFloat = 0.01" VX_FLOAT_RANGE, "Jump From Ground: VxAttributeBool = false",
          "Left Lean Force: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Right Lean Force: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Platform Friction: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Rotation Drag: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Air Drag: VxAttributePoint = (1, 1)",
          "Direct Movement: VxAttributeBool = false", "Forced Movement: VxAttributeBool = true",
          "Fixed Rotation: VxAttributeBool = false", "Image Direction: VxAttributeBool = false"},
         {VX_GETTER(Settings, "Max Speed", maxSpeed), VX_GETTER(Settings, "Bounce Force", bounceForce),
          VX_GETTER(Settings, "Jump Force", jumpForce), VX_GETTER(Settings, "Jump Timeout", jumpTimeout),
          VX_GETTER(Settings, "Jump Counter", jumpCounter), VX_GETTER(Settings, "Ground Threshold", groundThreshold),
          VX_GETTER(Settings, "Jump From Ground", jumpFromGround),
          VX_GETTER(Settings, "Left Lean Force", leftLeanForce),
          VX_GETTER(Settings, "Right Lean Force", rightLeanForce),
          VX_GETTER(Settings, "Platform Friction", platformFriction),
          VX_GETTER(Settings, "Rotation Drag", rotationDrag), VX_GETTER(Settings, "Air Drag", airDrag),
          VX_GETTER(Settings, "Direct Movement", directMovement),
          VX_GETTER(Settings, "Forced Movement", forcedMovement), VX_GETTER(Settings, "Fixed Rotation", fixedRotation),
          VX_GETTER(Settings, "Image Direction", imageDirection)}},
        {"VxModelComponentIsoJump",
         "Ghost Jump",
         &Jump::staticTypeHash,
         typeHashOf<VxBaseModelComponentIsoJump>(),
         {"Jump Velocity: VxAttributePoint = (0, 50)", "Jump Gravity: VxAttributePoint = (0, 100)",
          "Jump Speed: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Jump Duration: VxAttributeFloat = 0.75" VX_FLOAT_RANGE,
          "Jump Timeout: VxAttributeFloat = 0.25" VX_FLOAT_RANGE, "Jump Count: VxAttributeFloat = 1" VX_FLOAT_RANGE,
          "Continuous Jump: VxAttributeBool = false", "Activate On Release: VxAttributeBool = false",
          "Event: VxAttributeStringList = \"\"", "Syncronize Animation: VxAttributeBool = false",
          "Collision Shape: VxAttributeShape", "Animation: VxAttributeAnimation", "Ground: VxAttributeAnimation",
          "Jump Sound: VxAttributeSound", "Double Jump Sound: VxAttributeSound"},
         {VX_GETTER(Jump, "Jump Velocity", jumpVelocity), VX_GETTER(Jump, "Jump Gravity", jumpGravity),
          VX_GETTER(Jump, "Jump Speed", jumpSpeed), VX_GETTER(Jump, "Jump Duration", jumpDuration),
          VX_GETTER(Jump, "Jump Timeout", jumpTimeout), VX_GETTER(Jump, "Jump Count", jumpCount),
          VX_GETTER(Jump, "Continuous Jump", continuousJump), VX_GETTER(Jump, "Activate On Release", activateOnRelease),
          VX_GETTER(Jump, "Event", event), VX_GETTER(Jump, "Syncronize Animation", syncronizeAnimation),
          VX_GETTER(Jump, "Collision Shape", collisionShape), VX_GETTER(Jump, "Animation", animation),
          VX_GETTER(Jump, "Ground", ground), VX_GETTER(Jump, "Jump Sound", jumpSound),
          VX_GETTER(Jump, "Double Jump Sound", doubleJumpSound)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }

    // The gameplay settings leave every variable value at 0 (golden lines
    // show those of numbers, not of points).
    auto settings = createVxModelComponentCharacterGameplaySettings();
    for (const VxBaseAttribute* attribute : settings->attributes()) {
        // The type check has to come before the cast, since the list mixes points with floats and
        // bools. Four attributes pass it: "Max Speed", "Bounce Force", "Jump Force" and "Air
        // Drag".
        if (attribute->typeHash() == VxAttributePoint::staticTypeHash()) {
            const engine::Vec2 variable = static_cast<const VxAttributePoint*>(attribute)->variableValue();
            EXPECT_TRUE(variable.x == 0 && variable.y == 0) << attribute->name();
        }
    }
}

// Takes two models of each class through the life of their own polygon. The first is registered in
// the store and the second is not, which shows that replacing the polygon works either way.
TEST_F(VxCharacterComponentModelsTest, JumpAndMoveOwnAPolygonUntilTheConnectionsNameAnother)
{
    // The store is not emptied between the two rounds, so the checks look for particular polygons
    // and do not count them.
    for (VxModelCreator create : {&createVxModelComponentIsoJump, &createVxModelComponentMove}) {
        std::shared_ptr<VxModel> first = create();
        SCOPED_TRACE(first->className());
        std::shared_ptr<VxModel> second = create();
        std::shared_ptr<VxModelPolygon> own = shapeOf(*first);
        ASSERT_TRUE(own);
        ASSERT_TRUE(shapeOf(*second));
        // Each model creates a polygon of its own; a shared default would let a change to one
        // model affect the other.
        EXPECT_NE(shapeOf(*second), own);
        EXPECT_EQ(own->className(), "VxModelPolygon");
        // Creating a model leaves its polygon outside the store; it gets in when the model is
        // added.
        EXPECT_FALSE(isRegistered(own));

        // Registering the model registers the polygon it refers to.
        VxModelController* store = VxModelController::getInstance();
        store->addModel(first, -1);
        EXPECT_TRUE(isRegistered(own));

        // A pass without the shape, or naming the polygon it has, keeps it.
        const std::uint32_t ownId = own->id();
        // The cast gives both list elements the same pointer type, without which the braced list
        // could not be deduced. The null pointer makes a record with no shape entry, and &ownId
        // makes one that names the current polygon.
        for (const std::uint32_t* shape : {static_cast<const std::uint32_t*>(nullptr), &ownId}) {
            msgpack::object_handle record = connectionsRecord(first->id(), shape);
            first->unpackConnections(VxPackContext::fromObject(record.get()));
            EXPECT_EQ(shapeOf(*first), own);
            EXPECT_TRUE(isRegistered(own));
        }

        // A pass naming another polygon takes the own one out of the store.
        auto named = addNewModel<VxModelPolygon>("Named");
        const std::uint32_t namedId = named->id();
        msgpack::object_handle record = connectionsRecord(first->id(), &namedId);
        first->unpackConnections(VxPackContext::fromObject(record.get()));
        EXPECT_EQ(shapeOf(*first), named);
        EXPECT_TRUE(isRegistered(named));
        EXPECT_FALSE(isRegistered(own));
        // The replaced polygon must also forget the attribute that pointed to it, not just leave
        // the store.
        EXPECT_TRUE(own->referringAttributes().empty());
        // The local reference is the last one expected to remain. The weak pointer is taken first,
        // so that after the reset it can tell whether something else still holds the polygon.
        std::weak_ptr<VxModelPolygon> gone = own;
        own.reset();
        EXPECT_TRUE(gone.expired());

        // The second model was never registered: its own polygon is left
        // alone by the store and dropped all the same.
        std::weak_ptr<VxModelPolygon> secondOwn = shapeOf(*second);
        // The record still carries the first model's id; what counts here is its shape entry,
        // which the second model follows just the same.
        second->unpackConnections(VxPackContext::fromObject(record.get()));
        EXPECT_EQ(shapeOf(*second), named);
        EXPECT_TRUE(secondOwn.expired());
        // Use by an unregistered model must not take the named polygon out of the store.
        EXPECT_TRUE(isRegistered(named));
    }
}
