// vxpack: writes a game as the player reads it, from a game description.
//
//   vxpack [--package] [--encryption aes256|traditional|none]
//          [--compression deflated|stored] [--dictionary] GAME.json OUTPUT
//
// Makes the description's models through the model classes' own reading
// operations and writes OUTPUT/data/Keys.pack and the model files, packed by
// the models' own packing operations: loose under OUTPUT/data/, or with
// --package as the entries of OUTPUT/data/data.pkg (encrypted with the
// package password of the build, WinZip AES-256 and deflated unless told
// otherwise). Resource files are copied under OUTPUT. Everything is written
// into a folder beside OUTPUT first and moved into place at the end, so a
// game that cannot be written leaves OUTPUT as it was.
//
// With --dictionary, GAME.json holds the game in the dictionary form that
// vxdump --dictionary prints (one model a line, or a JSON array of them):
// every model is read by its initWithDictionary, then every model's
// connections by initConnectionsWithDictionary, and the game is written as
// above (no resources).
//
// A choice attribute (a button's "Action", say) whose text is none of those
// the player knows for it is written as given, with a warning line.
//
// Exit status: 0 when the game is written, 1 with one error line when it
// cannot be, 2 for a usage error.

#include "AttributeChoices.h"
#include "DictionaryModels.h"
#include "GameModels.h"

#include "VxFormatConstants.h"
#include "core/VxArchiveReader.h"
#include "core/VxGameWriter.h"
#include "core/VxModelController.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Options {
    bool package = false;
    bool dictionary = false;
    VxArchiveWriter::Encryption encryption = VxArchiveWriter::Encryption::Aes256;
    VxArchiveWriter::Compression compression = VxArchiveWriter::Compression::Deflated;
    std::string description;
    std::string output;
};

const char kHelp[] =
    "usage: vxpack [--package] [--encryption aes256|traditional|none] [--compression deflated|stored]\n"
    "              [--dictionary] GAME.json OUTPUT\n"
    "Writes the game that GAME.json describes into OUTPUT/data/ as the player reads it.\n"
    "  --package        one encrypted package, OUTPUT/data/data.pkg, instead of loose files\n"
    "  --encryption     the package's encryption (default aes256)\n"
    "  --compression    the package's compression (default deflated)\n"
    "  --dictionary     GAME.json holds the dictionary form that vxdump --dictionary prints\n"
    "  --help           this text\n"
    "vxpack --classes lists the model classes a description may name; vxpack --attributes CLASS the\n"
    "attributes of that class, each with what its value is written as (for a choice, the texts the player\n"
    "knows; a description that gives another is written with a warning line; for a reference to another\n"
    "model, given by its id under \"references\", the class of the models it takes; for a link, the inputs of\n"
    "other models it leads to under \"connections\").\n"
    "Exit status: 0 when the game is written, 1 with one error line, 2 for a usage error.\n";

// The error line naming what was wrong, then the usage line.
int usage(const std::string& error)
{
    std::fprintf(stderr, "vxpack: %s\n", error.c_str());
    std::fprintf(stderr, "usage: vxpack [--package] [--encryption aes256|traditional|none] "
                         "[--compression deflated|stored] [--dictionary] GAME.json OUTPUT\n");
    return 2;
}

// What was wrong with the arguments, empty when nothing was.
std::string parseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--package") {
            options.package = true;
        } else if (argument == "--dictionary") {
            options.dictionary = true;
        } else if (argument == "--encryption" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value == "aes256") {
                options.encryption = VxArchiveWriter::Encryption::Aes256;
            } else if (value == "traditional") {
                options.encryption = VxArchiveWriter::Encryption::Traditional;
            } else if (value == "none") {
                options.encryption = VxArchiveWriter::Encryption::None;
            } else {
                return "--encryption takes aes256, traditional or none, not \"" + value + "\"";
            }
        } else if (argument == "--compression" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value == "deflated") {
                options.compression = VxArchiveWriter::Compression::Deflated;
            } else if (value == "stored") {
                options.compression = VxArchiveWriter::Compression::Stored;
            } else {
                return "--compression takes deflated or stored, not \"" + value + "\"";
            }
        } else if (argument == "--encryption" || argument == "--compression") {
            return argument + " needs a value";
        } else if (argument == "--classes") {
            return "--classes goes alone, with no other argument";
        } else if (argument == "--attributes") {
            return "--attributes goes alone, with one CLASS";
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "no option " + argument;
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2) {
        return "two paths are needed, GAME.json and OUTPUT; " + std::to_string(paths.size()) + " given";
    }
    options.description = paths[0];
    options.output = paths[1];
    return std::string();
}

// How deep the containers of a description may nest: the writer walks them
// recursively.
constexpr std::size_t kMaxDescriptionDepth = 256;

// Where the parser is in a description: the key or index of every open
// container, for an error that names the place.
class DescriptionPlace {
public:
    // Follows one parse event; false when a container opens deeper than the
    // limit.
    bool follow(json::parse_event_t event, const json& parsed)
    {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (m_levels.size() >= kMaxDescriptionDepth) {
                return false;
            }
            m_levels.push_back({event == json::parse_event_t::array_start, 0, std::string()});
            break;
        case json::parse_event_t::key:
            m_levels.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            m_levels.pop_back();
            countElement();
            break;
        case json::parse_event_t::value:
            countElement();
            break;
        }
        return true;
    }

    // The path of keys and indices to the open container, its first levels
    // only.
    std::string path() const
    {
        constexpr std::size_t kShownLevels = 8;
        std::string text;
        for (std::size_t i = 0; i < m_levels.size() && i < kShownLevels; ++i) {
            text += "/" + (m_levels[i].array ? std::to_string(m_levels[i].index) : m_levels[i].key);
        }
        return m_levels.size() > kShownLevels ? text + "/..." : text;
    }

private:
    struct Level {
        bool array;
        std::size_t index;
        std::string key;
    };

    void countElement()
    {
        if (!m_levels.empty() && m_levels.back().array) {
            ++m_levels.back().index;
        }
    }

    std::vector<Level> m_levels;
};

json readDescription(const std::string& path)
{
    std::string text;
    const std::string unreadable = engine::FileUtils::whyUnreadable(path, &text);
    if (!unreadable.empty()) {
        throw std::runtime_error(unreadable);
    }
    DescriptionPlace place;
    bool tooDeep = false;
    try {
        return json::parse(text, [&](int, json::parse_event_t event, json& parsed) {
            if (!place.follow(event, parsed)) {
                tooDeep = true;
                throw std::runtime_error("");
            }
            return true;
        });
    } catch (const json::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    } catch (const std::runtime_error&) {
        if (!tooDeep) {
            throw;
        }
        throw std::runtime_error(path + ": containers nested deeper than " + std::to_string(kMaxDescriptionDepth) +
                                 " levels at " + place.path());
    }
}

// A resource's place under the output folder: relative, without "..".
fs::path resourceTarget(const std::string& target)
{
    const fs::path path = fs::path(target).lexically_normal();
    if (target.empty() || path.is_absolute() || path.empty() || *path.begin() == "..") {
        throw std::runtime_error("a resource target must stay inside the output folder: " + target);
    }
    return path;
}

// Copies the description's resources under the output folder. A source that
// cannot be read is refused naming its entry, the path looked for and why.
void copyResources(const json& description, const std::string& descriptionPath, const fs::path& output)
{
    const fs::path base = fs::path(descriptionPath).parent_path();
    const json resources = description.value("resources", json::array());
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const json& resource = resources[i];
        const std::string sourceText = resource.value("source", std::string());
        const fs::path source = base / sourceText;
        const fs::path target = output / resourceTarget(resource.value("target", std::string()));
        const std::string sourcePath = fs::absolute(source).lexically_normal().string();
        const std::string entry =
            descriptionPath + ": /resources/" + std::to_string(i) + " (\"source\": \"" + sourceText + "\"): ";
        const std::string unreadable = engine::FileUtils::whyUnreadable(sourcePath);
        if (!unreadable.empty()) {
            throw std::runtime_error(entry + unreadable);
        }
        std::error_code error;
        if (!fs::is_regular_file(source, error)) {
            throw std::runtime_error(entry + "no file " + sourcePath);
        }
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
}

// The output written first into a folder of its own beside OUTPUT, then
// moved into place: a game that cannot be written leaves OUTPUT as it was.
class StagedOutput {
public:
    explicit StagedOutput(const std::string& output) : m_target(fs::absolute(fs::path(output)).lexically_normal())
    {
        if (!m_target.has_filename()) {
            m_target = m_target.parent_path();
        }
        const std::string name = m_target.filename().string();
        m_staging = m_target.parent_path() / ("." + name + ".vxpack-" + std::to_string(::getpid()));
        // The folders made for it go too when the game cannot be written.
        for (fs::path folder = m_target.parent_path(); !folder.empty() && !fs::exists(folder);
             folder = folder.parent_path()) {
            m_madeFolder = folder;
        }
        fs::remove_all(m_staging);
        fs::create_directories(m_staging);
    }
    ~StagedOutput()
    {
        std::error_code error;
        fs::remove_all(m_committed || m_madeFolder.empty() ? m_staging : m_madeFolder, error);
    }
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    const fs::path& folder() const { return m_staging; }

    // Moves what was written into OUTPUT: the whole folder when OUTPUT does
    // not exist yet, else file by file over what it holds.
    void commit()
    {
        m_committed = true;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(m_target, error))) {
            fs::rename(m_staging, m_target);
            return;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_staging)) {
            if (!entry.is_directory()) {
                files.push_back(entry.path());
            }
        }
        for (const fs::path& file : files) {
            const fs::path target = m_target / fs::relative(file, m_staging);
            fs::create_directories(target.parent_path());
            fs::rename(file, target);
        }
    }

private:
    fs::path m_target;
    fs::path m_staging;
    fs::path m_madeFolder;
    bool m_committed = false;
};

std::vector<std::string> packageOrder(const json& description)
{
    std::vector<std::string> order;
    if (description.contains("package")) {
        for (const json& name : description["package"].value("order", json::array())) {
            order.push_back(name.get<std::string>());
        }
    }
    return order;
}

void writeGame(const Options& options)
{
    json description = json::object();
    std::vector<GameModel> models;
    if (options.dictionary) {
        models = buildDictionaryModels(options.description);
    } else {
        description = readDescription(options.description);
        if (!description.is_object()) {
            throw std::runtime_error(options.description + ": the description is an object");
        }
        models = buildGameModels(description);
    }

    // A choice the player knows no text of is written as given, with a
    // warning.
    for (const GameModel& model : models) {
        std::fputs(unknownChoices(*model.model).c_str(), stderr);
    }

    VxGameWriter writer;
    for (const GameModel& model : models) {
        writer.addModel(model.model, model.fileIndex);
    }
    for (const json& name : description.value("keys", json::array())) {
        writer.addKeyName(name.get<std::string>());
    }
    const std::vector<VxGameWriter::File> files = writer.build();

    StagedOutput staged(options.output);
    const fs::path& output = staged.folder();
    const fs::path data = output / "data";
    if (options.package) {
        std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
        try {
            VxGameWriter::writePackage(files, (data / "data.pkg").string(), packageOrder(description),
                                       options.encryption, options.compression, password);
        } catch (...) {
            eraseArchiveString(password);
            throw;
        }
        eraseArchiveString(password);
    } else {
        VxGameWriter::writeLoose(files, data.string());
    }
    copyResources(description, options.description, output);
    staged.commit();
    // The models go before the tool ends, those that hold each other too
    // (an asset's child object naming the asset): clearing the store frees
    // them, as the player's does.
    models.clear();
    VxModelController::getInstance()->clearAllModels();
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
    if (argc == 2 && std::strcmp(argv[1], "--classes") == 0) {
        std::fputs(modelClassList().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--attributes") == 0) {
        return usage("--attributes needs a CLASS, one of those vxpack --classes lists");
    }
    if (argc == 3 && std::strcmp(argv[1], "--attributes") == 0) {
        if (VxModelController::getInstance()->classFactory.count(argv[2]) == 0) {
            return usage("--attributes takes a CLASS that vxpack --classes lists, not \"" + std::string(argv[2]) +
                         "\"");
        }
        try {
            std::fputs(modelAttributeList(argv[2]).c_str(), stdout);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vxpack: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        return usage(error);
    }
    try {
        writeGame(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vxpack: %s\n", error.what());
        return 1;
    }
    return 0;
}
