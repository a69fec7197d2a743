/*
 * Checks the ground, level border, linker and label entity models against golden attribute lists,
 * and the border, linker and label models' own rules. The fixture empties the shared model store
 * around each test and installs the key names that the packed records use. Small helpers turn a
 * key and a value into a record entry, unpackRecord feeds such entries to a model, and the
 * accessors are then read back. Where notifications matter, a recording listener is attached for
 * the steps under test, and its event list is compared in order.
 */
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/objects/VxModelObjectLabel.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ends the line of an integer attribute that has no narrower limits; the bounds are those of a
// 32-bit int. It has to stay above kModels, whose initialiser appends it while the statics of this
// file are set up in order.
const std::string kWholeRange = " in [-2147483648, 2147483647]";

class VxEntityModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        store()->clearAllModels();
        // Both spellings of the linker's references are installed, "Entity A" and "entityA",
        // because the linker test packs records under either one.
        installStandardKeys(withEntityAttributeNames(
            {"Draw Path", "Border Type", "Border Index", "Draw Shape", "Entity A", "Entity B", "entityA", "entityB"}));
    }
    void TearDown() override { store()->clearAllModels(); }

    static VxModelController* store() { return VxModelController::getInstance(); }
    static VxRecordEntry number(const char* key, int value)
    {
        return {key, [value](auto& packer) { packer.pack(value); }};
    }
    static VxRecordEntry flag(const char* key, bool value)
    {
        return {key, [value](auto& packer) { packer.pack(value); }};
    }
    // The lambda keeps the pointer, not the characters, so the text must live until the entry is
    // packed; the string literals passed here do.
    static VxRecordEntry text(const char* key, const char* value)
    {
        return {key, [value](auto& packer) { packer.pack(std::string(value)); }};
    }
    // Differs from number() in two ways: the id is packed as an unsigned value, and the entry's
    // third member is set to true.
    static VxRecordEntry oldId(const char* key, std::uint32_t id)
    {
        return {key, [id](auto& packer) { packer.pack(id); }, true};
    }
};

// One row per model class. The own lines hold just what the class adds; entityLines combines them
// with the default name into the full expected list.
struct GoldenRow {
    const char* className;
    std::function<std::shared_ptr<VxModel>()> create;
    const char* defaultName;
    std::vector<std::string> own;
};

// The lines stand in attribute order, since the lists are compared as vectors. The label's empty
// list says that it adds no attribute to those of a plain entity.
const GoldenRow kModels[] = {
    {"VxModelEntityGround",
     createVxModelEntityGround,
     "Ground",
     {"Ground Type: VxAttributeStringList = \"\"", "Texture: VxAttributeSprite", "Color: VxAttributeColor",
      "Texture Scale: VxAttributePoint = (1, 1)", "Texture Offset: VxAttributePoint = (0, 0)",
      "Infinite: VxAttributeBool = false", "Length: VxAttributeFloat = 0 in [0, 300]",
      "Width: VxAttributeFloat = 0 in [0, 300]"}},
    {"VxModelLevelBorder",
     createVxModelLevelBorder,
     "",
     {"Draw Path: VxAttributeBool = true", "Border Type: VxAttributeInt = 2" + kWholeRange,
      "Border Index: VxAttributeInt = 0" + kWholeRange, "Draw Shape: VxAttributeStringList = \"\"",
      "Texture: VxAttributeSprite"}},
    {"VxModelEntityLinker",
     createVxModelEntityLinker,
     "Linker",
     {"Entity A: VxAttributeEntityAsset", "Entity B: VxAttributeEntityAsset", "Type: VxAttributeStringList = \"\"",
      "Hinge Axis: VxAttributeStringList = \"\""}},
    {"VxModelEntityLabel", createVxModelEntityLabel, "", {}},
};

} // namespace

TEST_F(VxEntityModelsTest, ModelsHaveTheirGoldenAttributes)
{
    for (const GoldenRow& row : kModels) {
        SCOPED_TRACE(row.className);
        std::shared_ptr<VxModel> model = row.create();
        EXPECT_EQ(model->className(), row.className);
        EXPECT_EQ(describeAttributes(*model), entityLines(row.defaultName, row.own));
        EXPECT_EQ(describeAttributes(*model->clone(false, false)), describeAttributes(*model));
        // The linker and the label have no "Texture", so the lookup gives null and the block is
        // skipped for them.
        if (const auto* texture = static_cast<const VxAttributeSprite*>(model->attribute("Texture"))) {
            EXPECT_TRUE(texture->excludedFromAtlas());
            EXPECT_FALSE(texture->optionFlag());
        }
    }
    auto ground = std::static_pointer_cast<VxModelEntityGround>(createVxModelEntityGround());
    EXPECT_EQ(ground->color(), engine::Color4F(255, 255, 255, 255));
    // 500 lies above the attribute's upper limit of 300, so the length reads back as 300.
    static_cast<VxAttributeFloat*>(ground->attribute("Length"))->setValue(500, false);
    EXPECT_FLOAT_EQ(ground->length(), 300);
}

TEST_F(VxEntityModelsTest, ABorderSettlesItsIndexAndDrawShapeWhenRead)
{
    struct Case {
        int type;
        int expectedIndex;
    };
    // All cases store index 7. Type 1 reads back 255 and type 0 reads back 0, while 2 and -3 leave
    // the 7 alone. The draw shape, absent from these records, stays empty even for type 1.
    for (const Case& c : {Case{1, 255}, Case{0, 0}, Case{2, 7}, Case{-3, 7}}) {
        SCOPED_TRACE(c.type);
        auto border = std::static_pointer_cast<VxModelLevelBorder>(createVxModelLevelBorder());
        unpackRecord(*border, {number("Border Type", c.type), number("Border Index", 7)});
        EXPECT_EQ(border->borderType(), c.type);
        EXPECT_EQ(border->borderIndex(), c.expectedIndex);
        EXPECT_TRUE(border->drawPath());
        EXPECT_EQ(border->drawShape(), "");
    }
    auto border = std::static_pointer_cast<VxModelLevelBorder>(createVxModelLevelBorder());
    VxRecordingListener listener;
    border->addListener(&listener);
    // With type 1 the stored false and "kStrip" do not last: the path reads true and the shape
    // "kNone". The three events come in the order index, path, shape, not in the order of the
    // record.
    unpackRecord(*border, {flag("Draw Path", false), text("Draw Shape", "kStrip"), number("Border Type", 1)});
    border->removeListener(&listener);
    EXPECT_TRUE(border->drawPath());
    EXPECT_EQ(border->drawShape(), "kNone");
    EXPECT_EQ(border->borderIndex(), 255);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Border Index 0", "attribute Draw Path 0",
                                                         "attribute Draw Shape 0"}));
}

TEST_F(VxEntityModelsTest, ALinkersOlderIdsWinAndAcceptOnlyAssetEntities)
{
    auto first = addNewModel<VxModelEntityAsset>("First");
    auto second = addNewModel<VxModelEntityAsset>("Second");
    auto third = addNewModel<VxModelEntityAsset>("Third");
    auto camera = addNewModel<VxModelCamera>("Camera");
    auto linker = std::static_pointer_cast<VxModelEntityLinker>(createVxModelEntityLinker());

    // Entity A is named twice, by first's id under the current key and by third's under the old
    // one, and third wins. Entity B has no old entry and so keeps second.
    unpackRecord(*linker,
                 {number("Entity A", static_cast<int>(first->id())), number("Entity B", static_cast<int>(second->id())),
                  oldId("entityA", third->id())},
                 true);
    EXPECT_EQ(linker->entityA(), third);
    EXPECT_EQ(linker->entityB(), second);

    // An old id naming another class or no model clears the reference.
    VxRecordingListener listener;
    linker->addListener(&listener);
    unpackRecord(*linker, {oldId("entityA", camera->id()), oldId("entityB", 999)}, true);
    linker->removeListener(&listener);
    EXPECT_EQ(linker->entityA(), nullptr);
    EXPECT_EQ(linker->entityB(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Entity A 0", "attribute Entity B 0"}));

    // The old id must be packed as a number; the text "3" is not parsed but raises a type error.
    EXPECT_THROW(unpackRecord(*linker, {text("entityA", "3")}, true), msgpack::type_error);
}

TEST_F(VxEntityModelsTest, SetEntitiesNotifiesOnlyChanges)
{
    auto first = makeModel<VxModelEntityAsset>("First");
    auto second = makeModel<VxModelEntityAsset>("Second");
    auto linker = std::static_pointer_cast<VxModelEntityLinker>(createVxModelEntityLinker());
    VxRecordingListener listener;
    linker->addListener(&listener);
    // The first call changes both references and gives two events, the repeat gives none, and the
    // last call changes B alone and gives one, three in all.
    linker->setEntities(first, second);
    linker->setEntities(first, second);
    linker->setEntities(first, nullptr);
    linker->removeListener(&listener);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"attribute Entity A 0", "attribute Entity B 0", "attribute Entity B 0"}));
    EXPECT_EQ(linker->entityA(), first);
    // The back references follow the setters: first is counted once although it was passed three
    // times, and second has none left after B became null.
    EXPECT_EQ(first->referringAttributes().size(), 1u);
    EXPECT_TRUE(second->referringAttributes().empty());
}

TEST_F(VxEntityModelsTest, ALabelShowsItsFirstLabelObject)
{
    auto label = std::static_pointer_cast<VxModelEntityLabel>(createVxModelEntityLabel());
    // A child of another class does not count, so the result is null until a label object is
    // added; of two label objects the earlier one is returned.
    label->addChild(VxTestModel::create("Other"), true);
    EXPECT_EQ(label->labelObject(), nullptr);
    std::shared_ptr<VxModel> first = createVxModelObjectLabel();
    label->addChild(first, true);
    label->addChild(createVxModelObjectLabel(), true);
    EXPECT_EQ(label->labelObject(), first);
    // Cloned with true as first argument, the label has a label object of its own instead of
    // pointing at the original's.
    auto clone = std::static_pointer_cast<VxModelEntityLabel>(label->clone(true, false));
    ASSERT_NE(clone->labelObject(), nullptr);
    EXPECT_NE(clone->labelObject(), first);
}
