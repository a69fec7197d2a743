/*
 * Checks the component models for moving, motors, sliding, forced movement and rotation mapping
 * against fixed expectations. One test feeds a table of expected attribute lines and getters
 * through a shared check, row by row. The others work on single models: velocities are loaded from
 * hand-packed msgpack records and judged by their empty flags, and the affected asset text is read
 * as a number. The key table has to be installed before a record is packed, because records carry
 * key ids instead of names. The controller is a singleton, so its models are cleared around each
 * test.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxTypeHash.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/components/VxBaseModelComponentMotor.h"
#include "models/components/VxBaseModelComponentMove.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentSlide.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

class VxMovementComponentModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clearing here as well as in TearDown means a test doesn't depend on whatever ran before
        // it having cleaned up the shared controller.
        VxModelController::getInstance()->clearAllModels();
        // The record packed in MoveVelocitiesArePresentOnceTheDataGivesThem looks up key ids for
        // both velocity names, so they have to be in the table by then.
        installStandardKeys({"Self", "Linear Velocity", "Angular Velocity"});
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    static std::shared_ptr<VxModelComponentMove> newMove()
    {
        // The cast is unchecked and relies on the factory really building a VxModelComponentMove.
        // The tests need the derived type to reach the velocity getters.
        return std::static_pointer_cast<VxModelComponentMove>(createVxModelComponentMove());
    }
};

// The three answers of a move model: X, Y, angular.
std::string presence(const VxModelComponentMove& move)
{
    // A present part gives its letter and an absent one a dash, so a move with just an X velocity
    // gives "x--". The first piece is wrapped in std::string because two plain string literals
    // can't be joined with +.
    return std::string(move.hasLinearVelocityX() ? "x" : "-") + (move.hasLinearVelocityY() ? "y" : "-") +
           (move.hasAngularVelocity() ? "a" : "-");
}

} // namespace

// An attribute added, renamed or given another default in one of these five models needs its row
// changed too. "Froce Min" is the attribute's actual name although its getter is forceMin, so a
// lookup by name must keep that spelling. "Affected asset" is listed under two getters because the
// text and the number both come from that one attribute.
TEST_F(VxMovementComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    using Move = VxModelComponentMove;
    using Motor = VxModelComponentMotor;
    using Slide = VxModelComponentSlide;
    using Forced = VxModelComponentForcedMovement;
    using Mapper = VxModelComponentRotationMapper;
    // The columns are class name, display name, type hash function, base class hash, attribute
    // lines, and getters paired with the attribute they read. Move and Motor give a base class
    // hash, the other three rows give 0. VX_FLOAT_RANGE is joined to the neighbouring literals at
    // compile time, so default and range form one line.
    const ComponentModelCase cases[] = {
        {"VxModelComponentMove",
         "Advanced Move",
         &Move::staticTypeHash,
         typeHashOf<VxBaseModelComponentMove>(),
         {"Collision Shape: VxAttributeShape", "Animation: VxAttributeAnimation", "Sound: VxAttributeSound",
          "Activate On Release: VxAttributeBool = false", "Forced Switch Button: VxAttributeBool = false",
          "Linear Velocity: VxAttributePoint = (0, 0)",
          "Angular Velocity: VxAttributeFloat = 0" VX_FLOAT_RANGE " empty",
          "Mathematical Operation: VxAttributeStringList = \"\"", "Event: VxAttributeStringList = \"\"",
          "Affected asset: VxAttributeStringList = \"\"", "Timeout: VxAttributeFloat = 0" VX_FLOAT_RANGE},
         {VX_GETTER(Move, "Collision Shape", collisionShape), VX_GETTER(Move, "Animation", animation),
          VX_GETTER(Move, "Sound", sound), VX_GETTER(Move, "Activate On Release", activateOnRelease),
          VX_GETTER(Move, "Forced Switch Button", forcedSwitchButton),
          VX_GETTER(Move, "Linear Velocity", linearVelocity), VX_GETTER(Move, "Angular Velocity", angularVelocity),
          VX_GETTER(Move, "Mathematical Operation", mathematicalOperation), VX_GETTER(Move, "Event", event),
          VX_GETTER(Move, "Affected asset", affectedAsset), VX_GETTER(Move, "Affected asset", affectedAssetId),
          VX_GETTER(Move, "Timeout", timeout)}},
        {"VxModelComponentMotor",
         "Motor",
         &Motor::staticTypeHash,
         typeHashOf<VxBaseModelComponentMotor>(),
         {"Linear Velocity: VxAttributePoint = (0, 0)", "Angular Velocity: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Event: VxAttributeStringList = \"\"", "Linear Multiplier: VxAttributePoint = (1, 1)",
          "Angular Multiplier: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Affected asset: VxAttributeStringList = \"\""},
         {VX_GETTER(Motor, "Linear Velocity", linearVelocity), VX_GETTER(Motor, "Angular Velocity", angularVelocity),
          VX_GETTER(Motor, "Event", event), VX_GETTER(Motor, "Linear Multiplier", linearMultiplier),
          VX_GETTER(Motor, "Angular Multiplier", angularMultiplier), VX_GETTER(Motor, "Affected asset", affectedAsset),
          VX_GETTER(Motor, "Affected asset", affectedAssetId)}},
        {"VxModelComponentSlide",
         "Slide",
         &Slide::staticTypeHash,
         0,
         {"Collision Shape: VxAttributeShape", "Animation: VxAttributeAnimation", "Event: VxAttributeStringList = \"\"",
          "Slide Sound: VxAttributeSound"},
         {VX_GETTER(Slide, "Collision Shape", collisionShape), VX_GETTER(Slide, "Animation", animation),
          VX_GETTER(Slide, "Event", event), VX_GETTER(Slide, "Slide Sound", slideSound)}},
        {"VxModelComponentForcedMovement",
         "Forced Movement",
         &Forced::staticTypeHash,
         0,
         {"Froce Min: VxAttributeFloat = 3" VX_FLOAT_RANGE, "Force Max: VxAttributeFloat = 10" VX_FLOAT_RANGE,
          "Force Increase: VxAttributeFloat = 0.1" VX_FLOAT_RANGE},
         {VX_GETTER(Forced, "Froce Min", forceMin), VX_GETTER(Forced, "Force Max", forceMax),
          VX_GETTER(Forced, "Force Increase", forceIncrease)}},
        {"VxModelComponentRotationMapper",
         "Rotation Mapper",
         &Mapper::staticTypeHash,
         0,
         {"Animation: VxAttributeAnimation"},
         {VX_GETTER(Mapper, "Animation", animation)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }

    auto slide = std::static_pointer_cast<VxModelComponentSlide>(createVxModelComponentSlide());
    // With no shape resource assigned the getter gives null, not a default shape, so a caller has
    // to test the pointer.
    EXPECT_EQ(slide->collisionShape(), nullptr);
}

TEST_F(VxMovementComponentModelsTest, MoveVelocitiesArePresentOnceTheDataGivesThem)
{
    auto fresh = newMove();
    // Nothing counts as present yet, although the table above lists the defaults as (0, 0) and 0:
    // a zero velocity and a missing one are different states.
    EXPECT_EQ(presence(*fresh), "---");
    auto* linear = static_cast<VxAttributePoint*>(fresh->attribute("Linear Velocity"));
    // A part is absent when emptiness is allowed and its empty flag is set; both halves are
    // needed, as the strict model at the end of this test shows.
    EXPECT_TRUE(linear->emptyAllowed());
    EXPECT_TRUE(linear->isXEmpty() && linear->isYEmpty());

    // Records whose empty flags are cleared, each part alone and all.
    const struct {
        // The flags say what is missing and the text says what is there, so they run opposite
        // ways: false, true, true expects "x--".
        const char* what;
        bool xEmpty, yEmpty, angularEmpty;
        const char* presence;
    } cases[] = {
        {"all given", false, false, false, "xya"},
        {"only x", false, true, true, "x--"},
        {"only y", true, false, true, "-y-"},
        {"only the angular velocity", true, true, false, "--a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each row keeps the flags loaded by the previous row from deciding this
        // one.
        auto move = newMove();
        msgpack::object_handle record = packed([&](Packer& p) {
            // A msgpack map states its number of pairs up front, so this 2 and the inner 3 and 2
            // must match the pairs packed after them, or the reader takes the following items for
            // the wrong entries.
            p.pack_map(2);
            p.pack(keyIdForUnpacking("Linear Velocity"));
            p.pack_map(3);
            p.pack(keyIdForUnpacking("value"));
            p.pack(std::vector<float>{1.5f, -2.0f});
            p.pack(keyIdForUnpacking("isXEmpty"));
            p.pack(c.xEmpty);
            p.pack(keyIdForUnpacking("isYEmpty"));
            p.pack(c.yEmpty);
            p.pack(keyIdForUnpacking("Angular Velocity"));
            p.pack_map(2);
            p.pack(keyIdForUnpacking("value"));
            p.pack(0.5f);
            p.pack(keyIdForUnpacking("isEmpty"));
            p.pack(c.angularEmpty);
        });
        // The handle owns the memory of the decoded objects, so it has to outlive the reading done
        // through this context.
        move->unpackAttributes(VxPackContext::fromObject(record.get()));
        EXPECT_EQ(presence(*move), c.presence);
        // The stored numbers come back even for parts flagged empty: in the row with just the
        // angular velocity this is still (1.5, -2). Code that cares must ask the has methods
        // first. The values are exact in binary, so plain equality is enough.
        EXPECT_EQ(shown(move->linearVelocity()), "(1.5, -2)");
        EXPECT_EQ(move->angularVelocity(), 0.5f);
    }

    // Without emptiness allowed, a set empty flag does not count.
    auto strict = newMove();
    auto* strictLinear = static_cast<VxAttributePoint*>(strict->attribute("Linear Velocity"));
    auto* strictAngular = static_cast<VxAttributeFloat*>(strict->attribute("Angular Velocity"));
    // Emptiness is forbidden first and the flags are set afterwards, which leaves a flag that is
    // on but has no effect.
    strictLinear->setEmptyAllowed(false, true);
    strictLinear->setAxisEmpty(0, true);
    strictLinear->setAxisEmpty(1, true);
    strictAngular->setEmptyAllowed(false);
    strictAngular->setEmpty(true);
    // This proves the flag was really stored, so the "xya" below comes from the allowed setting
    // and not from a refused setEmpty.
    EXPECT_TRUE(strictAngular->isEmptyFlag());
    EXPECT_EQ(presence(*strict), "xya");
}

TEST_F(VxMovementComponentModelsTest, AffectedAssetIdIsTheLeadingNumberOfItsText)
{
    // Leading blanks are skipped, a sign is kept and reading stops at the first character that
    // isn't a digit, so "42ab" gives 42. Text without a number in front gives 0 and raises no
    // error.
    const struct {
        const char* text;
        std::int32_t id;
    } cases[] = {
        {"42", 42}, {" 42", 42}, {"42ab", 42}, {"-3", -3}, {"", 0}, {"ab", 0},
    };
    auto move = newMove();
    auto motor = std::static_pointer_cast<VxModelComponentMotor>(createVxModelComponentMotor());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Move and motor go through the same texts so that their two getters can't drift apart.
        // Both models are reused, each row overwriting the text of the last.
        static_cast<VxAttributeStringList*>(move->attribute("Affected asset"))->setValue(c.text, true);
        static_cast<VxAttributeStringList*>(motor->attribute("Affected asset"))->setValue(c.text, true);
        EXPECT_EQ(move->affectedAssetId(), c.id);
        EXPECT_EQ(motor->affectedAssetId(), c.id);
    }
}
