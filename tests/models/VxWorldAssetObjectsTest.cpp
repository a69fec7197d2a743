/*
 * Checks objects that are placed in a world and take their values from an asset, together with the
 * actor assets and the entity proxy. A table of forwarders pairs each asset attribute with the
 * object getter that reads it; the helpers turn both sides into text, so that flags, numbers,
 * strings and models go through one loop. Attribute lists of the classes are compared as printed
 * lines in a parameterised suite. The proxy tests then separate the list a proxy presents, mixed
 * from itself and its entity child, from the list it stores and packs. The fixtures clear the
 * shared model controller around each test.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/objects/VxModelAssetUnitActorUi.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Test-only subclasses: a model of one of these is of the parent's kind but
// not of its class.
class VxTestAssetCharacterKind : public VxModelAssetCharacter {
    // Together with the VX_DEFINE_MODEL_CLASS line after the class, which names the parent, this
    // gives the subclass an identity of its own. The exact-class tests depend on it: without it
    // the subclass would pass for its parent.
    VX_DECLARE_MODEL_IDENTITY(VxTestAssetCharacterKind)

public:
    explicit VxTestAssetCharacterKind(const std::string& name) : VxModelAssetCharacter(name) {}
};
VX_DEFINE_MODEL_CLASS(VxTestAssetCharacterKind, VxModelAssetCharacter)

class VxTestAssetPowerupKind : public VxModelAssetPowerup {
    VX_DECLARE_MODEL_IDENTITY(VxTestAssetPowerupKind)

public:
    explicit VxTestAssetPowerupKind(const std::string& name) : VxModelAssetPowerup(name) {}
};
VX_DEFINE_MODEL_CLASS(VxTestAssetPowerupKind, VxModelAssetPowerup)

class VxTestEntityAssetKind : public VxModelEntityAsset {
    VX_DECLARE_MODEL_IDENTITY(VxTestEntityAssetKind)

public:
    explicit VxTestEntityAssetKind(const std::string& name) : VxModelEntityAsset(name) {}
};
VX_DEFINE_MODEL_CLASS(VxTestEntityAssetKind, VxModelEntityAsset)

namespace {

// The limits are the largest finite float, printed with six digits; a float attribute without a
// narrower range shows this text.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// The text() overloads bring the getters' different results into one comparable form, chosen by
// the static type of the argument. Pass a std::string and not a bare string literal: a literal
// would convert to bool and print true.
std::string text(bool value)
{
    return value ? "true" : "false";
}

// Stream output drops trailing zeros, so 7.75 gives "7.75" and 0 gives "0", the spellings that
// setDistinct() and defaultText() answer. std::to_string would give "7.750000".
std::string text(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string text(std::int32_t value)
{
    return std::to_string(value);
}

// The quotes keep an empty string apart from the word empty, which stands for a missing model.
std::string text(const std::string& value)
{
    return "\"" + value + "\"";
}

// A model is shown by its id, so two results agree when they name the same id, not when their
// contents are alike.
template <typename M>
std::string text(const std::shared_ptr<M>& model)
{
    return model ? "model " + std::to_string(model->id()) : "empty";
}

// Gives the asset's attribute a value none of its defaults has and answers
// how the forwarder shows it; whole numbers show cut.
std::string setDistinct(VxModel& asset, const std::string& name, bool whole)
{
    VxBaseAttribute* attribute = asset.attribute(name);
    if (auto* flag = dynamic_cast<VxAttributeBool*>(attribute)) {
        // Flipped instead of set to true, so the new value differs from the asset's default
        // whichever that is.
        flag->setValue(!flag->value(), false);
        return text(flag->value());
    }
    if (auto* number = dynamic_cast<VxAttributeFloat*>(attribute)) {
        // 7.75 tells cutting from rounding: a whole-number getter must show 7, where rounding
        // would show 8. The ranges of the attributes in the table have to contain it, since the
        // callers expect it back unchanged.
        number->setValue(7.75f, false);
        return whole ? "7" : "7.75";
    }
    if (auto* choice = dynamic_cast<VxAttributeStringList*>(attribute)) {
        // The attribute's name is part of the value, so a getter that reads a different choice
        // attribute shows a different text.
        choice->setValue("kChosen" + name, false);
        return text(choice->value());
    }
    if (auto* animation = dynamic_cast<VxAttributeAnimation*>(attribute)) {
        // The new model has an id of its own, which the forwarder must give back. The local
        // pointer ends with this block, so the later read depends on the attribute still leading
        // to the model.
        auto model = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        animation->setValue(model, false);
        return text(model);
    }
    if (auto* sound = dynamic_cast<VxAttributeSound*>(attribute)) {
        auto model = std::static_pointer_cast<VxModelSound>(createVxModelSound());
        sound->setValue(model, false);
        return text(model);
    }
    // Reached when the name is unknown, as each cast of a null pointer gives null, and also for an
    // attribute class not handled above. The failure is not fatal, so the caller carries on with
    // an empty text.
    ADD_FAILURE() << "no attribute " << name;
    return "";
}

// What a forwarder answers without its asset.
std::string defaultText(const VxModel& asset, const std::string& name)
{
    const VxBaseAttribute* attribute = asset.attribute(name);
    // The attribute's class alone decides; its value is not looked at. A flag that is true by
    // default in the asset still has the fallback false.
    if (dynamic_cast<const VxAttributeBool*>(attribute)) {
        return "false";
    }
    // "0" serves both the float getters and the whole-number ones, since text() prints either zero
    // the same way.
    if (dynamic_cast<const VxAttributeFloat*>(attribute)) {
        return "0";
    }
    if (dynamic_cast<const VxAttributeStringList*>(attribute)) {
        return "\"\"";
    }
    // What remains in the table are animations and sounds, whose getters answer a null model.
    return "empty";
}

// One row ties an attribute of an asset to the getter that forwards it. Some names, such as Camera
// Flash, occur for both kinds of object, so the name alone does not identify a row.
struct Forwarder {
    const char* attribute;
    // True picks the character object and its asset, false the powerup pair.
    bool character;
    // Takes the common base so that getters of two classes fit in one table; the function inside
    // casts back down.
    std::function<std::string(const VxModelObjectAsset&)> read;
    // Set for getters that answer an integer although the asset stores a float.
    bool whole = false;
};

// Wraps a getter of the character class. Result is deduced from the member pointer and selects the
// text() overload. The downcast is unchecked, so a row using this helper must have its character
// flag set; otherwise read() would treat a powerup object as a character.
template <typename Result>
std::function<std::string(const VxModelObjectAsset&)> character(Result (VxModelObjectAssetCharacter::*getter)() const)
{
    return [getter](const VxModelObjectAsset& object) {
        return text((static_cast<const VxModelObjectAssetCharacter&>(object).*getter)());
    };
}

// The counterpart for powerup getters, for rows whose character flag is false.
template <typename Result>
std::function<std::string(const VxModelObjectAsset&)> powerup(Result (VxModelObjectAssetPowerup::*getter)() const)
{
    return [getter](const VxModelObjectAsset& object) {
        return text((static_cast<const VxModelObjectAssetPowerup&>(object).*getter)());
    };
}

using C = VxModelObjectAssetCharacter;
using P = VxModelObjectAssetPowerup;

// The table is built on the first call and shared by the tests that loop over it. A new row needs
// three things in agreement: the flag with the helper used, the whole mark with an integer getter,
// and the row count asserted in the first test.
const std::vector<Forwarder>& forwarders()
{
    static const std::vector<Forwarder> table = {
        {"Auto Tilt", true, character(&C::autoTilt)},
        {"Bullet Animation", true, character(&C::bulletAnimation)},
        {"Cast Shadow", true, character(&C::castShadow)},
        {"Defeated Animation", true, character(&C::defeatedAnimation)},
        {"Camera Flash", true, character(&C::cameraFlash)},
        {"Camera Shake", true, character(&C::cameraShake)},
        {"Fall Attribute", true, character(&C::fallAttribute)},
        {"Defeated Sound", true, character(&C::defeatedSound)},
        {"Ground Collision", true, character(&C::groundCollision)},
        {"Default Animation", true, character(&C::defaultAnimation)},
        {"Jump Animation", true, character(&C::jumpAnimation)},
        {"Jump Sound", true, character(&C::jumpSound)},
        {"Move Animation", true, character(&C::moveAnimation)},
        {"Shoot Sound", true, character(&C::shootSound)},
        {"Shooting Animation", true, character(&C::shootingAnimation)},
        {"Animation Behaviour", false, powerup(&P::animationBehaviour)},
        {"Appearance Chance", false, powerup(&P::appearanceChance), true},
        {"Camera Flash", false, powerup(&P::cameraFlash)},
        {"Camera Shake", false, powerup(&P::cameraShake)},
        {"Animation Placement", false, powerup(&P::animationPlacement)},
        {"Duration", false, powerup(&P::duration)},
        {"End Sound", false, powerup(&P::endSound)},
        {"Idle Animation", false, powerup(&P::idleAnimation)},
        {"Idle Sound", false, powerup(&P::idleSound)},
        {"Powerup Type", false, powerup(&P::powerupType)},
        {"Reward Coins", false, powerup(&P::rewardCoins), true},
        {"Reward Points", false, powerup(&P::rewardPoints), true},
        {"Show coin reward", false, powerup(&P::showCoinReward)},
        {"Show points reward", false, powerup(&P::showPointsReward)},
        {"Start Animation", false, powerup(&P::startAnimation)},
        {"Start Sound", false, powerup(&P::startSound)},
    };
    return table;
}

class VxWorldAssetObjectsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Makes the object for a row, typed as the base that the rows' read functions accept.
    static std::shared_ptr<VxModelObjectAsset> placed(bool characterObject)
    {
        return std::static_pointer_cast<VxModelObjectAsset>(characterObject ? createVxModelObjectAssetCharacter()
                                                                            : createVxModelObjectAssetPowerup());
    }

    // Makes an asset of exactly the class that the object from placed() looks for with the same
    // flag.
    static std::shared_ptr<VxModel> expectedAsset(bool characterObject)
    {
        return characterObject ? createVxModelAssetCharacter() : createVxModelAssetPowerup();
    }
};

TEST_F(VxWorldAssetObjectsTest, EveryForwarderAnswersItsAssetsValueAndFollowsChanges)
{
    // Guards the table itself: a row lost in an edit would otherwise just go untested.
    ASSERT_EQ(forwarders().size(), 31u);
    for (const Forwarder& row : forwarders()) {
        SCOPED_TRACE(row.attribute);
        std::shared_ptr<VxModelObjectAsset> object = placed(row.character);
        std::shared_ptr<VxModel> asset = expectedAsset(row.character);
        object->setAsset(asset);
        // The value is changed after the asset was set, so a getter passes only if it reads the
        // asset at the time of the call. An object that copied values in setAsset() would still
        // show the old one.
        const std::string expected = setDistinct(*asset, row.attribute, row.whole);
        EXPECT_EQ(row.read(*object), expected);
        // A second object placing the same asset sees the same value.
        std::shared_ptr<VxModelObjectAsset> other = placed(row.character);
        other->setAsset(asset);
        EXPECT_EQ(row.read(*other), expected);
    }
}

// The two wrong assets are one of the other kind and one of a subclass of the right kind. Both
// must count as no asset.
TEST_F(VxWorldAssetObjectsTest, ForwardersAnswerDefaultsWithoutAnAssetOfTheirExactClass)
{
    for (const Forwarder& row : forwarders()) {
        SCOPED_TRACE(row.attribute);
        std::shared_ptr<VxModel> asset = expectedAsset(row.character);
        const std::string fallback = defaultText(*asset, row.attribute);
        // Non-default values everywhere, so that a default can only come
        // from the forwarder.
        std::vector<std::shared_ptr<VxModel>> wrong = {
            row.character ? createVxModelAssetPowerup() : createVxModelAssetCharacter(),
            row.character ? std::shared_ptr<VxModel>(makeModel<VxTestAssetCharacterKind>())
                          : std::shared_ptr<VxModel>(makeModel<VxTestAssetPowerupKind>())};
        std::shared_ptr<VxModelObjectAsset> object = placed(row.character);
        EXPECT_EQ(row.read(*object), fallback) << "no asset";
        for (const std::shared_ptr<VxModel>& other : wrong) {
            // An asset of the other kind may lack the attribute, and setDistinct() would report
            // that as a failure.
            if (other->hasAttribute(row.attribute)) {
                setDistinct(*other, row.attribute, row.whole);
            }
            object->setAsset(other);
            // The object does keep the wrong asset. The default on the next line therefore comes
            // from the class check in the getter, not from a refused setAsset().
            ASSERT_EQ(object->asset(), other);
            EXPECT_EQ(row.read(*object), fallback) << other->className();
        }
    }
    auto character = std::static_pointer_cast<VxModelObjectAssetCharacter>(createVxModelObjectAssetCharacter());
    auto powerup = std::static_pointer_cast<VxModelObjectAssetPowerup>(createVxModelObjectAssetPowerup());
    character->setAsset(createVxModelAssetPowerup());
    powerup->setAsset(createVxModelAssetCharacter());
    EXPECT_EQ(character->characterAsset(), nullptr);
    EXPECT_EQ(powerup->powerupAsset(), nullptr);
    // The typed accessors are as strict as the getters: a subclass of the right asset class also
    // answers null.
    character->setAsset(makeModel<VxTestAssetCharacterKind>());
    powerup->setAsset(makeModel<VxTestAssetPowerupKind>());
    EXPECT_EQ(character->characterAsset(), nullptr);
    EXPECT_EQ(powerup->powerupAsset(), nullptr);
}

TEST_F(VxWorldAssetObjectsTest, WholeNumberForwardersCutTowardZero)
{
    struct Case {
        float stored;
        std::int32_t whole;
    };
    // 2.9 and -2.9 both lose their fraction, giving 2 and -2, where rounding down would give -3.
    // NaN becomes 0, and 1e20, far beyond 32 bits, stops at the integer limit of its sign. A bare
    // cast of the last three is undefined in C++, so the getters have to handle them before
    // converting.
    const Case cases[] = {{2.9f, 2},
                          {-2.9f, -2},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e20f, std::numeric_limits<std::int32_t>::max()},
                          {-1e20f, std::numeric_limits<std::int32_t>::min()}};
    // The key table must be in place before keyIdForUnpacking() looks up "value" below.
    installStandardKeys();
    auto asset = std::static_pointer_cast<VxModelAssetPowerup>(createVxModelAssetPowerup());
    auto object = std::static_pointer_cast<VxModelObjectAssetPowerup>(createVxModelObjectAssetPowerup());
    object->setAsset(asset);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored as a model file holds it: unclamped.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(c.stored);
        });
        // The three attributes are loaded from one record, which bypasses the clamping of
        // setValue(); otherwise the extreme values might never reach the getters.
        for (const char* name : {"Appearance Chance", "Reward Coins", "Reward Points"}) {
            asset->attribute(name)->unpackAttributes(VxPackContext::fromObject(record.get()));
        }
        EXPECT_EQ(object->appearanceChance(), c.whole);
        EXPECT_EQ(object->rewardCoins(), c.whole);
        EXPECT_EQ(object->rewardPoints(), c.whole);
    }
}

// Both objects are asked through the base type, so the answer depends on which class was really
// placed.
TEST_F(VxWorldAssetObjectsTest, OnlyThePowerupAnswersAnIdleSound)
{
    auto sound = std::static_pointer_cast<VxModelSound>(createVxModelSound());
    auto powerupAsset = createVxModelAssetPowerup();
    static_cast<VxAttributeSound*>(powerupAsset->attribute("Idle Sound"))->setValue(sound, false);
    std::shared_ptr<VxModelObjectAsset> powerup = placed(false);
    powerup->setAsset(powerupAsset);
    EXPECT_EQ(powerup->idleSound(), sound);

    auto characterAsset = createVxModelAssetCharacter();
    std::shared_ptr<VxModelObjectAsset> character = placed(true);
    character->setAsset(characterAsset);
    EXPECT_EQ(character->idleSound(), nullptr);
    // The character's picture is still its asset's.
    auto frames = std::static_pointer_cast<VxModelSpriteContainer>(createVxModelSpriteContainer());
    // The frame source is set on the asset's attribute after the asset was placed, and the object
    // finds it through the asset.
    static_cast<VxAttributeAnimation*>(characterAsset->attribute("Default Animation"))->setFrameSource(frames);
    EXPECT_EQ(character->frameSource(), frames);
}

// ---------------------------------------------------------------------------
// Golden attribute lists

std::vector<std::string> assetObjectLines(const std::string& name)
{
    // The expected lines start from the list of the base object, with the first one replaced
    // because Name comes first. An attribute added to the base thus reaches the derived rows by
    // itself; what these rows pin down is the default name and whatever a derived class adds.
    std::vector<std::string> lines = describeAttributes(*createVxModelObjectAsset());
    lines[0] = "Name: VxAttributeString = \"" + name + "\"";
    return lines;
}

std::vector<std::string> assetLines(const std::string& name)
{
    // Works like assetObjectLines(), starting from the plain asset instead of the placed object.
    std::vector<std::string> lines = describeAttributes(*createVxModelAsset());
    lines[0] = "Name: VxAttributeString = \"" + name + "\"";
    return lines;
}

// Takes the first list by value, so the caller's list is not changed when the additional lines are
// appended.
std::vector<std::string> joined(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

struct Golden {
    const char* className;
    std::shared_ptr<VxModel> (*creator)();
    std::vector<std::string> lines;
    // Type hashes the model must accept in isKindOf(): ancestors, direct or further up.
    std::vector<std::uint32_t> kinds;
    // Hashes it must refuse, such as a sibling or a class derived from it.
    std::vector<std::uint32_t> notKinds;
};

void PrintTo(const Golden& c, std::ostream* os)
{
    *os << c.className;
}

// Derives from TestWithParam directly and therefore repeats the clearing done by the fixture
// above.
class WorldAssetObjectAttributes : public testing::TestWithParam<Golden> {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(WorldAssetObjectAttributes, InOrderWithDefaultsAndKinds)
{
    const Golden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    EXPECT_EQ(describeAttributes(*model), c.lines);
    // The copy must print the same lines, which shows that a clone of a derived class gets the
    // derived attributes as well.
    std::shared_ptr<VxModel> copy = model->clone(false, false);
    EXPECT_EQ(copy->className(), c.className);
    EXPECT_EQ(describeAttributes(*copy), c.lines);
    for (std::uint32_t kind : c.kinds) {
        EXPECT_TRUE(model->isKindOf(kind)) << kind;
    }
    for (std::uint32_t kind : c.notKinds) {
        EXPECT_FALSE(model->isKindOf(kind)) << kind;
    }
}

const std::uint32_t kObjectKinds[] = {VxModelObject::staticTypeHash(), VxModelCompound::staticTypeHash(),
                                      VxModel::staticTypeHash()};

// Some rows create models to derive their expected lines. That happens when GoogleTest builds the
// parameters, before any SetUp() has run.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorldAssetObjectAttributes,
    testing::Values(
        // The placed assets (and the background, an object without one).
        Golden{"VxModelObjectAssetCharacter",
               createVxModelObjectAssetCharacter,
               assetObjectLines(""),
               {VxModelObjectAsset::staticTypeHash(), VxModelObject::staticTypeHash(),
                VxModelCompound::staticTypeHash(), VxModel::staticTypeHash()},
               {}},
        Golden{"VxModelObjectAssetPowerup",
               createVxModelObjectAssetPowerup,
               assetObjectLines(""),
               {VxModelObjectAsset::staticTypeHash(), VxModelObject::staticTypeHash()},
               {VxModelObjectAssetCharacter::staticTypeHash()}},
        Golden{"VxModelObjectEntityProxy",
               createVxModelObjectEntityProxy,
               assetObjectLines(""),
               {VxModelObjectAsset::staticTypeHash(), VxModelObject::staticTypeHash()},
               {}},
        Golden{"VxModelObjectBackground",
               createVxModelObjectBackground,
               [] {
                   // The background is compared with the plain object, not the asset object, and
                   // adds its four attributes after the inherited ones. The lambda is called on
                   // the spot because the row needs the finished list.
                   std::vector<std::string> lines = describeAttributes(*createVxModelObject());
                   lines[0] = "Name: VxAttributeString = \"Untitled\"";
                   return joined(lines, {"Image: VxAttributeSprite", "Speed: VxAttributeFloat = 0" + kFull,
                                         "Tiling Offset: VxAttributeFloat = 0" + kFull,
                                         "Fixed Rotation: VxAttributeBool = false"});
               }(),
               {VxModelObject::staticTypeHash(), VxModelCompound::staticTypeHash()},
               {VxModelObjectAsset::staticTypeHash()}},
        // The actors.
        Golden{"VxModelAssetActor",
               createVxModelAssetActor,
               joined(assetLines("Actor"),
                      {"Can Be Selected: VxAttributeBool = true", "Purchase Method: VxAttributeStringList = \"\"",
                       "Web Link: VxAttributeString = \"\"", "Price: VxAttributeFloat = 0" + kFull,
                       "Store Identifier: VxAttributeString = \"\""}),
               {VxModelAsset::staticTypeHash(), VxModelCompound::staticTypeHash()},
               {VxModelAssetUnitActor::staticTypeHash()}},
        Golden{"VxModelAssetUnitActor",
               createVxModelAssetUnitActor,
               assetLines("Unit"),
               {VxModelAsset::staticTypeHash(), VxModel::staticTypeHash()},
               {VxModelAssetUnitActorUi::staticTypeHash()}},
        Golden{"VxModelAssetUnitActorUi",
               createVxModelAssetUnitActorUi,
               assetLines(""),
               {VxModelAssetUnitActor::staticTypeHash(), VxModelAsset::staticTypeHash()},
               {}}),
    [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.className); });

TEST_F(VxWorldAssetObjectsTest, ObjectGettersAnswerTheirAttributes)
{
    auto background = std::static_pointer_cast<VxModelObjectBackground>(createVxModelObjectBackground());
    EXPECT_EQ(background->frameSource(), nullptr);
    auto frames = std::static_pointer_cast<VxModelSpriteContainer>(createVxModelSpriteContainer());
    // One write to Image must show through two getters, image() and the general frameSource(),
    // which answered null before it.
    static_cast<VxAttributeSprite*>(background->attribute("Image"))->setValue(frames, false);
    static_cast<VxAttributeFloat*>(background->attribute("Speed"))->setValue(0.5f, false);
    static_cast<VxAttributeFloat*>(background->attribute("Tiling Offset"))->setValue(-3.0f, false);
    static_cast<VxAttributeBool*>(background->attribute("Fixed Rotation"))->setValue(true, false);
    EXPECT_EQ(background->frameSource(), frames);
    EXPECT_EQ(background->image(), frames);
    EXPECT_EQ(background->speed(), 0.5f);
    EXPECT_EQ(background->tilingOffset(), -3.0f);
    EXPECT_TRUE(background->fixedRotation());

    auto actor = std::static_pointer_cast<VxModelAssetActor>(createVxModelAssetActor());
    EXPECT_TRUE(actor->canBeSelected());
    static_cast<VxAttributeBool*>(actor->attribute("Can Be Selected"))->setValue(false, false);
    static_cast<VxAttributeStringList*>(actor->attribute("Purchase Method"))->setValue("kPurchaseWeb", false);
    static_cast<VxAttributeString*>(actor->attribute("Web Link"))->setValue("https://example.com", false);
    static_cast<VxAttributeFloat*>(actor->attribute("Price"))->setValue(1.99f, false);
    static_cast<VxAttributeString*>(actor->attribute("Store Identifier"))->setValue("hero", false);
    // Copied after the writes, so the loop below also checks that the changed values, and not the
    // defaults, reach the clone.
    auto copy = std::static_pointer_cast<VxModelAssetActor>(actor->clone(false, false));
    for (const std::shared_ptr<VxModelAssetActor>& each : {actor, copy}) {
        EXPECT_FALSE(each->canBeSelected());
        EXPECT_EQ(each->purchaseMethod(), "kPurchaseWeb");
        EXPECT_EQ(each->webLink(), "https://example.com");
        EXPECT_EQ(each->price(), 1.99f);
        EXPECT_EQ(each->storeIdentifier(), "hero");
    }
}

// ---------------------------------------------------------------------------
// Actor pictures

TEST_F(VxWorldAssetObjectsTest, InterfaceUnitActorsOwnAnUnregisteredPictureEach)
{
    VxModelController* store = VxModelController::getInstance();
    auto first = createVxModelAssetUnitActorUi();
    auto second = createVxModelAssetUnitActorUi();
    // Only the first actor is added to the store here, so that the checks at the end can tell a
    // registered owner from its unregistered picture.
    store->addModel(first, -1);
    const std::shared_ptr<VxModelAsset> asAsset = std::static_pointer_cast<VxModelAsset>(first);
    // modelCast answers null for a model of another class, so the assertion after it covers both a
    // missing picture and a wrong one.
    std::shared_ptr<VxModelSpriteContainer> picture = modelCast<VxModelSpriteContainer>(asAsset->frameSource());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->children().size(), 1u);
    EXPECT_NE(modelCast<VxModelSprite>(picture->children()[0]), nullptr);
    EXPECT_EQ(asAsset->frameSource(), picture) << "the same picture on every call";

    std::shared_ptr<VxModel> secondPicture = std::static_pointer_cast<VxModelAsset>(second)->frameSource();
    ASSERT_NE(secondPicture, nullptr);
    EXPECT_NE(secondPicture, picture);

    // Unlike a shared resource, the picture must not be carried over by pointer: the clone needs
    // another container and another sprite, or changing one actor's picture would alter the
    // other's.
    auto clone = std::static_pointer_cast<VxModelAsset>(first->clone(true, true));
    std::shared_ptr<VxModelSpriteContainer> clonePicture = modelCast<VxModelSpriteContainer>(clone->frameSource());
    ASSERT_NE(clonePicture, nullptr);
    EXPECT_NE(clonePicture, picture);
    EXPECT_NE(clonePicture, secondPicture);
    ASSERT_EQ(clonePicture->children().size(), 1u);
    EXPECT_NE(clonePicture->children()[0], picture->children()[0]);
    EXPECT_NE(modelCast<VxModelSprite>(clonePicture->children()[0]), nullptr);

    EXPECT_EQ(store->getModel(clone->id()), clone);
    // Covers the containers and their sprites. The pointers are compared instead of testing for
    // null, because the store may hold a different model under the same id; what matters is that
    // it does not hold this one.
    for (const std::shared_ptr<VxModel>& each :
         {std::static_pointer_cast<VxModel>(picture), secondPicture, std::static_pointer_cast<VxModel>(clonePicture),
          picture->children()[0], clonePicture->children()[0]}) {
        EXPECT_NE(store->getModel(each->id()), each);
    }

    // Placed on an object, the picture is the object's.
    auto object = std::static_pointer_cast<VxModelObjectAsset>(createVxModelObjectAsset());
    object->setAsset(first);
    EXPECT_EQ(object->frameSource(), picture);

    // The parent class and the other actor class have no picture by default, so the one above
    // belongs to the interface class.
    for (auto creator : {createVxModelAssetUnitActor, createVxModelAssetActor}) {
        EXPECT_EQ(std::static_pointer_cast<VxModelAsset>(creator())->frameSource(), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Entity proxy

class VxEntityProxyTest : public VxWorldAssetObjectsTest {
protected:
    // The base clears the controller first, and the two models are made afterwards. The entity is
    // not yet a child of the proxy; each test adds it at the point it needs.
    void SetUp() override
    {
        VxWorldAssetObjectsTest::SetUp();
        proxy = std::static_pointer_cast<VxModelObjectEntityProxy>(createVxModelObjectEntityProxy());
        entity = std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset());
    }

    std::shared_ptr<VxModelObjectEntityProxy> proxy;
    std::shared_ptr<VxModelEntityAsset> entity;
};

// The attributes a proxy owns, in order. It presents these while it has no suitable entity, and
// they are what it packs in either case.
const std::vector<std::string> kStored = {"Name",    "Position", "Rotation", "Scale",
                                          "Opacity", "Z Depth",  "Hidden",   "Asset"};

TEST_F(VxEntityProxyTest, PresentsItsPlacementAndTheEntitysOtherAttributes)
{
    EXPECT_EQ(attributeNames(*proxy), kStored);

    // Constructing an attribute with an owner is enough to place it in the owner's list, in order
    // of construction, so the pointers are not kept.
    new VxAttributeFloat("vx_3_Speed", entity.get());
    new VxAttributeBool("vx_4_Active", entity.get());
    // Differs from Position in its first letter only. It must still be presented, which shows that
    // names are compared with regard to case.
    new VxAttributeFloat("position", entity.get());
    proxy->addChild(entity, false);
    // The first four come from the proxy and the rest from the entity. Opacity and Z Depth, though
    // stored in the proxy, drop out, and Hidden and Asset are now the entity's attributes of those
    // names.
    const std::vector<std::string> presented = {"Name",       "Position",    "Rotation", "Scale",    "Hidden",
                                                "Locked",     "Duration",    "Looped",   "Global Z", "Asset",
                                                "vx_3_Speed", "vx_4_Active", "position"};
    EXPECT_EQ(attributeNames(*proxy), presented);
    const std::vector<VxBaseAttribute*> list = proxy->attributes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]->name());
        // Compares addresses, since names alone could not tell the two Hidden attributes apart. At
        // i = 3 Scale must be the proxy's own; at i = 4 Hidden must be the entity's.
        EXPECT_EQ(list[i], i < 4 ? proxy->attribute(presented[i]) : entity->attribute(presented[i]));
    }
    // The stored list is untouched.
    EXPECT_EQ(proxy->attributeCount(), kStored.size());
    // Lookup by name still reaches a stored attribute that the presented list leaves out.
    EXPECT_EQ(proxy->attribute("Opacity")->name(), "Opacity");
}

TEST_F(VxEntityProxyTest, TakesOnlyAChildOfExactlyTheEntityAssetClass)
{
    auto derived = makeModel<VxTestEntityAssetKind>();
    // An entity of a subclass is accepted as a child but does not change what the proxy presents.
    proxy->addChild(derived, false);
    EXPECT_EQ(attributeNames(*proxy), kStored);
    EXPECT_EQ(proxy->frameSource(), nullptr);

    // The picture is the one of the entity's asset.
    auto asset = std::static_pointer_cast<VxModelAssetObstacle>(createVxModelAssetObstacle());
    auto frames = std::static_pointer_cast<VxModelSpriteContainer>(createVxModelSpriteContainer());
    static_cast<VxAttributeAnimation*>(asset->attribute("Idle Animation"))->setFrameSource(frames);
    // Even with an asset that has a picture, the subclass child gives the proxy none.
    derived->setAsset(asset);
    EXPECT_EQ(proxy->frameSource(), nullptr);
    // The proxy now has two children, and the right one is second. It must be found behind the
    // subclass child instead of the search ending at the first.
    proxy->addChild(entity, false);
    EXPECT_EQ(proxy->frameSource(), nullptr) << "an entity without an asset";
    entity->setAsset(asset);
    EXPECT_EQ(proxy->frameSource(), frames);
    // Position 4 tells the two lists apart: it is Opacity in the stored list and Hidden in the
    // presented one.
    EXPECT_EQ(attributeNames(*proxy)[4], "Hidden");
}

TEST_F(VxEntityProxyTest, WritesAndReadsItsOwnAttributesOnly)
{
    // Names need keys before anything is packed. vx_3_Speed gets one too, so its absence from the
    // record cannot be put down to a missing key.
    installStandardKeys(withEntityAttributeNames({"Opacity", "Z Depth", "Asset", "vx_3_Speed"}));
    new VxAttributeFloat("vx_3_Speed", entity.get());
    proxy->addChild(entity, false);
    // Both writes go through attribute(), which answers the proxy's own attributes even while the
    // entity's Hidden is the one presented.
    static_cast<VxAttributeFloat*>(proxy->attribute("Opacity"))->setValue(40.0f, false);
    static_cast<VxAttributeBool*>(proxy->attribute("Hidden"))->setValue(true, false);

    // The zone owns the memory of the packed objects, so it is declared before the context and
    // outlives it.
    msgpack::zone zone;
    VxPackContext context(&zone);
    proxy->packAttributes(context);
    // The handle owns the data that record refers to and is used again for reading back, so it has
    // to live until the end of the test.
    msgpack::object_handle written = reread(context.toObject());
    const VxPackContext record = VxPackContext::fromObject(written.get());
    for (const std::string& name : kStored) {
        EXPECT_NE(record.find(name), nullptr) << name;
    }
    // These are presented by the proxy but belong to the entity. Finding one here would mean that
    // packing had walked the presented list.
    for (const char* name : {"Locked", "Duration", "Looped", "Global Z", "vx_3_Speed"}) {
        EXPECT_EQ(record.find(name), nullptr) << name;
    }

    auto readBack = std::static_pointer_cast<VxModelObjectEntityProxy>(createVxModelObjectEntityProxy());
    // The reading proxy has an entity as well, so values that landed in the entity's attributes
    // instead of the proxy's own would leave the checks below with defaults.
    readBack->addChild(std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset()), false);
    readBack->unpackAttributes(VxPackContext::fromObject(written.get()));
    EXPECT_EQ(static_cast<VxAttributeFloat*>(readBack->attribute("Opacity"))->value(), 40.0f);
    EXPECT_TRUE(static_cast<VxAttributeBool*>(readBack->attribute("Hidden"))->value());
    EXPECT_EQ(readBack->attributeCount(), kStored.size());
}

} // namespace
