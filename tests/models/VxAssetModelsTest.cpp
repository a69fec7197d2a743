/*
 * Tests the asset models: a bare asset, a character, an obstacle and a power-up. Table rows pin
 * the attribute list of each class and the number parsed from the collision group text; single
 * tests cover collision shapes, idle animations and gameplay overrides. A test typically looks an
 * attribute up by its name, casts it to the expected type, changes it and reads the effect back
 * through the asset's own methods. Models are kept by one shared controller, so the fixtures empty
 * it before each test and a count of polygons starts from zero. Listeners live on the stack and
 * are removed before they go out of scope.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/CaseName.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// The range text of a float over the full range.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// Describes a float in its default state: zero, over the full float range. An attribute that
// starts out empty needs the marker added by the caller, as the Ground Threshold row does with "
// empty".
std::string floatLine(const std::string& name)
{
    return name + ": VxAttributeFloat = 0" + kFull;
}

// The value defaults to false because the flags in the rows below start out off, apart from Cast
// Shadow, which passes true.
std::string flagLine(const std::string& name, bool value = false)
{
    return name + ": VxAttributeBool = " + (value ? "true" : "false");
}

// The quotes hold the current choice. The options of the list are no part of the line, so these
// rows do not notice a change to them.
std::string choiceLine(const std::string& name)
{
    return name + ": VxAttributeStringList = \"\"";
}

std::string textLine(const std::string& name)
{
    return name + ": VxAttributeString = \"\"";
}

std::string pointLine(const std::string& name)
{
    return name + ": VxAttributePoint = (0, 0)";
}

// Such a line carries the type name and no value. The rows therefore prove the position and type
// of an animation, sound or shape attribute, but not that it starts out null; the tests further
// down check that for some of them.
std::string reference(const std::string& name, const std::string& kind)
{
    return name + ": " + kind;
}

// One class with its expected description. The comparison is by exact text, so a row breaks on a
// renamed attribute, a changed type, a changed default or a changed range.
struct AssetGolden {
    const char* className;
    // The creators are free functions without state, so a plain function pointer will do. They
    // return the base type, which is why the test first checks className() to see what was really
    // built.
    std::shared_ptr<VxModel> (*creator)();
    const char* defaultName;
    // Just the lines a class adds after the three attributes common to all rows, in the order in
    // which the model lists them.
    std::vector<std::string> own;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// its type. Without it a failing row would be printed as raw bytes.
void PrintTo(const AssetGolden& c, std::ostream* os)
{
    *os << c.className;
}

class AssetAttributes : public testing::TestWithParam<AssetGolden> {
protected:
    // Clearing on both sides makes a test independent of models left by an earlier one and leaves
    // none behind for the next, whatever order the tests run in.
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(AssetAttributes, InOrderWithDefaults)
{
    const AssetGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    EXPECT_TRUE(model->isKindOf(VxModelAsset::staticTypeHash()));
    EXPECT_TRUE(model->isKindOf(VxModelCompound::staticTypeHash()));
    // The three common lines come first and differ between rows just in the default name, such as
    // "Obstacle" for an obstacle and "" for a bare asset. Whole vectors are compared, so two
    // swapped attributes fail as surely as a wrong default.
    std::vector<std::string> expected = {"Name: VxAttributeString = \"" + std::string(c.defaultName) + "\"",
                                         reference("Collision Shape", "VxAttributeShape"),
                                         choiceLine("Collision Group")};
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    EXPECT_EQ(describeAttributes(*model), expected);
    // The copy is held against the same expected list and not against the original, so a copy that
    // lost an attribute, a default or the empty mark shows up by itself.
    EXPECT_EQ(describeAttributes(*model->clone(false, false)), expected);
}

// The bare asset has no lines of its own, so its description has to end after Collision Group.
// When a class gains an attribute, add its line at the place where the class lists it: the
// position counts, not just the presence.
INSTANTIATE_TEST_SUITE_P(Rows, AssetAttributes,
                         testing::Values(AssetGolden{"VxModelAsset", createVxModelAsset, "", {}},
                                         AssetGolden{"VxModelAssetCharacter",
                                                     createVxModelAssetCharacter,
                                                     "",
                                                     {reference("Default Animation", "VxAttributeAnimation"),
                                                      reference("Shooting Animation", "VxAttributeAnimation"),
                                                      reference("Bullet Animation", "VxAttributeAnimation"),
                                                      reference("Jump Animation", "VxAttributeAnimation"),
                                                      reference("Move Animation", "VxAttributeAnimation"),
                                                      reference("Defeated Animation", "VxAttributeAnimation"),
                                                      reference("Jump Sound", "VxAttributeSound"),
                                                      reference("Shoot Sound", "VxAttributeSound"),
                                                      reference("Defeated Sound", "VxAttributeSound"),
                                                      reference("Ground Collision", "VxAttributeSound"),
                                                      flagLine("Cast Shadow", true),
                                                      flagLine("Auto Tilt"),
                                                      floatLine("Game Over Delay"),
                                                      floatLine("Camera Shake"),
                                                      floatLine("Camera Flash"),
                                                      floatLine("Fall Attribute"),
                                                      choiceLine("Purchase Method"),
                                                      choiceLine("Ad Network"),
                                                      textLine("Store Identifier"),
                                                      textLine("Web Link"),
                                                      floatLine("Price")}},
                                         AssetGolden{"VxModelAssetObstacle",
                                                     createVxModelAssetObstacle,
                                                     "Obstacle",
                                                     {reference("Idle Animation", "VxAttributeAnimation"),
                                                      reference("Defeated Animation", "VxAttributeAnimation"),
                                                      reference("Idle Sound", "VxAttributeSound"),
                                                      reference("Death Sound", "VxAttributeSound"),
                                                      reference("WakeUp Sound", "VxAttributeSound")}},
                                         AssetGolden{"VxModelAssetPowerup",
                                                     createVxModelAssetPowerup,
                                                     "Powerup",
                                                     {reference("Idle Animation", "VxAttributeAnimation"),
                                                      choiceLine("Powerup Type"),
                                                      reference("Start Animation", "VxAttributeAnimation"),
                                                      choiceLine("Animation Placement"),
                                                      choiceLine("Animation Behaviour"),
                                                      reference("Idle Sound", "VxAttributeSound"),
                                                      reference("Start Sound", "VxAttributeSound"),
                                                      reference("End Sound", "VxAttributeSound"),
                                                      floatLine("Reward Coins"),
                                                      flagLine("Show coin reward"),
                                                      floatLine("Reward Points"),
                                                      flagLine("Show points reward"),
                                                      floatLine("Duration"),
                                                      floatLine("Appearance Chance"),
                                                      floatLine("Camera Shake"),
                                                      floatLine("Camera Flash"),
                                                      pointLine("Max Speed"),
                                                      pointLine("Gravity"),
                                                      pointLine("Jump Force"),
                                                      floatLine("Jump Counter"),
                                                      floatLine("Jump Timeout"),
                                                      floatLine("Ground Threshold") + " empty",
                                                      flagLine("Jump From Ground"),
                                                      floatLine("Right Lean Force"),
                                                      floatLine("Left Lean Force"),
                                                      floatLine("Game Speed Min"),
                                                      floatLine("Game Speed Max"),
                                                      floatLine("Speed Increase"),
                                                      floatLine("Friction"),
                                                      floatLine("Time Warp"),
                                                      floatLine("Velocity Drag"),
                                                      floatLine("Rotation Drag"),
                                                      pointLine("Bounce Force"),
                                                      floatLine("Bounce"),
                                                      floatLine("Score Multiplier"),
                                                      pointLine("Air Drag"),
                                                      floatLine("Platform Friction"),
                                                      floatLine("Game Direction"),
                                                      flagLine("Fixed Rotation")}}),
                         [](const testing::TestParamInfo<AssetGolden>& info) {
                             // The class name serves as the test name. GoogleTest wants these
                             // unique and made of letters, digits and underscores, so a second row
                             // for the same class would need another name.
                             return std::string(info.param.className);
                         });

class AssetModels : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Writes the text through the attribute, not through the asset, so the asset has to follow the
    // change by itself. The cast is unchecked: it relies on Collision Group being a string list,
    // which the attribute rows above pin down.
    static void setGroup(VxModel& asset, const std::string& text)
    {
        static_cast<VxAttributeStringList*>(asset.attribute("Collision Group"))->setValue(text, false);
    }
};

// ---------------------------------------------------------------------------
// The collision-group number

struct GroupCase {
    const char* text;
    std::int32_t number;
};

// The quotes make leading blanks and the empty text visible in a failure message.
void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CollisionGroup : public testing::TestWithParam<GroupCase> {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(CollisionGroup, FollowsTheTextWithoutThrowing)
{
    auto asset = std::static_pointer_cast<VxModelAsset>(createVxModelAsset());
    // Starting from 41 tells a real 0 from a number that was just left alone. For "x5" the result
    // has to go from 41 to 0; an asset that ignored unreadable text would still answer 41.
    static_cast<VxAttributeStringList*>(asset->attribute("Collision Group"))->setValue("41", false);
    ASSERT_EQ(asset->collisionGroupNumber(), 41);
    EXPECT_NO_THROW(
        static_cast<VxAttributeStringList*>(asset->attribute("Collision Group"))->setValue(GetParam().text, false));
    EXPECT_EQ(asset->collisionGroupNumber(), GetParam().number);
}

// Leading white space is skipped, one sign is accepted, and digits are read up to the first other
// character: "  5x" gives 5, while "- 5" gives 0 because no digit follows the sign directly.
// Values beyond 32 bits give 0 and are not clamped: 2147483647 is kept, 2147483648 becomes 0. The
// lowest value is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus
// applies.
INSTANTIATE_TEST_SUITE_P(Rows, CollisionGroup,
                         testing::Values(GroupCase{"7", 7}, GroupCase{"-3", -3}, GroupCase{"  5x", 5},
                                         GroupCase{"+12", 12}, GroupCase{"\t\n9", 9}, GroupCase{"", 0},
                                         GroupCase{"x5", 0}, GroupCase{"-", 0}, GroupCase{"- 5", 0},
                                         GroupCase{"2147483647", 2147483647}, GroupCase{"-2147483648", -2147483647 - 1},
                                         GroupCase{"2147483648", 0}, GroupCase{"-2147483649", 0},
                                         GroupCase{"99999999999999999999999", 0}, GroupCase{"007", 7}),
                         [](const testing::TestParamInfo<GroupCase>& info) {
                             // The texts hold blanks, signs and even nothing, none of which may
                             // appear in a test name, so the name is made from the row index
                             // together with the text.
                             return testsupport::caseName(info.index, info.param.text);
                         });

TEST_F(AssetModels, GroupNumberIsReadWithTheRecordAndKeptByCopies)
{
    // The keys have to be installed before the record is built, since its map keys are ids looked
    // up by name and not the names themselves.
    installStandardKeys({"Collision Group"});
    auto asset = std::static_pointer_cast<VxModelAsset>(createVxModelAsset());
    // The record is a map inside a map: the attribute's id leads to a second map, in which the id
    // of "value" leads to the text "12". The number is sent as text and has to be parsed on
    // reading.
    msgpack::object_handle record = packed([](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("Collision Group"));
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("value"));
        packer.pack("12");
    });
    asset->unpackAttributes(VxPackContext::fromObject(record.get()));
    EXPECT_EQ(asset->collisionGroupNumber(), 12);
    // The copy must answer 12 without having read a record itself. Changing the original to "2"
    // afterwards must leave the copy at 12, which shows that the two share neither the text nor
    // the number.
    auto copy = std::static_pointer_cast<VxModelAsset>(asset->clone(false, false));
    EXPECT_EQ(copy->collisionGroupNumber(), 12);
    setGroup(*asset, "2");
    EXPECT_EQ(asset->collisionGroupNumber(), 2);
    EXPECT_EQ(copy->collisionGroupNumber(), 12);

    // A record without the group still recomputes the number, from the
    // empty text of a fresh asset: no error.
    auto fresh = std::static_pointer_cast<VxModelAsset>(createVxModelAssetObstacle());
    msgpack::object_handle empty = packed([](msgpack::packer<msgpack::sbuffer>& packer) { packer.pack_map(0); });
    EXPECT_NO_THROW(fresh->unpackAttributes(VxPackContext::fromObject(empty.get())));
    EXPECT_EQ(fresh->collisionGroupNumber(), 0);
}

// ---------------------------------------------------------------------------
// Collision shapes

TEST_F(AssetModels, ValidCollisionShapeFollowsTheShape)
{
    auto asset = std::static_pointer_cast<VxModelAsset>(createVxModelAssetObstacle());
    auto* shape = static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"));
    // A fresh asset has no shape at all; that counts as invalid and must not fail on the null
    // reference.
    EXPECT_FALSE(asset->hasValidCollisionShape(1, 1));

    struct ShapeCase {
        const char* name;
        // Held as a polygon pointer because a circle is a kind of polygon, so both fit in one
        // table and the shape's own class decides what is valid.
        std::shared_ptr<VxModelPolygon> shape;
        bool valid;
    };
    auto polygon = [](const std::vector<Vec2>& points) {
        auto model = makeModel<VxModelPolygon>();
        for (const Vec2& point : points) {
            model->addPoint(point, true);
        }
        return model;
    };
    auto circle = makeModel<VxModelCircle>();
    // A centre without a rim point already makes a valid circle, whereas a polygon with one or two
    // points is refused.
    circle->addPoint(Vec2(3, 3), true);
    std::vector<Vec2> twelve;
    for (int i = 0; i < 12; ++i) {
        // Gives (0, 0), (10, 8), (20, 4), (30, 16) and so on. The points are 10 apart in x and do
        // not lie on one line, so being too close or collinear cannot be the cause of the refusal;
        // there are more than the eight corners a Box2D polygon can have.
        twelve.emplace_back(static_cast<float>(i * 10), static_cast<float>((i % 2) * 7 + i * i));
    }
    const ShapeCase cases[] = {
        {"NoPoints", polygon({}), false},
        {"TwoPoints", polygon({{0, 0}, {10, 0}}), false},
        {"Triangle", polygon({{0, 0}, {10, 0}, {0, 10}}), true},
        {"Collinear", polygon({{0, 0}, {10, 10}, {20, 20}}), false},
        {"TwelvePoints", polygon(twelve), false},
        {"CircleWithCentre", circle, true},
    };
    // One asset goes through all rows, so each answer has to come from the shape set last. After
    // the triangle gives true, the collinear points must bring it back to false.
    for (const ShapeCase& c : cases) {
        shape->setValue(c.shape, true);
        EXPECT_EQ(asset->hasValidCollisionShape(1, 1), c.valid) << c.name;
    }
}

// The asset starts without a shape, so the call has to create a polygon, register it with the
// controller and attach it. A size of zero selects the default box of 120 x 80 around the origin,
// hence corners at -60 and 60, -40 and 40.
TEST_F(AssetModels, CollisionBoxMakesOneRegisteredPolygonWhenThereIsNone)
{
    auto asset = std::static_pointer_cast<VxModelAsset>(createVxModelAssetPowerup());
    VxRecordingListener listener;
    asset->addListener(&listener);
    asset->setCollisionBox(Size(0, 0), Vec2(0, 0));
    asset->removeListener(&listener);
    // One event for the whole operation: attaching the new polygon is reported, while filling in
    // its four corners sends nothing further to the asset's listener.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Collision Shape 0"}));
    std::vector<std::shared_ptr<VxModelPolygon>> polygons =
        VxModelController::getInstance()->getModelsOfClass<VxModelPolygon>();
    // Relies on the controller having been emptied before the test, so the one polygon found must
    // be the one this call made. The assertion also guards the index 0 below.
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(asset->collisionShape(), polygons[0]);
    EXPECT_EQ(polygons[0]->points(), (std::vector<Vec2>{{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}));

    // A circle shape becomes a circle of that size.
    auto circle = makeModel<VxModelCircle>();
    static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(circle, true);
    // The circle is resized in place, with the radius derived from the box size. The polygon count
    // stays at 1, so no second polygon is made when a shape is already attached.
    asset->setCollisionBox(Size(50, 20), Vec2(0, 0));
    EXPECT_FLOAT_EQ(circle->radius(), 14.0f);
    EXPECT_EQ(VxModelController::getInstance()->getModelsOfClass<VxModelPolygon>().size(), 1u);
}

// ---------------------------------------------------------------------------
// Idle animations

std::shared_ptr<VxModelSpriteContainer> containerOf(const std::string& name, const std::vector<Size>& sizes)
{
    auto container = makeModel<VxModelSpriteContainer>(name);
    // The sprites are added in the order of the sizes, which matters to the callers: the first one
    // becomes the frame that the collision box is fitted to.
    for (const Size& size : sizes) {
        auto sprite = makeModel<VxModelSprite>();
        // value() hands out a reference, so the size is written straight into the attribute before
        // the sprite joins the container.
        static_cast<VxAttributeSize*>(sprite->attribute("Size"))->value() = size;
        container->addChild(sprite, true);
    }
    return container;
}

// With null there is no frame to measure, so the box falls back to 10 x 10 around the origin, with
// corners at -5 and 5. A polygon is still created, and the idle animation stays as it was, here
// null.
TEST_F(AssetModels, FittingToNoFrameSourceGivesASmallBoxAndKeepsTheAnimation)
{
    auto obstacle = std::static_pointer_cast<VxModelAssetObstacle>(createVxModelAssetObstacle());
    obstacle->setIdleAnimationFitted(nullptr);
    auto* idle = static_cast<VxAttributeAnimation*>(obstacle->attribute("Idle Animation"));
    EXPECT_EQ(idle->value(), nullptr);
    ASSERT_TRUE(obstacle->collisionShape());
    EXPECT_EQ(obstacle->collisionShape()->points(), (std::vector<Vec2>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
    EXPECT_EQ(obstacle->frameSource(), nullptr);
}

TEST_F(AssetModels, FittingToAContainerPlaysItAndFitsTheBoxToItsFirstFrame)
{
    auto obstacle = std::static_pointer_cast<VxModelAssetObstacle>(createVxModelAssetObstacle());
    // The second sprite is larger on purpose. Fitting to the last or the largest frame would give
    // corners at 40, while the first frame of 40 x 30 gives 20 and 15.
    auto container = containerOf("Walker", {Size(40, 30), Size(80, 80)});
    obstacle->setIdleAnimationFitted(container);
    EXPECT_EQ(obstacle->frameSource(), container);
    auto animation = static_cast<VxAttributeAnimation*>(obstacle->attribute("Idle Animation"))->value();
    ASSERT_TRUE(animation);
    // A container is no animation, so the asset wraps it in one with a single frame. That frame
    // carries the container's name, and frameSource() still leads back to the container itself.
    ASSERT_EQ(animation->frames().size(), 1u);
    EXPECT_EQ(animation->frameAt(0)->name(), "Walker");
    ASSERT_TRUE(obstacle->collisionShape());
    EXPECT_EQ(obstacle->collisionShape()->points(), (std::vector<Vec2>{{-20, -15}, {20, -15}, {20, 15}, {-20, 15}}));
}

// The same call has to land in a different attribute for each class: Default Animation for a
// character, Idle Animation for an obstacle or a power-up. The event text names the attribute, so
// a value stored in the wrong place fails twice.
TEST_F(AssetModels, IdleAnimationIsTheFirstAnimationOfEachKind)
{
    struct KindCase {
        std::shared_ptr<VxModel> asset;
        const char* attribute;
    };
    const KindCase cases[] = {
        {createVxModelAssetCharacter(), "Default Animation"},
        {createVxModelAssetObstacle(), "Idle Animation"},
        {createVxModelAssetPowerup(), "Idle Animation"},
    };
    for (const KindCase& c : cases) {
        auto asset = std::static_pointer_cast<VxModelAsset>(c.asset);
        auto animation = makeModel<VxModelAnimation>();
        VxRecordingListener listener;
        asset->addListener(&listener);
        asset->setIdleAnimation(animation);
        // Setting the same animation again must be silent. The list below expects exactly one
        // event for the two calls.
        asset->setIdleAnimation(animation);
        asset->removeListener(&listener);
        EXPECT_EQ(static_cast<VxAttributeAnimation*>(asset->attribute(c.attribute))->value(), animation);
        EXPECT_EQ(listener.events, (std::vector<std::string>{std::string("attribute ") + c.attribute + " 0"}));
    }
    // A bare asset has no idle animation: nothing happens.
    auto bare = std::static_pointer_cast<VxModelAsset>(createVxModelAsset());
    bare->setIdleAnimation(makeModel<VxModelAnimation>());
    // The fitted variant gets a container with a real frame, so the null frame source that follows
    // comes from the asset having nowhere to put it and not from empty input.
    bare->setIdleAnimationFitted(containerOf("x", {Size(4, 4)}));
    EXPECT_EQ(bare->frameSource(), nullptr);
}

// ---------------------------------------------------------------------------
// Character and power-up values

TEST_F(AssetModels, FreshCharacterCastsShadowAndDoesNotTilt)
{
    // Reads the same defaults as the attribute rows, but through the typed getters, which proves
    // that each getter is wired to its attribute. The two null checks add what the reference lines
    // above cannot show.
    auto character = std::static_pointer_cast<VxModelAssetCharacter>(createVxModelAssetCharacter());
    EXPECT_TRUE(character->castShadow());
    EXPECT_FALSE(static_cast<VxAttributeBool*>(character->attribute("Auto Tilt"))->value());
    EXPECT_EQ(character->defaultAnimation(), nullptr);
    EXPECT_EQ(character->jumpSound(), nullptr);
}

// One row stores a raw attribute value and names the converted value that the overrides must
// report for it.
struct OverrideCase {
    const char* attribute;
    Vec2 stored; // x only for numbers and flags
    // Picks the one field a row is about and puts it into a Vec2, so that points, numbers and
    // flags share one comparison. Plain numbers leave y at 0, and a flag turns into 1 or 0.
    std::function<Vec2(const VxGameplayOverrides&)> read;
    Vec2 expected;
};

// The attributes hold editor-sized numbers, the overrides hold what the simulation uses. Max Speed
// (30, 60) becomes (10, 20), a third; Jump Force (8, 8) becomes (2, 2), a quarter; Friction 30
// becomes 0.3. Air Drag runs the other way, as what is left of one: 10 and 20 percent give 0.9 and
// 0.8. Gravity, Jump Counter and the angle pass through unchanged.
TEST_F(AssetModels, GameplayOverridesDivideAsTheWorldExpects)
{
    // All rows share this power-up and nothing is reset in between, so earlier values stay in
    // place. This works as long as no override depends on the attribute of another row.
    auto powerup = std::static_pointer_cast<VxModelAssetPowerup>(createVxModelAssetPowerup());
    using O = VxGameplayOverrides;
    const OverrideCase cases[] = {
        {"Max Speed", {30, 60}, [](const O& o) { return o.moveSpeed; }, {10, 20}},
        {"Gravity", {1, -9}, [](const O& o) { return o.gravity; }, {1, -9}},
        {"Jump Force", {8, 8}, [](const O& o) { return o.upForce; }, {2, 2}},
        {"Jump Counter", {3, 0}, [](const O& o) { return Vec2(o.upForceCounter, 0); }, {3, 0}},
        {"Jump Timeout", {0.5f, 0}, [](const O& o) { return Vec2(o.upForceDuration, 0); }, {0.5f, 0}},
        {"Jump From Ground", {1, 0}, [](const O& o) { return Vec2(o.upForceFromGround, 0); }, {1, 0}},
        {"Right Lean Force", {50, 0}, [](const O& o) { return Vec2(o.rightLeanForce, 0); }, {0.5f, 0}},
        {"Left Lean Force", {25, 0}, [](const O& o) { return Vec2(o.leftLeanForce, 0); }, {0.25f, 0}},
        {"Game Speed Min", {50, 0}, [](const O& o) { return Vec2(o.gameSpeedMin, 0); }, {2, 0}},
        {"Game Speed Max", {250, 0}, [](const O& o) { return Vec2(o.gameSpeedMax, 0); }, {10, 0}},
        {"Speed Increase", {5, 0}, [](const O& o) { return Vec2(o.gameSpeedIncrease, 0); }, {0.2f, 0}},
        {"Friction", {30, 0}, [](const O& o) { return Vec2(o.friction, 0); }, {0.3f, 0}},
        {"Time Warp", {25, 0}, [](const O& o) { return Vec2(o.simulationTimeScale, 0); }, {0.5f, 0}},
        {"Velocity Drag", {0.7f, 0}, [](const O& o) { return Vec2(o.velocityScale, 0); }, {0.7f, 0}},
        {"Rotation Drag", {0.3f, 0}, [](const O& o) { return Vec2(o.rotationScale, 0); }, {0.3f, 0}},
        {"Bounce Force", {4, 6}, [](const O& o) { return o.bounceForce; }, {2, 3}},
        {"Bounce", {80, 0}, [](const O& o) { return Vec2(o.restitution, 0); }, {0.8f, 0}},
        {"Score Multiplier", {3, 0}, [](const O& o) { return Vec2(o.scoreMultiplier, 0); }, {3, 0}},
        {"Air Drag", {10, 20}, [](const O& o) { return o.characterFriction; }, {0.9f, 0.8f}},
        {"Platform Friction", {20, 0}, [](const O& o) { return Vec2(o.platformFriction, 0); }, {0.5f, 0}},
        {"Game Direction", {45, 0}, [](const O& o) { return Vec2(o.gameplayAngleDirection, 0); }, {45, 0}},
        {"Fixed Rotation", {1, 0}, [](const O& o) { return Vec2(o.fixedRotation, 0); }, {1, 0}},
    };
    for (const OverrideCase& c : cases) {
        VxBaseAttribute* attribute = powerup->attribute(c.attribute);
        // Has to stop the test here: a null pointer would fail both dynamic casts below and reach
        // the unchecked cast to a flag.
        ASSERT_NE(attribute, nullptr) << c.attribute;
        // The attribute's real type decides how the row is stored. A point takes both parts, a
        // number takes x, and a flag is on for any x other than 0. A further attribute type would
        // need a branch of its own before the last one.
        if (auto* point = dynamic_cast<VxAttributePoint*>(attribute)) {
            point->setValue(c.stored, true);
        } else if (auto* number = dynamic_cast<VxAttributeFloat*>(attribute)) {
            number->setValue(c.stored.x, true);
        } else {
            static_cast<VxAttributeBool*>(attribute)->setValue(c.stored.x != 0.0f, true);
        }
        // The overrides are fetched anew after each change, since the test wants the values as
        // they are now and not an earlier result.
        Vec2 actual = c.read(powerup->gameplayOverrides());
        EXPECT_FLOAT_EQ(actual.x, c.expected.x) << c.attribute;
        EXPECT_FLOAT_EQ(actual.y, c.expected.y) << c.attribute;
    }
}

// Emptiness is a state of its own beside the value. It keeps apart "no override" and "override
// with 0", which the number alone could not do.
TEST_F(AssetModels, AnEmptyGroundThresholdIsNoOverride)
{
    auto powerup = std::static_pointer_cast<VxModelAssetPowerup>(createVxModelAssetPowerup());
    EXPECT_FALSE(powerup->gameplayOverrides().overridesGroundThreshold);
    auto* threshold = static_cast<VxAttributeFloat*>(powerup->attribute("Ground Threshold"));
    // Storing 0.2 does not lift the empty mark, so the threshold still does not count as an
    // override.
    threshold->setValue(0.2f, true);
    EXPECT_FALSE(powerup->gameplayOverrides().overridesGroundThreshold);
    // Lifting the mark is what switches the override on. The 0.2 stored before must still be
    // there, so the order of value and mark does not lose the value.
    threshold->setEmpty(false);
    VxGameplayOverrides overrides = powerup->gameplayOverrides();
    EXPECT_TRUE(overrides.overridesGroundThreshold);
    EXPECT_FLOAT_EQ(overrides.groundThreshold, 0.2f);
}

} // namespace
