/*
 * Checks which values the shared gameplay settings hold after each source has written to them: the
 * general settings, a world model with its component children, a character component and a
 * powerup. It also checks how push() and pop() save and bring back part of those values. The
 * settings are one instance for the whole process, so a test sees what the previous one left
 * unless the fixture resets it. The locale is shared in the same way, and one test changes it on
 * purpose.
 */
#include "player/world2d/VxPGameplaySettings.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxBaseAttributeFundamental.h"
#include "models/components/VxModelComponentCharacterGameplaySettings.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentForcedMovement.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/screens/VxModelScreenScene.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>

using engine::Vec2;

namespace {

class VxPGameplaySettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The general settings are renewed first, because the next call copies its values from
        // them.
        VxModelGeneralSettings::resetShared();
        settings()->resetFromGeneralSettings();
    }
    void TearDown() override
    {
        // Both the C library's locale and the C++ global one are put back, since useLocale() may
        // have changed either and later tests would otherwise run with a decimal comma.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        settings()->resetFromGeneralSettings();
    }

    static VxPGameplaySettings* settings() { return VxPGameplaySettings::getInstance(); }
};

// The default tolerance suits values that are stored and read back. Computed directions pass a
// wider one, because an expected 0.7071 is already about 0.000007 away from the exact value.
void expectVec(const Vec2& actual, float x, float y, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

template <typename Attribute, typename Value>
void setAttribute(VxModel& model, const char* name, const Value& value)
{
    // The cast gives null both for an unknown name and for an attribute of another type, so either
    // mistake is reported with the name. The assertion leaves only this helper; the calling test
    // goes on.
    auto* attribute = dynamic_cast<Attribute*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

// A world model whose attributes hold values other than their defaults.
std::shared_ptr<VxModelScreenScene> worldModel()
{
    auto world = std::make_shared<VxModelScreenScene>("World");
    world->setSelfReference(world);
    setAttribute<VxAttributePoint>(*world, "Gravity", Vec2(1, -20));
    // These numbers differ from the defaults checked below, for example 4 and 12 against a speed
    // range of 3 to 10, so a value that was not taken over shows up.
    const std::pair<const char*, float> floats[] = {{"Time Warp", 0.5f},
                                                    {"Game Speed Min", 4},
                                                    {"Game Speed Max", 12},
                                                    {"Speed Increase", 0.2f},
                                                    {"Friction", 0.3f},
                                                    {"Velocity Drag", 0.9f},
                                                    {"Bounce", 0.4f},
                                                    {"Score Multiplier", 2},
                                                    {"Game Direction", 90},
                                                    {"Sides Deletion Threshold", 700},
                                                    {"Back Deletion Threshold", 400}};
    for (const auto& [name, value] : floats)
        setAttribute<VxAttributeFloat>(*world, name, value);
    return world;
}

// Numbers with a decimal comma, for the streams of the process.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// The process's locales: the classic one, then one with a decimal comma (the
// C library's too when such a locale is installed).
void useLocale(bool comma)
{
    if (!comma)
        return;
    // setlocale() returns null for a locale that is not installed, so the first available name
    // wins. If none is there, the C library keeps its locale and only the C++ streams get the
    // comma.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_ALL, name))
            break;
    // The locale object takes ownership of the facet, so it must not be deleted here. Streams pick
    // up the global locale when they are constructed, so existing ones keep their old one.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
}

} // namespace

TEST_F(VxPGameplaySettingsTest, FreshGeneralSettingsGiveTheDefaults)
{
    VxPGameplaySettings* s = settings();
    expectVec(s->gravity(), 0, -50);
    expectVec(s->moveSpeed(), 0, 0);
    expectVec(s->upForce(), 0, 5);
    expectVec(s->characterFriction(), 0.8f, 1);
    EXPECT_FLOAT_EQ(s->velocityScale(), 0);
    EXPECT_FLOAT_EQ(s->upForceDuration(), 0.25f);
    EXPECT_FLOAT_EQ(s->groundThreshold(), 0.01f);
    EXPECT_FLOAT_EQ(s->simulationTimeScale(), 1);
    EXPECT_FLOAT_EQ(s->rotationScale(), 1);
    EXPECT_FLOAT_EQ(s->platformFriction(), 1);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 3);
    EXPECT_FLOAT_EQ(s->gameSpeedMax(), 10);
    // The current speed starts at the lower end of the speed range, not at zero.
    EXPECT_FLOAT_EQ(s->gameSpeed(), 3);
    EXPECT_FLOAT_EQ(s->gameSpeedIncrease(), 0.1f);
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 550);
    EXPECT_FLOAT_EQ(s->backDeletionThreshold(), 300);
    EXPECT_TRUE(s->forcedMovement());
    EXPECT_FALSE(s->fixedPosition());
    EXPECT_EQ(s->pushDepth(), 0);
    // Compares pointers: the settings refer to the very object that SetUp() renewed, not to an
    // older one.
    EXPECT_EQ(s->generalSettings(), VxModelGeneralSettings::shared());
}

// Each row: what happens, and the friction expected afterwards with the depth.
TEST_F(VxPGameplaySettingsTest, OnlyTheOutermostPushSavesAndOnlyThePopToZeroRestores)
{
    // There is one saved set, not a stack of them. The first push keeps 0.1; the second only
    // raises the depth, so the 0.2 in force at that moment is never brought back. After the inner
    // pop the friction is still 0.3, and the outer pop returns it to 0.1.
    VxPGameplaySettings* s = settings();
    s->setFriction(0.1f);
    s->push();
    s->setFriction(0.2f);
    s->push();
    EXPECT_EQ(s->pushDepth(), 2);
    s->setFriction(0.3f);
    s->pop();
    EXPECT_FLOAT_EQ(s->friction(), 0.3f) << "the inner pop restores nothing";
    EXPECT_EQ(s->pushDepth(), 1);
    s->pop();
    EXPECT_FLOAT_EQ(s->friction(), 0.1f) << "the outer pop restores the outer push's values";
    EXPECT_EQ(s->pushDepth(), 0);
    // A new value is set so that an unwanted restore would show: the saved set still came from
    // 0.1. The depth also stays at 0 and does not become negative.
    s->setFriction(0.4f);
    s->pop();
    EXPECT_FLOAT_EQ(s->friction(), 0.4f) << "a pop at depth 0 changes nothing";
    EXPECT_EQ(s->pushDepth(), 0);

    s->push();
    s->push();
    // Drops both open pushes at once, where pop() would have to be called twice.
    s->resetPushCount();
    EXPECT_EQ(s->pushDepth(), 0);
    EXPECT_FLOAT_EQ(s->friction(), 0.4f);
}

TEST_F(VxPGameplaySettingsTest, PoppedValuesKeepTheirTextPrecisionWhateverTheLocale)
{
    // The classic round has to run first, because useLocale(false) returns without undoing a comma
    // locale.
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "classic locale");
        useLocale(comma);
        VxPGameplaySettings* s = settings();
        s->setFriction(0.1234567f);
        s->setMoveSpeed(Vec2(1.23456f, 2));
        s->setGravity(Vec2(-0.5f, -50));
        s->setUpForceFromGround(true);
        s->setFixedRotation(true);
        s->setGameplayAngleDirection(-45.5f);
        s->push();
        // Every saved value is overwritten with something different, so a value that pop() failed
        // to bring back cannot pass by chance.
        s->setFriction(9);
        s->setMoveSpeed(Vec2(9, 9));
        s->setGravity(Vec2(9, 9));
        s->setUpForceFromGround(false);
        s->setFixedRotation(false);
        s->setGameplayAngleDirection(9);
        // Ground threshold and game speed are not part of the saved set, so these two changes must
        // survive the pop.
        s->setGroundThreshold(0.5f);
        s->setGameSpeed(7);
        s->pop();
        EXPECT_FLOAT_EQ(s->friction(), 0.123457f);
        expectVec(s->moveSpeed(), 1.235f, 2);
        expectVec(s->gravity(), -0.5f, -50);
        EXPECT_TRUE(s->upForceFromGround());
        EXPECT_TRUE(s->fixedRotation());
        EXPECT_FLOAT_EQ(s->gameplayAngleDirection(), -45.5f);
        EXPECT_FLOAT_EQ(s->groundThreshold(), 0.5f) << "not saved";
        EXPECT_FLOAT_EQ(s->gameSpeed(), 7) << "not saved";
    }
}

// The direction is (cos, -sin) of the angle in degrees, with y pointing up. At 45 degrees that
// gives (0.7071, -0.7071), and at 90 it points straight down.
TEST_F(VxPGameplaySettingsTest, GameplayDirectionTurnsClockwise)
{
    const struct {
        float angle;
        float x;
        float y;
    } cases[] = {{0, 1, 0}, {45, 0.7071f, -0.7071f}, {90, 0, -1}, {180, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        settings()->setGameplayAngleDirection(c.angle);
        expectVec(settings()->gameplayDirection(), c.x, c.y, 1e-4f);
    }
}

// Applies the same world three times, adding one component child before the second and the third
// call. A child replaces only the values it covers, and the rest still come from the world's own
// attributes.
TEST_F(VxPGameplaySettingsTest, AWorldModelGivesItsValuesUnlessAComponentChildReplacesThem)
{
    auto world = worldModel();
    VxPGameplaySettings* s = settings();
    s->applyWorldModel(*world);
    expectVec(s->gravity(), 1, -20);
    EXPECT_FLOAT_EQ(s->simulationTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 4);
    EXPECT_FLOAT_EQ(s->gameSpeedMax(), 12);
    EXPECT_FLOAT_EQ(s->gameSpeedIncrease(), 0.2f);
    EXPECT_FLOAT_EQ(s->friction(), 0.3f);
    EXPECT_FLOAT_EQ(s->velocityScale(), 0.9f) << "taken as is, not inverted";
    EXPECT_FLOAT_EQ(s->restitution(), 0.4f);
    EXPECT_FLOAT_EQ(s->scoreMultiplier(), 2);
    EXPECT_FLOAT_EQ(s->gameplayAngleDirection(), 90);
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 700);
    EXPECT_FLOAT_EQ(s->backDeletionThreshold(), 400);

    auto forced = std::static_pointer_cast<VxModelComponentForcedMovement>(createVxModelComponentForcedMovement());
    // Attributes are found by their exact string, so this spelling must match the component's own;
    // a name it does not have fails the helper's assertion.
    setAttribute<VxAttributeFloat>(*forced, "Froce Min", 5.0f);
    setAttribute<VxAttributeFloat>(*forced, "Force Max", 15.0f);
    setAttribute<VxAttributeFloat>(*forced, "Force Increase", 0.5f);
    world->addChild(forced, true);
    // The children are read when the model is applied, so adding one has no effect until this
    // call. The world's own minimum of 4 then gives way to the component's 5.
    s->applyWorldModel(*world);
    EXPECT_FLOAT_EQ(s->gameSpeedMin(), 5);
    EXPECT_FLOAT_EQ(s->gameSpeedMax(), 15);
    EXPECT_FLOAT_EQ(s->gameSpeedIncrease(), 0.5f);
    // The forced movement child says nothing about deletion, so the world's 700 stays in force
    // until the next child replaces it.
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 700);

    auto threshold =
        std::static_pointer_cast<VxModelComponentDeletionThreshold>(createVxModelComponentDeletionThreshold());
    setAttribute<VxAttributeFloat>(*threshold, "Sides Deletion Threshold", 1000.0f);
    setAttribute<VxAttributeFloat>(*threshold, "Back Deletion Threshold", 800.0f);
    world->addChild(threshold, true);
    s->applyWorldModel(*world);
    EXPECT_FLOAT_EQ(s->sidesDeletionThreshold(), 1000);
    EXPECT_FLOAT_EQ(s->backDeletionThreshold(), 800);
}

// A null component is accepted and leaves the settings as they were, here at the defaults.
TEST_F(VxPGameplaySettingsTest, CharacterSettingsOverwriteTheCharacterValuesOnly)
{
    VxPGameplaySettings* s = settings();
    s->applyCharacterSettings(nullptr);
    expectVec(s->moveSpeed(), 0, 0);
    EXPECT_TRUE(s->forcedMovement());

    auto component = createVxModelComponentCharacterGameplaySettings();
    // Only two attributes are changed. The others keep the component's own defaults, which is why
    // the checks below compare with its getters and not with fixed numbers.
    setAttribute<VxAttributePoint>(*component, "Max Speed", Vec2(7, 8));
    setAttribute<VxAttributePoint>(*component, "Air Drag", Vec2(0.5f, 0.6f));
    auto typed = std::static_pointer_cast<VxModelComponentCharacterGameplaySettings>(component);
    s->applyCharacterSettings(component);
    expectVec(s->moveSpeed(), 7, 8);
    expectVec(s->characterFriction(), 0.5f, 0.6f);
    // Several values change their name on the way: jump force becomes up force, rotation drag
    // becomes rotation scale, direct movement becomes fixed position and image direction becomes
    // auto image direction.
    expectVec(s->upForce(), typed->jumpForce().x, typed->jumpForce().y);
    EXPECT_FLOAT_EQ(s->groundThreshold(), typed->groundThreshold());
    EXPECT_FLOAT_EQ(s->rotationScale(), typed->rotationDrag());
    EXPECT_EQ(s->forcedMovement(), typed->forcedMovement());
    EXPECT_EQ(s->fixedPosition(), typed->directMovement());
    EXPECT_EQ(s->autoImageDirection(), typed->imageDirection());
    expectVec(s->gravity(), 0, -50); // not a character value
}

// A powerup's numbers use another scale than the settings. A maximum speed of (30, 9) arrives as a
// third, (10, 3), a jump force of (8, 20) as a quarter, (2, 5), and a time warp of 50 stands for a
// time scale of 1.
TEST_F(VxPGameplaySettingsTest, APowerupPushesAndPutsItsGameplayValuesInForce)
{
    auto powerup = std::static_pointer_cast<VxModelAssetPowerup>(createVxModelAssetPowerup());
    setAttribute<VxAttributePoint>(*powerup, "Max Speed", Vec2(30, 9));
    setAttribute<VxAttributePoint>(*powerup, "Jump Force", Vec2(8, 20));
    setAttribute<VxAttributeFloat>(*powerup, "Time Warp", 50.0f);
    setAttribute<VxAttributePoint>(*powerup, "Air Drag", Vec2(20, 0));
    VxPGameplaySettings* s = settings();
    // Set before the powerup is applied and away from the default of 0.01, so that both an
    // overwrite and a reset would be noticed.
    s->setGroundThreshold(0.25f);
    // This call pushes by itself before it writes its values, so whoever applies a powerup owes
    // exactly one pop() to end its effect.
    powerup->applyGameplayOverrides();
    EXPECT_EQ(s->pushDepth(), 1);
    expectVec(s->moveSpeed(), 10, 3);
    expectVec(s->upForce(), 2, 5);
    EXPECT_FLOAT_EQ(s->simulationTimeScale(), 1);
    expectVec(s->characterFriction(), 0.8f, 1);
    EXPECT_FLOAT_EQ(s->groundThreshold(), 0.25f) << "an empty ground threshold is left alone";
    s->pop();
    expectVec(s->moveSpeed(), 0, 0);
    EXPECT_FLOAT_EQ(s->simulationTimeScale(), 1);
}
