// vxdump: loads a game as the player does and prints every model.
//
//   vxdump [--dictionary] [FOLDER]
//
// Loads the game in FOLDER (default: the working folder) through the
// player's own loader: data/data.pkg when it exists and is not empty, else the
// loose files under data/; the start-up preload first, then every step of
// both passes. Prints each model, in the order of their ids, as one line of
// JSON on standard output:
//
//   {"id": 7, "class": "VxModelSprite", "name": "…",
//    "attributes": [{"name": "…", "class": "VxAttributeString", "value": …, …}, …],
//    "children": [8, 9], …}
//
// An attribute shows every field it stores (its connections and the id of
// the model it refers to included); a model's other stored fields follow its
// children; one named like a key of the line itself (a script model's
// "attributes") shows with a "$" before its name; a level path's
// "childrenPosMap" is keyed by the children's ids, a screen's or a 3D scene's
// "navAttrs" by the ids of the models that lead out of it. The loader's log goes to
// standard error. Exit status: 0 when the game loaded, 1 with one error line
// when loading failed or FOLDER or its package cannot be read ("vxdump:
// cannot read <path>: <the system's reason>"), 1 with such a line for each
// loose file the loader could not read (a model file, Keys.pack) and no
// model printed, 2 for a usage error.
//
// With --dictionary each model is printed in its dictionary form instead:
// its toDictionary merged with its connectionsToDictionary (entries of an
// attribute's connections join that attribute's object; other keys the
// first form lacks are added after it), dictionaries as objects in key
// order, arrays as arrays and texts as strings:
//
//   {"id": "7", "className": "VxModelSprite", "Name": {"value": "…"}, …,
//    "children": ["8", "9"]}
//
// vxpack --dictionary reads these lines back into a game.

#include "VxFormatConstants.h"
#include "core/VxGameFolder.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using json = nlohmann::ordered_json;

json toJson(const msgpack::object& object);

std::string keyName(const msgpack::object& key)
{
    if (key.type == msgpack::type::POSITIVE_INTEGER && key.via.u64 <= 0x7fffffffu) {
        try {
            return keyNameForId(static_cast<std::int32_t>(key.via.u64));
        } catch (const std::out_of_range&) {
            return "#" + std::to_string(key.via.u64);
        }
    }
    if (key.type == msgpack::type::STR) {
        return std::string(key.via.str.ptr, key.via.str.size);
    }
    return toJson(key).dump();
}

json toJson(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::NIL:
        return nullptr;
    case msgpack::type::BOOLEAN:
        return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        return object.via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
        return object.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return object.via.f64;
    case msgpack::type::STR:
        return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::BIN:
        return std::string(object.via.bin.ptr, object.via.bin.size);
    case msgpack::type::ARRAY: {
        json array = json::array();
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            array.push_back(toJson(object.via.array.ptr[i]));
        }
        return array;
    }
    case msgpack::type::MAP: {
        json map = json::object();
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            map[keyName(object.via.map.ptr[i].key)] = toJson(object.via.map.ptr[i].val);
        }
        return map;
    }
    default:
        return "<ext>";
    }
}

// The stored fields that are maps keyed by model ids (not by key ids).
const std::set<std::string> kFieldsByModelId = {"childrenPosMap", "navAttrs"};

// A map keyed by model ids: the keys shown as decimal ids.
json byModelId(const msgpack::object& object)
{
    if (object.type != msgpack::type::MAP) {
        return toJson(object);
    }
    json map = json::object();
    for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack::object_kv& entry = object.via.map.ptr[i];
        map[toJson(entry.key).dump()] = toJson(entry.val);
    }
    return map;
}

// The record's entries that are none of the given names, by name.
void addOtherFields(const VxPackContext& record, const std::set<std::string>& taken, json& out)
{
    std::map<std::string, json> fields;
    for (const auto& entry : record.entries()) {
        const std::string name = keyNameForId(entry.first);
        if (taken.count(name) == 0) {
            fields.emplace(name, kFieldsByModelId.count(name) ? byModelId(entry.second) : toJson(entry.second));
        }
    }
    for (auto& field : fields) {
        const std::string name = out.contains(field.first) ? "$" + field.first : field.first;
        out[name] = std::move(field.second);
    }
}

void addRecordOf(const VxPackContext& record, const std::string& name, json& out)
{
    const msgpack::object* entry = record.find(name);
    if (!entry || entry->type != msgpack::type::MAP) {
        return;
    }
    const json fields = toJson(*entry);
    for (const auto& field : fields.items()) {
        out[field.key()] = field.value();
    }
}

json describe(VxModel& model)
{
    msgpack::zone zone;
    VxPackContext values(&zone);
    model.packAttributes(values);
    VxPackContext links(&zone);
    model.packConnections(links);

    json out = json::object();
    out["id"] = model.id();
    out["class"] = model.className();
    out["name"] = model.name();
    json attributes = json::array();
    std::set<std::string> names = {"id", "Class Name", "children"};
    for (VxBaseAttribute* attribute : model.storedAttributes()) {
        json entry = {{"name", attribute->name()}, {"class", attribute->className()}};
        addRecordOf(values, attribute->name(), entry);
        addRecordOf(links, attribute->name(), entry);
        attributes.push_back(std::move(entry));
        names.insert(attribute->name());
    }
    out["attributes"] = std::move(attributes);
    json children = json::array();
    for (const std::shared_ptr<VxModel>& child : model.children()) {
        children.push_back(child->id());
    }
    out["children"] = std::move(children);
    addOtherFields(values, names, out);
    addOtherFields(links, names, out);
    return out;
}

// An engine object of the dictionary form as JSON: dictionaries as objects
// in key order, arrays as arrays, texts as strings (anything else as null).
json dictionaryJson(const engine::Ref* object)
{
    if (const auto* dictionary = dynamic_cast<const engine::__Dictionary*>(object)) {
        json out = json::object();
        for (const auto& entry : dictionary->entries()) {
            out[entry.first] = dictionaryJson(entry.second);
        }
        return out;
    }
    if (const auto* array = dynamic_cast<const engine::__Array*>(object)) {
        json out = json::array();
        for (const engine::Ref* element : array->objects()) {
            out.push_back(dictionaryJson(element));
        }
        return out;
    }
    if (const auto* text = dynamic_cast<const engine::__String*>(object)) {
        return text->getString();
    }
    return nullptr;
}

// The model's dictionary form and its connections in one object.
json describeDictionary(const VxModel& model)
{
    json out = dictionaryJson(model.toDictionary());
    const json links = dictionaryJson(model.connectionsToDictionary());
    for (const auto& link : links.items()) {
        auto present = out.find(link.key());
        if (present == out.end()) {
            out[link.key()] = link.value();
        } else if (present->is_object() && link.value().is_object()) {
            for (const auto& field : link.value().items()) {
                (*present)[field.key()] = field.value();
            }
        }
    }
    engine::AutoreleasePool::getCurrent()->clear();
    return out;
}

const char* const kPackage = "data/data.pkg";

const char kHelp[] = "usage: vxdump [--dictionary] [FOLDER]\n"
                     "Loads the game in FOLDER (default: the working folder) as the player does and prints each\n"
                     "model as one JSON line; the loader's log goes to standard error.\n"
                     "  --dictionary    print each model in its dictionary form instead\n"
                     "  --help          this text\n"
                     "Exit status: 0 when the game loaded whole, 1 with one error line (one for each file that\n"
                     "could not be read, and no model printed), 2 for a usage error.\n";

void load(VxModelController& store)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(kPackage, error);
    store.useArchive = !error && size > 0;
    store.clearAllModels();
    store.preloadStartupModels(kPackage, vxformat::kPackagePasswordText);
    // As the loader thread does: the preloaded models go, everything is read again.
    store.clearAllModels();
    while (!store.loadNextStep(vxformat::kPackagePasswordText)) {
    }
    store.closeArchive();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    bool dictionary = false;
    const char* folder = nullptr;
    std::string error;
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (std::strcmp(argv[i], "--dictionary") == 0) {
            dictionary = true;
        } else if (argv[i][0] == '-') {
            error = std::string("no option ") + argv[i];
        } else if (folder != nullptr) {
            error = std::string("one FOLDER only, not also ") + argv[i];
        } else {
            folder = argv[i];
        }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "vxdump: %s\nusage: vxdump [--dictionary] [FOLDER]\n", error.c_str());
        return 2;
    }
    if (folder != nullptr && ::chdir(folder) != 0) {
        const int reason = errno;
        std::fprintf(stderr, "vxdump: %s\n", engine::FileUtils::cannotRead(folder, reason).c_str());
        return 1;
    }
    std::error_code folderError;
    const std::string missing = VxGameFolder::missingGame(std::filesystem::current_path(folderError));
    if (!missing.empty()) {
        std::fprintf(stderr, "vxdump: %s\n", missing.c_str());
        return 1;
    }
    // A package that is there but cannot be read is told as such, not
    // passed over for loose files that are not there.
    std::error_code pathError;
    const std::string package = std::filesystem::absolute(kPackage, pathError).string();
    if (std::filesystem::exists(std::filesystem::symlink_status(kPackage, pathError))) {
        const std::string unreadable = engine::FileUtils::whyUnreadable(package);
        if (!unreadable.empty()) {
            std::fprintf(stderr, "vxdump: %s\n", unreadable.c_str());
            return 1;
        }
    }
    VxModelController* store = VxModelController::getInstance();
    try {
        load(*store);
    } catch (const std::exception& error) {
        // Named as the player names it: a package the password does not open says so.
        std::fprintf(stderr, "vxdump: loading failed: %s\n", VxGameFolder::loadingFailure(error, package).c_str());
        return 1;
    }
    // A game not read whole is not shown in part: the models of a file left
    // unread, or all of them without the key table, would be missing or
    // wrong.
    if (!store->unreadableFiles().empty()) {
        for (const std::string& unreadable : store->unreadableFiles()) {
            std::fprintf(stderr, "vxdump: %s\n", unreadable.c_str());
        }
        return 1;
    }
    const std::vector<std::shared_ptr<VxModel>> models = store->allModels();
    try {
        // Packed to be shown: a key table of every name they write.
        VxGameWriter::installKeyNamesOf(models);
        for (const std::shared_ptr<VxModel>& model : models) {
            const json line = dictionary ? describeDictionary(*model) : describe(*model);
            std::printf("%s\n", line.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vxdump: %s\n", error.what());
        return 1;
    }
    return 0;
}
