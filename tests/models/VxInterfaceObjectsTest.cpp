/*
 * Checks the interface-side model kinds in two ways. A table-driven test creates each kind through
 * its creator function and compares class name, default name, attribute list and size, on the
 * model and on a clone, with a golden row. The fixture tests after it link models together and
 * feed them packed records, to show behaviour that default values cannot. Both fixtures clear the
 * shared VxModelController before and after each test, because it is a singleton and models left
 * in it would reach the next test.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeObjectAsset.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/objects/VxModelObjectInstance.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/objects/VxModelObjectLoadingBar.h"
#include "models/objects/VxModelObjectUnlocker.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Tail of the description of a float attribute limited only by the float type itself: the largest
// float is 3.40282e+38 to six digits. It is appended to a default, as in "Spread: VxAttributeFloat
// = 100" + kFull.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// One expected kind. The "own" lines are only those the kind adds after the attributes of a plain
// VxModelObject, in attribute order, so a reordered attribute fails just as a missing one does.
struct ObjectGolden {
    const char* className;
    // A plain function pointer, so the creator functions fit as they are, while a lambda with
    // captures would not convert.
    std::shared_ptr<VxModel> (*creator)();
    const char* defaultName;
    Lines own;
    engine::Size size;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ObjectGolden. Without it a failing row would be reported as a dump of raw bytes.
void PrintTo(const ObjectGolden& c, std::ostream* os)
{
    *os << c.className;
}

class InterfaceObjects : public testing::TestWithParam<ObjectGolden> {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(InterfaceObjects, AttributesInOrderWithDefaults)
{
    const ObjectGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    EXPECT_EQ(model->name(), c.defaultName);
    // The pointer casts to VxModelObject further down are unchecked, so the kind is confirmed here
    // first.
    EXPECT_TRUE(model->isKindOf(VxModelObject::staticTypeHash()));
    // The object's own list (golden-tested with the object), then the kind's.
    Lines expected = describeAttributes(*makeModel<VxModelObject>(c.defaultName));
    // The plain object was built with the row's default name, so the base part of the list cannot
    // differ merely because the names do. For the loading bar "own" is empty and the base list is
    // the whole expectation.
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    EXPECT_EQ(describeAttributes(*model), expected);
    // The copy is held against the same expected list and not against the model, so a line missing
    // from both would still be noticed.
    std::shared_ptr<VxModel> copy = model->clone(false, false);
    EXPECT_EQ(describeAttributes(*copy), expected);
    // Two different times show that the default size does not depend on the time passed in.
    for (float time : {0.0f, 2.5f}) {
        EXPECT_EQ(std::static_pointer_cast<VxModelObject>(model)->contentSize(time), c.size);
        EXPECT_EQ(std::static_pointer_cast<VxModelObject>(copy)->contentSize(time), c.size);
    }
    EXPECT_EQ(std::static_pointer_cast<VxModelObject>(model)->collisionShape(), nullptr);
}

// The last argument names each test after its class without the 13 characters of "VxModelObject",
// so "VxModelObjectLabel" runs as "Label". A new row therefore needs a class name with that prefix
// and a unique remainder; a name shorter than 13 characters would make substr throw.
INSTANTIATE_TEST_SUITE_P(
    Rows, InterfaceObjects,
    testing::Values(
        ObjectGolden{"VxModelObjectCharacterSelector",
                     createVxModelObjectCharacterSelector,
                     "",
                     {"Label Visibility: VxAttributeBool = true",
                      "Label Vertical Spacing: VxAttributeFloat = 100" + kFull,
                      "Label Name: VxAttributeStringList = \"\"", "Unlock Button: VxAttributeAnimation",
                      "Unlock Yes: VxAttributeSound", "Unlock No: VxAttributeSound",
                      "Unlock Suggestion: VxAttributeAnimation", "Spread: VxAttributeFloat = 100" + kFull},
                     engine::Size(100, 100)},
        ObjectGolden{"VxModelObjectEventObserver",
                     createVxModelObjectEventObserver,
                     "Event Observer",
                     {"Event Type: VxAttributeStringList = \"\"", "Limit Number: VxAttributeFloat = 1000" + kFull,
                      "Plays Before Redirect: VxAttributeFloat = 1" + kFull,
                      "Time: VxAttributeUInt = 1000 in [0, 4294967295]", "Function: VxAttributeStringList = \"\"",
                      "Pause Current World: VxAttributeBool = true", "Event Observer: VxAttribute role 2 single"},
                     engine::Size(60, 60)},
        ObjectGolden{"VxModelObjectGroup",
                     createVxModelObjectGroup,
                     "My Group Layer",
                     {"Auto Depth Sorting: VxAttributeBool = false", "Sort Direction: VxAttributeStringList = \"\"",
                      "Sort Order: VxAttributeStringList = \"\""},
                     engine::Size(100, 100)},
        ObjectGolden{"VxModelObjectInstance",
                     createVxModelObjectInstance,
                     "",
                     {"Reference: VxAttributeObjectAsset"},
                     engine::Size(100, 100)},
        ObjectGolden{
            "VxModelObjectLoadingBar", createVxModelObjectLoadingBar, "Loading Bar", {}, engine::Size(100, 100)},
        ObjectGolden{"VxModelObjectLabel",
                     createVxModelObjectLabel,
                     "Untitled",
                     {"Action: VxAttributeStringList = \"\"", "World: VxAttributeStringList = \"\"",
                      "Score Type: VxAttributeStringList = \"\"", "Amount: VxAttributeStringList = \"\"",
                      "Alignment: VxAttributeStringList = \"\"", "Text: VxAttributeString = \"\"",
                      "Font: VxAttributeStringList = \"\"", "Tracking: VxAttributeFloat = 0" + kFull,
                      "Stick To Edge: VxAttributeBool = false", "Autohide: VxAttributeFloat = 0" + kFull,
                      "Calculated Size: VxAttributeSize = 100 x 100"},
                     engine::Size(100, 100)},
        ObjectGolden{"VxModelObjectUnlocker",
                     createVxModelObjectUnlocker,
                     "Unlock",
                     {"Unlock Type: VxAttributeStringList = \"\"", "Object: VxAttributeStringList = \"\""},
                     engine::Size(60, 60)}),
    [](const testing::TestParamInfo<ObjectGolden>& info) { return std::string(info.param.className).substr(13); });

// Fixture for tests that need linked models or packed records. The store pointer refers to the
// controller singleton and is not owned here.
class InterfaceObjectBehaviour : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        // Records are packed under key ids, so the key table is filled before a test builds its
        // first record.
        installStandardKeys({"Reference"});
    }
    void TearDown() override { store->clearAllModels(); }

    // An attributes record holding only a "Name".
    static msgpack::object_handle nameRecord(const std::string& name)
    {
        // The result has the shape {Name: {value: name}}, with key ids in place of the texts. A
        // msgpack map header counts pairs, so each pack_map(1) must be followed by exactly one key
        // and one value. The returned handle owns the unpacked data, which is why callers keep it
        // in a local variable while the object from get() is being read.
        return packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("Name"));
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(name);
        });
    }

    VxModelController* store = nullptr;
};

TEST_F(InterfaceObjectBehaviour, AnObserversPortBearsTheNameItWasReadWith)
{
    auto observer = addNewModel<VxModelObjectEventObserver>("Event Observer");
    msgpack::object_handle record = nameRecord("Game Over");
    observer->unpackAttributes(VxPackContext::fromObject(record.get()));
    ASSERT_NE(observer->port(), nullptr);
    EXPECT_EQ(observer->port()->name(), "Game Over");
    // Reading renames the port and does not add a second one, so the old name finds nothing any
    // more.
    EXPECT_EQ(observer->attribute("Event Observer"), nullptr);

    auto copy = std::static_pointer_cast<VxModelObjectEventObserver>(observer->clone(false, false));
    ASSERT_NE(copy->port(), nullptr);
    // The copy's port has to be the copy's own attribute under the name that was read; a pointer
    // still aimed at the original's port would fail here.
    EXPECT_EQ(copy->port(), copy->attribute("Game Over"));
    EXPECT_EQ(copy->port()->connectionType(), kConnectionOutput);

    // A name changed any other way leaves the port as it was.
    observer->setName("Renamed");
    EXPECT_EQ(observer->port()->name(), "Game Over");
}

TEST_F(InterfaceObjectBehaviour, AnObserverCannotBeNamedLikeOneOfItsAttributes)
{
    // The port takes the observer's name and sits among its attributes, so "Time" would clash with
    // the attribute already called that. Construction and reading both refuse it with a
    // logic_error.
    EXPECT_THROW(makeModel<VxModelObjectEventObserver>("Time"), std::logic_error);
    auto observer = makeModel<VxModelObjectEventObserver>("Event Observer");
    msgpack::object_handle record = nameRecord("Time");
    EXPECT_THROW(observer->unpackAttributes(VxPackContext::fromObject(record.get())), std::logic_error);
}

TEST_F(InterfaceObjectBehaviour, AGroupCountsItsCharacterChildren)
{
    auto group = addNewModel<VxModelObjectGroup>("Layer");
    auto hero = addNewModel<VxModelObjectAssetCharacter>("Hero");
    auto rival = addNewModel<VxModelObjectAssetCharacter>("Rival");
    auto coin = addNewModel<VxModelObjectAssetPowerup>("Coin");
    group->addChild(hero, true);
    group->addChild(rival, true);
    group->addChild(coin, true);
    // Three children were added but the coin is a powerup, so the count is 2.
    EXPECT_EQ(group->characterCount(), 2u);

    // Even this clone leaves the children behind, so its count starts at 0 and does not carry over
    // the 2. The copy can be found in the store under its own id.
    auto copy = std::static_pointer_cast<VxModelObjectGroup>(group->clone(true, true));
    EXPECT_TRUE(copy->children().empty());
    EXPECT_EQ(copy->characterCount(), 0u);
    EXPECT_EQ(store->getModel(copy->id()), copy);

    group->removeChild(rival, true);
    EXPECT_EQ(group->characterCount(), 1u);
    // Removing a child that is not a character must not lower the count: it goes from 2 to 1 with
    // the rival, stays at 1 with the coin and reaches 0 when all are removed.
    group->removeChild(coin, true);
    EXPECT_EQ(group->characterCount(), 1u);
    group->removeAllChildren(true);
    EXPECT_EQ(group->characterCount(), 0u);
}

TEST_F(InterfaceObjectBehaviour, AnInstanceAnswersForTheObjectItReferences)
{
    auto instance = addNewModel<VxModelObjectInstance>("Again");
    // With no reference the instance falls back to neutral answers: no frame source, a false flag,
    // a zero value and the default size of 100 by 100.
    EXPECT_EQ(instance->frameSource(), nullptr);
    EXPECT_FALSE(instance->kindQueryFlag());
    EXPECT_EQ(instance->kindQueryValue(), 0.0f);
    EXPECT_EQ(instance->contentSize(0.0f), engine::Size(100, 100));

    auto picture = addNewModel<VxModelSpriteContainer>("Crate");
    // Builds the chain the instance has to follow: a container with one sprite is the idle
    // animation of an obstacle asset, and a placed object uses that asset. The assertion on the
    // placed object comes before linking, so a later failure points to the instance and not to
    // this chain.
    picture->addChild(addNewModel<VxModelSprite>("Frame"), true);
    auto asset = addNewModel<VxModelAssetObstacle>("Crate");
    asset->setIdleAnimationFitted(picture);
    auto placed = addNewModel<VxModelObjectAsset>("Placed");
    placed->setAsset(asset);
    ASSERT_EQ(placed->frameSource(), picture);

    auto* reference = static_cast<VxAttributeObjectAsset*>(instance->attribute("Reference"));
    msgpack::object_handle linked = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(placed->id());
    });
    // The record carries only the id of the placed object; reading it is what turns the id into
    // the object, after which the instance returns that object's frame source.
    reference->unpackConnections(VxPackContext::fromObject(linked.get()));
    EXPECT_EQ(instance->reference(), placed);
    EXPECT_EQ(instance->frameSource(), picture);
    // A clone refers to the same placed object and not to a copy of it.
    EXPECT_EQ(std::static_pointer_cast<VxModelObjectInstance>(instance->clone(false, false))->reference(), placed);

    // A record without "value" empties the reference.
    msgpack::object_handle empty = packed([&](auto& p) { p.pack_map(0); });
    reference->unpackConnections(VxPackContext::fromObject(empty.get()));
    EXPECT_EQ(instance->reference(), nullptr);
    EXPECT_EQ(instance->frameSource(), nullptr);
}

TEST_F(InterfaceObjectBehaviour, TheSelectorReadsItsLabelFontId)
{
    auto selector = makeModel<VxModelObjectCharacterSelector>("");
    auto* labelName = static_cast<VxAttributeStringList*>(selector->attribute("Label Name"));
    // The font id is the number written in the label name's text: "7" gives 7, and an empty text
    // gives 0.
    labelName->setValue("7", true);
    EXPECT_EQ(selector->labelFontId(), 7u);
    labelName->setValue("", true);
    EXPECT_EQ(selector->labelFontId(), 0u);
}

} // namespace
