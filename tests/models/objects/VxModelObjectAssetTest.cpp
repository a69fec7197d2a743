/*
 * Tests an object that takes its frames, idle sound and collision shape from an asset it refers
 * to. The fixture registers one obstacle asset in the shared model controller; tests attach it
 * either through setAsset or by unpacking a msgpack connections record that holds its id. They
 * check what the object answers with and without an asset, and that a model of another kind is
 * refused on both ways in.
 */
#include "models/objects/VxModelObjectAsset.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributePoint.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class VxModelObjectAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        setCollectingKeys(false);
        // readAssetId looks up the id of "Asset" in the key table, so the key has to be installed
        // before a record is packed.
        installStandardKeys({"Asset"});
        object = std::static_pointer_cast<VxModelObjectAsset>(createVxModelObjectAsset());
        asset = std::static_pointer_cast<VxModelAsset>(createVxModelAssetObstacle());
        // The connections pass gets only an id and has to find the model by it, so the asset is
        // registered in the controller first.
        store->addModel(asset, -1);
    }
    void TearDown() override { store->clearAllModels(); }

    // Reads a connections record whose "Asset" holds the id.
    void readAssetId(std::uint32_t id)
    {
        // The record is two nested maps of one entry each: the "Asset" key leads to a map whose
        // "value" key holds the id. The handle owns the unpacked data, so it has to outlive the
        // call that reads it.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("Asset"));
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(id);
        });
        object->unpackConnections(VxPackContext::fromObject(record.get()));
    }

    VxModelController* store = nullptr;
    std::shared_ptr<VxModelObjectAsset> object;
    std::shared_ptr<VxModelAsset> asset;
};

} // namespace

TEST_F(VxModelObjectAssetTest, AppendsItsAssetToTheObjectAndAnswersEmptyWithoutOne)
{
    const std::vector<std::string> lines = describeAttributes(*object);
    // Seven inherited attributes sit at 0 to 6 and the object's own follows at 7. ASSERT stops the
    // test here on a wrong size, which keeps the indexing below in range.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Name: VxAttributeString = \"\"");
    EXPECT_EQ(lines[6], "Hidden: VxAttributeBool = false");
    EXPECT_EQ(lines[7], "Asset: VxAttributeAsset");
    EXPECT_EQ(object->asset(), nullptr);
    EXPECT_EQ(object->frameSource(), nullptr);
    EXPECT_EQ(object->collisionShape(), nullptr);
    EXPECT_EQ(object->idleSound(), nullptr);
    EXPECT_FALSE(object->hasCollisionShape());
    EXPECT_EQ(object->contentSize(0), engine::Size(100, 100));
    for (std::uint32_t hash : {VxModelObjectAsset::staticTypeHash(), VxModelObject::staticTypeHash(),
                               VxModelCompound::staticTypeHash(), VxModel::staticTypeHash()}) {
        EXPECT_TRUE(object->isKindOf(hash));
    }
    EXPECT_FALSE(object->isKindOf(VxModelAsset::staticTypeHash()));
}

TEST_F(VxModelObjectAssetTest, SetAssetNotifiesOnlyAChangeAndRefusesOtherModels)
{
    VxRecordingListener listener;
    object->addListener(&listener);
    object->setAsset(asset);
    object->setAsset(asset);
    EXPECT_EQ(object->asset(), asset);
    EXPECT_EQ(asset->referringAttributes(), std::vector<VxBaseAttribute*>{object->attribute("Asset")});
    // A model that is no asset counts as none: the object lets go of the old asset, which is the
    // second change. Three calls thus give two events.
    object->setAsset(VxTestModel::create("Plain"));
    object->removeListener(&listener);
    EXPECT_EQ(object->asset(), nullptr);
    EXPECT_TRUE(asset->referringAttributes().empty());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Asset 0", "attribute Asset 0"}));
}

TEST_F(VxModelObjectAssetTest, ConnectionsPassResolvesOnlyAssets)
{
    auto plain = VxTestModel::create("Plain");
    store->addModel(plain, -1);
    struct Case {
        const char* what;
        std::uint32_t id;
        bool found;
    };
    // The rows share one object and their order matters. The first attaches the asset, so the
    // second shows that an unknown id clears it instead of leaving the old one in place.
    const Case cases[] = {
        {"an asset", asset->id(), true},
        {"no model", 999, false},
        {"not an asset", plain->id(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readAssetId(c.id);
        EXPECT_EQ(object->asset(), c.found ? asset : nullptr);
    }
}

TEST_F(VxModelObjectAssetTest, FramesAndShapeComeFromTheAsset)
{
    auto container = makeModel<VxModelSpriteContainer>("Walker");
    container->addChild(makeModel<VxModelSprite>(), true);
    asset->setIdleAnimationFitted(container);
    auto triangle = makeModel<VxModelPolygon>();
    for (const Vec2& point : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)}) {
        triangle->addPoint(point, true);
    }
    static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(triangle, true);
    object->setAsset(asset);

    EXPECT_EQ(object->frameSource(), container);
    EXPECT_EQ(object->collisionShape(), triangle);
    EXPECT_EQ(object->idleSound(), nullptr);
    // The shape is tested at the object's own scale.
    struct Case {
        Vec2 scale;
        bool valid;
    };
    // At (2, 0.5) the triangle becomes (0, 0), (20, 0), (0, 5) and still has an area; at (0, 0)
    // its corners fall together and no usable shape is left.
    const Case cases[] = {{Vec2(1, 1), true}, {Vec2(2, 0.5f), true}, {Vec2(0, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale.x) + " x " + std::to_string(c.scale.y));
        object->setScale(c.scale);
        EXPECT_EQ(object->hasCollisionShape(), c.valid);
        EXPECT_EQ(object->hasCollisionShape(), asset->hasValidCollisionShape(c.scale.x, c.scale.y));
    }
}
