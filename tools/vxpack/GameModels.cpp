#include "GameModels.h"

#include "AttributeChoices.h"
#include "AttributeLinks.h"
#include "AttributeReferences.h"

#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "models/screens/VxBaseNode.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <typeinfo>

namespace {

using nlohmann::json;

// A JSON object under this single key stands for a MessagePack map with text
// keys (every other JSON object is a record keyed by key ids).
const char* const kTextMapKey = "$strings";
// And one under this key for a map with whole-number keys (model ids), given
// as decimal texts.
const char* const kWholeKeyMapKey = "$ids";

bool isSpecialMap(const json& value, const char* key)
{
    return value.is_object() && value.size() == 1 && value.contains(key);
}

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// A link that a navigation node gains after construction, written as the
// single link of older files ("connectedModelId" and "attributeName" of its
// first connection): the only form from which a node makes such a link
// again when it is read.
class GainedNodeLink : public VxAttribute {
public:
    GainedNodeLink(const std::string& name, VxModel* node) : VxAttribute(name, node)
    {
        setConnectionType(kConnectionOutput, true);
    }

    void packConnections(VxPackContext& context) override
    {
        if (connections().empty() || connections().front()->model() == nullptr) {
            return;
        }
        context.put("connectedModelId", connections().front()->model()->id());
        context.put("attributeName", connections().front()->name());
    }
};

// Every name that a record built from the description may hold.
void collectNames(const json& value, std::set<std::string>& names)
{
    if (value.is_object()) {
        for (const char* special : {kTextMapKey, kWholeKeyMapKey}) {
            if (isSpecialMap(value, special)) {
                // Keys that are no names; the values may hold records of their own.
                if (value[special].is_object()) {
                    for (const auto& item : value[special].items()) {
                        collectNames(item.value(), names);
                    }
                }
                return;
            }
        }
        for (const auto& item : value.items()) {
            names.insert(item.key());
            collectNames(item.value(), names);
        }
    } else if (value.is_array()) {
        for (const json& element : value) {
            collectNames(element, names);
        }
    }
}

msgpack::object toObject(const json& value, msgpack::zone& zone);

msgpack::object textMap(const json& entries, msgpack::zone& zone)
{
    if (!entries.is_object()) {
        fail(std::string("\"") + kTextMapKey + "\" takes an object");
    }
    std::map<std::string, msgpack::object> map;
    for (const auto& item : entries.items()) {
        map.emplace(item.key(), toObject(item.value(), zone));
    }
    return msgpack::object(map, zone);
}

// A decimal whole number from 0 to 4294967295, nothing else.
std::uint32_t wholeKey(const std::string& text)
{
    const bool digits = !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoull(text) > 0xffffffffu) {
        fail(std::string("\"") + kWholeKeyMapKey + "\" takes whole numbers from 0 to 4294967295 as keys, not \"" +
             text + "\"");
    }
    return static_cast<std::uint32_t>(std::stoull(text));
}

msgpack::object wholeKeyMap(const json& entries, msgpack::zone& zone)
{
    if (!entries.is_object()) {
        fail(std::string("\"") + kWholeKeyMapKey + "\" takes an object");
    }
    std::map<std::uint32_t, msgpack::object> map;
    for (const auto& item : entries.items()) {
        map.emplace(wholeKey(item.key()), toObject(item.value(), zone));
    }
    return msgpack::object(map, zone);
}

msgpack::object toObject(const json& value, msgpack::zone& zone)
{
    switch (value.type()) {
    case json::value_t::null:
        return msgpack::object();
    case json::value_t::boolean:
        return msgpack::object(value.get<bool>());
    case json::value_t::number_integer:
        return msgpack::object(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return msgpack::object(value.get<std::uint64_t>());
    case json::value_t::number_float:
        return msgpack::object(value.get<double>());
    case json::value_t::string:
        return msgpack::object(value.get_ref<const std::string&>(), zone);
    case json::value_t::array: {
        std::vector<msgpack::object> elements;
        for (const json& element : value) {
            elements.push_back(toObject(element, zone));
        }
        return msgpack::object(elements, zone);
    }
    case json::value_t::object: {
        if (isSpecialMap(value, kTextMapKey)) {
            return textMap(value[kTextMapKey], zone);
        }
        if (isSpecialMap(value, kWholeKeyMapKey)) {
            return wholeKeyMap(value[kWholeKeyMapKey], zone);
        }
        std::map<std::uint32_t, msgpack::object> entries;
        for (const auto& item : value.items()) {
            const std::int32_t id = keyIdForUnpacking(item.key());
            if (id < 0) {
                fail("no key id for \"" + item.key() + "\"");
            }
            entries.emplace(static_cast<std::uint32_t>(id), toObject(item.value(), zone));
        }
        return msgpack::object(entries, zone);
    }
    default:
        fail("a value of the description has no stored form");
    }
}

// Installs a key table that holds every name of the description.
void installDescriptionKeys(const json& models)
{
    // With the names the description leaves out: a model's own fields, the
    // attribute values given for short, the connections.
    std::set<std::string> names = {
        "id", "Class Name", "Name", "value", "enum", "children", "connectedModels", "connectedAttributes"};
    collectNames(models, names);
    VxKeyMap table;
    std::int32_t next = 0;
    for (const std::string& name : names) {
        table.emplace(name, next++);
    }
    installKeyTable(table);
}

// The names of the keys an attribute writes.
std::set<std::string> writtenKeys(VxBaseAttribute& attribute)
{
    clearCollectedKeyNames();
    setCollectingKeys(true);
    attribute.collectKeys();
    setCollectingKeys(false);
    std::set<std::string> names = collectedKeyNames();
    clearCollectedKeyNames();
    return names;
}

// An attribute's record: an object as given, any other value as the
// attribute's "value" (its "enum" for an enumeration).
json attributeRecord(VxBaseAttribute& attribute, const json& value)
{
    if (value.is_object()) {
        return value;
    }
    const std::set<std::string> keys = writtenKeys(attribute);
    const char* field = keys.count("value") == 0 && keys.count("enum") != 0 ? "enum" : "value";
    return json{{field, value}};
}

std::uint32_t modelId(const json& entry)
{
    if (!entry.contains("id") || !entry["id"].is_number_unsigned() || entry["id"].get<std::uint64_t>() == 0 ||
        entry["id"].get<std::uint64_t>() > 0xffffffffu) {
        fail("every model needs an \"id\" from 1 to 4294967295");
    }
    return entry["id"].get<std::uint32_t>();
}

VxPackContext readRecord(const json& record, msgpack::zone& zone)
{
    return VxPackContext::fromObject(toObject(record, zone));
}

// What a value of an attribute of that class is written as, in words.
std::string expectedKind(const VxBaseAttribute* attribute)
{
    if (attribute == nullptr) {
        return "a value of another kind";
    }
    static const std::map<std::string, const char*> kinds = {
        {"VxAttributeBool", "true or false"},
        {"VxAttributeInt", "a whole number"},
        {"VxAttributeUInt", "a whole number from 0"},
        {"VxAttributeFloat", "a number"},
        {"VxAttributeDouble", "a number"},
        {"VxAttributeString", "a text"},
        {"VxAttributeKey", "a text"},
        {"VxAttributePoint", "a list of two numbers"},
        {"VxAttributeSize", "a list of two numbers"},
        {"VxAttributeVector3D", "a list of three numbers"},
        {"VxAttributeRect", "a list of four numbers"},
        {"VxAttributeStringList", "a text, the chosen item"},
        {"VxAttributeColor", "a list of four numbers: red, green, blue and alpha, each 0 to 255"},
        {"VxAttributeOrientation", "a whole number: 0 (portrait, 640 by 1136) or 1 (landscape, 1136 by 640)"},
        {"VxAttributeScreenAdjustment", "a whole number: 0 (no border), 1 (fixed height), 2 (fixed width) or 3 (fixed "
                                        "height or width, by the window's proportions)"},
        {"VxAttributeFrameEdgeState", "a whole number: 0 (the edge does nothing), 1 (it stops the camera) or 2 (it "
                                      "stops the camera and defeats every character)"},
        {"VxAttributeStringMap", "an object {\"value\": {\"$strings\": {\"a text\": \"a text\", ...}}}, texts by text"},
        {"VxAttributeGradient", "an object {\"gradients\": [{\"pos\": a number, \"color\": a list of four numbers}, "
                                "...]}, colour stops: red, green, blue and alpha, each 0 to 1 (the player takes the "
                                "stops at 0 and 1)"},
        {"VxAttributeParticlesEmitters",
         "nothing to write: it holds no value; the emitters are the object's \"children\""},
    };
    const std::string className = attribute->className();
    const auto found = kinds.find(className);
    if (found != kinds.end()) {
        return found->second;
    }
    if (attribute->typeHash() == VxAttribute::staticTypeHash()) {
        return linkKind(*attribute);
    }
    const std::string reference = referenceKind(*attribute);
    return !reference.empty() ? reference : "the stored form of a " + className;
}

// How a model reads a record: its attributes, or its children, connections
// and references.
using RecordReading = void (VxModel::*)(const VxPackContext&);

// Reads the record into the model. A value of the wrong kind somewhere in it
// (the MessagePack library's std::bad_cast) is looked for among the entries
// the description gave (`written`, as it gave them, by the record's keys: a
// value given for short stands in the record as its "value"), each read alone
// by a model made for the purpose, so that the error names the model, the
// attribute and what it takes, and quotes the value as given; `otherwise`
// names what was wrong when no single entry is.
void readRecordInto(VxModel& model, RecordReading read, const json& record, const json& written, std::uint32_t id,
                    const std::string& otherwise)
{
    try {
        msgpack::zone zone;
        (model.*read)(readRecord(record, zone));
        return;
    } catch (const std::bad_cast&) {
    }
    const std::string where = "model " + std::to_string(id) + " (" + model.className() + ")";
    VxModelController* store = VxModelController::getInstance();
    const auto creator = store->classFactory.find(model.className());
    for (const auto& item : written.items()) {
        if (creator == store->classFactory.end()) {
            break;
        }
        json single = {{"id", id}, {item.key(), record.at(item.key())}};
        if (record.contains("Class Name")) {
            single["Class Name"] = record["Class Name"];
        }
        try {
            msgpack::zone zone;
            (creator->second().get()->*read)(readRecord(single, zone));
        } catch (const std::bad_cast&) {
            std::string given = item.value().dump();
            if (given.size() > 80) {
                given = given.substr(0, 77) + "...";
            }
            fail(where + ": \"" + item.key() + "\" takes " + expectedKind(model.attribute(item.key())) + ", not " +
                 given);
        }
    }
    fail(where + ": " + otherwise);
}

void fillAttributes(VxModel& model, const json& entry)
{
    const std::uint32_t id = modelId(entry);
    json record = json::object();
    // The values as the description gives them, by the record's keys.
    json written = json::object();
    if (entry.contains("attributes")) {
        if (!entry["attributes"].is_object()) {
            fail("model " + std::to_string(id) + ": \"attributes\" takes an object");
        }
        for (const auto& item : entry["attributes"].items()) {
            VxBaseAttribute* attribute = model.attribute(item.key());
            if (!attribute) {
                fail("model " + std::to_string(id) + ": " + model.className() + " has no attribute \"" + item.key() +
                     "\"");
            }
            record[item.key()] = attributeRecord(*attribute, item.value());
            written[item.key()] = item.value();
        }
    }
    if (entry.contains("name")) {
        record["Name"]["value"] = entry["name"];
        // The "name" alone, or a record given for "Name" with the "name" in it.
        written["Name"] = written.contains("Name") && written["Name"].is_object() ? record["Name"] : entry["name"];
    }
    if (entry.contains("fields")) {
        if (!entry["fields"].is_object()) {
            fail("model " + std::to_string(id) + ": \"fields\" takes an object");
        }
        for (const auto& item : entry["fields"].items()) {
            record[item.key()] = item.value();
            written[item.key()] = item.value();
        }
    }
    record["id"] = id;
    record["Class Name"] = model.className();
    readRecordInto(model, &VxModel::unpackAttributes, record, written, id, "a value of the wrong kind");
}

void linkModel(VxModel& model, const json& entry)
{
    VxModelController* store = VxModelController::getInstance();
    const std::uint32_t id = modelId(entry);
    json record = json::object();
    record["id"] = id;
    if (entry.contains("children")) {
        for (const json& child : entry["children"]) {
            if (!child.is_number_unsigned() || !store->getModel(child.get<std::uint32_t>())) {
                fail("model " + std::to_string(id) + ": no model for the child " + child.dump());
            }
        }
        record["children"] = entry["children"];
    }
    // Attributes that refer to other models read their "value" with the
    // links, once every model exists.
    json written = json::object();
    if (entry.contains("attributes")) {
        for (const auto& item : entry["attributes"].items()) {
            record[item.key()] = attributeRecord(*model.attribute(item.key()), item.value());
            written[item.key()] = item.value();
        }
    }
    if (entry.contains("connections")) {
        for (const auto& item : entry["connections"].items()) {
            if (!model.attribute(item.key())) {
                if (dynamic_cast<VxBaseNode*>(&model) == nullptr) {
                    fail("model " + std::to_string(id) + ": no attribute \"" + item.key() + "\" to connect");
                }
                new GainedNodeLink(item.key(), &model);
            }
            json models = json::array();
            json attributes = json::array();
            for (const json& target : item.value()) {
                const std::uint32_t targetId = target.value("model", 0u);
                const std::string name = target.value("attribute", std::string());
                std::shared_ptr<VxModel> other = store->getModel(targetId);
                if (!other) {
                    fail("model " + std::to_string(id) + ": no model " + std::to_string(targetId) + " to connect \"" +
                         item.key() + "\" to");
                }
                if (!other->attribute(name)) {
                    fail("model " + std::to_string(id) + ": no attribute \"" + name + "\" in model " +
                         std::to_string(targetId) + " to connect \"" + item.key() + "\" to");
                }
                models.push_back(targetId);
                attributes.push_back(name);
            }
            record[item.key()]["connectedModels"] = models;
            record[item.key()]["connectedAttributes"] = attributes;
        }
    }
    if (entry.contains("references")) {
        if (!entry["references"].is_object()) {
            fail("model " + std::to_string(id) + ": \"references\" takes an object");
        }
        for (const auto& item : entry["references"].items()) {
            if (!model.attribute(item.key())) {
                fail("model " + std::to_string(id) + ": no attribute \"" + item.key() + "\" to refer with");
            }
            if (!item.value().is_number_unsigned() || !store->getModel(item.value().get<std::uint32_t>())) {
                fail("model " + std::to_string(id) + ": no model for the reference \"" + item.key() + "\"");
            }
            record[item.key()]["value"] = item.value();
        }
    }
    readRecordInto(model, &VxModel::unpackConnections, record, written, id,
                   "a child, connection or reference of the wrong kind");
}

} // namespace

std::vector<GameModel> buildGameModels(const json& description)
{
    const json models = description.value("models", json::array());
    if (!models.is_array()) {
        fail("\"models\" takes a list");
    }
    installDescriptionKeys(models);

    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    std::vector<GameModel> built;
    std::set<std::uint32_t> fileIds;
    for (const json& entry : models) {
        if (!entry.is_object()) {
            fail("every model is an object");
        }
        const std::string className = entry.value("class", std::string());
        auto creator = store->classFactory.find(className);
        if (creator == store->classFactory.end()) {
            fail("no model class \"" + className + "\"");
        }
        const std::uint32_t id = modelId(entry);
        if (!fileIds.insert(id).second) {
            fail("two models with the id " + std::to_string(id));
        }
        // As the loader does: the model replaces one registered under its id
        // that an earlier model made for itself (a component's own polygon).
        if (std::shared_ptr<VxModel> replaced = store->getModel(id)) {
            store->removeModel(replaced);
        }
        std::shared_ptr<VxModel> model = creator->second();
        for (const GameModel& other : built) {
            if (other.model == model) {
                fail("a game has one general settings model");
            }
        }
        fillAttributes(*model, entry);
        store->addModel(model, -1);
        built.push_back(GameModel{model, entry.value("file", 0)});
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        linkModel(*built[i].model, models[i]);
    }
    return built;
}

std::string modelClassList()
{
    std::vector<std::string> names;
    for (const auto& entry : VxModelController::getInstance()->classFactory) {
        names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
        list += name + "\n";
    }
    return list;
}

std::string modelAttributeList(const std::string& className)
{
    VxModelController* store = VxModelController::getInstance();
    const auto creator = store->classFactory.find(className);
    if (creator == store->classFactory.end()) {
        throw std::runtime_error("no model class \"" + className + "\"");
    }
    const std::shared_ptr<VxModel> model = creator->second();
    std::string list;
    for (const VxBaseAttribute* attribute : model->attributes()) {
        list += attribute->name() + " (" + attribute->className() + "): " + expectedKind(attribute);
        const std::vector<std::string>& texts = attributeChoices(*model, attribute->name());
        if (!texts.empty()) {
            list += ": " + choiceList(texts) + " or empty";
        }
        list += "\n";
    }
    return list;
}
