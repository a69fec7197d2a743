// Every component model of the input, game-flow, display and 2D play
// catalogue, with every attribute changed, packed and read into a new model
// of its class: packing that model again gives the same records.

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "models/components/VxBaseModelComponentParticles.h"
#include "models/components/VxComponentModelCheck.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each name is looked up with at(), which throws for a name the factory does not hold. The list is
// kept by hand, so a new class is covered only once it is added here.
const char* const kClasses[] = {
    "VxModelComponentTouch",         "VxModelComponentKeyButton",      "VxModelComponentKeyMove",
    "VxModelComponentUIButton",      "VxModelComponentMouseButton",    "VxModelComponentMouseMove",
    "VxModelComponentMouseScroll",   "VxModelComponentAttraction",     "VxModelComponentLinker",
    "VxModelComponentEvent",         "VxModelComponentSound",          "VxModelComponentLabel",
    "VxModelComponentBillboardIcon", "VxModelComponentParticles",      "VxModelComponentCharacterGameplaySettings",
    "VxModelComponentIsoJump",       "VxModelComponentMove",           "VxModelComponentMotor",
    "VxModelComponentSlide",         "VxModelComponentForcedMovement", "VxModelComponentRotationMapper",
    "VxModelComponentCharacterIcon", "VxModelComponentDamage",         "VxModelComponentDeletionThreshold",
    "VxModelComponentSpawner",       "VxModelComponentWakeup",         "VxModelComponentScore",
};

class VxComponentModelRoundTripTest : public testing::Test {
protected:
    // The controller is one shared instance, so models left in it would otherwise carry over from
    // one test to the next.
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// A record as JSON: maps by key id, so that records that hold the same
// entries compare equal whatever their order.
nlohmann::json toJson(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::MAP: {
        // Made an object explicitly, since a default json is null and an empty map must stay
        // distinct from that. The same holds for arrays below.
        nlohmann::json map = nlohmann::json::object();
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            // JSON keys must be strings, so the key is converted and dumped: the number 5 becomes
            // "5.0", while a text key keeps its quotes and cannot collide with it. If a key occurs
            // twice, the later entry replaces the earlier.
            map[toJson(object.via.map.ptr[i].key).dump()] = toJson(object.via.map.ptr[i].val);
        }
        return map;
    }
    case msgpack::type::ARRAY: {
        nlohmann::json array = nlohmann::json::array();
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            array.push_back(toJson(object.via.array.ptr[i]));
        }
        return array;
    }
    case msgpack::type::BOOLEAN:
        return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // All numbers become doubles, so an integer 1 and a float 1.0 compare equal. Integers
        // beyond 2^53 are no longer exact.
        return object.as<double>();
    case msgpack::type::STR:
        return object.as<std::string>();
    default:
        // Other kinds, such as nil or binary, are represented by their type number alone; their
        // contents take no part in the comparison.
        return "type " + std::to_string(static_cast<int>(object.type));
    }
}

// Each record is held twice: as JSON for comparing, and as a msgpack handle that owns its data and
// can be unpacked into another model.
struct Records {
    nlohmann::json attributes;
    nlohmann::json connections;
    msgpack::object_handle attributesRecord;
    msgpack::object_handle connectionsRecord;
};

Records packedRecords(VxModel& model)
{
    Records records;
    msgpack::zone zone;
    VxPackContext attributes(&zone);
    model.packAttributes(attributes);
    VxPackContext connections(&zone);
    model.packConnections(connections);
    // The packed objects live in the local zone, which ends with this function. Rereading them
    // into handles gives the caller records that outlast it.
    records.attributesRecord = reread(attributes.toObject());
    records.connectionsRecord = reread(connections.toObject());
    records.attributes = toJson(records.attributesRecord.get());
    records.connections = toJson(records.connectionsRecord.get());
    return records;
}

// The key table a package writer builds for the model.
void installKeysOf(VxModel& model)
{
    // Names are gathered only between the two setCollectingKeys calls, starting from an empty set.
    // The trial pack's output is dropped; it is run for the keys it uses. The names are copied
    // into the installed table before the collection is cleared again.
    clearCollectedKeyNames();
    setCollectingKeys(true);
    model.collectKeys();
    msgpack::zone zone;
    VxPackContext context(&zone);
    model.packAttributes(context);
    setCollectingKeys(false);
    installKeyNames(std::vector<std::string>(collectedKeyNames().begin(), collectedKeyNames().end()));
    clearCollectedKeyNames();
}

} // namespace

TEST_F(VxComponentModelRoundTripTest, ChangedModelsReadBackIntoEqualRecords)
{
    VxModelController* store = VxModelController::getInstance();
    for (const char* className : kClasses) {
        SCOPED_TRACE(className);
        store->clearAllModels();
        const VxModelCreator create = store->classFactory.at(className);
        std::shared_ptr<VxModel> model = create();
        for (VxBaseAttribute* attribute : model->attributes()) {
            if (attribute->name() != "Name" && attribute->className() != "VxAttribute") {
                // The referenced models are registered, so they are still in the store when the
                // second model is read.
                pokeAttribute(*attribute, true);
            }
        }
        // The script is set through its own setter, outside the loop over attributes. For the
        // other classes the cast gives null and this step is skipped.
        if (auto particles = modelKindCast<VxBaseModelComponentParticles>(model)) {
            particles->setScript("system fire { }");
        }
        // Comes after the changes and before packing, so the table is built from the changed model
        // and is in place for writing and reading alike.
        installKeysOf(*model);
        const Records written = packedRecords(*model);

        // Attributes are read first, then the model is registered, and only then are its
        // connections read, so that the last pass works on a model the store already holds.
        std::shared_ptr<VxModel> read = create();
        read->unpackAttributes(VxPackContext::fromObject(written.attributesRecord.get()));
        store->addModel(read, -1);
        read->unpackConnections(VxPackContext::fromObject(written.connectionsRecord.get()));
        const Records again = packedRecords(*read);
        EXPECT_EQ(again.attributes, written.attributes);
        EXPECT_EQ(again.connections, written.connections);
        // Catches what equal records cannot: a value that packing leaves out is missing from both
        // records, but the model read back would describe its default instead of the poked value.
        EXPECT_EQ(describeAttributes(*read), describeAttributes(*model));
    }
}
