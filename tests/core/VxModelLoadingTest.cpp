/*
 * Plays the loader through from stored files to linked models and compares what comes out with
 * what was written. The files come from VxGameWriter, which packs real models, or from RawGame,
 * which packs single records by hand and so can also make wrong ones. They go loose into a
 * temporary folder or into an encrypted package; the preload then reads the key table and opens
 * the package, and the steps run an attributes pass before a connections pass. Models, log lines,
 * progress and the id counter are checked afterwards. The controller is one shared instance, so
 * the fixture resets it around each test.
 */
#include "core/VxModelController.h"

#include "VxFormatConstants.h"
#include "core/VxArchiveReader.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxModelLoadState.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeUInt.h"
#include "engine/base/__Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxBaseModelObjectImage.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelRandomNode.h"
#include "models/screens/VxModelScreenStart.h"
#include "support/ExternalProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using Encryption = VxArchiveWriter::Encryption;
using Compression = VxArchiveWriter::Compression;

// Relative to the search path, which the fixture points at its temporary folder. The folder's path
// is put straight in front of this name, so that path has to end in a separator.
const std::string kPackage = "data/data.pkg";

std::vector<std::string> lines(const std::string& text)
{
    // A newline at the end of the text yields no extra empty line, so a log can be compared with a
    // plain list of expected lines. An empty log gives an empty list.
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// A model of a registered class, made by its creator.
std::shared_ptr<VxModel> make(const std::string& className, const std::string& name = std::string())
{
    // Asking with at() makes an unregistered class name throw here instead of handing back a null
    // model. An empty name leaves the model with whatever name its creator gave it.
    std::shared_ptr<VxModel> model = VxModelController::getInstance()->classFactory.at(className)();
    if (!name.empty()) {
        model->setName(name);
    }
    return model;
}

// Each registered model's stored records, by id: what a loaded game is.
std::map<std::uint32_t, std::string> snapshot()
{
    const std::vector<std::shared_ptr<VxModel>> models = VxModelController::getInstance()->allModels();
    // Packing turns attribute names into key ids, so a table that knows the names of these models
    // has to be installed first. It replaces the table the loading left behind, so take a snapshot
    // only once loading is done.
    VxGameWriter::installKeyNamesOf(models);

    std::map<std::uint32_t, std::string> result;
    for (const std::shared_ptr<VxModel>& model : models) {
        // The zone owns the memory of the packed objects, so both are written out as text before
        // it ends with this round of the loop.
        msgpack::zone zone;
        VxPackContext values(&zone);
        model->packAttributes(values);
        VxPackContext links(&zone);
        model->packConnections(links);
        std::ostringstream text;
        // The text holds class, attributes and links, so comparing two of these maps compares ids
        // and contents at once.
        text << model->className() << " " << values.toObject() << " " << links.toObject();
        result[model->id()] = text.str();
    }
    return result;
}

// The controller and the key table are shared by the whole program, so state left by one test
// would reach the next. Each test therefore starts and ends with an empty store, no open package,
// loose files selected and an empty key table.
class VxModelLoadingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running. With an empty path the
        // files of the test would land in the working directory.
        ASSERT_FALSE(folder.path().empty());
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // The loader asks for relative names such as data/Keys.pack; this makes them lead into the
        // temporary folder.
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        store()->closeArchive();
        store()->useArchive = false;
        store()->clearAllModels();
        installKeyTable({});
        // The writer needs the password in plain form, whereas the loader is handed the scrambled
        // text. Both have to stem from the same constant, or the loader could not open the entries
        // written here.
        password = unscrambleArchiveString(vxformat::kPackagePasswordText);
    }
    void TearDown() override
    {
        eraseArchiveString(password);
        store()->closeArchive();
        store()->useArchive = false;
        store()->clearAllModels();
        installKeyTable({});
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }

    static VxModelController* store() { return VxModelController::getInstance(); }

    // A small game: settings, a start screen with a label child, two sounds
    // in two files, a font and a sprite.
    std::vector<VxGameWriter::File> writeSampleGame()
    {
        VxGameWriter writer;
        auto settings = VxModelGeneralSettings::shared();
        settings->setName("Settings");
        auto screen = make("VxModelScreenStart", "Start");
        auto label = make("VxModelObjectLabel", "Title");
        // The link between screen and label is stored in a connections file, so after a loading it
        // is back only once the second pass has run.
        screen->addChild(label, true);
        writer.addModel(settings);
        writer.addModel(screen);
        writer.addModel(label);
        writer.addModel(make("VxModelSound", "Jump"));
        // The second argument is the file index: this sound goes to VxModelSound.1, the one before
        // it to VxModelSound.0.
        writer.addModel(make("VxModelSound", "Coin"), 1);
        writer.addModel(make("VxModelFont"));
        writer.addModel(make("VxModelSprite", "Hero"));
        std::vector<VxGameWriter::File> files = writer.build();
        // The built files hold names and bytes only, so the models can go. Clearing them and the
        // key table makes a later loading stand on the files alone.
        store()->clearAllModels();
        installKeyTable({});
        return files;
    }

    void writeLoose(const std::vector<VxGameWriter::File>& files)
    {
        // Loose files go into the same folder as the package, so both forms can lie there side by
        // side. Which of them is read is decided by useArchive alone.
        VxGameWriter::writeLoose(files, folder.path() + "data");
    }
    void writePackage(const std::vector<VxGameWriter::File>& files, const std::vector<std::string>& order = {})
    {
        // Encrypts with the password the loader expects, and compresses. Tests that need another
        // password, stored data or the traditional encryption call the writer directly.
        VxGameWriter::writePackage(files, folder.path() + kPackage, order, Encryption::Aes256, Compression::Deflated,
                                   password);
    }

    // Preloads, clears the store and runs the steps to completion, as the
    // player does; gives the log of the steps and the progress read after
    // every step.
    std::string loadGame(bool package, std::vector<std::int32_t>* progress = nullptr)
    {
        // Closing first makes the preload open the package that is on disk now, not go on with one
        // opened before it was rewritten. The number of helper threads stays as the caller has set
        // it.
        store()->closeArchive();
        store()->clearAllModels();
        installKeyTable({});
        store()->useArchive = package;
        // The preload has to run although its models are thrown away on the next line: it reads
        // the key table, which clearing the store leaves in place, and opens the package that
        // loadNextArchiveEntry() expects to find open.
        preload();
        store()->clearAllModels();
        return loadAll(progress);
    }

    // Runs the steps to completion as the loader thread does; gives the log
    // and the progress read after every step.
    std::string loadAll(std::vector<std::int32_t>* progress = nullptr)
    {
        return logOf([&] {
            // The bound turns a loading that never reports done into failed checks instead of a
            // test that runs forever.
            for (int steps = 0; steps < 10000; ++steps) {
                const bool done = store()->loadNextStep(vxformat::kPackagePasswordText);
                if (progress) {
                    // Read after the finishing step too, so the last value in the list belongs to
                    // the completed loading.
                    progress->push_back(store()->loadingProgress());
                }
                if (done) {
                    break;
                }
            }
        });
    }

    std::string preload()
    {
        // useArchive, set beforehand, chooses between loose files and the package; the package's
        // name and the scrambled password are passed either way.
        return logOf([] { store()->preloadStartupModels(kPackage, vxformat::kPackagePasswordText); });
    }

    // The log the call writes; the capture also ends when the call throws.
    template <typename Call>
    static std::string logOf(Call call)
    {
        // GoogleTest allows one capture of stderr at a time and aborts the program on a second. A
        // call that throws, as for a package that cannot be read, must therefore end its capture
        // on the way out, or the next one would bring the tests down. For the same reason calls of
        // logOf() cannot be nested.
        testing::internal::CaptureStderr();
        try {
            call();
        } catch (...) {
            testing::internal::GetCapturedStderr();
            throw;
        }
        return testing::internal::GetCapturedStderr();
    }

    // What loading the game leaves with that many helper threads: every
    // model's records, the log and the id counter.
    struct Loaded {
        std::map<std::uint32_t, std::string> models;
        // The whole text serves searches, also across line ends; the separate lines serve a
        // comparison that shows which line differs.
        std::string logText;
        std::vector<std::string> log;
        std::uint32_t lastId = 0;
    };
    Loaded loadWithThreads(bool package, std::size_t threads)
    {
        // The count lives in the shared controller, so it is set for this one loading and then put
        // back.
        const std::size_t saved = store()->loadThreadCount();
        store()->setLoadThreadCount(threads);
        Loaded loaded;
        loaded.logText = loadGame(package);
        loaded.log = lines(loaded.logText);
        loaded.lastId = store()->lastId;
        // The store stays filled after this. Callers go on to look up models in it and see those
        // of the latest loading.
        loaded.models = snapshot();
        store()->setLoadThreadCount(saved);
        return loaded;
    }
    // With one and with three helper threads, loading gives what it gave
    // without any.
    void expectSameLoadingWithHelpers(bool package, const Loaded& alone)
    {
        // The measure comes from a loading of the files still on disk, made without helpers, so
        // the files must not change between that loading and these.
        for (const std::size_t threads : {1u, 3u}) {
            SCOPED_TRACE(std::to_string(threads) + (package ? " threads, package" : " threads, loose files"));
            const Loaded loaded = loadWithThreads(package, threads);
            EXPECT_EQ(loaded.log, alone.log);
            EXPECT_EQ(loaded.lastId, alone.lastId);
            EXPECT_EQ(loaded.models.size(), alone.models.size());
            // A plain truth check keeps a failure from printing hundreds of record texts. The size
            // check before it tells lost models from changed ones.
            EXPECT_TRUE(loaded.models == alone.models);
        }
    }

    // The classes in the order the loose-file loader visits them.
    static std::vector<std::string> classOrder()
    {
        // The settings lead, since the loose-file loader reads them before the other classes. The
        // loop then leaves them out so that they are not listed twice; the rest keep the order of
        // the factory.
        std::vector<std::string> order{"VxModelGeneralSettings"};
        for (const auto& entry : store()->classFactory) {
            if (entry.first != order.front()) {
                order.push_back(entry.first);
            }
        }
        return order;
    }

    // As a member the folder exists before SetUp() runs, which relies on its path.
    testsupport::TempFolder folder;
    // The file utilities are shared as well, so the paths found at the start are put back at the
    // end.
    std::vector<std::string> savedSearchPaths;
    // Holds the password in plain form, hence the erasing in TearDown() instead of leaving it to
    // the string's destructor.
    std::string password;
};

} // namespace

TEST_F(VxModelLoadingTest, LooseFilesAndThePackageGiveTheSameModelsWithTheirLogLines)
{
    const std::vector<VxGameWriter::File> files = writeSampleGame();
    writeLoose(files);
    // Both forms are written from one build of the files, so a difference between the two loadings
    // can only come from the way they are read.
    writePackage(files);

    std::vector<std::int32_t> looseProgress;
    const std::vector<std::string> looseLog = lines(loadGame(false, &looseProgress));
    const std::map<std::uint32_t, std::string> fromLoose = snapshot();
    // Settings, screen, label, two sounds, font and sprite.
    ASSERT_EQ(fromLoose.size(), 7u);

    // Loose files: each class in the factory's order, its files by index.
    std::vector<std::string> expected;
    // All attributes files come before the first connections file, because a connections record
    // names other models by id and those have to exist by then.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& className : classOrder()) {
            // The index counts up until a file is not there: for VxModelSound the files 0 and 1
            // are listed and the search stops at 2.
            for (int index = 0;; ++index) {
                const std::string name =
                    className + "." + std::to_string(index) + (pass == 0 ? ".attributes.pack" : ".connections.pack");
                if (std::find_if(files.begin(), files.end(), [&](auto& f) { return f.name == name; }) == files.end()) {
                    break;
                }
                expected.push_back("[VxModelController] load data(" + std::to_string(pass) +
                                   ") for class from file: data/" + name);
            }
        }
    }
    EXPECT_EQ(looseLog, expected);

    std::vector<std::int32_t> packageProgress;
    const std::vector<std::string> packageLog = lines(loadGame(true, &packageProgress));
    EXPECT_EQ(snapshot(), fromLoose);

    // The package: the settings first, then every entry of the kind in stored order.
    expected.clear();
    for (int pass = 0; pass < 2; ++pass) {
        const std::string kind = pass == 0 ? ".attributes." : ".connections.";
        // The settings are asked for by name ahead of the scan, so the loop below must not list
        // them again: rfind(prefix, 0) != 0 there reads as "does not begin with".
        expected.push_back("[VxModelController] load data(" + std::to_string(pass) +
                           ") for class from archive file: VxModelGeneralSettings.0" + kind + "pack");
        for (const VxGameWriter::File& file : files) {
            if (file.name.find(kind) != std::string::npos && file.name.rfind("VxModelGeneralSettings", 0) != 0) {
                expected.push_back("[VxModelController] load data(" + std::to_string(pass) +
                                   ") for class from archive file: " + file.name);
            }
        }
    }
    EXPECT_EQ(packageLog, expected);

    // Both lists must climb without a drop, pass through 50 where the attributes pass gives way to
    // the connections pass, and end at 100. The first value may be 1 at most, as one step is a
    // small share of the classes.
    for (const std::vector<std::int32_t>* progress : {&looseProgress, &packageProgress}) {
        ASSERT_FALSE(progress->empty());
        EXPECT_TRUE(std::is_sorted(progress->begin(), progress->end()));
        EXPECT_EQ(progress->back(), 100);
        EXPECT_LE(progress->front(), 1);
        EXPECT_NE(std::find(progress->begin(), progress->end(), 50), progress->end());
    }

    // Children and the label's parent came through the connections pass.
    std::shared_ptr<VxModel> screen = store()->firstModelOfClass<VxModelScreenStart>();
    // A null screen would crash the lines below, so this check ends the test at once; the same
    // goes for the count of children before front().
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->children().size(), 1u);
    EXPECT_EQ(screen->children().front()->name(), "Title");
}

namespace {

// Model files written record by record, with a key table of a few names.
class RawGame {
public:
    // These are the names the records use for attributes and links. The records also need "id",
    // "Class Name" and "value", which callers do not list.
    RawGame() : m_lines(VxGameWriter::keyLines({"Name", "children", "childrenPosMap"})) {}
    explicit RawGame(const std::vector<std::string>& names) : m_lines(VxGameWriter::keyLines(names)) {}

    // The table and the records are made from the same lines. A Keys.pack from one object
    // therefore fits only records from an object with the same names.
    std::string keys() const { return VxGameWriter::scrambleKeys(m_lines, ""); }

    // An attributes record: the id, the class (none when null) and a name.
    std::string record(std::uint32_t id, const char* className, const std::string& name = std::string()) const
    {
        // An attribute is stored as a map of its own fields inside the record. So record(10,
        // "VxModelSprite", "A") packs {id: 10, Class Name: "VxModelSprite", Name: {value: "A"}},
        // with key ids in place of the field names.
        return recordOf(id, className, "Name", [&](Packer& packer) {
            packer.pack_map(1);
            packer.pack(key("value"));
            packer.pack(name);
        });
    }
    // A connections record giving the model its children.
    std::string children(std::uint32_t id, const std::vector<std::uint32_t>& children) const
    {
        // No class is given, as the model was made in the attributes pass and is found by its id.
        // The children are a plain array of ids.
        return recordOf(id, nullptr, "children", [&](Packer& packer) { packer.pack(children); });
    }
    // A single byte, the nil of MessagePack. Where a record would begin, it makes the reader stop
    // with this file.
    static std::string nil() { return std::string("\xc0", 1); }
    // An attributes record whose name is a number: well-formed MessagePack,
    // wrong contents.
    std::string wrongName(std::uint32_t id, const char* className) const
    {
        // The 7 stands where the name's text belongs. The record as a whole still parses, so the
        // failure comes only when the attribute reads its value, and the reader knows where the
        // next record begins.
        return recordOf(id, className, "Name", [&](Packer& packer) {
            packer.pack_map(1);
            packer.pack(key("value"));
            packer.pack(7);
        });
    }
    // A level path's attributes record whose children's positions are a text.
    std::string textPositions(std::uint32_t id) const
    {
        // This needs a table that lists "childrenPosMap", as the default one does. Without it the
        // entry would have an unknown key and the text would not be what is wrong.
        return recordOf(id, "VxModelLevelPath", "childrenPosMap", [](Packer& packer) { packer.pack("none"); });
    }
    // A connections record whose child list is a text.
    std::string wrongChildren(std::uint32_t id) const
    {
        return recordOf(id, nullptr, "children", [](Packer& packer) { packer.pack("none"); });
    }
    // An attributes record of the id and the class with one more entry.
    std::string recordWith(std::uint32_t id, const char* className, const std::string& field,
                           const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& writeValue) const
    {
        return recordOf(id, className, field, writeValue);
    }
    // A connections record with an entry under a key id the table lacks
    // (a name missing from the table gets the id past its last line).
    std::string unknownKey(std::uint32_t id) const
    {
        // The value is an empty map and the id is a normal one, so the key is the only thing wrong
        // with this record.
        return recordOf(id, nullptr, "not a key", [](Packer& packer) { packer.pack_map(0); });
    }

private:
    using Packer = msgpack::packer<msgpack::sbuffer>;

    // A record of the id, the class (none when null) and one more entry.
    std::string recordOf(std::uint32_t id, const char* className, const std::string& field,
                         const std::function<void(Packer&)>& writeValue) const
    {
        msgpack::sbuffer buffer;
        Packer packer(buffer);
        // The count has to match the pairs written below: the id, the class if there is one, and
        // the extra field. The packer does not check it, and with a count too large the reader
        // would take the start of the next record for the rest of this one.
        packer.pack_map(className ? 3 : 2);
        packer.pack(key("id"));
        packer.pack(id);
        if (className) {
            packer.pack(key("Class Name"));
            packer.pack(std::string(className));
        }
        packer.pack(key(field));
        // This has to pack exactly one value, with its nested maps and arrays complete, or the
        // pair count above no longer fits.
        writeValue(packer);
        // The length is passed along because packed bytes may include zeros, at which a plain C
        // string would end.
        return std::string(buffer.data(), buffer.size());
    }

public:
    std::uint32_t key(const std::string& name) const
    {
        // A line's index is its key id. A name that is not listed gives m_lines.size(), an id that
        // no line has. unknownKey() relies on this, but a mistyped field name ends up there just
        // as quietly.
        return static_cast<std::uint32_t>(std::find(m_lines.begin(), m_lines.end(), name) - m_lines.begin());
    }

private:
    // The order is part of what is stored: packed records hold indexes into these lines, so the
    // constructors set them and no other method changes them.
    std::vector<std::string> m_lines;
};

template <typename Models>
std::vector<std::string> namesOf(const Models& models)
{
    // Gives entries such as "10 A". A model without a name gives its id and a blank, as in "8 ".
    std::vector<std::string> names;
    for (const auto& model : models) {
        names.push_back(std::to_string(model->id()) + " " + model->name());
    }
    return names;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(VxModelLoadingTest, RecordsAreReadAsTheirFilesSay)
{
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        // File 1 is missing: file 2 is never looked for.
        {"VxModelSprite.0.attributes.pack", game.record(10, "VxModelSprite", "A")},
        {"VxModelSprite.2.attributes.pack", game.record(12, "VxModelSprite", "C")},
        // A nil ends the file.
        {"VxModelSound.0.attributes.pack",
         game.record(20, "VxModelSound", "Kept") + RawGame::nil() + game.record(21, "VxModelSound", "Lost")},
        // The later of two records with one id replaces the earlier model;
        // a record without a class or of an unknown class makes nothing.
        {"VxModelFont.0.attributes.pack", game.record(30, "VxModelFont", "First") + game.record(31, nullptr, "None") +
                                              game.record(32, "VxNoSuchClass", "Unknown") +
                                              game.record(30, "VxModelFont", "Second")},
        {"VxModelFont.0.connections.pack", game.children(30, {10, 20}) + game.children(99, {10})},
    };
    writeLoose(files);
    writePackage(files);

    for (bool package : {false, true}) {
        SCOPED_TRACE(package ? "package" : "loose files");
        const std::string log = loadGame(package);
        if (!package) {
            EXPECT_FALSE(contains(log, "VxModelSprite.2.attributes.pack"));
        }
        // The nil in the sound file leaves this line in the log. The record without a class, the
        // one of an unknown class and the links for the absent model 99 must all pass without an
        // error.
        EXPECT_TRUE(contains(log, "\nend\n"));
        EXPECT_FALSE(contains(log, "error"));
        // Ids 31 and 32 occur in records that make no model, so they are neither listed nor
        // counted for the id counter below.
        std::vector<std::string> expected = {"10 A", "20 Kept", "30 Second"};
        if (package) {
            // The package path reads every entry of the kind, gaps or not.
            expected.insert(expected.begin() + 1, "12 C");
        }
        EXPECT_EQ(namesOf(store()->allModels()), expected);
        // Two font records were read under id 30. The first model has to leave the list kept by
        // type as well, not just its place under the id.
        EXPECT_EQ(store()->getModelsOfType(store()->getModel(30)->typeHash()).size(), 1u);
        EXPECT_EQ(namesOf(store()->getModel(30)->children()), (std::vector<std::string>{"10 A", "20 Kept"}));
        // Loading ends with the id counter past every id.
        EXPECT_EQ(store()->lastId, 30u);
    }
}

TEST_F(VxModelLoadingTest, TheStartUpPreloadReadsTheSettingsTwiceAndTheLoadingScreensModels)
{
    VxGameWriter writer;
    // The key table is scrambled with the "User ID", which the preload can
    // only read with the fixed key ids.
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    // Blanks and letters are both part of the value. It is the text the key table is scrambled
    // with, so it has to come back unchanged, as the check of userId() below shows.
    static_cast<VxAttributeString*>(settings->attribute("User ID"))->setValue("  42abc", true);
    static_cast<VxAttributeString*>(settings->attribute("Application Name"))->setValue("Preloaded", true);
    // Larger than the seven ids in use, so the counter at the end shows which of the two numbers
    // decided it.
    static_cast<VxAttributeUInt*>(settings->attribute("Last ID"))->setValue(500, true);
    writer.addModel(settings);
    // The models are written in another order than the preload reads them, which shows that it
    // follows its own list. The sprite is not on that list at all.
    for (const char* className : {"VxModelSprite", "VxModelObjectLoadingBar", "VxModelSound", "VxModelObjectLabel",
                                  "VxModelScreenStart", "VxModelFont"}) {
        writer.addModel(make(className, className));
    }
    const std::vector<VxGameWriter::File> files = writer.build();
    store()->clearAllModels();
    installKeyTable({});
    writeLoose(files);
    writePackage(files);

    // The first read of the settings goes by the fixed key ids and yields the "User ID" that
    // unscrambles the key table; the second has the table. The start screen's connections come
    // last, once the models they may name are there.
    const char* const preloaded[] = {"VxModelGeneralSettings.0.attributes.pack",
                                     "VxModelGeneralSettings.0.attributes.pack",
                                     "VxModelFont.0.attributes.pack",
                                     "VxModelScreenStart.0.attributes.pack",
                                     "VxModelObjectLabel.0.attributes.pack",
                                     "VxModelSound.0.attributes.pack",
                                     "VxModelObjectLoadingBar.0.attributes.pack",
                                     "VxModelScreenStart.0.connections.pack"};
    for (bool package : {false, true}) {
        SCOPED_TRACE(package ? "package" : "loose files");
        store()->closeArchive();
        store()->clearAllModels();
        store()->useArchive = package;
        std::vector<std::string> expected;
        for (const char* name : preloaded) {
            const bool connections = contains(name, ".connections.");
            expected.push_back(std::string("[VxModelController] load data(") + (connections ? "1" : "0") +
                               ") for class from " + (package ? "archive file: " : "file: data/") + name);
        }
        EXPECT_EQ(lines(preload()), expected);
        // The ids follow the order of writing, 1 for the settings up to 7 for the font. Id 2, the
        // sprite, is absent because the preload passes it over.
        EXPECT_EQ(namesOf(store()->allModels()),
                  (std::vector<std::string>{"1 ", "3 VxModelObjectLoadingBar", "4 VxModelSound", "5 VxModelObjectLabel",
                                            "6 VxModelScreenStart", "7 VxModelFont"}));
        EXPECT_TRUE(store()->hasArchive() == package);
        EXPECT_EQ(VxModelGeneralSettings::shared()->applicationName(), "Preloaded");
        EXPECT_EQ(VxModelGeneralSettings::shared()->userId(), "  42abc");
    }
    // Loading ends with the id counter at the larger of "Last ID" and the
    // largest id.
    loadGame(false);
    EXPECT_EQ(VxModelGeneralSettings::shared()->applicationName(), "Preloaded");
    // The full loading brings in the sprite too. Of the two candidates for the counter, 500 from
    // the settings and 7 as the largest id, the larger one wins.
    EXPECT_EQ(store()->allModels().size(), 7u);
    EXPECT_EQ(store()->lastId, 500u);
}

TEST_F(VxModelLoadingTest, AMissingOrEmptyKeyTablePreloadsNothing)
{
    RawGame game;
    // A well-formed settings file is there in each case, yet without a key table nothing may be
    // loaded from it.
    const std::string settings = game.record(1, "VxModelGeneralSettings");
    // A loose one that is not there is named; an empty one is read and holds
    // nothing; a package has no file of its own to name.
    const std::string missing =
        "[VxModelController] cannot read " + folder.path() + "data/Keys.pack: No such file or directory\n";
    struct Case {
        const char* what;
        bool package;
        std::vector<VxGameWriter::File> files;
        std::string named;
    };
    const Case cases[] = {
        {"missing, loose", false, {{"VxModelGeneralSettings.0.attributes.pack", settings}}, missing},
        {"empty, loose", false, {{"Keys.pack", ""}, {"VxModelGeneralSettings.0.attributes.pack", settings}}, ""},
        {"missing, package", true, {{"VxModelGeneralSettings.0.attributes.pack", settings}}, ""},
        {"empty, package", true, {{"Keys.pack", ""}, {"VxModelGeneralSettings.0.attributes.pack", settings}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the loose files and the package of the case before, since both lie in this
        // folder. A Keys.pack left over would change what the next case is about.
        std::filesystem::remove_all(folder.path() + "data");
        if (c.package) {
            writePackage(c.files);
        } else {
            writeLoose(c.files);
        }
        store()->closeArchive();
        store()->clearAllModels();
        store()->useArchive = c.package;
        // The general message comes first. For the loose file that is not there, the line with its
        // full path and the system's reason follows.
        EXPECT_EQ(preload(), "Failed to load keys\n" + c.named);
        EXPECT_TRUE(store()->allModels().empty());
        // A file that was opened and held nothing counts as read, so only the one that could not
        // be opened is listed.
        EXPECT_EQ(store()->unreadableFiles().size(), c.named.empty() ? 0u : 1u);
    }
}

TEST_F(VxModelLoadingTest, ADamagedModelFileIsLoggedAndSkipped)
{
    RawGame game;
    // One good record is followed by an array of two whose first element is 0xc1, a byte
    // MessagePack leaves unused. Reading fails there, after model 40 has been made.
    const std::string damaged = game.record(40, "VxModelSprite", "Before") + std::string("\x92\xc1\x01", 3);
    // The nils end the file for the reader right after the record, and they give the entry enough
    // bytes for the change made below to fall inside its data.
    const std::string sealed = game.record(41, "VxModelAtlas", "Sealed") + std::string(200, '\xc0');
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelSound.0.attributes.pack", game.record(30, "VxModelSound", "Sound")},
        {"VxModelSprite.0.attributes.pack", damaged},
        {"VxModelAtlas.0.attributes.pack", sealed},
        {"VxModelFont.0.attributes.pack", game.record(50, "VxModelFont", "Font")},
    };
    // Stored, not deflated as in writePackage(): compressed, the 200 equal bytes would shrink to a
    // few and the offset used below could lie outside the entry.
    VxGameWriter::writePackage(files, folder.path() + kPackage, {}, Encryption::Aes256, Compression::Stored, password);
    // Damage the stored data of the atlas entry: its authentication fails.
    std::string bytes = testsupport::readFile(folder.path() + kPackage);
    // The first occurrence of the name is in the entry's local header; the second is in the
    // central directory, which a zip file has at its end.
    const std::size_t name = bytes.find("VxModelAtlas.0.attributes.pack");
    ASSERT_NE(name, std::string::npos);
    // A local header has 30 fixed bytes before the name. The last two of them, at offsets 28 and
    // 29, give the length of the extra field, low byte first. The casts keep bytes above 127 from
    // turning negative.
    const std::size_t header = name - 30;
    const std::size_t extra =
        static_cast<std::uint8_t>(bytes[header + 28]) | (static_cast<std::uint8_t>(bytes[header + 29]) << 8);
    // The name, which is 30 characters long itself, and the extra field are followed by 16 bytes
    // of AES-256 salt and 2 bytes that check the password. Changing a byte 40 further on hits the
    // data: the password is still accepted and only the authentication fails.
    bytes[name + 30 + extra + 16 + 2 + 40] ^= 0x5a;
    ASSERT_TRUE(testsupport::writeFile(folder.path() + kPackage, bytes));

    const std::string log = loadGame(true);
    EXPECT_TRUE(contains(log, "[VxModelController] load data - error: VxModelSprite.0.attributes.pack: "));
    EXPECT_TRUE(contains(log, "[VxModelController] load data - error: VxModelAtlas.0.attributes.pack: "
                              "Unable to read the file: Bad archive\n"));
    // The sprite file keeps what was read before the damage, the atlas file gives nothing, and the
    // files around them load as usual.
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"30 Sound", "40 Before", "50 Font"}));

    // Loose files too.
    writeLoose(files);
    std::filesystem::remove(folder.path() + kPackage);
    EXPECT_TRUE(
        contains(loadGame(false), "[VxModelController] load data - error: data/VxModelSprite.0.attributes.pack: "));
    EXPECT_EQ(namesOf(store()->allModels()),
              (std::vector<std::string>{"30 Sound", "40 Before", "41 Sealed", "50 Font"}));
}

TEST_F(VxModelLoadingTest, ABadRecordCostsItsOwnModelOnly)
{
    // The bad records lie between good ones in both passes. One that fails in the attributes pass
    // costs the model, here 31. One that fails in the connections pass costs model 41 its links,
    // while the model itself stays as the first pass made it.
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelSound.0.attributes.pack", game.record(30, "VxModelSound", "First") +
                                               game.wrongName(31, "VxModelSound") +
                                               game.record(32, "VxModelSound", "Last")},
        {"VxModelSprite.0.attributes.pack", game.record(40, "VxModelSprite", "A") +
                                                game.record(41, "VxModelSprite", "B") +
                                                game.record(42, "VxModelSprite", "C")},
        {"VxModelSprite.0.connections.pack",
         game.children(40, {30}) + game.wrongChildren(41) + game.children(42, {32})},
    };
    for (const bool package : {false, true}) {
        SCOPED_TRACE(package ? "package" : "loose");
        if (package) {
            VxGameWriter::writePackage(files, folder.path() + kPackage, {}, Encryption::Aes256, Compression::Deflated,
                                       password);
        } else {
            writeLoose(files);
        }
        const std::string log = loadGame(package);
        // The log names loose files with their folder and package entries by their bare name.
        const std::string prefix = package ? "" : "data/";
        EXPECT_TRUE(contains(log, "[VxModelController] load data - error: " + prefix +
                                      "VxModelSound.0.attributes.pack: model 31 (VxModelSound): "))
            << log;
        EXPECT_TRUE(contains(log, "[VxModelController] load data - error: " + prefix +
                                      "VxModelSprite.0.connections.pack: model 41 (VxModelSprite): "))
            << log;
        EXPECT_EQ(namesOf(store()->allModels()),
                  (std::vector<std::string>{"30 First", "32 Last", "40 A", "41 B", "42 C"}));
        EXPECT_EQ(namesOf(store()->getModel(40)->children()), std::vector<std::string>{"30 First"});
        EXPECT_TRUE(store()->getModel(41)->children().empty());
        EXPECT_EQ(namesOf(store()->getModel(42)->children()), std::vector<std::string>{"32 Last"});
        std::filesystem::remove_all(folder.path() + "data");
    }
}

TEST_F(VxModelLoadingTest, ADamagedRecordsLineNamesTheAttributeOrFieldWhatItTakesAndWhatItHeld)
{
    // "Position" has to be in the table as well: under an unknown key the entry would not reach
    // the attribute.
    RawGame game({"Name", "Position", "children"});
    using Packer = msgpack::packer<msgpack::sbuffer>;
    struct Case {
        std::uint32_t id;
        const char* field;
        std::function<void(Packer&)> value;
        const char* line;
    };
    // Wraps a value as {value: ...}, the map in which an attribute is stored. The inner writer is
    // captured by copy because the returned function outlives the argument; the game is captured
    // by reference and has to outlive the cases.
    const auto valueOf = [&](std::function<void(Packer&)> write) {
        return [&game, write](Packer& packer) {
            packer.pack_map(1);
            packer.pack(game.key("value"));
            write(packer);
        };
    };
    // The cases are a wrong type inside the map, no map at all, a wrong type where a list is due,
    // and a list of the right length with texts in it. In the last one the line reads "not an
    // array of 2 elements" although 2 is the right count, because the elements are what fails.
    const std::vector<Case> cases = {
        {31, "Name", valueOf([](Packer& packer) { packer.pack(7); }),
         "attribute \"Name\": \"value\" takes a text, not a whole number"},
        {32, "Name",
         [](Packer& packer) {
             packer.pack(std::vector<int>{1, 2});
         },
         "attribute \"Name\" takes a map of its stored fields, not an array of 2 elements"},
        {33, "Position", valueOf([](Packer& packer) { packer.pack("left"); }),
         "attribute \"Position\" takes a list of 2 numbers, not a text"},
        {34, "Position", valueOf([](Packer& packer) {
             packer.pack(std::vector<std::string>{"a", "b"});
         }),
         "attribute \"Position\" takes a list of 2 numbers, not an array of 2 elements"},
    };
    std::string images;
    for (const Case& c : cases) {
        images += game.recordWith(c.id, "VxModelObjectImage", c.field, c.value);
    }
    // The attributes of model 35 are in order and only its connections record is wrong, so it is
    // the one model left at the end.
    images += game.record(35, "VxModelObjectImage", "Sound");
    writeLoose({{"Keys.pack", game.keys()},
                {"VxModelObjectImage.0.attributes.pack", images},
                {"VxModelObjectImage.0.connections.pack", game.wrongChildren(35)}});
    const std::vector<std::string> log = lines(loadGame(false));
    for (const Case& c : cases) {
        // Whole lines are searched for, so path, id, class and wording all have to match, not just
        // the part from the case.
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "[VxModelController] load data - error: data/VxModelObjectImage.0.attributes.pack: model " +
                                std::to_string(c.id) + " (VxModelObjectImage): " + c.line),
                  log.end())
            << testing::PrintToString(log);
    }
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "[VxModelController] load data - error: data/VxModelObjectImage.0.connections.pack: model 35 "
                        "(VxModelObjectImage): \"children\" takes a list of whole numbers from 0 to 4294967295, not "
                        "a text"),
              log.end())
        << testing::PrintToString(log);
    EXPECT_EQ(namesOf(store()->allModels()), std::vector<std::string>{"35 Sound"});
}

TEST_F(VxModelLoadingTest, ANodeEntryUnderAnUnknownKeyCostsThatNodesLinksOnly)
{
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxNodeUI.0.attributes.pack",
         game.record(30, "VxNodeUI", "A") + game.record(31, "VxNodeUI", "B") + game.record(32, "VxNodeUI", "C")},
        {"VxModelSound.0.attributes.pack", game.record(40, "VxModelSound", "Jump")},
        {"VxNodeUI.0.connections.pack", game.children(30, {40}) + game.unknownKey(31) + game.children(32, {40})},
    };
    // Model 31's record has a key id one past the last line of the table. The records of 30 and 32
    // lie before and after it in the same file, and their links must still be made.
    writePackage(files);
    const std::vector<std::string> log = lines(loadGame(true));
    const std::string error =
        "[VxModelController] load data - error: VxNodeUI.0.connections.pack: model 31 (VxNodeUI): ";
    // rfind(error, 0) == 0 means that the line begins with this text; what follows the class is
    // left open. Counting also shows that the record is reported once, not again by a later step.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(error, 0) == 0; }),
              1)
        << testing::PrintToString(log);
    EXPECT_EQ(namesOf(store()->getModel(30)->children()), std::vector<std::string>{"40 Jump"});
    EXPECT_EQ(namesOf(store()->getModel(32)->children()), std::vector<std::string>{"40 Jump"});
}

TEST_F(VxModelLoadingTest, NavigationLinksAndFurtherOutputsSurviveWritingAndLoading)
{
    auto start = make("VxModelScreenStart");
    auto menu = make("VxModelScreen", "Menu");
    auto random = make("VxModelRandomNode");
    auto node = make("VxNodeUI", "Menu Node");
    // Two behaviour models (ids 40 and 41) lead out of the menu through one link.
    installKeyTable({{"navAttrs", 0}});
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // The record reads {navAttrs: {40: "Play", 41: "Play"}}: ids of behaviour models lead to names
    // of links, and here two ids share one name.
    packer.pack_map(1);
    packer.pack(0);
    packer.pack_map(2);
    packer.pack(40u);
    packer.pack(std::string("Play"));
    packer.pack(41u);
    packer.pack(std::string("Play"));
    msgpack::object_handle record = msgpack::unpack(buffer.data(), buffer.size());
    // Gives the menu the "Play" link that is connected further down, so it has to come before the
    // connecting.
    menu->unpackAttributes(VxPackContext::fromObject(record.get()));
    // An output in addition to those a random node starts with. A new node will not have it, so
    // the loading has to make it from the record before its link can be restored.
    auto* further = new VxAttribute("Out 4", random.get());
    further->setConnectionType(kConnectionOutput, true);
    further->setAllowsMultipleConnections(false);
    // The three links form one path: start screen, random node, menu, node. Each ends at the
    // "Load" attribute of the next model.
    start->attribute("Load")->connect(random->attribute("Load"), true);
    further->connect(menu->attribute("Load"), true);
    menu->attribute("Play")->connect(node->attribute("Load"), true);
    // Loading makes new objects, so the ids are the way to find the counterpart of each written
    // model.
    const std::vector<std::uint32_t> ids = {start->id(), menu->id(), random->id(), node->id()};
    VxGameWriter writer;
    for (const auto& model : {start, menu, random, node}) {
        writer.addModel(model);
    }
    writeLoose(writer.build());

    loadGame(false);
    auto loadedMenu = modelCast<VxModelScreen>(store()->getModel(ids[1]));
    ASSERT_NE(loadedMenu, nullptr);
    VxBaseAttribute* play = loadedMenu->attribute("Play");
    ASSERT_NE(play, nullptr);
    for (std::uint32_t behaviour : {40u, 41u}) {
        // These components are new and were in none of the files; bearing the id 40 or 41 is
        // enough for the menu to name their link. Both must lead to the very same attribute, not
        // to two of the same name.
        auto leading = make("VxModelComponentDelay");
        leading->setId(behaviour);
        EXPECT_EQ(loadedMenu->navAttributeFor(leading), play) << behaviour;
    }
    // There is one connection, although two behaviour ids lead through the link.
    ASSERT_EQ(play->connections().size(), 1u);
    EXPECT_EQ(play->connections().front()->model()->id(), ids[3]);
    VxBaseAttribute* loadedFurther = store()->getModel(ids[2])->attribute("Out 4");
    // The added output must be there again under its name, since a null pointer would crash the
    // checks of its connection.
    ASSERT_NE(loadedFurther, nullptr);
    ASSERT_EQ(loadedFurther->connections().size(), 1u);
    EXPECT_EQ(loadedFurther->connections().front()->model()->id(), ids[1]);
    VxBaseAttribute* first = store()->getModel(ids[0])->attribute("Load");
    ASSERT_EQ(first->connections().size(), 1u);
    EXPECT_EQ(first->connections().front()->model()->id(), ids[2]);
}

TEST_F(VxModelLoadingTest, AnObserverNamedLikeOneOfItsAttributesIsLeftOut)
{
    // An observer has a port attribute that bears its own name. "Time" is the name of an attribute
    // the class has already, so model 31 is refused, while 30 and 32 before and after it load.
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelObjectEventObserver.0.attributes.pack", game.record(30, "VxModelObjectEventObserver", "Alarm") +
                                                             game.record(31, "VxModelObjectEventObserver", "Time") +
                                                             game.record(32, "VxModelObjectEventObserver", "Finish")},
    };
    writePackage(files);
    const std::vector<std::string> log = lines(loadGame(true));
    const std::string error = "[VxModelController] load data - error: VxModelObjectEventObserver.0.attributes.pack: "
                              "model 31 (VxModelObjectEventObserver): ";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(error, 0) == 0; }),
              1)
        << testing::PrintToString(log);
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"30 Alarm", "32 Finish"}));
    // The others' ports bear the names they were read with.
    EXPECT_TRUE(store()->getModel(30)->attribute("Alarm"));
    EXPECT_TRUE(store()->getModel(32)->attribute("Finish"));
}

TEST_F(VxModelLoadingTest, ABrokenLevelPathCostsOnlyItself)
{
    // The record of model 61 is well-formed and fails only when the level path reads the
    // positions. The reader must then go on behind it, or model 62 would be lost too.
    RawGame game;
    writeLoose(
        {{"Keys.pack", game.keys()},
         {"VxModelLevelPath.0.attributes.pack", game.record(60, "VxModelLevelPath", "Before") + game.textPositions(61) +
                                                    game.record(62, "VxModelLevelPath", "After")}});
    const std::string log = loadGame(false);
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"60 Before", "62 After"}));
    EXPECT_TRUE(contains(log, "[VxModelController] load data - error: data/VxModelLevelPath.0.attributes.pack: "
                              "model 61 (VxModelLevelPath): "))
        << log;
    // The first and the last occurrence are at the same place, so exactly one error was logged.
    EXPECT_EQ(log.find("load data - error"), log.rfind("load data - error")) << log;
}

TEST_F(VxModelLoadingTest, APackageThatCannotBeReadEndsTheLoading)
{
    RawGame game;
    const std::vector<VxGameWriter::File> files = {{"Keys.pack", game.keys()},
                                                   {"VxModelSound.0.attributes.pack", game.record(3, "VxModelSound")}};
    // The writer is called directly because writePackage() would take the password the loader has.
    VxGameWriter::writePackage(files, folder.path() + kPackage, {}, Encryption::Aes256, Compression::Deflated,
                               "another password");
    store()->useArchive = true;
    // A damaged entry is logged and passed over, but a password that does not fit ends the loading
    // with an exception.
    EXPECT_THROW(preload(), std::runtime_error);

    // The step opens nothing itself: without a package the loading has failed.
    store()->closeArchive();
    EXPECT_THROW(store()->loadNextArchiveEntry(vxformat::kPackagePasswordText), std::runtime_error);
    EXPECT_EQ(store()->lastError, "No data archive");

    // The scan opens no entry: the step that reads the sound file fails
    // (the first one finds no settings file and moves on to it).
    store()->openArchive(kPackage);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store()->loadNextArchiveEntry(vxformat::kPackagePasswordText));
    // When a package is loaded, className holds the name of the entry whose turn is next, not that
    // of a class.
    EXPECT_EQ(store()->loadState().className, "VxModelSound.0.attributes.pack");
    EXPECT_THROW(store()->loadNextArchiveEntry(vxformat::kPackagePasswordText), std::runtime_error);
    testing::internal::GetCapturedStderr();

    // Replaces the package on disk while it is open. The failed opening must leave no package
    // open, not the earlier one either.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + kPackage, "not a zip archive at all"));
    EXPECT_THROW(store()->openArchive(kPackage), std::runtime_error);
    EXPECT_FALSE(store()->hasArchive());
}

TEST_F(VxModelLoadingTest, AStepAfterCompletionStartsOver)
{
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelGeneralSettings.0.attributes.pack", game.record(1, "VxModelGeneralSettings")},
        {"VxModelSound.0.attributes.pack", game.record(3, "VxModelSound")}};
    writeLoose(files);
    writePackage(files);
    for (bool package : {false, true}) {
        SCOPED_TRACE(package ? "package" : "loose files");
        loadGame(package);
        // The step under test has to begin from the done state, so these two checks stop the test
        // if the loading did not finish.
        ASSERT_EQ(store()->loadState().phase, 2);
        ASSERT_EQ(store()->allModels().size(), 2u);
        testing::internal::CaptureStderr();
        // Each form's own step is called directly. Its result must be false, since the step begins
        // a new loading and does not just report the old one as done.
        EXPECT_FALSE(package ? store()->loadNextArchiveEntry(vxformat::kPackagePasswordText)
                             : store()->loadNextPackFile());
        const std::vector<std::string> log = lines(testing::internal::GetCapturedStderr());
        ASSERT_FALSE(log.empty());
        if (!package) {
            EXPECT_EQ(log.front(), "CLEANING ");
        }
        // The restarting step does real work already: it empties the store and reads the settings.
        // That is why exactly one model, the nameless settings, is there when it returns.
        EXPECT_TRUE(contains(log.back(), "VxModelGeneralSettings.0.attributes.pack"));
        // Within one loading the number never falls, but a new loading starts it again, so it goes
        // from 100 to 0 here.
        EXPECT_EQ(store()->loadingProgress(), 0);
        EXPECT_EQ(store()->loadState().phase, 0);
        EXPECT_EQ(namesOf(store()->allModels()), std::vector<std::string>{"1 "});
        // Goes on from the step just taken. loadGame() would begin with a preload and hide whether
        // the restarted loading can be completed.
        loadAll();
        EXPECT_EQ(store()->allModels().size(), 2u);
        EXPECT_EQ(store()->loadingProgress(), 100);
    }
}

TEST_F(VxModelLoadingTest, EntriesOfTheKindAnywhereInThePackageAreModelFiles)
{
    RawGame game;
    // What counts is ".attributes." or ".connections." anywhere in the full entry name, folder
    // included; the ending does not matter. The third entry has both and is read in both passes.
    // The last has neither, so model 9 must not turn up.
    writePackage({{"Keys.pack", game.keys()},
                  {"images/hero.attributes.png", game.record(7, "VxModelSprite", "Hero")},
                  {"sounds.connections.d/VxModelSprite.0.attributes.pack", game.record(8, "VxModelSprite", "Deep")},
                  {"notes.txt", game.record(9, "VxModelSprite", "Never")}});
    const std::string log = loadGame(true);
    EXPECT_TRUE(contains(log, "load data(0) for class from archive file: images/hero.attributes.png\n"));
    EXPECT_TRUE(contains(log, "load data(1) for class from archive file: sounds.connections.d/"));
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"7 Hero", "8 Deep"}));
}

TEST_F(VxModelLoadingTest, EntriesThatAreNotReadAreNeverOpened)
{
    const std::string sevenZip = testsupport::findProgram("7zz");
    if (sevenZip.empty()) {
        GTEST_SKIP() << "7zz is not installed (scripts/install-deps.sh installs the 7zip package)";
    }
    // A resource under another password, between two model files: the scan
    // goes by the names and opens only what it reads.
    RawGame game;
    writePackage(
        {{"Keys.pack", game.keys()}, {"VxModelSprite.0.attributes.pack", game.record(7, "VxModelSprite", "Hero")}});
    // These two files lie outside data and serve only as material for the archiver, which adds
    // them to the package.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "hero.png", "picture"));
    ASSERT_TRUE(
        testsupport::writeFile(folder.path() + "VxModelSound.0.attributes.pack", game.record(8, "VxModelSound")));
    // The archiver runs in the temporary folder, so the path of the package must not depend on the
    // working directory.
    const std::string package = std::filesystem::absolute(folder.path() + kPackage).string();
    // Two separate calls are needed, as one call encrypts all it adds with a single password. Each
    // adds to the package that is already there.
    ASSERT_EQ(testsupport::runProgram(folder.path(),
                                      {sevenZip, "a", "-tzip", "-mem=AES256", "-panother", package, "hero.png"}),
              0);
    ASSERT_EQ(testsupport::runProgram(folder.path(), {sevenZip, "a", "-tzip", "-mem=AES256", "-p" + password, package,
                                                      "VxModelSound.0.attributes.pack"}),
              0);
    loadGame(true);
    // The sound stored behind the picture has arrived and no exception came, so the scan passed
    // the picture without opening it. Model 8 was written without a name, hence the blank at the
    // end.
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"7 Hero", "8 "}));
    // Read, it is refused as ever.
    std::uint64_t size = 0;
    EXPECT_THROW(store()->readFileArchive("hero.png", size, vxformat::kPackagePasswordText), std::runtime_error);
}

TEST_F(VxModelLoadingTest, EveryFormOfAGameLoadsTheModelsItWasWrittenFrom)
{
    // Every kind of record the loader meets: classes in two files, children,
    // curves on points and numbers, a button linked to a screen, references
    // to a sprite container.
    VxGameWriter writer;
    std::vector<std::shared_ptr<VxModel>> models;
    // Enters the model in the writer and in the list that goes into the store later, and gives it
    // back for linking. The second argument is the index of the file it is written to.
    auto add = [&](const std::shared_ptr<VxModel>& model, std::int32_t file = 0) {
        writer.addModel(model, file);
        models.push_back(model);
        return model;
    };
    auto curve = [](float from, float to) {
        auto* made = new VxAnimationCurve();
        made->addPoint(from, 0.0f, true);
        made->addPoint(to, 1.0f, false);
        return made;
    };
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    settings->setName("Settings");
    add(settings);
    std::shared_ptr<VxModel> start = add(make("VxModelScreenStart", "Start"));
    std::shared_ptr<VxModel> level = add(make("VxModelScreen", "Level"));
    std::shared_ptr<VxModel> hero = add(make("VxModelSpriteContainer", "Hero"));
    for (int i = 0; i < 3; ++i) {
        // Frames 0 and 2 go to file 0 and frame 1 to file 1, so the children of this container
        // come from two files.
        hero->addChild(add(make("VxModelSprite", "Frame " + std::to_string(i)), i % 2), true);
    }
    for (int i = 0; i < 6; ++i) {
        // i / 3 puts the first three images into file 0 and the other three into file 1. They all
        // refer to the same container, and the parents take turns: even images belong to the start
        // screen, odd ones to the level.
        std::shared_ptr<VxModel> image = add(make("VxModelObjectImage", "Image " + std::to_string(i)), i / 3);
        static_cast<VxAttributeSprite*>(image->attribute("Image"))
            ->setValue(modelCast<VxModelSpriteContainer>(hero), true);
        (i % 2 == 0 ? start : level)->addChild(image, true);
        // The balls carry curves of different shape: for i = 4 the position's two curves are made
        // from 0 and 4 and from 4 and 1, and the last argument is 4 % 3 = 1.
        std::shared_ptr<VxModel> ball = add(make("VxModelObject", "Ball " + std::to_string(i)), i / 3);
        static_cast<VxAttributePoint*>(ball->attribute("Position"))
            ->setAnimations({curve(0.0f, float(i)), curve(float(i), 1.0f)}, i % 3);
        static_cast<VxAttributeFloat*>(ball->attribute("Opacity"))->setAnimations({curve(1.0f, 0.0f)}, 0);
        level->addChild(ball, true);
    }
    // The navigation link is named after its button and leads to a node.
    std::shared_ptr<VxModel> menu = add(make("VxModelRandomNode", "Menu"));
    std::shared_ptr<VxModel> play = add(make("VxModelObjectButton", "Play"));
    play->attributes().back()->setName("Play", true);
    play->attributes().back()->connect(menu->attribute("Load"), true);
    // Checked before writing. If the link had not been made, the written and the loaded game would
    // agree on its absence and the comparison would show nothing.
    ASSERT_EQ(play->attributes().back()->connections().size(), 1u);
    start->addChild(play, true);
    add(make("VxModelSound", "Jump"));
    add(make("VxModelSound", "Coin"), 1);
    // snapshot() takes its models from the store, so they have to be entered there first.
    for (const std::shared_ptr<VxModel>& model : models) {
        store()->addModel(model, -1);
    }
    // This is the measure for all forms below. It has to be taken before the models and their
    // links are taken down.
    const std::map<std::uint32_t, std::string> written = snapshot();
    const std::vector<VxGameWriter::File> files = writer.build();
    // The local references have to go as well as the store's, so that a loaded form cannot lean on
    // objects left from the writing.
    models.clear();
    start.reset();
    level.reset();
    hero.reset();
    play.reset();
    menu.reset();
    settings.reset();
    store()->clearAllModels();
    installKeyTable({});

    // The files once more, loose, for the other programs to pack.
    const std::string source = folder.path() + "source";
    // The archivers run in this folder and are given bare file names, so the entries are stored
    // without a folder in front, as VxGameWriter names them.
    VxGameWriter::writeLoose(files, source);
    const std::string package = std::filesystem::absolute(folder.path() + kPackage).string();
    std::vector<std::string> names;
    for (const VxGameWriter::File& file : files) {
        names.push_back(file.name);
    }
    auto packWith = [&](std::vector<std::string> command) {
        // Both programs add to an archive that is already there, so without this the entries of
        // the form before would stay in the package.
        std::filesystem::remove(package);
        // The command line becomes program and options, then the package, then the names. The
        // command is passed by value, so the caller's list stays as it was.
        command.push_back(package);
        command.insert(command.end(), names.begin(), names.end());
        return testsupport::runProgram(source, command) == 0;
    };
    const std::string sevenZip = testsupport::findProgram("7zz");
    const std::string zip = testsupport::findProgram("zip");
    const struct {
        const char* label;
        bool package;
        // Gives false if the archiver is not installed or ends with an error. The forms written by
        // VxGameWriter itself give true.
        std::function<bool()> write;
    } forms[] = {
        {"loose", false, [&] { return writeLoose(files), true; }},
        {"AES-256", true, [&] { return writePackage(files), true; }},
        {"traditional", true,
         [&] {
             VxGameWriter::writePackage(files, package, {}, Encryption::Traditional, Compression::Deflated, password);
             return true;
         }},
        {"7-Zip AES-256", true,
         [&] {
             return !sevenZip.empty() && packWith({sevenZip, "a", "-tzip", "-mem=AES256", "-p" + password});
         }},
        {"zip -P", true,
         [&] {
             return !zip.empty() && packWith({zip, "-q", "-P", password});
         }},
    };
    for (const auto& form : forms) {
        // An archiver that is not there counts as a failure here, not as a reason to skip, but the
        // remaining forms are still tried.
        if (!form.write()) {
            ADD_FAILURE() << form.label << ": not written (scripts/install-deps.sh installs 7zip and zip)";
            continue;
        }
        loadGame(form.package);
        const std::map<std::uint32_t, std::string> loaded = snapshot();
        EXPECT_EQ(loaded.size(), written.size()) << form.label;
        for (const auto& [id, model] : written) {
            // A lost model is reported as "<missing>" under the name of its form. Calling at()
            // without asking first would throw and end the test before the other forms had their
            // turn.
            EXPECT_EQ(loaded.count(id) ? loaded.at(id) : "<missing>", model) << form.label;
        }
    }
}

namespace {

// Marks every stored header of the entry (local and central) as compressed
// with LZMA, which the archive library cannot inflate: the entry cannot be
// opened while the rest of the package stays sound.
void markEntryLzma(std::string& package, const std::string& entryName)
{
    // The beginning of the extra field that AES entries carry: its tag and a data size of 7, each
    // low byte first.
    const std::string aesExtra("\x01\x99\x07\x00", 4);
    int marked = 0;
    // The name stands in the local header and again in the central directory, both times with the
    // extra field right behind it. Checking those bytes passes over a place where the name occurs
    // in some other way.
    for (std::size_t at = package.find(entryName); at != std::string::npos; at = package.find(entryName, at + 1)) {
        const std::size_t extra = at + entryName.size();
        // The tag and the size take 2 bytes each, the version 2, the letters 2 and the strength 1,
        // so the method is at offset 9, low byte first: 14 for LZMA, with a high byte of 0. The
        // real method is kept here because the header's own method field only tells that the entry
        // is AES-encrypted.
        if (package.compare(extra, aesExtra.size(), aesExtra) == 0) {
            // The AES field: size, version, "AE", strength, then the method.
            package[extra + 9] = 14;
            package[extra + 10] = 0;
            ++marked;
        }
    }
    // Both headers have to be marked, or they would contradict each other and the entry would fail
    // in another way. The assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(marked, 2) << entryName;
}

} // namespace

TEST_F(VxModelLoadingTest, AnEntryThatCannotBeOpenedCostsItsOwnModels)
{
    RawGame game;
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelSound.0.attributes.pack", game.record(30, "VxModelSound", "Sound")},
        {"VxModelSprite.0.attributes.pack", game.record(40, "VxModelSprite", "Lost")},
        {"images/hero.png", "not read"},
        {"VxModelFont.0.attributes.pack", game.record(50, "VxModelFont", "Font")},
        {"VxModelFont.0.connections.pack", game.children(50, {30})},
    };
    writePackage(files);
    std::string bytes = testsupport::readFile(folder.path() + kPackage);
    markEntryLzma(bytes, "VxModelSprite.0.attributes.pack");
    // The picture is marked too, although no pass reads it. A loader that opened entries without
    // looking at their names would report it in the log.
    markEntryLzma(bytes, "images/hero.png");
    ASSERT_TRUE(testsupport::writeFile(folder.path() + kPackage, bytes));

    const std::string log = loadGame(true);
    EXPECT_TRUE(contains(log, "[VxModelController] load data - error: VxModelSprite.0.attributes.pack: "
                              "Unable to open a file: Bad archive\n"))
        << log;
    // Once: the connections pass passes over it without a word, and so do
    // entries that are no model files.
    EXPECT_EQ(log.find("load data - error"), log.rfind("load data - error")) << log;
    EXPECT_FALSE(contains(log, "hero.png"));
    EXPECT_EQ(namesOf(store()->allModels()), (std::vector<std::string>{"30 Sound", "50 Font"}));
    // The font's link to the sound is still made: the entry that cannot be opened takes only model
    // 40 with it.
    EXPECT_EQ(namesOf(store()->getModel(50)->children()), std::vector<std::string>{"30 Sound"});
}

TEST_F(VxModelLoadingTest, AnAssetAndAnAnimationThatReferToEachOtherLoadAndClone)
{
    // The asset's "Default Animation" lists the asset among its children.
    VxGameWriter writer;
    auto asset = make("VxModelAssetCharacter", "Hero");
    auto animation = make("VxModelAnimation", "Idle");
    // After these two links asset and animation hold each other: the attribute holds the
    // animation, and its child list holds the asset. Loading and cloning both have to come to an
    // end on such a ring.
    static_cast<VxAttributeAnimation*>(asset->attribute("Default Animation"))
        ->setValue(std::static_pointer_cast<VxModelAnimation>(animation), true);
    animation->addChild(asset, true);
    writer.addModel(asset);
    writer.addModel(animation);
    const std::vector<VxGameWriter::File> files = writer.build();
    animation->removeAllChildren(true); // the written models hold each other too
    asset.reset();
    animation.reset();
    writeLoose(files);
    loadGame(false);

    auto loaded = store()->firstModelOfClass<VxModelAssetCharacter>();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->defaultAnimation());
    ASSERT_EQ(loaded->defaultAnimation()->children().size(), 1u);
    // The very same object has to be met again, not a second asset with equal contents.
    EXPECT_EQ(loaded->defaultAnimation()->children().front(), loaded);

    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep" : "shallow");
        const std::size_t before = store()->allModels().size();
        auto copy = std::dynamic_pointer_cast<VxModelAssetCharacter>(loaded->clone(deep, true));
        ASSERT_TRUE(copy);
        // The copy has an animation of its own, whose copied child list
        // shares the asset met again rather than cloning it once more.
        auto copiedAnimation = copy->defaultAnimation();
        ASSERT_TRUE(copiedAnimation);
        EXPECT_NE(copiedAnimation, loaded->defaultAnimation());
        ASSERT_EQ(copiedAnimation->children().size(), 1u);
        EXPECT_EQ(copiedAnimation->children().front(), loaded);
        // Both the shallow and the deep clone add exactly two models to the store: the copy and
        // its own animation.
        EXPECT_EQ(store()->allModels().size(), before + 2);
        // A copy of the copy ends as well.
        EXPECT_TRUE(copy->clone(true, false));
    }

    // Clearing the store frees the models that only hold each other (the
    // copies); what a model held from outside holds stays as it was.
    std::shared_ptr<VxModelAnimation> held = loaded->defaultAnimation();
    std::vector<std::weak_ptr<VxModel>> watched;
    for (const std::shared_ptr<VxModel>& model : store()->allModels()) {
        // The two originals are held from here and are left out. What is watched are the copies,
        // two models from each round of the loop above, which explains the count of at least 4.
        if (model != loaded && model != held) {
            watched.push_back(model);
        }
    }
    ASSERT_GE(watched.size(), 4u);
    // Weak, so that it can tell whether the animation still holds the asset without holding the
    // asset itself.
    const std::weak_ptr<VxModel> loadedAsset = loaded;
    loaded.reset();
    store()->clearAllModels();
    for (const std::weak_ptr<VxModel>& model : watched) {
        EXPECT_TRUE(model.expired());
    }
    ASSERT_FALSE(loadedAsset.expired());
    EXPECT_EQ(held->children().front(), loadedAsset.lock());
    EXPECT_EQ(std::static_pointer_cast<VxModelAssetCharacter>(loadedAsset.lock())->defaultAnimation(), held);
    // Removes the last link to the asset, which must go at once, even though the animation it
    // referred to lives on.
    held->removeAllChildren(true);
    EXPECT_TRUE(loadedAsset.expired());
}

TEST_F(VxModelLoadingTest, ModelsThatHoldEachOtherThroughEitherFormAreFreedWhenTheStoreIsCleared)
{
    // An asset whose child object names the asset; an animation whose child
    // is a screen, whose child is a power-up object, whose asset's idle
    // animation is the animation.
    const std::vector<std::pair<const char*, std::uint32_t>> classes = {
        {"VxModelAnimation", 10},    {"VxModelScreen", 20},         {"VxModelObjectAssetPowerup", 30},
        {"VxModelAssetPowerup", 40}, {"VxModelAssetCharacter", 50}, {"VxModelObjectAsset", 51}};
    const auto linkInMemory = [](const std::map<std::uint32_t, std::shared_ptr<VxModel>>& models) {
        // Half of each ring is made of child links. The other half, below, are references held by
        // attributes, set from a connections record {value: id} such as the loader reads.
        models.at(10)->addChild(models.at(20), true);
        models.at(20)->addChild(models.at(30), true);
        models.at(50)->addChild(models.at(51), true);
        for (const auto& [from, name, to] : {std::tuple<std::uint32_t, const char*, std::uint32_t>{30, "Asset", 40},
                                             {40, "Idle Animation", 10},
                                             {51, "Asset", 50}}) {
            msgpack::zone zone;
            VxPackContext record(&zone);
            // Writing and reading the record both go through the key id of "value", so the table
            // has to hold it; 0 serves as well as any other id.
            installKeyTable({{"value", 0}});
            record.put("value", to);
            models.at(from)->attribute(name)->unpackConnections(VxPackContext::fromObject(record.toObject()));
        }
    };
    std::map<std::uint32_t, std::shared_ptr<VxModel>> written;
    for (const auto& [className, id] : classes) {
        written[id] = make(className);
        written[id]->setId(id);
        store()->addModel(written[id], -1);
    }
    linkInMemory(written);

    // Read from model files, and made from the dictionary form of the same
    // models; either way the store holds them alone once read.
    VxGameWriter writer;
    for (const auto& entry : written) {
        writer.addModel(entry.second);
    }
    const std::vector<VxGameWriter::File> files = writer.build();
    std::vector<engine::__Dictionary*> dictionaries;
    // Each model adds two dictionaries, so for the model at place i of the class list the
    // attributes are at 2 * i and the links at 2 * i + 1. They are retained because they are used
    // long after this loop, and released at the end.
    for (const auto& entry : written) {
        engine::__Dictionary* dictionary = entry.second->toDictionary();
        dictionary->retain();
        dictionaries.push_back(dictionary);
        engine::__Dictionary* links = entry.second->connectionsToDictionary();
        links->retain();
        dictionaries.push_back(links);
    }
    // The originals hold each other in rings, so dropping the references to them would not free
    // them. The child lists and the models held by attributes are let go by hand first.
    for (const auto& entry : written) {
        entry.second->removeAllChildren(true);
        for (VxBaseAttribute* attribute : entry.second->storedAttributes()) {
            attribute->releaseHeldModels();
        }
    }
    written.clear();
    store()->clearAllModels();
    writeLoose(files);

    for (const bool dictionaryForm : {false, true}) {
        SCOPED_TRACE(dictionaryForm ? "dictionary form" : "model files");
        if (dictionaryForm) {
            store()->clearAllModels();
            // All models are made and entered before the first link is set, since a link names its
            // target by id. This map ends with the branch, so it does not count as a holder in the
            // checks below.
            std::map<std::uint32_t, std::shared_ptr<VxModel>> made;
            for (std::size_t i = 0; i < classes.size(); ++i) {
                auto model = make(classes[i].first);
                model->initWithDictionary(dictionaries[2 * i]);
                store()->addModel(model, -1);
                made[model->id()] = model;
            }
            for (std::size_t i = 0; i < classes.size(); ++i) {
                made.at(classes[i].second)->initConnectionsWithDictionary(dictionaries[2 * i + 1]);
            }
        } else {
            loadGame(false);
        }
        // Only weak references are carried along to the end, as a shared one would itself keep its
        // model alive.
        std::vector<std::weak_ptr<VxModel>> watched;
        for (const auto& [className, id] : classes) {
            const std::shared_ptr<VxModel> model = store()->getModel(id);
            ASSERT_TRUE(model) << id;
            watched.push_back(model);
        }
        ASSERT_EQ(store()->getModel(10)->children().front(), store()->getModel(20));
        ASSERT_EQ(store()->getModel(51)->parents().front(), store()->getModel(50));
        // Each is held by the model before it in its cycle.
        for (const std::uint32_t id : {10u, 50u}) {
            // The exact count shows who holds the model: one of the four is the model before it in
            // the ring, 40 for model 10 and 51 for model 50. A link that was lost or held twice
            // would change the number.
            EXPECT_EQ(store()->getModel(id).use_count(), 4) << id;
        }
        store()->clearAllModels();
        for (std::size_t i = 0; i < watched.size(); ++i) {
            // Reference counts alone never free a ring, so this holds only if clearing the store
            // takes the links apart.
            EXPECT_TRUE(watched[i].expired()) << classes[i].first;
        }
    }
    for (engine::__Dictionary* dictionary : dictionaries) {
        dictionary->release();
    }
}

namespace {

// A chain of groups linked by their connections records, each record giving
// one model the next as its only child, top first or bottom first.
std::vector<VxGameWriter::File> chainGame(const RawGame& game, std::uint32_t levels, bool bottomUp)
{
    std::string models;
    std::string links;
    for (std::uint32_t i = 0; i < levels; ++i) {
        models += game.record(10 + i, "VxModelObjectGroup");
        // With 4 levels the parents come as 10, 11, 12 from the top and as 12, 11, 10 from the
        // bottom. The last round has no link to write; from the bottom it would give parent 9,
        // which the check below keeps out.
        const std::uint32_t parent = bottomUp ? 10 + levels - 2 - i : 10 + i;
        if (i + 1 < levels) {
            links += game.children(parent, {parent + 1});
        }
    }
    return {{"Keys.pack", game.keys()},
            {"VxModelObjectGroup.0.attributes.pack", models},
            {"VxModelObjectGroup.0.connections.pack", links}};
}

} // namespace

TEST_F(VxModelLoadingTest, AChainDeeperThanTheLimitLoadsInPiecesAndIsCleared)
{
    RawGame game;
    constexpr std::uint32_t kLevels = 100000;
    for (const bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom up" : "top down");
        writeLoose(chainGame(game, kLevels, bottomUp));
        const std::string log = loadGame(false);
        // One refused link per 4096 levels.
        std::size_t refused = 0;
        // Each refused link is logged with a line that ends in "levels", and those are counted.
        // The chain has 99999 links, and divided by 4096 that makes 24.
        for (std::size_t at = log.find("levels\n"); at != std::string::npos; at = log.find("levels\n", at + 1)) {
            ++refused;
        }
        EXPECT_EQ(refused, (kLevels - 1) / VxModel::kMaxNestingLevels);
        // A refused link costs no model. After 24 refusals the chain has fallen into 25 pieces,
        // which lie side by side in the store.
        EXPECT_EQ(store()->allModels().size(), kLevels);
        // Both orders are cleared inside the loop, since freeing models that hang thousands of
        // levels deep must not exhaust the call stack either.
        store()->clearAllModels();
    }
}

TEST_F(VxModelLoadingTest, AChainOfTheMostLevelsLinkedBottomUpLoadsAsFastAsOneLinkedTopDown)
{
    // Each link of a chain linked bottom up joins a model to all the levels
    // below it; it must not cost more for each of them. The same chain linked
    // top down, loaded beside it, is the measure: the processor time of the
    // program (its threads, not the time others take), the least of three
    // loads of each.
    RawGame game;
    std::string log;
    const auto secondsToLoad = [&](bool bottomUp) {
        // The files are written before the clock is read, so only the loading is measured.
        writeLoose(chainGame(game, VxModel::kMaxNestingLevels, bottomUp));
        const std::clock_t start = std::clock();
        // Keeps the log of the latest load. The last one below is linked bottom up, so the checks
        // at the end look at the log and the store of that kind.
        log = loadGame(false);
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    double topDown = secondsToLoad(false), bottomUp = secondsToLoad(true);
    for (int run = 1; run < 3; ++run) {
        // The least of several runs is the one least disturbed by other work, so it compares
        // better than an average would.
        topDown = std::min(topDown, secondsToLoad(false));
        bottomUp = std::min(bottomUp, secondsToLoad(true));
    }
    RecordProperty("bottom_up_against_top_down_percent", static_cast<int>(100 * bottomUp / topDown));
    // If a link cost one step for each level below it, the 4095 links made bottom up would take
    // 4096 * 4095 / 2, about 8.4 million steps. A factor of 3 leaves room for uneven timing but
    // not for growth of that kind.
    EXPECT_LT(bottomUp, 3 * topDown) << bottomUp << " s against " << topDown << " s";
    EXPECT_FALSE(contains(log, "refused"));
    std::shared_ptr<VxModel> top = store()->getModel(10);
    ASSERT_TRUE(top);
    std::uint32_t levels = 1;
    // Follows the first child down to the last group. A refused link would end this walk early,
    // with fewer levels than the limit.
    for (std::shared_ptr<VxModel> model = top; !model->children().empty(); model = model->children().front()) {
        ++levels;
    }
    EXPECT_EQ(levels, VxModel::kMaxNestingLevels);
}

TEST_F(VxModelLoadingTest, DeepSkeletonsLoadBesideEachOtherUpToTheirOwnLimit)
{
    RawGame game({"Name", "children", "nodes", "transform"});
    // A skeleton whose joints form one chain of that many levels.
    auto skeleton = [&](std::uint32_t id, int levels) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        packer.pack_map(3);
        packer.pack(game.key("id"));
        packer.pack(id);
        packer.pack(game.key("Class Name"));
        packer.pack(std::string("VxModelSkeleton"));
        packer.pack(game.key("nodes"));
        packer.pack_array(1);
        // Each joint is a map in the "children" array of the one before it: its id, then an array
        // of one element that the next round writes. The last joint has its id only, so its map is
        // announced with one entry and the nesting is complete.
        for (int level = 1; level <= levels; ++level) {
            packer.pack_map(level < levels ? 2 : 1);
            packer.pack(game.key("id"));
            packer.pack("joint " + std::to_string(level));
            if (level < levels) {
                packer.pack(game.key("children"));
                packer.pack_array(1);
            }
        }
        return std::string(buffer.data(), buffer.size());
    };
    // A chain of 256 levels still loads and one of 300 does not. The short skeleton behind the
    // refused one has to load as well, so depth must not be carried over from one record to the
    // next.
    writeLoose({{"Keys.pack", game.keys()},
                {"VxModelSkeleton.0.attributes.pack",
                 skeleton(20, 2) + skeleton(21, 256) + skeleton(22, 300) + skeleton(23, 40)}});
    const std::string log = loadGame(false);
    EXPECT_TRUE(contains(log, "[VxModelController] load data - error: data/VxModelSkeleton.0.attributes.pack: "
                              "model 22 (VxModelSkeleton): "))
        << log;
    EXPECT_EQ(log.find("error"), log.rfind("error")) << log;
    for (const std::uint32_t id : {20u, 21u, 23u}) {
        auto loaded = store()->getModelAs<VxModelSkeleton>(id);
        ASSERT_TRUE(loaded) << id;
        // Each chain has one joint at the top; the others hang below it and are not counted here.
        EXPECT_EQ(loaded->nodes().size(), 1u) << id;
    }
    EXPECT_FALSE(store()->getModel(22));
}

TEST_F(VxModelLoadingTest, HelperThreadsLoadTheSameModelsLogAndIdsAsTheLoadingThreadAlone)
{
    // Files of many records (read in chunks), models that refer to others,
    // models whose construction makes further models (made on the loading
    // thread), the shared settings.
    VxGameWriter writer;
    auto settings = VxModelGeneralSettings::shared();
    settings->setName("Settings");
    writer.addModel(settings);
    auto screen = make("VxModelScreenStart", "Start");
    writer.addModel(screen);
    for (int i = 0; i < 90; ++i) {
        auto container = std::static_pointer_cast<VxModelSpriteContainer>(make("VxModelSpriteContainer"));
        auto sprite = make("VxModelSprite", "frame " + std::to_string(i));
        container->addChild(sprite, true);
        auto image = make("VxModelObjectImage", "image " + std::to_string(i));
        // The image refers to its container through an attribute and is a child of the screen, so
        // each round makes links that cross from one class's file to another's.
        std::static_pointer_cast<VxBaseModelObjectImage>(image)->setImage(container);
        static_cast<VxAttributePoint*>(image->attribute("Position"))->setValue(engine::Vec2(i, -i), true);
        screen->addChild(image, true);
        writer.addModel(container);
        // i / 40 spreads the 90 over the files 0, 1 and 2, with 40, 40 and 10 in them. Containers
        // and sounds stay in one file each.
        writer.addModel(sprite, i / 40);
        writer.addModel(image, i / 40);
        writer.addModel(make("VxModelSound", "sound " + std::to_string(i)));
    }
    for (const char* className : {"VxModelObjectLight", "VxModelComponentMove", "VxNodeScene"}) {
        for (int i = 0; i < 40; ++i) {
            writer.addModel(make(className, std::string(className) + " " + std::to_string(i)));
        }
    }
    const std::vector<VxGameWriter::File> files = writer.build();
    store()->clearAllModels();
    installKeyTable({});
    writeLoose(files);
    writePackage(files);

    for (const bool package : {false, true}) {
        // Without helpers the loading thread does all the work, and this result is the measure.
        // Each form has its own, because the log names loose files and package entries
        // differently.
        const Loaded alone = loadWithThreads(package, 0);
        // The writer was given 482 models: 2 at first, then 90 times 4, then 3 times 40. The check
        // makes sure that the comparison is not made between two nearly empty stores.
        ASSERT_GT(alone.models.size(), 400u);
        EXPECT_EQ(store()->getModel(screen->id())->children().size(), 90u);
        expectSameLoadingWithHelpers(package, alone);
    }
}

TEST_F(VxModelLoadingTest, HelperThreadsKeepEveryRecordsErrorAndWhereAFileEnds)
{
    RawGame game;
    std::string sounds;
    // The odd records lie at known places among the hundred: 40 is refused, 50 writes id 10 again,
    // 55 and 60 make no model, and at 90 a nil ends the file. Helpers may have read on by then,
    // but what lies behind must not count.
    for (std::uint32_t id = 1; id <= 100; ++id) {
        if (id == 40) {
            sounds += game.wrongName(id, "VxModelSound");
        } else if (id == 50) {
            sounds += game.record(10, "VxModelSound", "again"); // replaces model 10
        } else if (id == 55) {
            sounds += game.record(id, "VxNoSuchModel");
        } else if (id == 60) {
            sounds += game.record(id, nullptr);
        } else if (id == 90) {
            sounds += RawGame::nil() + game.record(id, "VxModelSound"); // the file ends here
        } else {
            sounds += game.record(id, "VxModelSound", "sound " + std::to_string(id));
        }
    }
    std::string sprites;
    std::string links;
    for (std::uint32_t id = 200; id < 280; ++id) {
        sprites += game.record(id, "VxModelSprite", "sprite " + std::to_string(id));
        // Sprite 200 gets sound 1, 201 gets sound 2 and so on. Some of the sounds named do not
        // exist, such as the refused 40 for sprite 239, and that has to come out alike with and
        // without helpers.
        links += id == 230 ? game.wrongChildren(id) : game.children(id, {id - 199});
    }
    // Damaged MessagePack after 80 records: the rest of the file is lost.
    sprites += std::string("\x92\xc1\x01", 3) + game.record(300, "VxModelSprite");
    writeLoose({{"Keys.pack", game.keys()},
                {"VxModelSound.0.attributes.pack", sounds},
                {"VxModelSprite.0.attributes.pack", sprites},
                {"VxModelSprite.0.connections.pack", links}});

    const Loaded alone = loadWithThreads(false, 0);
    const std::string& log = alone.logText;
    EXPECT_TRUE(contains(log, "model 40 (VxModelSound)")) << log;
    EXPECT_TRUE(contains(log, "model 230 (VxModelSprite)")) << log;
    EXPECT_TRUE(contains(log, "error: data/VxModelSprite.0.attributes.pack: ")) << log;
    EXPECT_TRUE(contains(log, "end\n")) << log;
    // The later record wins. That has to follow from the place in the file, not from which thread
    // was done first.
    EXPECT_EQ(store()->getModel(10)->name(), "again");
    // Both lie behind the end of their file, 91 after the nil and 300 after the damage.
    EXPECT_FALSE(store()->getModel(91));
    EXPECT_FALSE(store()->getModel(300));
    expectSameLoadingWithHelpers(false, alone);
}

TEST_F(VxModelLoadingTest, HelperThreadsScanALargeFileFromBothEndsAndTakeTheSecondHalfWhereTheyMeet)
{
    RawGame game;
    std::string sounds;
    for (std::uint32_t id = 1; id <= 5000; ++id) {
        sounds += game.record(id, "VxModelSound", "sound " + std::to_string(id));
    }
    // Records hidden in a text across the middle of the file: the second
    // half's scan may start among them, and its chunks must then be left.
    std::string hidden;
    for (std::uint32_t id = 9000; id < 10300; ++id) {
        // These are complete, well-formed records. A scan that starts in the middle of the text
        // cannot tell them from real ones by their looks; only reading from the front shows that
        // they belong to a name.
        hidden += game.record(id, "VxModelSound", "hidden");
    }
    std::string sprites;
    for (std::uint32_t id = 6000; id < 7000; ++id) {
        sprites += game.record(id, "VxModelSprite");
    }
    sprites += game.record(8000, "VxModelSprite", hidden);
    for (std::uint32_t id = 20000; id < 21000; ++id) {
        sprites += game.record(id, "VxModelSprite");
    }
    const std::size_t hiddenStart = sprites.find(hidden);
    // The text has to cover the middle of the file and reach at least 1000 bytes beyond it.
    // Otherwise the second scan would begin among real records and the case would not come up.
    ASSERT_LT(hiddenStart, sprites.size() / 2);
    ASSERT_LT(sprites.size() / 2 + 1000, hiddenStart + hidden.size());
    writeLoose({{"Keys.pack", game.keys()},
                {"VxModelSound.0.attributes.pack", sounds},
                {"VxModelSprite.0.attributes.pack", sprites}});

    const Loaded alone = loadWithThreads(false, 0);
    // 5000 sounds, 1000 sprites on either side of the text, and model 8000 itself. The 1300 hidden
    // records must not add one.
    EXPECT_EQ(alone.models.size(), 7001u);
    EXPECT_EQ(store()->getModel(8000)->name(), hidden);
    EXPECT_FALSE(store()->getModel(9000));
    expectSameLoadingWithHelpers(false, alone);
}

TEST_F(VxModelLoadingTest, HelperThreadsLeaveLargeRecordsAndRecordsBeyondTheirRoomToTheLoadingThread)
{
    // Records of seventy thousand elements (an entry no reader asks for)
    // are never read ahead; hundreds of refused records of twenty thousand
    // elements each would hold more than the helpers may hold at once.
    RawGame game;
    using Packer = msgpack::packer<msgpack::sbuffer>;
    // Gives a writer for an array of that many nils. Each takes one byte in the file but a whole
    // object once unpacked, so a small file can ask for a lot of memory.
    const auto nils = [](std::uint32_t count) {
        return [count](Packer& packer) {
            packer.pack_array(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                packer.pack_nil();
            }
        };
    };
    const auto nilName = [&](std::uint32_t count) {
        return [&game, count, nils](Packer& packer) {
            packer.pack_map(1);
            packer.pack(game.key("value"));
            nils(count)(packer);
        };
    };
    std::string sounds;
    for (std::uint32_t id = 1; id <= 1000; ++id) {
        // Ten records carry the huge entry under "children", which the attributes pass does not
        // ask for, so these models load, only without a name. Of the others the even ids are
        // ordinary, and the odd ones have an array for a name and are refused.
        if (id % 100 == 0) {
            sounds += game.recordWith(id, "VxModelSound", "children", nils(70'000));
        } else if (id % 2 == 0) {
            sounds += game.record(id, "VxModelSound", "sound " + std::to_string(id));
        } else {
            sounds += game.recordWith(id, "VxModelSound", "Name", nilName(20'000));
        }
    }
    writeLoose({{"Keys.pack", game.keys()}, {"VxModelSound.0.attributes.pack", sounds}});

    const Loaded alone = loadWithThreads(false, 0);
    // These are the even ids: 490 ordinary records and the ten with the huge entry. The refused
    // 500 come to 500 * 20000, ten million elements.
    EXPECT_EQ(alone.models.size(), 500u);
    EXPECT_TRUE(store()->getModel(1000));
    EXPECT_FALSE(store()->getModel(999));
    expectSameLoadingWithHelpers(false, alone);
}

TEST_F(VxModelLoadingTest, AFileReadAheadIsNotLoadedWhenGoneByItsTurnAndALoadingLeftMidwayEndsClean)
{
    // While a class's file is loaded, its next file is read, and its records
    // made, ahead on the helpers.
    RawGame game;
    std::string first;
    std::string second;
    for (std::uint32_t id = 1; id <= 3000; ++id) {
        // The ids tell the two files apart: 1 to 3000 are in the first, 10001 to 13000 in the
        // second.
        first += game.record(id, "VxModelSprite");
        second += game.record(10000 + id, "VxModelSprite");
    }
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", game.keys()},
        {"VxModelSprite.0.attributes.pack", first},
        {"VxModelSprite.1.attributes.pack", second},
        {"VxModelSound.0.attributes.pack", game.record(20000, "VxModelSound")}};
    const std::size_t saved = store()->loadThreadCount();
    store()->setLoadThreadCount(3);
    // Loads up to the turn of the second file.
    auto loadFirstFile = [&] {
        writeLoose(files);
        store()->closeArchive();
        store()->clearAllModels();
        installKeyTable({});
        store()->useArchive = false;
        preload();
        store()->clearAllModels();
        logOf([] {
            const VxModelLoadState& state = store()->loadState();
            // Phase 0 with this class and index 1 means that the first file is done and the second
            // is next. If the loading ended without passing this point, the assertion would stop
            // the loop.
            while (state.phase != 0 || state.className != "VxModelSprite" || state.fileIndex != 1) {
                ASSERT_FALSE(store()->loadNextStep(vxformat::kPackagePasswordText));
            }
        });
        EXPECT_TRUE(store()->getModel(3000));
        // Models of the second file may exist on the helpers by now, but none may be in the store
        // before the file's turn.
        EXPECT_FALSE(store()->getModel(10001));
    };

    loadFirstFile();
    // Its bytes may have been read ahead already. What counts is whether the file is there when
    // its turn comes.
    std::filesystem::remove(folder.path() + "data/VxModelSprite.1.attributes.pack");
    // Goes on with the steps from where they stopped, whereas loadGame() would start from the
    // beginning and throw away what was read ahead.
    loadAll();
    EXPECT_TRUE(store()->getModel(1));
    EXPECT_FALSE(store()->getModel(10001));
    EXPECT_TRUE(store()->getModel(20000));

    // Left there: what was read ahead goes, and the next loading reads all.
    loadFirstFile();
    // The loading is dropped at the turn of the second file, when the helpers may still be busy
    // with it. Nothing of that may reach the next loading.
    store()->closeArchive();
    store()->clearAllModels();
    loadGame(false);
    EXPECT_TRUE(store()->getModel(1));
    // The last id of the second file, which loadFirstFile() has written again after its removal.
    EXPECT_TRUE(store()->getModel(13000));
    EXPECT_TRUE(store()->getModel(20000));
    store()->setLoadThreadCount(saved);
}

TEST_F(VxModelLoadingTest, AStopRequestEndsTheFileBeingRead)
{
    RawGame game;
    std::string records;
    for (std::uint32_t id = 1; id <= 10000; ++id) {
        records += game.record(id, "VxModelSound");
    }
    // readPackRecords() is called directly, without the preload that would read a key table, so
    // the ids used by the records are installed by hand.
    installKeyTable({{"id", game.key("id")},
                     {"Class Name", game.key("Class Name")},
                     {"value", game.key("value")},
                     {"Name", game.key("Name")}});
    const std::size_t saved = store()->loadThreadCount();
    for (const std::size_t threads : {0u, 3u}) {
        SCOPED_TRACE(threads);
        store()->setLoadThreadCount(threads);
        const std::atomic<bool> stop{true};
        // The controller gets a pointer to a flag local to this round, so it has to be set back to
        // null before the flag goes away.
        store()->loadStopFlag = &stop;
        store()->readPackRecords(records.data(), records.size(), 0, "sounds");
        store()->loadStopFlag = nullptr;
        // The flag is read every 4096 records, and while the loading thread
        // waits for records read ahead.
        if (threads == 0) {
            // The flag is looked at with the 4096th record, before its model is made, which leaves
            // 4095.
            EXPECT_EQ(store()->allModels().size(), 4095u);
        } else {
            EXPECT_LE(store()->allModels().size(), 4095u);
        }
        store()->clearAllModels();
        // The same bytes without a flag must give all records: a stopped reading may leave nothing
        // behind that cuts the next one short.
        store()->readPackRecords(records.data(), records.size(), 0, "sounds");
        EXPECT_EQ(store()->allModels().size(), 10000u);
        store()->clearAllModels();
    }
    store()->setLoadThreadCount(saved);
}

TEST_F(VxModelLoadingTest, AfterTheLastIdNewModelsTakeFreeIds)
{
    RawGame game;
    writeLoose({{"Keys.pack", game.keys()},
                {"VxModelSound.0.attributes.pack", game.record(1, "VxModelSound", "One") +
                                                       game.record(3, "VxModelSound", "Three") +
                                                       game.record(4294967295u, "VxModelSound", "Last")}});
    loadGame(false);
    // This is the largest 32-bit value, so counting on from it would wrap round to 0.
    ASSERT_EQ(store()->lastId, 4294967295u);
    std::vector<std::uint32_t> ids;
    const std::string log = logOf([&] {
        // The polygons take 2, 4 and 5, stepping over 3, which is in use; the copy made below then
        // takes 6.
        for (int i = 0; i < 3; ++i) {
            ids.push_back(store()->createPolygon()->id());
        }
        // Copies too.
        ids.push_back(store()->getModel(3)->clone(false, true)->id());
    });
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 4, 5, 6}));
    // There is one line for four new models, so the change to free ids is logged once and not for
    // each model.
    EXPECT_EQ(log, "[VxModelController] the id counter is at 4294967295: new models take the lowest free ids\n");
    // Every one of them is registered as itself.
    for (const std::uint32_t id : ids) {
        ASSERT_TRUE(store()->getModel(id)) << id;
        EXPECT_EQ(store()->getModel(id)->id(), id);
    }
    EXPECT_EQ(store()->getModel(1)->name(), "One");
    // Three loaded models and four new ones: none of the new ones has taken the place of a loaded
    // one.
    EXPECT_EQ(store()->allModels().size(), 7u);
}
