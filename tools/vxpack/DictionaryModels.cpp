/*
 * Turns a game file of JSON text into engine dictionaries and then into live models registered
 * with the global model store. Text is parsed under a nesting limit, split into one JSON object
 * per model, and each object is converted recursively into a reference-counted dictionary. Two
 * passes then run over the same dictionaries: the first makes, fills and registers each model, the
 * second reads connections. Each failure surfaces as a std::runtime_error whose text gains the
 * path and the line or model number on the way out.
 */
#include "DictionaryModels.h"

#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <stdexcept>

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// One reference to an engine object, dropped with the holder.
class Retained {
public:
    explicit Retained(engine::Ref* object) : m_object(object) {}
    // Emptying the source keeps the release to one per reference: returning a holder or growing a
    // vector of holders moves the pointer and leaves the count alone.
    Retained(Retained&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    Retained& operator=(Retained&&) = delete;
    ~Retained()
    {
        if (m_object != nullptr) {
            m_object->release();
        }
    }
    engine::Ref* get() const { return m_object; }

private:
    engine::Ref* m_object;
};

// Parses JSON text, refusing containers nested deeper than the dictionary
// form allows below `levelsAbove` enclosing ones, before they are built.
json parseLimited(const std::string& text, unsigned int levelsAbove)
{
    // The parser reports the outermost container at depth 0. With levelsAbove 0, depths 0 to
    // kMaxNestingDepth - 1 pass; with 1, the enclosing array takes depth 0 and each model still
    // gets its full kMaxNestingDepth levels.
    const unsigned int limit = engine::__Dictionary::kMaxNestingDepth + levelsAbove;
    return json::parse(text, [limit](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && static_cast<unsigned int>(depth) >= limit) {
            fail("dictionaries and arrays nested deeper than " +
                 std::to_string(engine::__Dictionary::kMaxNestingDepth) + " levels");
        }
        return true;
    });
}

// The engine object of a JSON value of the dictionary form, with one
// reference for the caller. `where` names the value in error texts.
Retained toEngineObject(const json& value, const std::string& where)
{
    switch (value.type()) {
    case json::value_t::string:
        return Retained(new engine::__String(value.get<std::string>()));
    case json::value_t::object: {
        Retained dictionary(new engine::__Dictionary());
        auto* map = static_cast<engine::__Dictionary*>(dictionary.get());
        for (const auto& item : value.items()) {
            // `where` grows with each level, so an error deep inside reads like a path: key "a"
            // holding an array whose third element is bad ends in /"a"/2. A throw from here
            // unwinds through the holders, which release the half-built containers.
            const Retained element = toEngineObject(item.value(), where + "/\"" + item.key() + "\"");
            if (!map->setObject(element.get(), item.key())) {
                fail(where + ": \"" + item.key() + "\" is refused");
            }
        }
        return dictionary;
    }
    case json::value_t::array: {
        if (value.size() > engine::__Array::kMaxCount) {
            fail(where + ": an array of more than " + std::to_string(engine::__Array::kMaxCount) + " elements");
        }
        Retained array(new engine::__Array());
        auto* list = static_cast<engine::__Array*>(array.get());
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Retained element = toEngineObject(value[i], where + "/" + std::to_string(i));
            if (!list->addObject(element.get())) {
                fail(where + ": element " + std::to_string(i) + " is refused");
            }
        }
        return array;
    }
    default:
        // Numbers, booleans and null all end here, so even an id has to be written as text.
        fail(where + ": " + std::string(value.type_name()) +
             " where the dictionary form holds only objects, arrays and strings");
    }
}

// The model entries of the file: the elements of a JSON array, or one
// object per non-blank line.
std::vector<json> readEntries(const std::string& path)
{
    std::string text;
    const std::string unreadable = engine::FileUtils::whyUnreadable(path, &text);
    if (!unreadable.empty()) {
        fail(unreadable);
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    std::vector<json> entries;
    // The first non-blank character alone picks the form. Without a leading '[' each line must be
    // a complete JSON value, so an object spread over several lines fails at its first line. A
    // blank file gives no entries and no error.
    if (start != std::string::npos && text[start] == '[') {
        json all;
        try {
            all = parseLimited(text, 1);
        } catch (const json::exception& error) {
            // json::exception does not derive from std::runtime_error, so the parser's own errors
            // and the depth error thrown in the callback need separate handlers.
            fail(path + ": " + error.what());
        } catch (const std::runtime_error& error) {
            fail(path + ": " + error.what());
        }
        if (all.size() > engine::__Array::kMaxCount) {
            fail(path + ": more than " + std::to_string(engine::__Array::kMaxCount) + " models");
        }
        for (json& entry : all) {
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    std::istringstream lines(text);
    std::string line;
    // Blank lines are counted too, so the number matches what an editor shows; the model numbers
    // in later errors count entries only.
    for (std::size_t number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        try {
            entries.push_back(parseLimited(line, 0));
        } catch (const json::exception& error) {
            fail(path + ": line " + std::to_string(number) + ": " + error.what());
        } catch (const std::runtime_error& error) {
            fail(path + ": line " + std::to_string(number) + ": " + error.what());
        }
    }
    return entries;
}

// The id of a model's "id" text: a decimal number from 1 to 4294967295.
std::uint32_t modelId(const json& entry, const std::string& where)
{
    const auto id = entry.find("id");
    // Ten digits at most keeps std::stoull from overflowing. "4294967296" passes this test and is
    // refused by the range check below, while a missing, non-text or malformed id becomes 0 and
    // fails there as well.
    const bool digits = id != entry.end() && id->is_string() && !id->get_ref<const std::string&>().empty() &&
                        id->get_ref<const std::string&>().size() <= 10 &&
                        id->get_ref<const std::string&>().find_first_not_of("0123456789") == std::string::npos;
    const std::uint64_t value = digits ? std::stoull(id->get<std::string>()) : 0;
    if (value == 0 || value > 0xffffffffu) {
        fail(where + ": every model needs an \"id\" text from 1 to 4294967295");
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::vector<GameModel> buildDictionaryModels(const std::string& path)
{
    // Reading comes before the store is cleared, so a file that cannot be parsed leaves the
    // registered models alone.
    const std::vector<json> entries = readEntries(path);

    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    std::vector<GameModel> built;
    std::vector<Retained> dictionaries;
    std::set<std::uint32_t> fileIds;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = path + ": model " + std::to_string(i + 1);
        const json& entry = entries[i];
        if (!entry.is_object()) {
            fail(where + ": every model is an object");
        }
        const auto className = entry.find("className");
        const std::string name =
            className != entry.end() && className->is_string() ? className->get<std::string>() : "";
        auto creator = store->classFactory.find(name);
        if (creator == store->classFactory.end()) {
            fail(where + ": no model class \"" + name + "\"");
        }
        const std::uint32_t id = modelId(entry, where);
        // This has to precede the replacement below: a repeated id would otherwise remove the
        // file's earlier model from the store instead of being reported.
        if (!fileIds.insert(id).second) {
            fail(where + ": two models with the id " + std::to_string(id));
        }
        // As the loader does: the model replaces one registered under its id
        // that an earlier model made for itself (a component's own polygon).
        if (std::shared_ptr<VxModel> replaced = store->getModel(id)) {
            store->removeModel(replaced);
        }
        // The holder stays in the vector until the function returns, because the second pass reads
        // connections from this same dictionary.
        dictionaries.push_back(toEngineObject(entry, where));
        std::shared_ptr<VxModel> model = creator->second();
        // A creator may hand out an object it already gave; comparing pointers catches that before
        // a second dictionary is read over the first.
        for (const GameModel& other : built) {
            if (other.model == model) {
                fail(where + ": a game has one general settings model");
            }
        }
        const auto* dictionary = static_cast<const engine::__Dictionary*>(dictionaries.back().get());
        try {
            model->initWithDictionary(dictionary);
        } catch (const std::exception& error) {
            fail(where + ": " + error.what());
        }
        model->setId(id);
        store->addModel(model, -1);
        // Entries here carry no file number, unlike the "file" of a game description, so each
        // model gets index 0.
        built.push_back(GameModel{model, 0});
        engine::AutoreleasePool::getCurrent()->clear();
    }
    // Connections wait until all models are registered, since model 1 may refer to model 3. Each
    // entry added one element to both vectors, so index i pairs a model with its own dictionary.
    for (std::size_t i = 0; i < built.size(); ++i) {
        try {
            built[i].model->initConnectionsWithDictionary(
                static_cast<const engine::__Dictionary*>(dictionaries[i].get()));
        } catch (const std::exception& error) {
            fail(path + ": model " + std::to_string(i + 1) + ": " + error.what());
        }
        engine::AutoreleasePool::getCurrent()->clear();
    }
    return built;
}
