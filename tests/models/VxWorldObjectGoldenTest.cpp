/*
 * Compares the attribute list of a freshly created world object, line by line, with a table of
 * expected text. Each table row names a creator function, the default name and the attributes the
 * class adds; small helpers turn name and value into the text that describeAttributes gives. The
 * parameterized test builds the shared front part of the list from a plain base object, patches
 * the name and position lines, appends the row's own lines and compares the whole list with the
 * model and with its clone. The fixture empties the model controller singleton before and after
 * each run, so no row sees models left by another.
 */
#include "core/VxModelController.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectGatekeeper.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectLogic.h"
#include "models/objects/VxModelObjectMirror.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectParticlesEmitter.h"
#include "models/objects/VxModelObjectPath.h"
#include "models/objects/VxModelObjectScreenJump.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "models/objects/VxModelObjectTeleport.h"
#include "models/objects/VxModelObjectTrail.h"
#include "support/VxAttributeDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The range text of a float over the full range.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// Extra text goes behind the range, so floatLine("Speed", "60", " variable 20 flag 1") ends in
// "3.40282e+38] variable 20 flag 1". The value is compared as text and must be written as it is
// printed: "0.25", not "0.250". A float with a narrower range can't use this helper and is spelled
// out in its row, as "Attraction Force" is.
std::string floatLine(const std::string& name, const std::string& value, const std::string& more = "")
{
    return name + ": VxAttributeFloat = " + value + kFull + more;
}

std::string flagLine(const std::string& name, bool value)
{
    return name + ": VxAttributeBool = " + (value ? "true" : "false");
}

std::string choiceLine(const std::string& name)
{
    return name + ": VxAttributeStringList = \"\"";
}

std::string pointLine(const std::string& name)
{
    return name + ": VxAttributePoint = (0, 0)";
}

// For attributes whose line ends after the type, with no value printed; a default of such an
// attribute is therefore not checked by this table.
std::string reference(const std::string& name, const std::string& kind)
{
    return name + ": " + kind;
}

// The attributes of a flag or a trail, with their defaults.
std::vector<std::string> stripLines(const char* startWidth, const char* endWidth, const char* speed, const char* length,
                                    const char* waveHeight, const char* waveLength)
{
    // The order is part of the expectation, since the lists are compared element by element. For
    // the trail, "15", "5", "50", "300", "0", "50" become start width 15, end width 5, speed 50,
    // length 300, wave height 0 and wave length 50.
    return {reference("Texture", "VxAttributeSprite"),
            floatLine("Start Width", startWidth),
            floatLine("End Width", endWidth),
            floatLine("Speed", speed),
            floatLine("Length", length),
            floatLine("Wave Height", waveHeight),
            floatLine("Wave Length", waveLength)};
}

struct ObjectGolden {
    const char* className;
    // A plain function pointer, so a row can name the create function directly and each test run
    // makes a fresh model.
    std::shared_ptr<VxModel> (*creator)();
    const char* defaultName;
    // The attributes behind those of the placed asset (or of the plain object).
    std::vector<std::string> own;
    // False makes the plain object the base of the expected list and requires that the model is
    // not a placed asset. Rows are filled by position, so a row that sets variablePosition has to
    // spell out this member as well.
    bool assetObject = true;
    bool variablePosition = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ObjectGolden. Failure messages then show the class name instead of the raw bytes of the row.
void PrintTo(const ObjectGolden& c, std::ostream* os)
{
    *os << c.className;
}

class WorldObjectAttributes : public testing::TestWithParam<ObjectGolden> {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(WorldObjectAttributes, InOrderWithDefaults)
{
    const ObjectGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    // The inherited lines come from a live base object, so a change to the base attributes needs
    // no edit in the table. The wrong base would shift or drop lines in front of the row's own
    // ones.
    std::vector<std::string> expected =
        describeAttributes(*(c.assetObject ? createVxModelObjectAsset() : createVxModelObject()));
    // The name is the first attribute and differs per class, so the base object's line is replaced
    // as a whole. An empty default name gives a line ending in two quotes.
    expected[0] = "Name: VxAttributeString = \"" + std::string(c.defaultName) + "\"";
    // Stops the test if the second line is not the position, because the suffix added below would
    // otherwise land on another attribute.
    ASSERT_EQ(expected[1], pointLine("Position"));
    if (c.variablePosition) {
        expected[1] += " flag 1";
    }
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    EXPECT_EQ(describeAttributes(*model), expected);
    // The clone has to give the same list in the same order, so a copy that loses a default or an
    // attribute fails here.
    EXPECT_EQ(describeAttributes(*model->clone(false, false)), expected);

    EXPECT_TRUE(model->isKindOf(model->typeHash()));
    // Checked in both directions: a placed asset must answer true, and the swipe control, whose
    // row passes false, must answer false.
    EXPECT_EQ(model->isKindOf(VxModelObjectAsset::staticTypeHash()), c.assetObject);
    for (std::uint32_t hash :
         {VxModelObject::staticTypeHash(), VxModelCompound::staticTypeHash(), VxModel::staticTypeHash()}) {
        EXPECT_TRUE(model->isKindOf(hash));
    }
}

// The last argument names each test after its class. GoogleTest accepts letters, digits and
// underscores there and needs the names to be unique, so a second row for the same class would
// need another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorldObjectAttributes,
    testing::Values(
        // The flag and the gatekeeper.
        ObjectGolden{"VxModelObjectFlag", createVxModelObjectFlag, "Flag",
                     stripLines("50", "50", "100", "200", "100", "100")},
        ObjectGolden{
            "VxModelObjectGatekeeper", createVxModelObjectGatekeeper, "Gatekeeper", {floatLine("Passed Amount", "1")}},
        // The logic object, the teleport and the screen jump.
        ObjectGolden{"VxModelObjectLogic",
                     createVxModelObjectLogic,
                     "Transform",
                     {pointLine("Position Modifier"), floatLine("Rotation Modifier", "0", " empty"),
                      pointLine("Scale Modifier"), pointLine("Linear Velocity Modifier"),
                      floatLine("Angular Velocity Modifier", "0", " empty"), choiceLine("Affected asset"),
                      choiceLine("Affect operation")}},
        ObjectGolden{"VxModelObjectTeleport",
                     createVxModelObjectTeleport,
                     "Portal",
                     {floatLine("Group ID", "0"), flagLine("Delete Input Object", true), flagLine("Single Use", true),
                      flagLine("Exit Only", false), floatLine("Search Radius", "600")}},
        ObjectGolden{"VxModelObjectScreenJump",
                     createVxModelObjectScreenJump,
                     "Menu Jump",
                     {choiceLine("Function"), flagLine("Pause Current World", false)}},
        // The particles and their emitter.
        ObjectGolden{"VxModelObjectParticles",
                     createVxModelObjectParticles,
                     "Particle",
                     {reference("Emitters", "VxAttributeParticlesEmitters")}},
        ObjectGolden{"VxModelObjectParticlesEmitter",
                     createVxModelObjectParticlesEmitter,
                     "",
                     {reference("Texture", "VxAttributeSprite"), floatLine("Total Particles", "150"),
                      floatLine("Emission Rate", "50"), flagLine("Blend Additive", false),
                      floatLine("Start Size", "50", " flag 1"), floatLine("End Size", "50", " flag 1"),
                      floatLine("Start Spin", "0", " flag 1"), floatLine("End Spin", "0", " flag 1"),
                      pointLine("Gravity"), floatLine("Radial Acceleration", "0", " flag 1"),
                      floatLine("Speed", "60", " variable 20 flag 1"), floatLine("Angle", "90", " variable 10 flag 1"),
                      floatLine("Life", "3", " variable 0.25 flag 1"), reference("Color", "VxAttributeGradient"),
                      reference("Color Variation", "VxAttributeGradient"), choiceLine("Position Type")},
                     true,
                     true},
        // The path, the trail, the mirror, the light and the swipe control.
        ObjectGolden{"VxModelObjectPath",
                     createVxModelObjectPath,
                     "Path",
                     {floatLine("Search Radius", "50"), floatLine("Speed", "50"),
                      "Attraction Force: VxAttributeFloat = 50 in [0, 100]", flagLine("Keep Velocity", true),
                      flagLine("Image Direction", false), choiceLine("Play Mode"), choiceLine("Affected Asset"),
                      choiceLine("Object Asset"), choiceLine("Image Transition")}},
        ObjectGolden{"VxModelObjectTrail", createVxModelObjectTrail, "Trail",
                     stripLines("15", "5", "50", "300", "0", "50")},
        ObjectGolden{
            "VxModelObjectMirror", createVxModelObjectMirror, "Mirror", {reference("Color", "VxAttributeColor")}},
        ObjectGolden{
            "VxModelObjectLight",
            createVxModelObjectLight,
            "Light",
            {floatLine("Radius", "25"), reference("Color", "VxAttributeColor"), flagLine("Cast Shadow", false)}},
        ObjectGolden{"VxModelObjectSwipeControl", createVxModelObjectSwipeControl, "", {}, false}),
    [](const testing::TestParamInfo<ObjectGolden>& info) { return std::string(info.param.className); });

} // namespace
