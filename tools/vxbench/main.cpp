// vxbench: measures how fast the player loads large games.
//
//   vxbench [--repeat R] [--dir FOLDER] [--threads T] [--children] N
//
// Writes a game of about N models (screens holding images, buttons linked to
// navigation nodes and objects whose position, scale and opacity are animated
// by curves; sprite containers with their sprites; sounds), in files of at
// most 1,000 records, with the project's own game writer: as loose files, as
// a WinZip AES-256 package and as a traditional-encryption package, and, when
// the programs are installed, as a 7-Zip AES-256 package and a zip -P
// (traditional) package of the same files. Then, for
// each form, in a process of its own (this program run again with --form, so
// that the first load starts from a fresh heap, as the player's does), it
// times (a) the player's loader (the start-up preload, then
// every step of both passes) and (b) a raw pass that opens each model file
// once, reads it whole and decodes its MessagePack records without making
// models. It prints, per form, the models per second and megabytes of model
// files per second of (a), its CPU time and minor page faults (of every
// thread of the process: the loading thread, its helpers and its
// read-ahead), the time of (b), the ratio (a)/(b), the peak
// memory that loading added per model (the first load's, whose memory is all
// new) and a digest of every loaded model
// packed again (the same digest in every form, and before and after a change
// of the loader, means the same models). Each time is the best of R runs
// (default 3); the CPU time and faults are those of the fastest load.
//
// With --children the game is N objects on a single screen and, a second
// time, the same objects spread over screens of 100; only loose files are
// timed, and the ratio of the two loads is printed.
//
// The games are written under FOLDER (default: a new folder under the system's
// temporary folder, removed at the end). Exit status: 0 when every form
// loaded its models, 1 otherwise (a FOLDER it cannot make or write into is
// named with the system's reason first: "vxbench: cannot write <folder>:
// <reason>"), 2 for a usage error.

#include "VxFormatConstants.h"
#include "core/VxArchiveReader.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxPackContext.h"
#include "core/VxPackRecordReader.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/platform/FileUtils.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecordsPerFile = 1000;
constexpr std::size_t kObjectsPerScreen = 100;

struct Options {
    std::size_t models = 0;
    int repeat = 3;
    std::string folder;
    bool children = false;
    // The loader's helper threads; negative: the player's own choice.
    int threads = -1;
    // Set in the process that measures one form (--form): the form's name,
    // its folder and whether it is a package.
    std::string formName;
    std::string formFolder;
    bool formPackage = false;
};

const char kHelp[] = "usage: vxbench [--repeat R] [--dir FOLDER] [--threads T] [--children] N\n"
                     "Writes a game of about N models in every form and times the player's loading of each.\n"
                     "  --repeat R       the best of R runs (default 3)\n"
                     "  --dir FOLDER     write the games there and keep them (default: a temporary folder)\n"
                     "  --threads T      the loader's helper threads (default: the player's own choice)\n"
                     "  --children       N objects on one screen against the same spread over screens of 100\n"
                     "  --help           this text\n"
                     "Exit status: 0 when every form loaded its models, 1 otherwise, 2 for a usage error.\n";

// The error line naming what was wrong, then the usage line.
int usage(const std::string& error)
{
    std::fprintf(stderr, "vxbench: %s\n", error.c_str());
    std::fprintf(stderr, "usage: vxbench [--repeat R] [--dir FOLDER] [--threads T] [--children] N\n");
    return 2;
}

// A whole number from `least` to `most`, else false.
bool wholeNumber(const char* text, unsigned long long least, unsigned long long most, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-' && value >= least && value <= most;
}

// What was wrong with the arguments, empty when nothing was.
std::string parseOptions(int argc, char** argv, Options& options)
{
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        unsigned long long number = 0;
        if ((argument == "--repeat" || argument == "--dir" || argument == "--threads") && i + 1 >= argc) {
            return argument + " needs a value";
        }
        if (argument == "--repeat") {
            if (!wholeNumber(argv[++i], 1, 1000000, number)) {
                return "--repeat takes a whole number of 1 or more, not \"" + std::string(argv[i]) + "\"";
            }
            options.repeat = static_cast<int>(number);
        } else if (argument == "--dir") {
            options.folder = argv[++i];
        } else if (argument == "--threads") {
            if (!wholeNumber(argv[++i], 0, 1000, number)) {
                return "--threads takes a whole number of 0 or more, not \"" + std::string(argv[i]) + "\"";
            }
            options.threads = static_cast<int>(number);
        } else if (argument == "--children") {
            options.children = true;
        } else if (argument == "--form" && i + 3 < argc) {
            // vxbench's own call of itself: one form measured in a process
            // of its own.
            options.formName = argv[++i];
            options.formPackage = std::strcmp(argv[++i], "package") == 0;
            options.formFolder = argv[++i];
            haveCount = true;
        } else if (!argument.empty() && argument[0] == '-') {
            return "no option " + argument;
        } else if (haveCount) {
            return "one N only, not also " + argument;
        } else {
            if (!wholeNumber(argument.c_str(), 10, 10000000, number)) {
                return "N is a whole number of models from 10 to 10000000, not \"" + argument + "\"";
            }
            options.models = static_cast<std::size_t>(number);
            haveCount = true;
        }
    }
    return haveCount ? std::string() : "N, the number of models, is needed";
}

VxModelController& store()
{
    return *VxModelController::getInstance();
}

// ---------------------------------------------------------------------------
// The game

// Models in the files of their class, at most kRecordsPerFile in each.
class GameBuilder {
public:
    std::shared_ptr<VxModel> make(const std::string& className, const std::string& name)
    {
        std::shared_ptr<VxModel> model = store().classFactory.at(className)();
        model->setName(name);
        std::size_t& count = m_counts[className];
        m_writer.addModel(model, static_cast<std::int32_t>(count / kRecordsPerFile));
        ++count;
        m_models.push_back(model);
        return model;
    }
    void addSettings()
    {
        std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
        settings->setName("Settings");
        static_cast<VxAttributeString*>(settings->attribute("User ID"))->setValue("2024", true);
        m_writer.addModel(settings);
        m_models.push_back(settings);
    }
    std::size_t size() const { return m_models.size(); }
    std::vector<VxGameWriter::File> build() { return m_writer.build(); }

private:
    VxGameWriter m_writer;
    std::map<std::string, std::size_t> m_counts;
    std::vector<std::shared_ptr<VxModel>> m_models;
};

VxAnimationCurve* curve(float from, float to)
{
    auto* made = new VxAnimationCurve();
    made->addPoint(from, 0.0f, true);
    made->addPoint((from + to) * 0.5f, 0.5f, true);
    made->addPoint(to, 1.0f, true);
    return made;
}

void animate(VxModel& object, float seed)
{
    if (auto* position = dynamic_cast<VxAttributePoint*>(object.attribute("Position"))) {
        position->setValue(engine::Vec2(seed, seed * 2.0f), true);
        position->setAnimations({curve(0.0f, seed), curve(seed, 0.0f)}, 0);
    }
    if (auto* scale = dynamic_cast<VxAttributePoint*>(object.attribute("Scale"))) {
        scale->setAnimations({curve(1.0f, 2.0f), curve(1.0f, 0.5f)}, 1);
    }
    if (auto* opacity = dynamic_cast<VxAttributeFloat*>(object.attribute("Opacity"))) {
        opacity->setAnimations({curve(1.0f, 0.0f)}, 0);
    }
}

// About `count` models. The realistic mix: per ten models three images, two
// animated objects, a button linked to the next screen, a sprite container
// with two sprites and a sound; a screen per kObjectsPerScreen objects. With
// oneScreen every object is a child of the start screen.
std::vector<VxGameWriter::File> buildGame(std::size_t count, bool oneScreen, bool objectsOnly)
{
    store().clearAllModels();
    installKeyTable({});
    GameBuilder game;
    game.addSettings();
    std::vector<std::shared_ptr<VxModel>> screens;
    screens.push_back(game.make("VxModelScreenStart", "Start"));
    std::size_t onScreen = 0;
    std::vector<std::shared_ptr<VxModel>> buttons;
    std::shared_ptr<VxModel> container;
    auto screenFor = [&]() {
        if (!oneScreen && onScreen == kObjectsPerScreen) {
            screens.push_back(game.make("VxModelScreen", "Screen " + std::to_string(screens.size())));
            onScreen = 0;
        }
        ++onScreen;
        return screens.back();
    };
    for (std::size_t i = 0; game.size() < count; ++i) {
        const float seed = static_cast<float>(i % 97);
        const std::string name = "Model " + std::to_string(i);
        switch (objectsOnly ? 3 : i % 10) {
        case 0:
        case 1:
        case 2: {
            std::shared_ptr<VxModel> image = game.make("VxModelObjectImage", name);
            if (container) {
                if (auto* sprite = dynamic_cast<VxAttributeSprite*>(image->attribute("Image"))) {
                    sprite->setValue(modelCast<VxModelSpriteContainer>(container), true);
                }
            }
            screenFor()->addChild(image, true);
            break;
        }
        case 3:
        case 4: {
            std::shared_ptr<VxModel> object = game.make("VxModelObject", name);
            animate(*object, seed);
            screenFor()->addChild(object, true);
            break;
        }
        case 5: {
            std::shared_ptr<VxModel> button = game.make("VxModelObjectButton", name);
            screenFor()->addChild(button, true);
            buttons.push_back(button);
            break;
        }
        case 6:
            container = game.make("VxModelSpriteContainer", name);
            break;
        case 7:
        case 8:
            if (container) {
                container->addChild(game.make("VxModelSprite", name), true);
            } else {
                game.make("VxModelSprite", name);
            }
            break;
        default:
            game.make("VxModelSound", name);
            break;
        }
    }
    // Each button leads to one of the navigation nodes; its link is named
    // after it, as the game-making tool writes it.
    std::vector<std::shared_ptr<VxModel>> nodes;
    for (std::size_t i = 0; i < std::max<std::size_t>(1, buttons.size() / 10); ++i) {
        nodes.push_back(game.make("VxModelRandomNode", "Node " + std::to_string(i)));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        VxBaseAttribute* link = buttons[i]->attributes().back();
        link->setName(buttons[i]->name(), true);
        if (VxBaseAttribute* load = nodes[i % nodes.size()]->attribute("Load")) {
            link->connect(load, true);
        }
    }
    std::vector<VxGameWriter::File> files = game.build();
    store().clearAllModels();
    installKeyTable({});
    return files;
}

// ---------------------------------------------------------------------------
// Running and measuring

// Runs a program without a shell in the folder; true when it exits 0. With
// an output its standard output is read into it and its errors pass through;
// without one both are discarded.
bool runProgram(const std::string& folder, const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0) {
        return false;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (output) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeEnds[1]);
        char buffer[512];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, static_cast<std::size_t>(n));
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool haveProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// A field of /proc/self/status in KiB.
long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return 0;
}

// Starts a new peak of the resident memory at its current size.
void resetPeakMemory()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Standard error goes nowhere while it lives: the loader logs every file.
class QuietLog {
public:
    QuietLog() : m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietLog()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int m_saved;
};

double secondsOf(const std::function<void()>& run)
{
    const Clock::time_point start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a run cost the whole process: the threads that ended within it count
// too, so the loader's helpers and its read-ahead are in.
struct Cost {
    double seconds = 0;
    double cpuSeconds = 0;
    long minorFaults = 0;
};

double cpuSecondsOf(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Cost costOf(const std::function<void()>& run)
{
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    Cost cost;
    cost.seconds = secondsOf(run);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    cost.cpuSeconds = cpuSecondsOf(after) - cpuSecondsOf(before);
    cost.minorFaults = after.ru_minflt - before.ru_minflt;
    return cost;
}

// The player's loading, as the loader thread runs it after the preload.
void loadGame(bool package)
{
    VxModelController& models = store();
    models.closeArchive();
    models.clearAllModels();
    installKeyTable({});
    models.useArchive = package;
    models.preloadStartupModels("data/data.pkg", vxformat::kPackagePasswordText);
    models.clearAllModels();
    while (!models.loadNextStep(vxformat::kPackagePasswordText)) {
    }
    models.closeArchive();
}

std::size_t decodeRecords(const char* bytes, std::size_t size)
{
    std::size_t records = 0;
    VxPackRecordReader reader(bytes, size);
    while (reader.next()) {
        ++records;
    }
    return records;
}

bool isModelFile(const std::string& name)
{
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".pack") == 0 && name != "Keys.pack";
}

// The raw limit of loose files: each model file read whole and decoded.
std::size_t rawLoose(const std::string& folder)
{
    std::size_t records = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!isModelFile(entry.path().filename().string())) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        records += decodeRecords(bytes.data(), bytes.size());
    }
    return records;
}

// The raw limit of a package: each model entry opened once with the password,
// read whole and decoded.
std::size_t rawPackage(const std::string& path)
{
    std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        eraseArchiveString(password);
        throw std::runtime_error("cannot open " + path);
    }
    std::size_t records = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<char> bytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name || !isModelFile(name) || zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            continue;
        }
        zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, password.c_str());
        if (!file) {
            continue;
        }
        bytes.resize(st.size);
        zip_uint64_t total = 0;
        zip_int64_t n;
        // The zero CRC of 7-Zip's AES entries fails libzip's check at the
        // end; the bytes are all there by then.
        while (total < st.size && (n = zip_fread(file, bytes.data() + total, st.size - total)) > 0) {
            total += static_cast<zip_uint64_t>(n);
        }
        zip_fclose(file);
        records += decodeRecords(bytes.data(), total);
    }
    zip_discard(archive);
    eraseArchiveString(password);
    return records;
}

// Text of an object with every map's entries in key order, so that the
// digest does not depend on the order in which a model packs its fields.
void canonical(const msgpack::object& object, std::string& out)
{
    if (object.type == msgpack::type::MAP) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            std::string key;
            std::string value;
            canonical(object.via.map.ptr[i].key, key);
            canonical(object.via.map.ptr[i].val, value);
            entries.emplace_back(std::move(key), std::move(value));
        }
        std::sort(entries.begin(), entries.end());
        out += '{';
        for (const auto& entry : entries) {
            out += entry.first + ':' + entry.second + ',';
        }
        out += '}';
    } else if (object.type == msgpack::type::ARRAY) {
        out += '[';
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            canonical(object.via.array.ptr[i], out);
            out += ',';
        }
        out += ']';
    } else {
        char number[64];
        switch (object.type) {
        case msgpack::type::BOOLEAN:
            out += object.via.boolean ? "true" : "false";
            break;
        case msgpack::type::POSITIVE_INTEGER:
            std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(object.via.u64));
            out += number;
            break;
        case msgpack::type::NEGATIVE_INTEGER:
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(object.via.i64));
            out += number;
            break;
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            std::snprintf(number, sizeof number, "%.17g", object.via.f64);
            out += number;
            break;
        case msgpack::type::STR:
        case msgpack::type::BIN:
            // Length first: no text can pass for another.
            out += std::to_string(object.via.str.size) + '"';
            out.append(object.via.str.ptr, object.via.str.size);
            break;
        default:
            out += object.type == msgpack::type::NIL ? "nil" : "ext";
            break;
        }
    }
}

// FNV-1a over every registered model packed again, by rising id.
std::uint64_t digestOfModels()
{
    const std::vector<std::shared_ptr<VxModel>> models = store().allModels();
    VxGameWriter::installKeyNamesOf(models);
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::shared_ptr<VxModel>& model : models) {
        msgpack::zone zone;
        VxPackContext values(&zone);
        model->packAttributes(values);
        VxPackContext links(&zone);
        model->packConnections(links);
        std::string text = model->className() + " ";
        canonical(values.toObject(), text);
        text += " ";
        canonical(links.toObject(), text);
        text += "\n";
        for (unsigned char c : text) {
            hash = (hash ^ c) * 1099511628211ull;
        }
    }
    installKeyTable({});
    return hash;
}

struct Form {
    std::string name;
    std::string folder; // holds data/
    bool package;
};

struct Measure {
    double loader = 1e30;
    // The CPU time and minor page faults of the fastest load.
    double loaderCpu = 0;
    long loaderFaults = 0;
    double raw = 1e30;
    std::size_t models = 0;
    long peakKiB = 0;
    std::uint64_t digest = 0;
};

std::uint64_t modelBytes(const std::string& dataFolder)
{
    std::uint64_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder)) {
        if (isModelFile(entry.path().filename().string())) {
            total += entry.file_size();
        }
    }
    return total;
}

Measure measure(const Form& form, int repeat)
{
    Measure result;
    const fs::path home = fs::current_path();
    fs::current_path(form.folder);
    for (int run = 0; run < repeat; ++run) {
        store().clearAllModels();
        installKeyTable({});
        resetPeakMemory();
        const long before = statusKiB("VmRSS");
        Cost load;
        {
            QuietLog quiet;
            load = costOf([&] { loadGame(form.package); });
        }
        result.peakKiB = std::max(result.peakKiB, statusKiB("VmHWM") - before);
        if (load.seconds < result.loader) {
            result.loader = load.seconds;
            result.loaderCpu = load.cpuSeconds;
            result.loaderFaults = load.minorFaults;
        }
        double seconds;
        result.models = store().allModels().size();
        if (run == 0) {
            result.digest = digestOfModels();
        }
        store().clearAllModels();
        installKeyTable({});
        seconds = secondsOf([&] { form.package ? rawPackage("data/data.pkg") : rawLoose("data"); });
        result.raw = std::min(result.raw, seconds);
    }
    fs::current_path(home);
    return result;
}

void writeForms(const std::vector<VxGameWriter::File>& files, const std::string& root, std::vector<Form>& forms)
{
    std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
    const std::string loose = root + "/loose";
    VxGameWriter::writeLoose(files, loose + "/data");
    forms.push_back(Form{"loose", loose, false});
    using Encryption = VxArchiveWriter::Encryption;
    for (const auto& [name, encryption] :
         {std::make_pair("AES-256", Encryption::Aes256), std::make_pair("traditional", Encryption::Traditional)}) {
        const std::string folder = root + "/" + name;
        fs::create_directories(folder + "/data");
        VxGameWriter::writePackage(files, folder + "/data/data.pkg", {}, encryption,
                                   VxArchiveWriter::Compression::Deflated, password);
        forms.push_back(Form{name, folder, true});
    }
    // The same files packed by other programs, when they are installed.
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"7-Zip AES-256", {"7zz", "a", "-tzip", "-mem=AES256", "-mx5", "-p" + password}},
        {"zip -P", {"zip", "-q", "-P", password}},
    };
    for (const auto& [name, command] : programs) {
        if (!haveProgram(command.front())) {
            continue;
        }
        const std::string folder = root + "/" + name;
        fs::create_directories(folder + "/data");
        std::vector<std::string> arguments = command;
        arguments.push_back(fs::absolute(folder + "/data/data.pkg").string());
        for (const VxGameWriter::File& file : files) {
            arguments.push_back(file.name);
        }
        if (runProgram(loose + "/data", arguments)) {
            forms.push_back(Form{name, folder, true});
        } else {
            std::fprintf(stderr, "vxbench: %s failed; its form is left out\n", command.front().c_str());
        }
    }
    eraseArchiveString(password);
}

// The folder the games are written under; throws, naming the folder and
// the system's reason, when it cannot be made or written into.
std::string makeRoot(const Options& options)
{
    if (!options.folder.empty()) {
        std::error_code error;
        fs::create_directories(options.folder, error);
        if (error || ::access(options.folder.c_str(), W_OK | X_OK) != 0) {
            throw std::runtime_error(engine::FileUtils::cannotWrite(options.folder, error ? error.value() : errno));
        }
        return fs::absolute(options.folder).string();
    }
    std::string pattern = (fs::temp_directory_path() / "vxbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error(engine::FileUtils::cannotWrite(pattern, errno));
    }
    return pattern;
}

// Measures one form and prints its figures on one line, for the process
// that called this one.
int measureForm(const Options& options)
{
    const Measure m = measure(Form{options.formName, options.formFolder, options.formPackage}, options.repeat);
    std::printf("%zu %.6f %.6f %ld %.6f %ld %016llx\n", m.models, m.loader, m.loaderCpu, m.loaderFaults, m.raw,
                m.peakKiB, static_cast<unsigned long long>(m.digest));
    return 0;
}

int benchmarkForms(const Options& options, const std::string& root)
{
    std::vector<Form> forms;
    {
        const std::vector<VxGameWriter::File> files = buildGame(options.models, false, false);
        writeForms(files, root, forms);
    }
    // The game's models are gone before the forms are measured.
    store().clearAllModels();
    installKeyTable({});
    const double megabytes = static_cast<double>(modelBytes(root + "/loose/data")) / 1e6;
    std::printf("%-15s %8s %9s %8s %9s %10s %8s %9s %7s %12s  %s\n", "form", "models", "loader s", "cpu s", "minflt",
                "models/s", "MB/s", "raw s", "ratio", "peak KiB/mod", "digest");
    int status = 0;
    std::size_t expected = 0;
    for (const Form& form : forms) {
        // Each form in a process of its own, as the player loads a game:
        // its first load starts from a fresh heap.
        std::vector<std::string> arguments = {"/proc/self/exe",
                                              "--form",
                                              form.name,
                                              form.package ? "package" : "loose",
                                              form.folder,
                                              "--repeat",
                                              std::to_string(options.repeat)};
        if (options.threads >= 0) {
            arguments.insert(arguments.end(), {"--threads", std::to_string(options.threads)});
        }
        std::string output;
        Measure m;
        unsigned long long digest = 0;
        if (!runProgram(".", arguments, &output) ||
            std::sscanf(output.c_str(), "%zu %lf %lf %ld %lf %ld %llx", &m.models, &m.loader, &m.loaderCpu,
                        &m.loaderFaults, &m.raw, &m.peakKiB, &digest) != 7) {
            std::fprintf(stderr, "vxbench: the measuring of %s failed\n", form.name.c_str());
            status = 1;
            continue;
        }
        m.digest = digest;
        if (expected == 0) {
            expected = m.models;
        }
        if (m.models != expected || m.models < options.models) {
            status = 1;
        }
        std::printf("%-15s %8zu %9.3f %8.3f %9ld %10.0f %8.1f %9.3f %7.2f %12.2f  %016llx\n", form.name.c_str(),
                    m.models, m.loader, m.loaderCpu, m.loaderFaults, static_cast<double>(m.models) / m.loader,
                    megabytes / m.loader, m.raw, m.loader / m.raw,
                    static_cast<double>(m.peakKiB) / static_cast<double>(std::max<std::size_t>(m.models, 1)),
                    static_cast<unsigned long long>(m.digest));
        std::fflush(stdout);
    }
    return status;
}

int benchmarkChildren(const Options& options, const std::string& root)
{
    std::vector<Form> forms;
    for (const bool oneScreen : {true, false}) {
        const std::vector<VxGameWriter::File> files = buildGame(options.models, oneScreen, true);
        const std::string folder = root + (oneScreen ? "/one screen" : "/spread");
        VxGameWriter::writeLoose(files, folder + "/data");
        forms.push_back(Form{oneScreen ? "one screen" : "spread", folder, false});
    }
    std::printf("%-15s %8s %9s\n", "layout", "models", "loader s");
    // The two layouts take turns, so that a slower spell of the machine
    // weighs on both alike.
    Measure best[2];
    for (int run = 0; run < options.repeat; ++run) {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const Measure m = measure(forms[i], 1);
            best[i].loader = std::min(best[i].loader, m.loader);
            best[i].models = m.models;
        }
    }
    double seconds[2] = {0, 0};
    int status = 0;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        seconds[i] = best[i].loader;
        if (best[i].models < options.models) {
            status = 1;
        }
        std::printf("%-15s %8zu %9.3f\n", forms[i].name.c_str(), best[i].models, best[i].loader);
    }
    std::printf("one screen / spread: %.2f\n", seconds[0] / seconds[1]);
    return status;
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
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        return usage(error);
    }
    if (options.threads >= 0) {
        store().setLoadThreadCount(static_cast<std::size_t>(options.threads));
    }
    if (!options.formFolder.empty()) {
        try {
            return measureForm(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vxbench: %s\n", error.what());
            return 1;
        }
    }
    std::string root;
    try {
        root = makeRoot(options);
        const int status = options.children ? benchmarkChildren(options, root) : benchmarkForms(options, root);
        if (options.folder.empty()) {
            fs::remove_all(root);
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vxbench: %s\n", error.what());
        if (options.folder.empty() && !root.empty()) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
        return 1;
    }
}
