/*
 * Covers the shape model, the collision and physics models that extend it, and two 3D movers that
 * don't. Expected lists for the shape family are put together from a common block plus each
 * class's own lines, and vector defaults are checked apart from them. Further tests check how the
 * object type text becomes a number, which type hashes each class answers to, and that a cloned
 * physics model is independent of its source. The singleton controller is emptied around each
 * test.
 */
#include "VxComponentModelTesting.h"

#include "core/attributes/VxAttributeStringList.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentMove3D.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentPhysics3DMove.h"
#include "models/components/VxModelComponentShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using componenttest::created;

namespace {

const engine::Vec3 kZero(0.0f, 0.0f, 0.0f);
const engine::Vec3 kOne(1.0f, 1.0f, 1.0f);

class VxShapeModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// The lines of the six shape attributes, after "Name" and "Self".
std::vector<std::string> withShape(const std::string& name, const std::vector<std::string>& own)
{
    // These eight lines are shared by the three shape classes, so a change to the shape attributes
    // is made here once. The name is the display name, not the class name.
    std::vector<std::string> lines = {
        "Name: VxAttributeString = \"" + name + "\"",
        "Self: VxAttribute role 2",
        "Collision Shape: VxAttributeStringList = \"\"",
        "Collision Mesh: VxAttributeMesh",
        "Position: VxAttributeVector3D",
        "Rotation: VxAttributeVector3D",
        "Scale: VxAttributeVector3D",
        "Shape Always Visible: VxAttributeBool = false",
    };
    // The class's own lines go after the shared ones: "If Collide" adds 4 and ends up with 12,
    // "Physics" adds 10 and ends up with 18.
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

} // namespace

TEST_F(VxShapeModelsTest, FreshModelsListTheirAttributes)
{
    const std::string all = " in [-3.40282e+38, 3.40282e+38]";
    // Both movers have the display name "Move", so that text can't be used to tell the classes
    // apart. Mass is the one float here whose lower limit is 0; the others take the whole float
    // range.
    componenttest::expectGoldenLists({
        {"VxModelComponentShape", withShape("Shape", {})},
        {"VxModelComponentCollision", withShape("If Collide",
                                                {
                                                    "Enabled: VxAttributeBool = false role 1",
                                                    "Affected Asset: VxAttributeStringList = \"\" overridable",
                                                    "Collide: VxAttributeBool = false role 2",
                                                    "Fixed Rotation: VxAttributeBool = false",
                                                })},
        {"VxModelComponentPhysics3D", withShape("Physics",
                                                {
                                                    "Object Type: VxAttributeStringList = \"\" overridable",
                                                    "Created: VxAttributeBool = false role 2",
                                                    "Affected Asset: VxAttributeStringList = \"\" overridable",
                                                    "Friction: VxAttributeFloat = 0.5" + all,
                                                    "Restitution: VxAttributeFloat = 0.1" + all,
                                                    "Mass: VxAttributeFloat = 1 in [0, 3.40282e+38]",
                                                    "Position Factor: VxAttributeVector3D",
                                                    "Rotation Factor: VxAttributeVector3D",
                                                    "Always Active: VxAttributeBool = false",
                                                    "Collide: VxAttributeBool = false role 2",
                                                })},
        {"VxModelComponentPhysics3DMove",
         {
             "Name: VxAttributeString = \"Move\"",
             "Self: VxAttribute role 2",
             "Enabled: VxAttributeBool = false role 1",
             "Affected Direction: VxAttributeBool = false",
             "Linear Velocity: VxAttributeVector3D role 1",
             "Angular Velocity: VxAttributeVector3D role 1",
             "Duration: VxAttributeFloat = 0" + all,
         }},
        {"VxModelComponentMove3D",
         {
             "Name: VxAttributeString = \"Move\"",
             "Self: VxAttribute role 2",
             "Force: VxAttributeFloat = 10" + all,
             "Position: VxAttributeVector3D role 1",
             "Rotation: VxAttributeVector3D role 1",
             "Affected Direction: VxAttributeBool = false",
         }},
    });
    // Vector lines print no value, so a wrong default would slip through the lists above. Scale
    // and the two physics factors must start at one, whereas positions, rotations and velocities
    // start at zero.
    componenttest::expectVectorDefaults({
        {"VxModelComponentShape", "Position", kZero},
        {"VxModelComponentShape", "Rotation", kZero},
        {"VxModelComponentShape", "Scale", kOne},
        {"VxModelComponentCollision", "Scale", kOne},
        {"VxModelComponentPhysics3D", "Scale", kOne},
        {"VxModelComponentPhysics3D", "Position Factor", kOne},
        {"VxModelComponentPhysics3D", "Rotation Factor", kOne},
        {"VxModelComponentPhysics3DMove", "Linear Velocity", kZero},
        {"VxModelComponentPhysics3DMove", "Angular Velocity", kZero},
        {"VxModelComponentMove3D", "Position", kZero},
        {"VxModelComponentMove3D", "Rotation", kZero},
    });
}

TEST_F(VxShapeModelsTest, ObjectTypeTakesOnlyTheExactTexts)
{
    // Matching is by exact text: another letter case, a blank on either side or a missing "k" all
    // give 0, the same number as "kNone" and the empty text. A misspelled type therefore turns
    // physics off without any error.
    const struct {
        const char* text;
        int type;
    } cases[] = {
        {"", 0},         {"kNone", 0},     {"kStatic", 1},   {"kDynamic", 2}, {"kKinematic", 3},
        {"kdynamic", 0}, {" kDynamic", 0}, {"kDynamic ", 0}, {"KSTATIC", 0},  {"Dynamic", 0},
    };
    auto physics = created<VxModelComponentPhysics3D>("VxModelComponentPhysics3D");
    EXPECT_EQ(physics->objectType(), 0);
    for (const auto& c : cases) {
        // The quotes make the blank in " kDynamic" and "kDynamic " visible when a row fails.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        static_cast<VxAttributeStringList*>(physics->attribute("Object Type"))->setValue(c.text, true);
        // The text is kept as it was set even when it isn't recognised, so the name and the number
        // can disagree: "KSTATIC" stays readable while its type is 0.
        EXPECT_EQ(physics->objectTypeName(), c.text);
        EXPECT_EQ(physics->objectType(), c.type);
        // Having physics follows from the number alone, so types 1, 2 and 3 have it and unknown
        // texts don't.
        EXPECT_EQ(physics->hasPhysics(), c.type != 0);
    }
}

TEST_F(VxShapeModelsTest, CollisionAndPhysicsAreShapesTheMoversAreNot)
{
    // The three flags say which type hashes the class must answer to. Physics and collision each
    // answer to their own and to the shape's but not to each other's, so code that asks for a
    // shape also gets those two.
    const struct {
        const char* className;
        bool shape;
        bool physics;
        bool collision;
    } cases[] = {
        {"VxModelComponentShape", true, false, false},    {"VxModelComponentCollision", true, false, true},
        {"VxModelComponentPhysics3D", true, true, false}, {"VxModelComponentPhysics3DMove", false, false, false},
        {"VxModelComponentMove3D", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // The model is held by its base type, which leaves the kind to be found through the hashes
        // and not through the C++ type.
        std::shared_ptr<VxModel> model = created(c.className);
        EXPECT_EQ(model->isKindOf(VxModelComponentShape::staticTypeHash()), c.shape);
        EXPECT_EQ(model->isKindOf(VxModelComponentPhysics3D::staticTypeHash()), c.physics);
        EXPECT_EQ(model->isKindOf(VxModelComponentCollision::staticTypeHash()), c.collision);
        // Shapes and movers alike are components, so this holds for the whole table and needs no
        // column.
        EXPECT_TRUE(model->isKindOf(VxModelComponent::staticTypeHash()));
    }
}

TEST_F(VxShapeModelsTest, ACopiedPhysicsModelReadsItsOwnAttributes)
{
    auto physics = created<VxModelComponentPhysics3D>("VxModelComponentPhysics3D");
    static_cast<VxAttributeStringList*>(physics->attribute("Object Type"))->setValue("kStatic", true);
    static_cast<VxAttributeStringList*>(physics->attribute("Collision Shape"))->setValue("kHullShape", true);
    // Both texts are set before cloning, so the copy starts out with "kStatic" and "kHullShape".
    auto copy = std::static_pointer_cast<VxModelComponentPhysics3D>(physics->clone(false, false));
    // Changing just the copy shows whose attributes the getters read. If the copy still read its
    // source, the two types below would be equal; instead they must be 3 and 1.
    static_cast<VxAttributeStringList*>(copy->attribute("Object Type"))->setValue("kKinematic", true);
    EXPECT_EQ(copy->objectType(), 3);
    EXPECT_EQ(physics->objectType(), 1);
    // A value that was set and not touched afterwards arrives in the copy, and so do the defaults
    // for friction and mass below.
    EXPECT_EQ(copy->collisionShape(), "kHullShape");
    EXPECT_EQ(copy->friction(), 0.5f);
    EXPECT_EQ(copy->mass(), 1.0f);
}
