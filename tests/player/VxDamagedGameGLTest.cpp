// Starts the real player on damaged and extreme games, each made from a small
// sound game by the test itself: the player logs what it cannot use, loads
// the rest, stays within its memory and ends with 0 on SIGTERM.

#include "VxFormatConstants.h"
#include "core/VxArchiveReader.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

#include <msgpack.hpp>

#include <sys/stat.h>

#include <functional>
#include <random>

using nlohmann::json;

namespace {

constexpr std::uint64_t kMebibyte = 1024 * 1024;

using playertest::kSanitized;
using playertest::kSlowdown;

// The most the player may hold at once.
constexpr std::uint64_t kMemoryLimit = 1024 * kMebibyte;

json smallGame(const std::string& applicationName)
{
    return {{"models",
             {{{"class", "VxModelGeneralSettings"}, {"id", 1}, {"attributes", {{"Application Name", applicationName}}}},
              {{"class", "VxModelScreenStart"}, {"id", 2}, {"name", "Start"}},
              {{"class", "VxModelScreen"}, {"id", 7}, {"name", "Menu"}}}}};
}

class VxDamagedGame : public playertest::VxPlayerProcess {
protected:
    // The files vxpack wrote for the game, by name.
    std::map<std::string, std::string> looseFiles()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(workFolder + "/data")) {
            files[entry.path().filename().string()] = testsupport::readFile(entry.path().string());
        }
        return files;
    }

    // Keys.pack's text, or its stored bytes from the text (the game has no
    // "User ID": the key stream of the empty text).
    static std::string scrambled(std::string text)
    {
        std::uint8_t stream[64];
        makeKeyStream("", stream);
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char>(text[i] ^ stream[i % 64]);
        }
        return text;
    }

    // Replaces data/ by data/data.pkg holding the files, as the game's
    // writer packs them.
    void writePackage(const std::map<std::string, std::string>& files)
    {
        std::vector<VxGameWriter::File> entries;
        for (const auto& [name, bytes] : files) {
            entries.push_back({name, bytes});
        }
        std::filesystem::remove_all(workFolder + "/data");
        std::filesystem::create_directories(workFolder + "/data");
        std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
        VxGameWriter::writePackage(entries, workFolder + "/data/data.pkg", {"Keys.pack"},
                                   VxArchiveWriter::Encryption::Aes256, VxArchiveWriter::Compression::Deflated,
                                   password);
        eraseArchiveString(password);
    }

    // The key id of a name in the key table of the files.
    static std::uint32_t keyId(const std::map<std::string, std::string>& files, const std::string& name)
    {
        std::istringstream keys(scrambled(files.at("Keys.pack")));
        std::uint32_t id = 0;
        for (std::string line; std::getline(keys, line); ++id) {
            if (line == name) {
                return id;
            }
        }
        ADD_FAILURE() << "no key \"" << name << "\"";
        return id;
    }

    void expectWithinMemoryLimit() const
    {
        if (!kSanitized) {
            EXPECT_LT(peakMemory(), kMemoryLimit);
        }
    }

    // Waits for the first screen, checks the memory and ends the player
    // with SIGTERM; it must exit with 0 (the limit only guards against a hang:
    // freeing a deep chain on a busy machine can take several seconds).
    void expectFirstScreenAndOrderlyEnd()
    {
        ASSERT_TRUE(waitForLogLine("Error Loading.", true, std::chrono::seconds(60 * kSlowdown)));
        expectWithinMemoryLimit();
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::seconds(20 * kSlowdown)), 0);
    }
};

} // namespace

TEST_F(VxDamagedGame, AHundredMegabyteApplicationNameIsCutInTheWindowTitle)
{
    writeGame(smallGame(std::string(100 * kMebibyte, 'N')));
    start();
    EXPECT_NE(waitForWindow(std::string(1024, 'N')), 0u);
    expectFirstScreenAndOrderlyEnd();
}

TEST_F(VxDamagedGame, AHundredMegabyteKeyNameIsLoadedWithTheRest)
{
    writeGame(smallGame("Long Key"));
    std::map<std::string, std::string> files = looseFiles();
    files["Keys.pack"] = scrambled(scrambled(files["Keys.pack"]) + "\n" + std::string(100 * kMebibyte, 'k'));
    writePackage(files);
    start();
    EXPECT_NE(waitForWindow("Long Key"), 0u);
    expectFirstScreenAndOrderlyEnd();
}

TEST_F(VxDamagedGame, FourHundredMegabytesOfRepeatedKeyLinesAreLoadedWithTheRest)
{
    writeGame(smallGame("Many Keys"));
    std::map<std::string, std::string> files = looseFiles();
    std::string text = scrambled(files["Keys.pack"]);
    const std::string repeated = "\nName";
    text.reserve(text.size() + 400 * kMebibyte);
    while (text.size() < 400 * kMebibyte) {
        text += repeated;
    }
    files["Keys.pack"] = scrambled(std::move(text));
    writePackage(files);
    start();
    // The key table is read before the window shows.
    ASSERT_TRUE(waitForLogLine("[VxPAppDelegate] game loading: start", false, std::chrono::seconds(30 * kSlowdown)));
    EXPECT_NE(waitForWindow("Many Keys"), 0u);
    expectFirstScreenAndOrderlyEnd();
}

TEST_F(VxDamagedGame, ARecordClaimingHundredsOfMillionsOfElementsCostsItsFile)
{
    writeGame(smallGame("Huge Claim"));
    std::map<std::string, std::string> files = looseFiles();
    // A map claiming 500 million entries, then an array claiming as many.
    files["VxModelSprite.0.attributes.pack"] = std::string("\xdf\x1d\xcd\x65\x00\x01\xdd\x1d\xcd\x65\x00\x01", 12);
    writePackage(files);
    start();
    ASSERT_TRUE(
        waitForLogLine("[VxModelController] load data - error: VxModelSprite.0.attributes.pack: insufficient bytes"));
    expectFirstScreenAndOrderlyEnd();
    EXPECT_GE(find(logLines(), "[VxModelController] load data(1) for class from archive file: "
                               "VxModelScreenStart.0.connections.pack"),
              0);
}

// A loose file is read whatever its size; the reading gives way to SIGTERM
// between slices, and the records after it between batches.
TEST_F(VxDamagedGame, SigtermWhileAFileOfFourHundredMillionRecordsIsReadEndsWithZero)
{
    writeGame(smallGame("Empty Records"));
    // Empty maps: records without an id, read and passed over. A loose file
    // is read whatever its size.
    writeFile("data/VxModelSprite.0.attributes.pack", std::string(400'000'000, '\x80'));
    start();
    ASSERT_TRUE(waitForLogLine("[VxModelController] load data(0) for class from file: "
                               "data/VxModelSprite.0.attributes.pack",
                               false, std::chrono::seconds(30 * kSlowdown)));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_LT(find(logLines(), "End loading data"), 0) << "the entry was read before the test could stop it";
    expectWithinMemoryLimit();
    kill(pid, SIGTERM);
    // A second on an idle machine; the suite runs beside other work.
    EXPECT_EQ(waitForExit(std::chrono::seconds(3 * kSlowdown)), 0);
}

TEST_F(VxDamagedGame, AHundredThousandLevelChainLoadsAndIsFreedAtTheEnd)
{
    json game = smallGame("Deep Chain");
    constexpr std::uint32_t kLevels = 100000;
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        game["models"].push_back({{"class", "VxModelObjectGroup"}, {"id", 100 + i}});
    }
    game["models"][1]["children"] = json::array({100}); // "children" joins the key table
    writeGame(game);
    std::map<std::string, std::string> files = looseFiles();
    // The links of one chain, top first, as records of the key table's ids.
    msgpack::sbuffer links;
    msgpack::packer<msgpack::sbuffer> packer(links);
    for (std::uint32_t id = 100; id + 1 < 100 + kLevels; ++id) {
        packer.pack_map(2);
        packer.pack(keyId(files, "id"));
        packer.pack(id);
        packer.pack(keyId(files, "children"));
        packer.pack(std::vector<std::uint32_t>{id + 1});
    }
    files["VxModelObjectGroup.0.connections.pack"] = std::string(links.data(), links.size());
    writePackage(files);
    start();
    EXPECT_NE(waitForWindow("Deep Chain"), 0u);
    expectFirstScreenAndOrderlyEnd();
    EXPECT_GE(find(logLines(), "[VxModel] child 4196 refused by 4195: children would nest deeper than 4096 levels"), 0)
        << logText();
}

TEST_F(VxDamagedGame, ANamedPipeAtTheStorePathIsLeftAloneAndTheGamePlaysWithoutSavedProgress)
{
    writeGame(smallGame("Piped"));
    const std::string path = storePath("Piped");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    start();
    EXPECT_NE(waitForWindow("Piped"), 0u);
    EXPECT_GE(find(logLines(),
                   "[UserDefault] settings file " + path + " is not a regular file; playing without saved progress"),
              0)
        << logText();
    expectFirstScreenAndOrderlyEnd();
    EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
}

namespace {

// A package entry of a few hundred kilobytes that inflates to hundreds of
// megabytes of MessagePack: what it claims, as its first bytes, and how many
// nils follow.
struct Amplification {
    const char* name;
    std::string head;
    std::uint32_t nils;
};

void PrintTo(const Amplification& c, std::ostream* os)
{
    *os << c.name;
}

std::string bigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

class VxAmplifiedEntry : public VxDamagedGame, public testing::WithParamInterface<Amplification> {};

const Amplification kAmplifications[] = {
    {"ArrayOfAHundredMillionNils", "\xdd" + bigEndian32(100'000'000), 100'000'000},
    {"ArrayOfThreeHundredMillionNils", "\xdd" + bigEndian32(300'000'000), 300'000'000},
    {"MapOfAHundredAndFiftyMillionNils", "\xdf" + bigEndian32(150'000'000), 300'000'000},
    {"FourHundredMillionEmptyRecords", std::string(), 0},
};

} // namespace

TEST_P(VxAmplifiedEntry, IsRefusedWithItsLineWithinTheMemoryAndSigtermEndsThePlayer)
{
    writeGame(smallGame("Amplified"));
    std::map<std::string, std::string> files = looseFiles();
    std::string& entry = files["VxModelSprite.0.attributes.pack"];
    entry = GetParam().head + std::string(GetParam().nils, '\xc0');
    if (GetParam().nils == 0) {
        entry = std::string(400'000'000, '\x80');
    }
    writePackage(files);
    files.clear();
    start();
    ASSERT_TRUE(waitForLogLine("[VxModelController] load data - error: VxModelSprite.0.attributes.pack: ", true,
                               std::chrono::seconds(30 * kSlowdown)));
    EXPECT_TRUE(waitForLogLine("Error Loading.", true, std::chrono::seconds(30 * kSlowdown)));
    expectWithinMemoryLimit();
    kill(pid, SIGTERM);
    // A second on an idle machine; the suite runs beside other work.
    EXPECT_EQ(waitForExit(std::chrono::seconds(3 * kSlowdown)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxAmplifiedEntry, testing::ValuesIn(kAmplifications),
                         [](const testing::TestParamInfo<Amplification>& info) { return info.param.name; });

namespace {

// A key table that takes seconds to read: lines added after the game's own.
struct LongKeyTable {
    const char* name;
    std::string (*moreLines)();
};

void PrintTo(const LongKeyTable& c, std::ostream* os)
{
    *os << c.name;
}

std::string fourHundredMegabytesOfOneName()
{
    std::string text;
    text.reserve(400 * kMebibyte);
    while (text.size() < 400 * kMebibyte) {
        text += "\nName";
    }
    return text;
}

std::string fiveMillionNames()
{
    std::string text;
    char line[16];
    for (int i = 0; i < 5'000'000; ++i) {
        std::snprintf(line, sizeof line, "\nk%07d", i);
        text += line;
    }
    return text;
}

const LongKeyTable kLongKeyTables[] = {
    {"FourHundredMegabytesOfOneName", fourHundredMegabytesOfOneName},
    {"FiveMillionNames", fiveMillionNames},
};

class VxLongKeyTable : public VxDamagedGame, public testing::WithParamInterface<LongKeyTable> {
protected:
    // The small game with the row's lines added to its key table, as a package.
    void writeLongKeyTableGame()
    {
        writeGame(smallGame("Long Key Table"));
        std::map<std::string, std::string> files = looseFiles();
        files["Keys.pack"] = scrambled(scrambled(files["Keys.pack"]) + GetParam().moreLines());
        writePackage(files);
    }
};

const char* const kPreloadSettingsLine =
    "[VxModelController] load data(0) for class from archive file: VxModelGeneralSettings.0.attributes.pack";
const char* const kPreloadFontLine =
    "[VxModelController] load data(0) for class from archive file: VxModelFont.0.attributes.pack";

} // namespace

// The key table is read before the window opens, between the settings' first
// reading and the loading screen's models; SIGTERM there ends the player at
// once, reading nothing more.
TEST_P(VxLongKeyTable, SigtermWhileItIsReadEndsThePlayerWithZero)
{
    writeLongKeyTableGame();
    start();
    ASSERT_TRUE(waitForLogLine(kPreloadSettingsLine, false, std::chrono::seconds(30 * kSlowdown)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_LT(find(logLines(), kPreloadFontLine), 0) << "the key table was read before the test could stop it";
    kill(pid, SIGTERM);
    // A second on an idle machine; the suite runs beside other work.
    EXPECT_EQ(waitForExit(std::chrono::seconds(3 * kSlowdown)), 0);
    EXPECT_LT(find(logLines(), kPreloadFontLine), 0) << logText();
}

// Once read, the table holds each name once, and the end leaves it to the
// process's end: SIGTERM after the loading ends the player within a second.
TEST_P(VxLongKeyTable, IsHeldWithinTheMemoryAndSigtermAfterTheLoadingEndsThePlayerWithinASecond)
{
    writeLongKeyTableGame();
    start();
    ASSERT_TRUE(waitForLogLine("Error Loading.", true, std::chrono::seconds(60 * kSlowdown)));
    expectWithinMemoryLimit();
    stopAndExpectExitWithinASecond();
}

INSTANTIATE_TEST_SUITE_P(Rows, VxLongKeyTable, testing::ValuesIn(kLongKeyTables),
                         [](const testing::TestParamInfo<LongKeyTable>& info) { return info.param.name; });

namespace {

// Records whose "Name" holds nils where a text belongs: how many records, and
// how many nils each.
struct NilRecords {
    const char* name;
    std::uint32_t records;
    std::uint32_t nils;
};

void PrintTo(const NilRecords& c, std::ostream* os)
{
    *os << c.name;
}

// Each of an entry's records within every bound of a model file (at most 16
// Mi elements a record, 256 MiB inflated, 1,000 times its stored size), as
// the whole entry: a few hundred megabytes once read. 4,000 records of 60,000
// nils are each small enough to be read ahead, and the records read ahead
// then hold the memory, not one record.
const NilRecords kNilRecordCases[] = {
    {"SixteenRecordsOfSixteenMillionNils", 16, 16'000'000},
    {"FourThousandRecordsOfSixtyThousandNils", 4'000, 60'000},
};

// An entry of such records: a sprite named by 32 KiB of random letters (which
// brings the entry's ratio below a thousand), then the records, 244 MiB in
// all that deflate to a few hundred kilobytes.
class VxRecordsOfNils : public VxDamagedGame {
protected:
    void writeNilGame(const NilRecords& nilRecords)
    {
        writeGame(smallGame("Records Of Nils"));
        std::map<std::string, std::string> files = looseFiles();
        auto sprite = [&](std::uint32_t id, const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& name) {
            msgpack::sbuffer head;
            msgpack::packer<msgpack::sbuffer> packer(head);
            packer.pack_map(3);
            packer.pack(keyId(files, "id"));
            packer.pack(id);
            packer.pack(keyId(files, "Class Name"));
            packer.pack(std::string("VxModelSprite"));
            packer.pack(keyId(files, "Name"));
            packer.pack_map(1);
            packer.pack(keyId(files, "value"));
            name(packer);
            return std::string(head.data(), head.size());
        };
        std::mt19937 random(83);
        std::string letters(32 * 1024, 'a');
        for (char& letter : letters) {
            letter = static_cast<char>('a' + random() % 26);
        }
        std::string entry = sprite(99, [&](auto& packer) { packer.pack(letters); });
        const std::string nils(nilRecords.nils, '\xc0');
        entry.reserve(entry.size() + std::size_t{nilRecords.records} * (nilRecords.nils + 64));
        for (std::uint32_t i = 0; i < nilRecords.records; ++i) {
            entry += sprite(100 + i, [&](auto& packer) { packer.pack_array(nilRecords.nils); });
            entry += nils;
        }
        files["VxModelSprite.0.attributes.pack"] = std::move(entry);
        writePackage(files);
    }

    static std::string refusal(std::uint32_t id, std::uint32_t nils)
    {
        return "[VxModelController] load data - error: VxModelSprite.0.attributes.pack: model " + std::to_string(id) +
               " (VxModelSprite): attribute \"Name\": \"value\" takes a text, not an array of " + std::to_string(nils) +
               " elements";
    }
};

class VxRecordsOfNilsCase : public VxRecordsOfNils, public testing::WithParamInterface<NilRecords> {};

} // namespace

TEST_P(VxRecordsOfNilsCase, AreRefusedOneLineEachWithinTheMemory)
{
    writeNilGame(GetParam());
    start();
    expectFirstScreenAndOrderlyEnd();
    const std::vector<std::string> lines = logLines();
    std::uint32_t refused = 0;
    for (std::uint32_t i = 0; i < GetParam().records; ++i) {
        refused += find(lines, refusal(100 + i, GetParam().nils)) >= 0 ? 1 : 0;
    }
    EXPECT_EQ(refused, GetParam().records) << logText();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("VxModelSprite.0.attributes") != line.npos; }),
        GetParam().records + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxRecordsOfNilsCase, testing::ValuesIn(kNilRecordCases),
                         [](const testing::TestParamInfo<NilRecords>& info) { return info.param.name; });

TEST_F(VxRecordsOfNils, SigtermWhileRecordsOfMillionsOfNilsAreReadEndsThePlayerWithZero)
{
    const NilRecords& nilRecords = kNilRecordCases[0];
    writeNilGame(nilRecords);
    start();
    ASSERT_TRUE(waitForLogLine("[VxModelController] load data(0) for class from archive file: "
                               "VxModelSprite.0.attributes.pack",
                               false, std::chrono::seconds(30 * kSlowdown)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_LT(find(logLines(), refusal(100 + nilRecords.records - 1, nilRecords.nils)), 0)
        << "the entry was read before the test could stop it";
    expectWithinMemoryLimit();
    kill(pid, SIGTERM);
    // A second on an idle machine; the suite runs beside other work.
    EXPECT_EQ(waitForExit(std::chrono::seconds(3 * kSlowdown)), 0);
}
