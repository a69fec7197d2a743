/*
 * Checks the override attributes of an entity asset: extra attributes that a packed record
 * declares by name, class and two flags. The tests mostly pack such a record with declare(), let
 * the fixture's entity unpack it, and look at the attributes that result. They then follow the
 * overrides through packing, copying, a change of the asset and the clearing of the store. Records
 * name attributes by key ids, so the key table has to be installed before anything is packed. An
 * override is reachable both in overrides() and by name among the entity's attributes, and the two
 * views have to agree.
 */
#include "models/entities/VxModelEntityAsset.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/attributes/VxAttributeEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "support/KeyTableSupport.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One entry of the "overrides" array. On the attribute made from it, hasVariance shows as
// variable() being 1, and hasEmpty as emptyAllowed() where the class has such a flag.
struct Declaration {
    std::string name;
    std::string className;
    bool hasVariance;
    bool hasEmpty;
};

class VxModelEntityAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        // The table must hold the names that the tests write as key ids or read back by them. A
        // test that packs an override under a new name needs that name added here.
        installStandardKeys(
            withEntityAttributeNames({"overrides", "Asset", "vx_3_Speed", "vx_3_Label", "vx_3_Offset", "vx_3_Turn"}));
        entity = std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset());
    }

    void declare(const std::vector<Declaration>& declarations)
    {
        // The handle owns the unpacked data that the context below is made from, so it has to stay
        // in scope until unpackAttributes() has returned.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("overrides"));
            p.pack_array(static_cast<std::uint32_t>(declarations.size()));
            for (const Declaration& declaration : declarations) {
                // The map size is written ahead of its content and must equal the number of key
                // and value pairs that follow. Unlike "overrides", the keys inside an entry are
                // plain strings, not key ids.
                p.pack_map(4);
                p.pack(std::string("name"));
                p.pack(declaration.name);
                p.pack(std::string("className"));
                p.pack(declaration.className);
                p.pack(std::string("hasVariance"));
                p.pack(declaration.hasVariance);
                p.pack(std::string("hasEmpty"));
                p.pack(declaration.hasEmpty);
            }
        });
        entity->unpackAttributes(VxPackContext::fromObject(record.get()));
    }
    std::vector<std::string> overrideNames() const
    {
        std::vector<std::string> names;
        for (const VxBaseAttribute* attribute : entity->overrides()) {
            names.push_back(attribute->name());
        }
        return names;
    }

    // Made anew for each test. One test resets it, so that the fixture does not keep the entity
    // alive.
    std::shared_ptr<VxModelEntityAsset> entity;
};

} // namespace

TEST_F(VxModelEntityAssetTest, OverridesAreMadeOncePerNewNameOfAKnownClass)
{
    // Three of the seven entries make an override. The second "vx_3_Speed" repeats a name, "Asset"
    // and "Position" are attributes the entity already has, and "VxAttributeKey" is not a class
    // overrides are made of. The order of the remaining entries is kept.
    declare({
        {"vx_3_Speed", "VxAttributeFloat", true, true},
        {"vx_3_Speed", "VxAttributeInt", false, false},
        {"Asset", "VxAttributeFloat", false, false},
        {"Position", "VxAttributeVector3D", true, true},
        {"vx_3_Key", "VxAttributeKey", false, false},
        {"vx_3_Offset", "VxAttributePoint", false, true},
        {"vx_3_Label", "VxAttributeString", true, true},
    });
    EXPECT_EQ(overrideNames(), (std::vector<std::string>{"vx_3_Speed", "vx_3_Offset", "vx_3_Label"}));
    auto* speed = static_cast<VxAttributeFloat*>(entity->attribute("vx_3_Speed"));
    ASSERT_EQ(speed->typeHash(), VxAttributeFloat::staticTypeHash());
    EXPECT_TRUE(speed->emptyAllowed());
    // The flags are those of the first "vx_3_Speed" entry; the repeated one, with both flags
    // false, changes nothing.
    EXPECT_EQ(speed->variable(), 1);
    EXPECT_TRUE(static_cast<VxAttributePoint*>(entity->attribute("vx_3_Offset"))->emptyAllowed());
    EXPECT_EQ(entity->attribute("vx_3_Label")->variable(), 1);
    EXPECT_EQ(entity->attribute("Asset")->className(), "VxAttributeAsset");
    // The skipped entry asked for variance, but an attribute that already exists keeps its own
    // setting.
    EXPECT_EQ(entity->attribute("Position")->variable(), 0);
}

TEST_F(VxModelEntityAssetTest, ARecordWithoutOverridesReadsTheAttributesOnly)
{
    msgpack::object_handle record = packed([](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("Hidden"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(true);
    });
    // Taken before the record is read, to show that a record without "overrides" adds no
    // attribute.
    const std::size_t count = entity->attributeCount();
    entity->unpackAttributes(VxPackContext::fromObject(record.get()));
    EXPECT_TRUE(entity->overrides().empty());
    EXPECT_EQ(entity->attributeCount(), count);
    EXPECT_TRUE(static_cast<VxAttributeBool*>(entity->attribute("Hidden"))->value());
}

TEST_F(VxModelEntityAssetTest, OverridesWriteAndReadBack)
{
    // The flags differ from entry to entry, so a mix-up of the two flags or of two entries would
    // show after reading back.
    declare({{"vx_3_Speed", "VxAttributeFloat", true, true},
             {"vx_3_Label", "VxAttributeString", false, true},
             {"vx_3_Offset", "VxAttributePoint", true, false},
             {"vx_3_Turn", "VxAttributeVector3D", false, true}});
    // The zone provides the memory for the objects the context builds, so it is declared first and
    // outlives the context.
    msgpack::zone zone;
    VxPackContext context(&zone);
    entity->packAttributes(context);
    msgpack::object_handle written = reread(context.toObject());

    // A new entity has no overrides, so whatever it holds after unpacking came from the written
    // record.
    auto readBack = std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset());
    readBack->unpackAttributes(VxPackContext::fromObject(written.get()));
    ASSERT_EQ(readBack->overrides().size(), 4u);
    EXPECT_EQ(readBack->overrides()[0]->name(), "vx_3_Speed");
    EXPECT_TRUE(static_cast<VxAttributeFloat*>(readBack->overrides()[0])->emptyAllowed());
    EXPECT_EQ(readBack->overrides()[0]->variable(), 1);
    // A class without an empty-allowed flag is written with "hasEmpty" false.
    EXPECT_EQ(readBack->overrides()[1]->className(), "VxAttributeString");
    EXPECT_EQ(readBack->overrides()[1]->variable(), 0);
    EXPECT_EQ(readBack->overrides()[2]->className(), "VxAttributePoint");
    EXPECT_FALSE(static_cast<VxAttributePoint*>(readBack->overrides()[2])->emptyAllowed());
    EXPECT_EQ(readBack->overrides()[2]->variable(), 1);
    EXPECT_EQ(readBack->overrides()[3]->className(), "VxAttributeVector3D");
    EXPECT_TRUE(static_cast<VxAttributeVector3D*>(readBack->overrides()[3])->emptyAllowed());
    EXPECT_EQ(readBack->overrides()[3]->variable(), 0);
    EXPECT_EQ(attributeNames(*readBack), attributeNames(*entity));

    // Exactly the four entries, in their order.
    const VxPackContext record = VxPackContext::fromObject(written.get());
    const msgpack::object* stored = record.find("overrides");
    ASSERT_NE(stored, nullptr);
    // The union members are read directly, without a check of the object's type, so this relies on
    // "overrides" having been written as a non-empty array of maps.
    const msgpack::object& first = stored->via.array.ptr[0];
    ASSERT_EQ(first.via.map.size, 4u);
    const char* const keys[] = {"name", "className", "hasVariance", "hasEmpty"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(first.via.map.ptr[i].key.as<std::string>(), keys[i]);
    }
    // Entry 1 is "vx_3_Label" and pair 3 is "hasEmpty". It was declared true, but a string
    // attribute has no such flag to keep it in.
    EXPECT_FALSE(stored->via.array.ptr[1].via.map.ptr[3].val.as<bool>());
}

TEST_F(VxModelEntityAssetTest, MalformedOverridesAreTypeErrors)
{
    // The four cases are wrong at different depths: a map in place of the array, an element that
    // is no map, a number as the name, and a text as a flag. Each function writes just the value
    // of "overrides".
    const std::vector<std::function<void(msgpack::packer<msgpack::sbuffer>&)>> cases = {
        [](auto& p) { p.pack_map(0); },
        [](auto& p) {
            p.pack_array(1);
            p.pack(1);
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_map(1);
            p.pack(std::string("name"));
            p.pack(5);
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_map(1);
            p.pack(std::string("hasEmpty"));
            p.pack(std::string("no"));
        },
    };
    for (const auto& writeOverrides : cases) {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("overrides"));
            writeOverrides(p);
        });
        // All cases read into the same entity, so it must still be usable after an earlier record
        // has thrown.
        EXPECT_THROW(entity->unpackAttributes(VxPackContext::fromObject(record.get())), msgpack::type_error);
    }
}

TEST_F(VxModelEntityAssetTest, SetAssetDropsTheOverridesAndNotifiesOnlyAChange)
{
    auto asset = createVxModelAsset();
    VxRecordingListener listener;
    // Declared before the listener is added, so the recorded events come from setAsset() alone.
    declare({{"vx_3_Speed", "VxAttributeFloat", false, false}});
    entity->addListener(&listener);
    // A plain pointer to the override, which is used after the entity has dropped it. That works
    // because the entity detaches the attribute without deleting it.
    VxBaseAttribute* removed = entity->overrides()[0];
    entity->setAsset(asset);
    EXPECT_EQ(entity->asset(), asset);
    EXPECT_TRUE(entity->overrides().empty());
    EXPECT_FALSE(entity->hasAttribute("vx_3_Speed"));
    EXPECT_EQ(removed->model(), nullptr);
    // Kept alive, detached, for a runtime that may still hold it.
    EXPECT_EQ(removed->name(), "vx_3_Speed");
    EXPECT_EQ(static_cast<VxAttributeFloat*>(removed)->value(), 0.0f);
    // The reference's change, then the removed override's detachment.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Asset 0", "attribute vx_3_Speed 5"}));

    // The listener is off while the override is declared again, which keeps the events of that
    // step out of the list.
    entity->removeListener(&listener);
    declare({{"vx_3_Speed", "VxAttributeFloat", false, false}});
    entity->addListener(&listener);
    listener.events.clear();
    // Setting the asset it already has gives no event for "Asset", but the overrides are dropped
    // all the same.
    entity->setAsset(asset);
    EXPECT_TRUE(entity->overrides().empty());
    EXPECT_EQ(listener.events, std::vector<std::string>{"attribute vx_3_Speed 5"});
    entity->removeListener(&listener);

    auto made = std::make_shared<VxModelEntityAsset>("Made", asset);
    EXPECT_EQ(made->asset(), asset);
    auto notAnAsset = VxTestModel::create("Plain");
    // A model that is not an asset does not leave the old reference in place: the entity ends up
    // with none.
    made->setAsset(notAnAsset);
    EXPECT_EQ(made->asset(), nullptr);
}

TEST_F(VxModelEntityAssetTest, CopiesKeepTheirOwnOverrides)
{
    auto asset = createVxModelAsset();
    entity->setAsset(asset);
    // The asset has to be set before this, since setAsset() would drop the overrides declared so
    // far.
    declare({{"vx_3_Speed", "VxAttributeFloat", false, false}});
    auto copy = std::static_pointer_cast<VxModelEntityAsset>(entity->clone(false, false));
    ASSERT_EQ(copy->overrides().size(), 1u);
    // The copied override is a separate object that belongs to the copy, while the asset is shared
    // by both entities.
    EXPECT_EQ(copy->overrides()[0]->model(), copy.get());
    EXPECT_NE(copy->overrides()[0], entity->overrides()[0]);
    EXPECT_EQ(copy->asset(), asset);
}

TEST_F(VxModelEntityAssetTest, AttributesAreTheEntityOnesThenAssetThenOverrides)
{
    // The whole list is compared, so the order counts: "Name", the shared entity attributes,
    // "Asset", then the overrides. A copy has to keep the same order.
    std::vector<std::string> expected = {"Name"};
    expected.insert(expected.end(), entityAttributeNames().begin(), entityAttributeNames().end());
    expected.push_back("Asset");
    EXPECT_EQ(attributeNames(*entity), expected);
    declare({{"vx_3_Speed", "VxAttributeFloat", false, false}});
    expected.push_back("vx_3_Speed");
    EXPECT_EQ(attributeNames(*entity), expected);
    EXPECT_EQ(attributeNames(*entity->clone(false, false)), expected);
}

TEST_F(VxModelEntityAssetTest, AnEntityWhoseOverrideNamesItselfIsFreedWhenTheStoreIsCleared)
{
    declare({{"vx_3_Label", "VxAttributeEntityAsset", false, false}});
    ASSERT_EQ(entity->overrides().size(), 1u);
    // The entity now refers to itself through its own override. The cast relies on the class named
    // in the declaration above.
    static_cast<VxAttributeEntityAsset*>(entity->overrides()[0])->setValue(entity, true);
    VxModelController::getInstance()->addModel(entity, -1);
    const std::weak_ptr<VxModel> watched = entity;
    // Gives up the fixture's pointer, so that the store and the entity's own override are what can
    // still hold it. Clearing the store then has to undo the self-reference as well.
    entity.reset();
    VxModelController::getInstance()->clearAllModels();
    EXPECT_TRUE(watched.expired());
}
