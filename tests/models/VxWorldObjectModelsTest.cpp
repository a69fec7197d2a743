/*
 * Checks how the world object models behave beyond their attribute lists: collision shapes and
 * sizes, cloning, registration in the model controller, and reading and writing msgpack records.
 * The fixture clears the shared controller around each test and installs the key names that the
 * records use. A typical test creates a model, changes it through its attributes or feeds it a
 * hand-packed record, then looks at the derived getters, at a clone or at the packed result. Tests
 * about all the classes loop over one table of creators with the expected shape and size.
 */
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeParticlesEmitters.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxModelAssetObstacle.h"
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
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color4F;
using engine::Size;
using engine::Vec2;

class VxWorldObjectModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The controller is a singleton that outlives the test, so models left by an earlier test
        // would upset the counts taken below.
        store = VxModelController::getInstance();
        store->clearAllModels();
        setCollectingKeys(false);
        // The tests below look up these names with keyIdForUnpacking when they pack records by
        // hand. A new hand-packed attribute name may have to be added here.
        installStandardKeys(
            {"Position Modifier", "Rotation Modifier", "Linear Velocity Modifier", "Emitters", "points", "Scale"});
    }
    void TearDown() override { store->clearAllModels(); }

    // Reads a model record written with msgpack-c's packer.
    static void readRecord(VxModel& model, const VxPackWriter& write)
    {
        // The handle owns the memory of the unpacked objects, so it stays in a local variable
        // until unpackAttributes has returned.
        msgpack::object_handle record = packed(write);
        model.unpackAttributes(VxPackContext::fromObject(record.get()));
    }

    VxModelController* store = nullptr;
};

// What a model answers as its collision shape.
enum ShapeKind {
    kOwnSquare,    // a square of its own; copies get a new one
    kSharedSquare, // a square of its own that its copies share
    kAssetShape,   // the placed asset's "Collision Shape"
    kNoShape,      // nothing
};

struct ShapeCase {
    std::shared_ptr<VxModel> (*creator)();
    ShapeKind kind;
    // Stays 0 in rows without a square, where it is not read. It is independent of the size: the
    // flag has half 5, a square 10 wide, but a content size of 60 by 60.
    float half; // half the side of the square
    Size size;
};

// The corners run from (-half, -half) along the bottom and around to (-half, half). The lists are
// compared in order, so the same square started at another corner would fail.
std::vector<Vec2> square(float half)
{
    return {Vec2(-half, -half), Vec2(half, -half), Vec2(half, half), Vec2(-half, half)};
}

std::vector<Vec2> pointsOf(const std::shared_ptr<VxModel>& shape)
{
    auto polygon = modelCast<VxModelPolygon>(shape);
    // Anything that is not a polygon gives the single point (-1, -1). No four-cornered square
    // equals that, so a missing shape shows up as a failed comparison instead of a null access.
    return polygon ? polygon->points() : std::vector<Vec2>{{-1, -1}};
}

// A new class with a shape rule needs a row here; the registration and record test walks the same
// table.
const ShapeCase kShapes[] = {
    {createVxModelObjectFlag, kOwnSquare, 5, Size(60, 60)},
    {createVxModelObjectGatekeeper, kOwnSquare, 30, Size(60, 60)},
    {createVxModelObjectLogic, kOwnSquare, 30, Size(60, 60)},
    {createVxModelObjectTeleport, kSharedSquare, 30, Size(60, 60)},
    {createVxModelObjectScreenJump, kOwnSquare, 30, Size(60, 60)},
    {createVxModelObjectParticles, kOwnSquare, 5, Size(60, 60)},
    {createVxModelObjectParticlesEmitter, kAssetShape, 0, Size(30, 30)},
    {createVxModelObjectPath, kAssetShape, 0, Size(30, 30)},
    {createVxModelObjectTrail, kOwnSquare, 5, Size(60, 60)},
    {createVxModelObjectMirror, kOwnSquare, 5, Size(60, 60)},
    {createVxModelObjectLight, kOwnSquare, 5, Size(60, 60)},
    {createVxModelObjectSwipeControl, kNoShape, 0, Size(100, 100)},
};

} // namespace

// Each class is checked twice, first bare and then with an asset placed on it. The asset, its
// picture and its shape are built once and shared by all rows.
TEST_F(VxWorldObjectModelsTest, ShapesAndSizes)
{
    // An asset with a picture and a shape of its own.
    auto asset = std::static_pointer_cast<VxModelAsset>(createVxModelAssetObstacle());
    auto container = makeModel<VxModelSpriteContainer>("Idle");
    container->addChild(makeModel<VxModelSprite>(), true);
    static_cast<VxModelAssetObstacle&>(*asset).setIdleAnimationFitted(container);
    auto assetShape = makeModel<VxModelPolygon>();
    assetShape->setBox(Size(8, 8), Vec2(0, 0), true);
    // This is the very shape object that rows of kind kAssetShape must hand out later; the
    // comparison is by pointer, not by points.
    static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(assetShape, true);

    for (const ShapeCase& c : kShapes) {
        std::shared_ptr<VxModel> model = c.creator();
        SCOPED_TRACE(model->className());
        auto object = std::static_pointer_cast<VxModelObject>(model);
        std::shared_ptr<VxModel> shape = object->collisionShape();
        switch (c.kind) {
        case kOwnSquare:
        case kSharedSquare: {
            EXPECT_EQ(pointsOf(shape), square(c.half));
            auto copy = std::static_pointer_cast<VxModelObject>(model->clone(false, false));
            EXPECT_EQ(pointsOf(copy->collisionShape()), square(c.half));
            // Equal points are required of both kinds, while pointer identity separates them: the
            // teleport's copy returns the same polygon, the others return a new one with equal
            // corners.
            EXPECT_EQ(copy->collisionShape() == shape, c.kind == kSharedSquare);
            break;
        }
        case kAssetShape:
            // Without a placed asset there is nothing to take a shape from, so the answer is null
            // until setAsset is called below.
            EXPECT_EQ(shape, nullptr);
            break;
        case kNoShape:
            EXPECT_EQ(shape, nullptr);
            EXPECT_EQ(object->contentSize(0), Size(100, 100));
            // Leaves the switch and goes on with the next row. The swipe control is no
            // VxModelObjectAsset, so the static cast further down would be invalid for it.
            continue;
        }
        EXPECT_EQ(object->contentSize(0), c.size);
        EXPECT_EQ(object->contentSize(5), c.size);

        // Placing an asset with a picture and a shape: only the kinds
        // without a square of their own take its shape; no size changes.
        std::static_pointer_cast<VxModelObjectAsset>(model)->setAsset(asset);
        // The variable shape still holds the answer from before the asset was placed, so a class
        // with its own square must return the same polygon object as before, not just an equal
        // one.
        EXPECT_EQ(object->collisionShape(), c.kind == kAssetShape ? assetShape : shape);
        EXPECT_EQ(object->frameSource(), container);
        EXPECT_EQ(object->contentSize(0), c.size);
    }
}

TEST_F(VxWorldObjectModelsTest, CopiedFlagAndGatekeeperBuildTheirOwnSquare)
{
    auto flag = createVxModelObjectFlag();
    auto flagShape =
        std::static_pointer_cast<VxModelPolygon>(std::static_pointer_cast<VxModelObject>(flag)->collisionShape());
    // The added fifth point tells rebuilding from copying: a copied shape would have five points,
    // while the clone is expected to show the plain square of half 5.
    flagShape->addPoint(Vec2(50, 50), true);
    auto flagCopy = std::static_pointer_cast<VxModelObject>(flag->clone(false, false));
    EXPECT_EQ(pointsOf(flagCopy->collisionShape()), square(5));

    auto gatekeeper = createVxModelObjectGatekeeper();
    auto gatekeeperCopy = std::static_pointer_cast<VxModelObject>(gatekeeper->clone(false, false));
    // Different objects with the same corners, so editing the shape of one gatekeeper can't change
    // the other.
    EXPECT_NE(gatekeeperCopy->collisionShape(), std::static_pointer_cast<VxModelObject>(gatekeeper)->collisionShape());
    EXPECT_EQ(pointsOf(gatekeeperCopy->collisionShape()), square(30));
}

TEST_F(VxWorldObjectModelsTest, OwnSquaresAreNeitherRegisteredNorWritten)
{
    std::vector<std::shared_ptr<VxModel>> models;
    for (const ShapeCase& c : kShapes) {
        models.push_back(c.creator());
        store->addModel(models.back(), -1);
        // The shared clone is not added by hand, yet the count below includes it, so cloneShared
        // has to register its result itself. With 12 rows the list and the controller both end up
        // with 24 models.
        models.push_back(models.back()->cloneShared());
    }
    // A polygon found here would mean that a built-in square had been registered as a model of its
    // own.
    EXPECT_TRUE(store->getModelsOfClass<VxModelPolygon>().empty());
    EXPECT_EQ(store->allModels().size(), models.size());

    // A record holds "id", "Class Name" and the attributes; a path adds its
    // points.
    VxGameWriter::installKeyNamesOf(models);
    for (const std::shared_ptr<VxModel>& model : models) {
        SCOPED_TRACE(model->className());
        // The zone holds the memory of the packed values, so it is declared before the context
        // that uses it and is destroyed after it.
        msgpack::zone zone;
        VxPackContext written(&zone);
        model->packAttributes(written);
        const std::size_t extra = model->className() == "VxModelObjectPath" ? 1 : 0;
        // The 2 stands for "id" and "Class Name". A class that writes its built-in square as a
        // further entry would exceed this sum.
        EXPECT_EQ(written.entries().size(), model->attributeCount() + 2 + extra);
    }
}

TEST_F(VxWorldObjectModelsTest, TexturesStayOutOfTheAtlas)
{
    auto flag = std::static_pointer_cast<VxModel>(createVxModelObjectFlag());
    auto trail = createVxModelObjectTrail();
    auto emitter = createVxModelObjectParticlesEmitter();
    // The clone is in the list because the exclusion has to survive copying, not just be set on
    // creation.
    for (const std::shared_ptr<VxModel>& model : {flag, trail, emitter, flag->clone(false, false)}) {
        SCOPED_TRACE(model->className());
        auto* texture = static_cast<VxAttributeSprite*>(model->attribute("Texture"));
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->excludedFromAtlas());
    }
}

TEST_F(VxWorldObjectModelsTest, LogicModifiersTakePartOnlyWhenNotEmpty)
{
    auto logic = std::static_pointer_cast<VxModelObjectLogic>(createVxModelObjectLogic());
    // Every has-test, in one line: position X, Y, rotation, scale X, Y,
    // linear velocity, its X, Y, angular velocity.
    auto tests = [&] {
        std::string line;
        for (bool has : {logic->hasPositionXModifier(), logic->hasPositionYModifier(), logic->hasRotationModifier(),
                         logic->hasScaleXModifier(), logic->hasScaleYModifier(), logic->hasLinearVelocityModifier(),
                         logic->hasLinearVelocityXModifier(), logic->hasLinearVelocityYModifier(),
                         logic->hasAngularVelocityModifier()}) {
            line += has ? '1' : '0';
        }
        return line;
    };
    EXPECT_EQ(tests(), "000000000");

    auto* position = static_cast<VxAttributePoint*>(logic->attribute("Position Modifier"));
    position->setValue(Vec2(5, 0), true);
    // Axis 0 is X. Y keeps its empty mark although the value holds a 0 for it, so the first digit
    // alone becomes 1.
    position->setAxisEmpty(0, false);
    EXPECT_EQ(logic->positionModifier(), Vec2(5, 0));
    EXPECT_EQ(tests(), "100000000");

    // Empty flags read from a file; the permission to be empty is not stored
    // and stays on.
    readRecord(*logic, [](auto& p) {
        p.pack_map(3);
        p.pack(keyIdForUnpacking("Position Modifier"));
        p.pack_map(2);
        p.pack(keyIdForUnpacking("isXEmpty"));
        p.pack(true);
        p.pack(keyIdForUnpacking("isYEmpty"));
        p.pack(false);
        p.pack(keyIdForUnpacking("Linear Velocity Modifier"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("isXEmpty"));
        p.pack(false);
        p.pack(keyIdForUnpacking("Rotation Modifier"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("isEmpty"));
        p.pack(false);
    });
    EXPECT_TRUE(position->emptyAllowed());
    EXPECT_EQ(tests(), "011001100");
    // A copy keeps the flags and the permission.
    logic = std::static_pointer_cast<VxModelObjectLogic>(logic->clone(false, false));
    EXPECT_EQ(tests(), "011001100");
}

TEST_F(VxWorldObjectModelsTest, AffectedAssetIdIsReadFromItsText)
{
    auto logic = std::static_pointer_cast<VxModelObjectLogic>(createVxModelObjectLogic());
    auto path = std::static_pointer_cast<VxModelObjectPath>(createVxModelObjectPath());
    auto* affected = static_cast<VxAttributeStringList*>(logic->attribute("Affected asset"));
    auto* objectAsset = static_cast<VxAttributeStringList*>(path->attribute("Object Asset"));
    struct Case {
        const char* text;
        std::uint32_t affectedId;
        std::int32_t objectAssetId;
    };
    // The number is taken from the front of the text: leading blanks are skipped, reading stops at
    // the first character that doesn't fit, and text without a number gives 0. " -7x" is -7 for
    // the path; the logic object returns the same bits unsigned, 4294967296 - 7 = 4294967289.
    const Case cases[] = {{"25", 25, 25}, {"letters", 0, 0}, {"", 0, 0}, {" -7x", 4294967289u, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        affected->setValue(c.text, true);
        objectAsset->setValue(c.text, true);
        EXPECT_EQ(logic->affectedAssetId(), c.affectedId);
        EXPECT_EQ(path->objectAssetId(), c.objectAssetId);
    }
}

TEST_F(VxWorldObjectModelsTest, ParticlesListTheirEmitterChildrenInOrder)
{
    auto particles = std::static_pointer_cast<VxModelObjectParticles>(createVxModelObjectParticles());
    std::vector<std::shared_ptr<VxModel>> emitters;
    for (const char* name : {"A", "B", "C"}) {
        emitters.push_back(createVxModelObjectParticlesEmitter());
        emitters.back()->setName(name);
        // The record below names the children by id, so the models have to be in the controller
        // before the connections are read.
        store->addModel(emitters.back(), -1);
    }
    auto other = createVxModelObjectTrail();
    store->addModel(other, -1);
    store->addModel(particles, -1);

    // The connections pass adds the children in the order of "children".
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("children"));
        p.pack_array(4);
        p.pack(emitters[0]->id());
        p.pack(other->id());
        p.pack(emitters[1]->id());
        p.pack(emitters[2]->id());
    });
    particles->unpackConnections(VxPackContext::fromObject(record.get()));
    ASSERT_EQ(particles->children().size(), 4u);
    // Compares the addresses, so the list must hold the registered emitters themselves and not
    // copies.
    EXPECT_EQ(rawPointers(particles->emitters()), rawPointers(emitters));

    // A copy lists its own copies of the emitters, in order.
    auto copy = std::static_pointer_cast<VxModelObjectParticles>(particles->clone(true, false));
    // The first argument is true here, unlike in the other clone calls of these tests, and the
    // copy comes with emitters of its own.
    ASSERT_EQ(copy->emitters().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->emitters()[i], emitters[i]);
        EXPECT_EQ(copy->emitters()[i]->name(), emitters[i]->name());
    }

    particles->removeChild(emitters[1], false);
    EXPECT_EQ(rawPointers(particles->emitters()),
              rawPointers(std::vector<std::shared_ptr<VxModel>>{emitters[0], emitters[2]}));
    particles->removeAllChildren(false);
    EXPECT_TRUE(particles->emitters().empty());
    // Emptying the original must leave the copy's list alone, as the two have separate children.
    EXPECT_EQ(copy->emitters().size(), 3u);
}

TEST_F(VxWorldObjectModelsTest, EmittersAttributeStoresNoValue)
{
    auto particles = std::static_pointer_cast<VxModelObjectParticles>(createVxModelObjectParticles());
    VxGameWriter::installKeyNamesOf({particles});
    msgpack::zone zone;
    VxPackContext written(&zone);
    particles->packAttributes(written);
    VxPackContext emittersRecord;
    ASSERT_TRUE(written.get("Emitters", emittersRecord));
    std::vector<std::int32_t> keys;
    for (const auto& entry : emittersRecord.entries()) {
        keys.push_back(entry.first);
    }
    // The whole record of the attribute is this one key. The emitters themselves are stored
    // through the model's children.
    EXPECT_EQ(keys, std::vector<std::int32_t>{keyIdForUnpacking("overridden")});

    // A value under it is ignored.
    readRecord(*particles, [](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("Emitters"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        // A plain number is no emitter list, so the read passes only if the entry is skipped and
        // not converted.
        p.pack(42);
    });
    EXPECT_EQ(particles->emittersAttribute()->className(), "VxAttributeParticlesEmitters");
}

TEST_F(VxWorldObjectModelsTest, EmitterDefaultsAndDerivedSettings)
{
    auto emitter = std::static_pointer_cast<VxModelObjectParticlesEmitter>(createVxModelObjectParticlesEmitter());
    EXPECT_EQ(emitter->totalParticles(), 150u);
    EXPECT_EQ(emitter->emissionRate(), 50.0f);
    EXPECT_EQ(emitter->life(), 3.0f);
    EXPECT_EQ(emitter->lifeVariance(), 0.25f);
    EXPECT_EQ(emitter->speed(), 60.0f);
    EXPECT_EQ(emitter->speedVariance(), 20.0f);
    EXPECT_EQ(emitter->angle(), 90.0f);
    EXPECT_EQ(emitter->angleVariance(), 10.0f);
    EXPECT_EQ(emitter->positionAttribute()->variable(), 1);
    EXPECT_EQ(emitter->texture(), nullptr);

    // Colours only at their stops, never between them.
    EXPECT_EQ(emitter->colorAt(0), Color4F(1, 1, 1, 1));
    // Negative zero compares equal to zero in floating point, so it has to hit the stop at 0 as
    // well.
    EXPECT_EQ(emitter->colorAt(-0.0f), Color4F(1, 1, 1, 1));
    EXPECT_EQ(emitter->colorAt(0.5f), Color4F(0, 0, 0, 1));
    EXPECT_EQ(emitter->colorAt(1), Color4F(0, 0, 0, 1));
    EXPECT_EQ(emitter->colorVariationAt(0), Color4F(0, 0, 0, 0));
    EXPECT_EQ(emitter->colorVariationAt(1), Color4F(0, 0, 0, 0));
    // This value tells a missing stop from a blend. Both stops of the variation are (0, 0, 0, 0),
    // so any blend would give alpha 0, while a position without a stop gives opaque black.
    EXPECT_EQ(emitter->colorVariationAt(0.5f), Color4F(0, 0, 0, 1));

    auto* total = static_cast<VxAttributeFloat*>(emitter->attribute("Total Particles"));
    // The float is cut, not rounded, and held within the unsigned 32-bit range: 150.9 gives 150,
    // -1 gives 0 and 1e10 gives 4294967295. A bare cast of the last two would be undefined in C++.
    for (auto [value, count] : {std::pair<float, std::uint32_t>{150.9f, 150}, {-1, 0}, {1e10f, 4294967295u}}) {
        total->setValue(value, true);
        EXPECT_EQ(emitter->totalParticles(), count) << value;
    }

    auto* type = static_cast<VxAttributeStringList*>(emitter->attribute("Position Type"));
    struct Case {
        const char* text;
        std::int32_t type;
    };
    // The text is matched with its case. Empty, unknown and wrongly cased texts all give 0, the
    // same number as the free type.
    for (const Case& c : {Case{"kCCPositionTypeRelative", 1}, Case{"kCCPositionTypeGrouped", 2}, Case{"", 0},
                          Case{"kCCPositionTypeFree", 0}, Case{"kccpositiontypegrouped", 0}}) {
        type->setValue(c.text, true);
        EXPECT_EQ(emitter->positionType(), c.type) << c.text;
    }
}

TEST_F(VxWorldObjectModelsTest, PathPointsAreWrittenAndReplacedWhenRead)
{
    auto path = std::static_pointer_cast<VxModelObjectPath>(createVxModelObjectPath());
    EXPECT_TRUE(path->points().empty());
    EXPECT_TRUE(path->keepVelocity());
    path->setPoints({Vec2(0, 0), Vec2(100.5f, -20)});
    VxGameWriter::installKeyNamesOf({path});

    msgpack::zone zone;
    VxPackContext written(&zone);
    path->packAttributes(written);
    const msgpack::object* points = written.find("points");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->type, msgpack::type::ARRAY);
    ASSERT_EQ(points->via.array.size, 2u);
    // Each point is an array of two numbers inside the outer array. The asserts on the type come
    // first because via.array is valid for arrays alone.
    for (std::uint32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(points->via.array.ptr[i].type, msgpack::type::ARRAY);
        EXPECT_EQ(points->via.array.ptr[i].via.array.size, 2u);
    }

    auto read = std::static_pointer_cast<VxModelObjectPath>(createVxModelObjectPath());
    // Three points are present before a record with two is read. Ending with exactly the two
    // stored ones shows that reading replaces the list and doesn't append to it.
    read->setPoints({Vec2(7, 7), Vec2(8, 8), Vec2(9, 9)});
    msgpack::object_handle stored = reread(written.toObject());
    read->unpackAttributes(VxPackContext::fromObject(stored.get()));
    EXPECT_EQ(read->points(), path->points());

    // A record without "points" keeps them; a copy has the same points.
    readRecord(*read, [](auto& p) { p.pack_map(0); });
    EXPECT_EQ(read->points(), path->points());
    EXPECT_EQ(std::static_pointer_cast<VxModelObjectPath>(read->clone(false, false))->points(), path->points());

    // An empty list is written too.
    auto empty = createVxModelObjectPath();
    msgpack::zone emptyZone;
    VxPackContext emptyWritten(&emptyZone);
    empty->packAttributes(emptyWritten);
    ASSERT_NE(emptyWritten.find("points"), nullptr);
    // The entry has to exist with size 0, because a record without it would leave old points in
    // place when read into a path that has some.
    EXPECT_EQ(emptyWritten.find("points")->via.array.size, 0u);
}

TEST_F(VxWorldObjectModelsTest, MalformedPathPointsAreATypeError)
{
    // Three ways to be wrong: a point with three numbers, a map in place of the list, and a point
    // whose first coordinate is a boolean. Each is packed as the value of "points" below.
    const std::vector<VxPackWriter> writers = {
        [](auto& p) {
            p.pack_array(1);
            p.pack_array(3);
            p.pack(1);
            p.pack(2);
            p.pack(3);
        },
        [](auto& p) {
            p.pack_map(1);
            p.pack(1);
            p.pack(2);
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_array(2);
            p.pack(true);
            p.pack(2);
        },
    };
    for (const VxPackWriter& write : writers) {
        // A new path for each writer, so a read that broke off halfway can't affect the next case.
        auto path = std::static_pointer_cast<VxModelObjectPath>(createVxModelObjectPath());
        EXPECT_THROW(readRecord(*path,
                                [&](auto& p) {
                                    p.pack_map(1);
                                    p.pack(keyIdForUnpacking("points"));
                                    write(p);
                                }),
                     msgpack::type_error);
    }
}

TEST_F(VxWorldObjectModelsTest, MirrorHoldsAChangedScaleWithinItsLimit)
{
    auto mirror = std::static_pointer_cast<VxModelObjectMirror>(createVxModelObjectMirror());
    EXPECT_EQ(mirror->color(), Color4F(255, 255, 255, 255));
    VxRecordingListener listener;
    mirror->addListener(&listener);
    struct Case {
        Vec2 set;
        Vec2 kept;
        std::size_t notices;
    };
    // Both axes are held between 0 and 40.96 separately: (50, -2) becomes (40.96, 0), while (3,
    // 41) keeps its 3. A value exactly on the limit is not changed and so gives a single notice.
    const Case cases[] = {
        // The clamped value notifies from inside the first notice, then the
        // first notice goes on: twice, both with the clamped value.
        {Vec2(50, -2), Vec2(40.96f, 0), 2},
        {Vec2(40.96f, 1), Vec2(40.96f, 1), 1},
        {Vec2(3, 41), Vec2(3, 40.96f), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << ", " << c.set.y);
        // The events of the previous row are dropped so that each row counts its own notices.
        listener.events.clear();
        mirror->setScale(c.set);
        EXPECT_EQ(mirror->scaleAttribute()->value(), c.kept);
        EXPECT_EQ(listener.events.size(), c.notices);
    }
    // The listener was added by address and is destroyed before the mirror, as it was declared
    // later, so it is taken off first.
    mirror->removeListener(&listener);

    // A value read from a file is kept as read.
    readRecord(*mirror, [](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("Scale"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack_array(2);
        p.pack(50.0f);
        p.pack(1.0f);
    });
    // 50 lies above the limit of 40.96 and still stays, so code that uses the scale can't rely on
    // the limit for loaded models.
    EXPECT_EQ(mirror->scaleAttribute()->value(), Vec2(50, 1));
}

// Reads the defaults through the typed getters, which checks that each getter is tied to the right
// attribute; the group id comes back as a float.
TEST_F(VxWorldObjectModelsTest, LightAndTeleportDefaults)
{
    auto light = std::static_pointer_cast<VxModelObjectLight>(createVxModelObjectLight());
    EXPECT_EQ(light->radius(), 25.0f);
    EXPECT_EQ(light->color(), Color4F(255, 255, 255, 255));
    EXPECT_FALSE(light->castShadow());
    auto teleport = std::static_pointer_cast<VxModelObjectTeleport>(createVxModelObjectTeleport());
    EXPECT_TRUE(teleport->deleteInputObject());
    EXPECT_TRUE(teleport->singleUse());
    EXPECT_FALSE(teleport->exitOnly());
    EXPECT_EQ(teleport->searchRadius(), 600.0f);
    EXPECT_EQ(teleport->groupId(), 0.0f);
}
