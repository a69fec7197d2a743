/*
 * Checks the writer that turns models into a key file and record files, and then into loose files
 * or an encrypted package. Key names are laid out on numbered lines, and a name's line number is
 * the key under which records store it. The results are read back with the matching readers, so
 * writer and reader are held to the same format. Building also installs the written key table for
 * the whole program, which is why the fixture resets it around each test.
 */
#include "core/VxGameWriter.h"

#include "core/VxArchiveReader.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxPackRecordReader.h"
#include "support/TempFolder.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class VxGameWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        installKeyTable({});
    }
    void TearDown() override
    {
        installKeyTable({});
        VxModelController::getInstance()->clearAllModels();
    }
};

// Undoes the scrambling with the given user id and returns the line number of each name.
VxKeyMap readKeys(const std::string& bytes, const std::string& userId)
{
    return loadKeyTable(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), userId);
}

} // namespace

TEST_F(VxGameWriterTest, KeyLinesPutTheFixedNamesOnTheirLines)
{
    const std::vector<std::string> lines = VxGameWriter::keyLines({"b", "a", "id", "Name", "a"});
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "Name");
    EXPECT_EQ(lines[1], "a");
    EXPECT_EQ(lines[2], "b");
    EXPECT_EQ(lines[10], "value");
    EXPECT_EQ(lines[33], "Class Name");
    EXPECT_EQ(lines[42], "id");
    EXPECT_EQ(lines[50], "User ID");
    EXPECT_EQ(lines[3], "");

    // Many names flow around the fixed lines.
    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) {
        many.push_back("k" + std::to_string(100 + i));
    }
    const std::vector<std::string> full = VxGameWriter::keyLines(many);
    ASSERT_EQ(full.size(), 64u);
    EXPECT_EQ(full[9], "k109");
    EXPECT_EQ(full[11], "k110");
    EXPECT_EQ(full[63], "k159");
    // Each name takes exactly one line, so a name with a line break would shift every key after
    // it.
    EXPECT_THROW(VxGameWriter::keyLines({"two\nlines"}), std::runtime_error);
}

// The user ids cover digits, leading blanks with trailing letters, and no digits at all; each has
// to work as long as both sides use the same one.
TEST_F(VxGameWriterTest, ScrambledKeysReadBackWithTheSameUserId)
{
    const std::vector<std::string> lines = VxGameWriter::keyLines({"Name", "children", "Speed"});
    for (const std::string userId : {"12345", "  42abc", "abc", ""}) {
        const VxKeyMap table = readKeys(VxGameWriter::scrambleKeys(lines, userId), userId);
        EXPECT_EQ(table.at("id"), 42) << userId;
        EXPECT_EQ(table.at("Class Name"), 33) << userId;
        EXPECT_EQ(table.at("value"), 10) << userId;
        EXPECT_EQ(table.at("User ID"), 50) << userId;
        EXPECT_EQ(table.at("Name"), 0) << userId;
        EXPECT_EQ(table.at("Speed"), 1) << userId;
        EXPECT_EQ(table.at("children"), 2) << userId;
        // Three given names, four fixed ones and the empty name make eight, since all blank lines
        // share one entry.
        EXPECT_EQ(table.size(), 8u) << userId; // with the empty name of the blank lines
    }
    // With a different user id the names do not come out, and reading still returns a table
    // instead of throwing.
    const VxKeyMap wrong = readKeys(VxGameWriter::scrambleKeys(lines, "1"), "2");
    EXPECT_EQ(wrong.count("Name"), 0u);
}

TEST_F(VxGameWriterTest, BuildsKeysAndModelFilesReadableAsRecords)
{
    auto first = VxTestModel::create("First");
    auto second = VxTestModel::create("Second");
    auto third = VxTestModel::create("Third");
    first->addChild(second, true);
    VxGameWriter writer;
    // Third goes to file number 1, while the two models added without a number share file 0 in the
    // order they were added.
    writer.addModel(third, 1);
    writer.addModel(first);
    writer.addModel(second);
    writer.addKeyName("Extra");
    const std::vector<VxGameWriter::File> files = writer.build();

    std::vector<std::string> names;
    for (const VxGameWriter::File& file : files) {
        names.push_back(file.name);
    }
    // The key file comes first, then all attribute files, then all connection files. The checks
    // below pick files by these positions.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Keys.pack", "VxTestModel.0.attributes.pack", "VxTestModel.1.attributes.pack",
                                        "VxTestModel.0.connections.pack", "VxTestModel.1.connections.pack"}));
    const VxKeyMap table = readKeys(files[0].bytes, "");
    EXPECT_EQ(table.count("Extra"), 1u);
    EXPECT_EQ(table.count("children"), 1u);

    // The installed table is the written one: records read back by name.
    std::vector<std::pair<std::uint32_t, std::string>> records;
    // Reads straight from the bytes held in files, which therefore has to outlive the reader.
    VxPackRecordReader reader(files[1].bytes.data(), files[1].bytes.size());
    while (reader.next()) {
        VxPackContext record = VxPackContext::fromObject(reader.record());
        std::uint32_t id = 0;
        std::string className;
        ASSERT_TRUE(record.get("id", id));
        ASSERT_TRUE(record.get("Class Name", className));
        records.emplace_back(id, className);
    }
    EXPECT_EQ(records, (std::vector<std::pair<std::uint32_t, std::string>>{{first->id(), "VxTestModel"},
                                                                           {second->id(), "VxTestModel"}}));
    // Entry 3 holds the connections of file 0, and its first record belongs to First, whose only
    // child is Second.
    VxPackRecordReader connections(files[3].bytes.data(), files[3].bytes.size());
    ASSERT_TRUE(connections.next());
    VxPackContext record = VxPackContext::fromObject(connections.record());
    std::vector<std::uint32_t> children;
    ASSERT_TRUE(record.get("children", children));
    EXPECT_EQ(children, std::vector<std::uint32_t>{second->id()});
}

TEST_F(VxGameWriterTest, WritesLooseFilesAndPackagesInTheStatedOrder)
{
    const std::vector<VxGameWriter::File> files = {
        {"Keys.pack", "k"}, {"A.0.attributes.pack", "aa"}, {"B.0.attributes.pack", ""}, {"A.0.connections.pack", "c"}};
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // The test does not create the data folder, nor game/data for the package below; the writer
    // has to make them.
    VxGameWriter::writeLoose(files, folder.path() + "data");
    EXPECT_EQ(testsupport::readFile(folder.path() + "data/A.0.attributes.pack"), "aa");
    EXPECT_EQ(testsupport::readFile(folder.path() + "data/Keys.pack"), "k");

    const std::string package = folder.path() + "game/data/data.pkg";
    // The listed names are packed first in the given order, and the files not listed follow in the
    // order of files. B.0.attributes.pack has no content but still gets its entry.
    VxGameWriter::writePackage(files, package, {"A.0.connections.pack", "B.0.attributes.pack"},
                               VxArchiveWriter::Encryption::Aes256, VxArchiveWriter::Compression::Deflated, "pw");
    VxArchiveReader reader(package);
    std::vector<std::string> order;
    // An empty name marks the end of the archive.
    for (std::string name = reader.firstFile("pw"); !name.empty(); name = reader.nextFile("pw")) {
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A.0.connections.pack", "B.0.attributes.pack", "Keys.pack",
                                               "A.0.attributes.pack"}));
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    ASSERT_TRUE(reader.readFile("A.0.attributes.pack", bytes, size, "pw"));
    EXPECT_EQ(std::string(bytes.get(), size), "aa");

    // A name in the order list that matches none of the files is an error and is not skipped.
    EXPECT_THROW(VxGameWriter::writePackage(files, package, {"Missing"}, VxArchiveWriter::Encryption::Aes256,
                                            VxArchiveWriter::Compression::Stored, "pw"),
                 std::runtime_error);
}
