/*
 * Writes real ZIP files to disk, opens them through VxArchiveReader and compares entries,
 * enumeration order and exception texts with fixed expectations. The archives come from
 * VxArchiveWriter or from the 7zz program, and some are altered afterwards by single bytes, by
 * truncation or by rewritten size fields. The helpers that find those bytes compute offsets from
 * the ZIP header layout, so they need an archive that is already closed. The kFiles table serves
 * both as the writer's input and as the reader's expected output, so its order matters as much as
 * its contents.
 */
#include "core/VxArchiveReader.h"
#include "core/VxArchiveWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "VxFormatConstants.h"
#include "support/ExternalProgram.h"
#include "support/TestSounds.h"

namespace {

using Encryption = VxArchiveWriter::Encryption;
using Compression = VxArchiveWriter::Compression;

const std::string kPassword = "s3cret:Pa55!";

// Bytes that compress but are not all alike.
std::string sampleBytes(std::size_t size, unsigned seed)
{
    // The result depends on the two arguments alone, so a test can compare what it read with the
    // table built at startup.
    std::string bytes(size, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Every seventh byte, from index 0 on, comes from the generator and the others from an
        // 11-character text. As 7 and 11 share no factor, the replaced letter changes from one
        // repeat of the text to the next.
        bytes[i] = static_cast<char>(i % 7 == 0 ? (state >> 16) : "model data "[i % 11]);
    }
    return bytes;
}

// A file that cannot be opened gives an empty string, because the stream iterator is then at its
// end from the start.
std::string readBinary(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t le16(const std::string& bytes, std::size_t at)
{
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended. The bytes 0x34
    // 0x12 give 0x34 | 0x12 << 8 = 0x1234. An offset past the end throws from at().
    return static_cast<unsigned char>(bytes.at(at)) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 8;
}

void writeBinary(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Callers
    // open the same path right afterwards and depend on that.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text of the exception the call raises; empty when it raises none.
std::string errorOf(const std::function<void()>& call)
{
    // Only exceptions derived from std::exception are turned into text; anything else passes
    // through to the test framework.
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

// Reads an entry whole; "<absent>" when it is missing.
std::string readEntry(VxArchiveReader& reader, const std::string& name, const std::string& password)
{
    std::unique_ptr<char[]> buffer;
    // A value the reader has to overwrite. If an empty entry left it untouched, the check below
    // would see a nonzero size with a null buffer and fail.
    std::uint32_t size = 99;
    if (!reader.readFile(name, buffer, size, password)) {
        return "<absent>";
    }
    // An empty entry is expected as size 0 with a null buffer, and a filled one with a buffer. The
    // string built from null and length 0 is then empty.
    EXPECT_EQ(size == 0, buffer == nullptr) << name;
    return std::string(buffer.get(), size);
}

// Every file entry in enumeration order, with its content.
std::vector<std::pair<std::string, std::string>> readAll(VxArchiveReader& reader, const std::string& password)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // The empty name marks the end. readEntry closes the entry inside the loop, so this also
    // checks that the enumeration keeps its place when the current entry has been read and closed.
    for (std::string name = reader.firstFile(password); !name.empty(); name = reader.nextFile(password)) {
        EXPECT_EQ(reader.currentEntry(), name);
        entries.emplace_back(name, readEntry(reader, name, password));
    }
    return entries;
}

// The offset of an entry's local header.
std::size_t localHeader(const std::string& bytes, const std::string& name)
{
    const std::string signature("PK\x03\x04", 4);
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
        // The signature may turn up by chance inside compressed data, so a hit counts only when
        // the name length at offset 26 and the name at offset 30 match as well.
        if (le16(bytes, at + 26) == name.size() && bytes.compare(at + 30, name.size(), name) == 0) {
            return at;
        }
    }
    ADD_FAILURE() << "no local header for " << name;
    // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
    // returned.
    return 0;
}

// Where the stored (compressed, encrypted) data of an entry lies in the file.
std::pair<std::size_t, std::size_t> entryData(const std::string& path, const std::string& name)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    zip_stat_t st;
    // Initialising leaves the compressed size at 0, which is what remains when the archive does
    // not open or the name is not found.
    zip_stat_init(&st);
    if (archive) {
        zip_stat(archive, name.c_str(), 0, &st);
        // Discarding closes the archive without writing anything back.
        zip_discard(archive);
    }
    const std::string bytes = readBinary(path);
    const std::size_t at = localHeader(bytes, name);
    // A local header has 30 fixed bytes, then the name, then an extra field whose length stands at
    // offset 28. For a header at 0 with a 9-byte name and an 11-byte extra field the data starts
    // at 30 + 9 + 11 = 50. The extra length must come from the local header, since the central
    // directory may hold a different one.
    return {at + 30 + name.size() + le16(bytes, at + 28), static_cast<std::size_t>(st.comp_size)};
}

void flipByte(const std::string& path, std::size_t offset)
{
    std::string bytes = readBinary(path);
    // Flipping one bit always changes the byte, whatever its value, and leaves the file length as
    // it was.
    bytes.at(offset) ^= 0x01;
    writeBinary(path, bytes);
}

// The entries most tests use: directories first, an empty entry, an entry of
// several read chunks, a name that is not UTF-8.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"Keys.pack", "id\nClass Name\nvalue\n"},
    {"VxModelSprite.0.attributes.pack", sampleBytes(40000, 1)},
    {"empty.pack", ""},
    {"images/7.png", sampleBytes(7, 2)},
    {"Caf\x82.pack", "cp437"},
};

void writeSample(const std::string& path, Encryption encryption, Compression compression)
{
    VxArchiveWriter writer(path, encryption, compression, kPassword);
    // One directory is named without a trailing slash and one with it, so both spellings go
    // through the writer. Both stand before the first file, so an enumeration has to pass over
    // them at once.
    writer.addDirectory("images");
    writer.addDirectory("images/sub/");
    for (const auto& [name, data] : kFiles) {
        writer.addFile(name, data);
    }
    // The archive has to be closed before a reader opens the path or a helper looks for offsets in
    // it.
    writer.close();
}

struct Setting {
    Encryption encryption;
    Compression compression;
    // Part of the scratch file name and of the test name. The test framework accepts only letters,
    // digits and underscores there and needs each label to be unique.
    const char* label;
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// Setting. Without it a failing row would be printed as raw bytes.
void PrintTo(const Setting& c, std::ostream* os)
{
    *os << c.label;
}

class ArchiveRoundTrip : public testing::TestWithParam<Setting> {};

TEST_P(ArchiveRoundTrip, ReadsWhatWasWritten)
{
    // The label gives each of the rows its own file.
    const std::string path = testsupport::scratchPath(std::string("round-") + GetParam().label + ".zip");
    writeSample(path, GetParam().encryption, GetParam().compression);
    VxArchiveReader reader(path);

    // Enumeration skips the directories and keeps the stored order.
    EXPECT_EQ(readAll(reader, kPassword), kFiles);
    // At the end the reader stays where it was; asking again gives the end again.
    EXPECT_EQ(reader.nextFile(kPassword), "");
    EXPECT_EQ(reader.nextFile(kPassword), "");

    // The names alone, the same way: nothing is opened, no password needed;
    // an entry that was open is closed.
    std::vector<std::string> names;
    for (std::string name = reader.firstFileName(); !name.empty(); name = reader.nextFileName()) {
        EXPECT_EQ(reader.currentEntry(), "");
        names.push_back(name);
    }
    std::vector<std::string> expectedNames;
    for (const auto& file : kFiles) {
        expectedNames.push_back(file.first);
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(reader.nextFileName(), "");
    // Both enumerations share one position: firstFile opens the first entry, and nextFileName then
    // steps to the second, closing the first and opening nothing. A read by name has to work from
    // that state too.
    EXPECT_EQ(reader.firstFile(kPassword), "Keys.pack");
    EXPECT_EQ(reader.nextFileName(), kFiles[1].first);
    EXPECT_EQ(reader.currentEntry(), "");
    EXPECT_EQ(readEntry(reader, kFiles[1].first, kPassword), kFiles[1].second);

    // The entry just found stays current and open.
    EXPECT_EQ(reader.firstFile(kPassword), "Keys.pack");
    EXPECT_TRUE(reader.locateFile("Keys.pack", kPassword));
    EXPECT_EQ(reader.currentEntry(), "Keys.pack");

    // Reading closes the entry; reading it again starts from its beginning.
    EXPECT_EQ(readEntry(reader, "Keys.pack", kPassword), kFiles[0].second);
    EXPECT_EQ(reader.currentEntry(), "");
    EXPECT_EQ(readEntry(reader, "Keys.pack", kPassword), kFiles[0].second);
    EXPECT_EQ(readEntry(reader, "VxModelSprite.0.attributes.pack", kPassword), kFiles[1].second);

    // Names are compared exactly.
    for (const char* name : {"keys.pack", "KEYS.PACK", "Keys.pack/", "Keys", "", "images"}) {
        // The names differ from stored ones in case, by an added slash, by a missing suffix, or by
        // naming a directory without its slash; the empty name is not found either. A missing
        // entry is reported by a false result, not by an exception.
        EXPECT_EQ(readEntry(reader, name, kPassword), "<absent>") << name;
        EXPECT_FALSE(reader.locateFile(name, kPassword)) << name;
    }

    // A located entry moves the enumeration: the next file follows it.
    EXPECT_TRUE(reader.locateFile("empty.pack", kPassword));
    EXPECT_EQ(reader.nextFile(kPassword), "images/7.png");
}

// Every pairing of the three encryptions with the two compressions. The lambda makes the label the
// last part of the test name, as in Rows/ArchiveRoundTrip.ReadsWhatWasWritten/aes_stored.
INSTANTIATE_TEST_SUITE_P(Rows, ArchiveRoundTrip,
                         testing::Values(Setting{Encryption::Aes256, Compression::Deflated, "aes_deflated"},
                                         Setting{Encryption::Aes256, Compression::Stored, "aes_stored"},
                                         Setting{Encryption::Traditional, Compression::Deflated, "zipcrypto_deflated"},
                                         Setting{Encryption::Traditional, Compression::Stored, "zipcrypto_stored"},
                                         Setting{Encryption::None, Compression::Deflated, "plain_deflated"},
                                         Setting{Encryption::None, Compression::Stored, "plain_stored"}),
                         [](const testing::TestParamInfo<Setting>& info) { return info.param.label; });

TEST(VxArchiveReader, AnArchiveOfDirectoriesHasNoFiles)
{
    const std::string path = testsupport::scratchPath("directories.zip");
    VxArchiveWriter writer(path, Encryption::Aes256, Compression::Deflated, kPassword);
    for (const char* name : {"a/", "a/b/", "c/"}) {
        writer.addDirectory(name);
    }
    writer.close();

    VxArchiveReader reader(path);
    // With nothing but directories the first call already reaches the end, and the next one must
    // stay there without wrapping round or leaving an entry open.
    EXPECT_EQ(reader.firstFile(kPassword), "");
    EXPECT_EQ(reader.nextFile(kPassword), "");
    EXPECT_EQ(reader.currentEntry(), "");
}

TEST(VxArchiveReader, AWrongOrMissingPasswordIsErrorP17)
{
    const std::string path = testsupport::scratchPath("password.zip");
    writeSample(path, Encryption::Aes256, Compression::Deflated);
    // Same length as the right password and different only in the last character, so a comparison
    // by length or prefix would not notice it.
    const std::string wrong = "s3cret:Pa55?";
    std::unique_ptr<char[]> buffer;
    std::uint32_t size = 0;

    // Each step ends in a call that opens an entry with a wrong or empty password. An empty
    // password for an encrypted entry has to give the same text as a wrong one.
    const std::vector<std::pair<const char*, std::function<void(VxArchiveReader&)>>> steps = {
        {"locateFile", [&](VxArchiveReader& r) { r.locateFile("Keys.pack", wrong); }},
        {"firstFile", [&](VxArchiveReader& r) { r.firstFile(wrong); }},
        {"nextFile",
         [&](VxArchiveReader& r) {
             // The first entry is opened with the right password, so the error can come only from
             // moving on to the second. The check after the step then shows that the first entry
             // was closed as well.
             r.firstFile(kPassword);
             r.nextFile(wrong);
         }},
        {"readFile", [&](VxArchiveReader& r) { r.readFile("images/7.png", buffer, size, wrong); }},
        {"no password", [&](VxArchiveReader& r) { r.readFile("Keys.pack", buffer, size, ""); }},
    };
    for (const auto& [label, step] : steps) {
        // Each step gets a fresh reader, so an earlier failure cannot influence it. The same
        // reader must still read with the right password afterwards.
        VxArchiveReader reader(path);
        EXPECT_EQ(errorOf([&] { step(reader); }), "Unable to open a file: Error P17") << label;
        EXPECT_EQ(reader.currentEntry(), "") << label;
        EXPECT_EQ(readEntry(reader, "Keys.pack", kPassword), kFiles[0].second) << label;
    }
}

TEST(VxArchiveReader, DamagedArchivesAreBadArchives)
{
    const std::string sprite = "VxModelSprite.0.attributes.pack";
    struct Damage {
        const char* label;
        Encryption encryption;
        Compression compression;
        std::function<void(const std::string& path)> damage;
        const char* error; // from opening, or else from reading the entry
        // Rows that damage the sprite entry leave this field out. The name is spelled out because
        // a local struct cannot use the local variable sprite in its initialisers.
        std::string entry = "VxModelSprite.0.attributes.pack";
    };
    // Hits the middle of the stored data. For the 40000 plain stored bytes that is offset 20000.
    auto flipInData = [&](const std::string& path) {
        const auto [start, length] = entryData(path, sprite);
        flipByte(path, start + length / 2);
    };
    // Hits the last stored byte, which in an AES entry belongs to the authentication code and not
    // to the data.
    auto flipInCode = [&](const std::string& path) {
        const auto [start, length] = entryData(path, sprite);
        flipByte(path, start + length - 1);
    };
    // The first three rows damage the structure, which the constructor must refuse: a missing
    // central directory, or a local header that disagrees with it. The others leave the headers
    // intact, so opening succeeds and only reading fails. In the last row 16 + 2 skips the salt
    // and password check, and + 1 picks the second data byte; in AES counter mode a flipped bit
    // changes just the same bit of the decrypted byte.
    const std::vector<Damage> cases = {
        {"truncated", Encryption::Aes256, Compression::Deflated,
         [](const std::string& path) { writeBinary(path, readBinary(path).substr(0, 1000)); },
         "Unable to open the archive: Bad archive"},
        {"local header name", Encryption::Aes256, Compression::Deflated,
         [&](const std::string& path) { flipByte(path, localHeader(readBinary(path), sprite) + 30 + 2); },
         "Unable to open the archive: Bad archive"},
        {"local header method", Encryption::Aes256, Compression::Deflated,
         [&](const std::string& path) { flipByte(path, localHeader(readBinary(path), sprite) + 8); },
         "Unable to open the archive: Bad archive"},
        {"aes deflated data", Encryption::Aes256, Compression::Deflated, flipInData,
         "Unable to read the file: Bad archive"},
        {"aes stored data", Encryption::Aes256, Compression::Stored, flipInData,
         "Unable to read the file: Bad archive"},
        // The data intact, its authentication code (the last 10 bytes) not.
        {"aes deflated code", Encryption::Aes256, Compression::Deflated, flipInCode,
         "Unable to read the file: Bad archive"},
        {"aes stored code", Encryption::Aes256, Compression::Stored, flipInCode,
         "Unable to read the file: Bad archive"},
        {"zipcrypto stored data", Encryption::Traditional, Compression::Stored, flipInData,
         "Unable to read the file: Bad archive"},
        {"plain deflated data", Encryption::None, Compression::Deflated, flipInData,
         "Unable to read the file: Bad archive"},
        {"plain stored data", Encryption::None, Compression::Stored, flipInData,
         "Unable to read the file: Bad archive"},
        // Under 20 bytes an AES entry carries no CRC: its authentication code
        // alone shows the damage (here a changed literal, which still inflates).
        {"aes deflated small entry", Encryption::Aes256, Compression::Deflated,
         [&](const std::string& path) { flipByte(path, entryData(path, "images/7.png").first + 16 + 2 + 1); },
         "Unable to read the file: Bad archive", "images/7.png"},
    };
    for (const Damage& c : cases) {
        const std::string path = testsupport::scratchPath("damaged.zip");
        writeSample(path, c.encryption, c.compression);
        c.damage(path);
        // Stays null when the constructor throws. The error then holds the opening text, and the
        // read steps are passed over.
        std::unique_ptr<VxArchiveReader> reader;
        std::string error = errorOf([&] { reader = std::make_unique<VxArchiveReader>(path); });
        if (reader) {
            // Damage to one entry must not keep an intact one from being read.
            EXPECT_EQ(readEntry(*reader, "Keys.pack", kPassword), kFiles[0].second) << c.label;
            error = errorOf([&] { readEntry(*reader, c.entry, kPassword); });
            // The failed entry is closed: a second try fails the same way
            // instead of passing for a complete read.
            EXPECT_EQ(reader->currentEntry(), "") << c.label;
            EXPECT_EQ(errorOf([&] { readEntry(*reader, c.entry, kPassword); }), error) << c.label;
        }
        // One check serves both kinds of row: the error comes from opening if that failed, or else
        // from the first read.
        EXPECT_EQ(error, c.error) << c.label;
    }
}

TEST(VxArchiveReader, RefusesAnEntryLargerThanTheCap)
{
    const std::string path = testsupport::scratchPath("huge.zip");
    writeSample(path, Encryption::None, Compression::Deflated);
    // Claim 3.75 GiB for the sprite file, in its local header and in the
    // central directory alike.
    std::string bytes = readBinary(path);
    const std::string name = "VxModelSprite.0.attributes.pack";
    // The length is given because the text begins with zero bytes, at which a plain literal would
    // end. In little-endian order it is 0xF0000000 = 4026531840, which still fits the 32-bit size
    // field.
    const std::string huge("\x00\x00\x00\xf0", 4);
    // Offset 22 holds the uncompressed size in a local header. If only one of the two headers were
    // changed, they would disagree and opening would already fail.
    bytes.replace(localHeader(bytes, name) + 22, 4, huge);
    // The central directory follows all entries, so the last occurrence of the name lies there,
    // after 46 fixed bytes. The signature check below confirms this before offset 24, the
    // uncompressed size, is overwritten.
    const std::size_t central = bytes.rfind(name) - 46;
    ASSERT_EQ(bytes.compare(central, 4, std::string("PK\x01\x02", 4)), 0);
    bytes.replace(central + 24, 4, huge);
    writeBinary(path, bytes);

    VxArchiveReader reader(path);
    EXPECT_EQ(errorOf([&] { readEntry(reader, name, kPassword); }), "Unable to read the file: Bad archive");
    EXPECT_EQ(reader.currentEntry(), "");
}

TEST(VxArchiveReader, OpeningFailures)
{
    const std::string missing = testsupport::scratchPath("missing.zip");
    // Clears what an earlier run may have left; removing a file that does not exist is no error.
    std::filesystem::remove(missing);
    // errorOf would keep only the text, and here the error code is checked too.
    try {
        VxArchiveReader reader(missing);
        ADD_FAILURE() << "opened a missing archive";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::error_code(ENOENT, std::generic_category()));
        EXPECT_STREQ(e.what(), "Unable to open the archive: No such file or directory");
    }

    const std::string path = testsupport::scratchPath("notzip.zip");
    // A file of zero length must be refused as well, not pass for an archive without entries.
    for (const std::string& content : {std::string(), std::string("not a zip archive at all")}) {
        writeBinary(path, content);
        EXPECT_EQ(errorOf([&] { VxArchiveReader reader(path); }), "Unable to open the archive: Bad archive");
    }
}

TEST(VxArchiveReader, LibzipErrorsMapOntoFixedTexts)
{
    struct Case {
        int code;
        int systemCode;
        const char* text;
    };
    // The fixed texts follow the given prefix after a space. The read and seek rows carry an
    // errno, and there std::system_error adds its own colon and the system's text, hence the
    // double colon.
    const std::vector<Case> cases = {
        {ZIP_ER_WRONGPASSWD, 0, "Step: Error P17"},
        {ZIP_ER_NOPASSWD, 0, "Step: Error P17"},
        {ZIP_ER_NOZIP, 0, "Step: Bad archive"},
        {ZIP_ER_INCONS, 0, "Step: Bad archive"},
        {ZIP_ER_COMPRESSED_DATA, 0, "Step: Bad archive"},
        {ZIP_ER_ZLIB, -3, "Step: Bad archive"},
        {ZIP_ER_CRC, 0, "Step: Bad archive"},
        {ZIP_ER_EOF, 0, "Step: Bad archive"},
        {ZIP_ER_INVAL, 0, "Step: Invalid parameter"},
        {ZIP_ER_MEMORY, 0, "Step: Unknown error"},
        {ZIP_ER_INTERNAL, 0, "Step: Unknown error"},
        {12345, 0, "Step: Unknown error"},
        {ZIP_ER_READ, EIO, "Step:: Input/output error"},
        {ZIP_ER_SEEK, ESPIPE, "Step:: Illegal seek"},
    };
    for (const Case& c : cases) {
        try {
            // std::system_error derives from std::runtime_error, so its handler has to come first
            // or the error code would not be checked.
            throwArchiveError(c.code, c.systemCode, "Step:");
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), c.systemCode) << c.code;
            EXPECT_STREQ(e.what(), c.text) << c.code;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text) << c.code;
        }
    }
}

TEST(VxArchiveReader, PackagePasswordComesFromTheStoredText)
{
    std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
    EXPECT_EQ(password, "vX7-pl4yer:pkg!");
    eraseArchiveString(password);
    EXPECT_EQ(password, "");
    // Text that decodes to nothing gives the empty password: no password.
    EXPECT_EQ(unscrambleArchiveString(""), "");
    // Malformed input gives an empty result here and raises no exception.
    EXPECT_EQ(unscrambleArchiveString("not base64!"), "");
}

// --- Packages made by 7-Zip ------------------------------------------------

class SevenZipPackage : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        sevenZip = testsupport::findProgram("7zz");
        if (sevenZip.empty()) {
            // Skipping in SetUp also keeps the test body from running, so the paths that are still
            // empty are not used.
            GTEST_SKIP() << "7zz is not installed (scripts/install-deps.sh installs the 7zip package)";
        }
        folder = testsupport::scratchPath(std::string("7z-") + GetParam());
        // The 7zz command "a" adds to an archive that exists, so a package left by an earlier run
        // would be updated and not made anew.
        std::filesystem::remove_all(folder);
        // Output streams do not create directories, so the subfolder must exist before its file is
        // written.
        std::filesystem::create_directories(folder + "/images");
        for (const auto& [name, data] : files) {
            writeBinary(folder + "/" + name, data);
        }
        package = folder + "/data.pkg";
        // The names are relative to the folder the program runs in, so they are stored as they
        // stand in the map. The type has to be given because the .pkg suffix does not tell it.
        std::vector<std::string> arguments = {sevenZip,        "a",        "-tzip",   "-mem=AES256",
                                              "-p" + password, GetParam(), "data.pkg"};
        for (const auto& file : files) {
            arguments.push_back(file.first);
        }
        // A failed assertion in SetUp keeps the test body from running on a package that was not
        // made.
        ASSERT_EQ(testsupport::runProgram(folder, arguments), 0) << "7zz failed";
    }

    // The package password of this build.
    std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
    std::string sevenZip;
    std::string folder;
    std::string package;
    // Under 20 bytes, 7-Zip's AES entries carry no CRC for libzip either.
    std::map<std::string, std::string> files = {
        {"Keys.pack", "id\nClass Name\nvalue\nUser ID\n"},
        {"VxModelFont.0.attributes.pack", sampleBytes(50000, 3)},
        {"tiny.pack", "tiny"},
        {"empty.pack", ""},
        {"images/3.png", sampleBytes(1000, 4)},
    };
};

TEST_P(SevenZipPackage, ReadsCorrectly)
{
    VxArchiveReader reader(package);
    // Collected in a map because the program may store entries in another order than they were
    // given; only names and contents are compared.
    std::map<std::string, std::string> read;
    for (const auto& [name, data] : readAll(reader, password)) {
        read[name] = data;
    }
    EXPECT_EQ(read, files);
    EXPECT_EQ(errorOf([&] { reader.firstFile("wrong"); }), "Unable to open a file: Error P17");
}

TEST_P(SevenZipPackage, DamagedDataIsABadArchive)
{
    // An AES entry's stored data: 16 bytes of salt, 2 of password check, the
    // data, 10 bytes of authentication code.
    struct Damage {
        const char* name;
        // For tiny.pack stored without compression the entry has 16 + 2 + 4 + 10 = 32 bytes. A
        // value of 11 gives offset 21, the last of the data bytes 18 to 21.
        std::size_t fromEnd; // 0: the middle; 11: the last data byte; 1 to 10: the code
    };
    for (const Damage& damage :
         {Damage{"VxModelFont.0.attributes.pack", 0}, Damage{"VxModelFont.0.attributes.pack", 11},
          Damage{"tiny.pack", 11}, Damage{"images/3.png", 0}, Damage{"VxModelFont.0.attributes.pack", 1},
          Damage{"images/3.png", 10}}) {
        const std::string damaged = folder + "/damaged.pkg";
        // Each case starts from an intact copy, so one byte alone is damaged. Overwriting is
        // needed because the previous case left its copy behind.
        std::filesystem::copy_file(package, damaged, std::filesystem::copy_options::overwrite_existing);
        const auto [start, length] = entryData(damaged, damage.name);
        flipByte(damaged, damage.fromEnd == 0 ? start + length / 2 : start + length - damage.fromEnd);

        VxArchiveReader reader(damaged);
        EXPECT_EQ(errorOf([&] { readEntry(reader, damage.name, password); }), "Unable to read the file: Bad archive")
            << damage.name << " " << damage.fromEnd;
        EXPECT_EQ(readEntry(reader, "Keys.pack", password), files["Keys.pack"]);
    }
}

// The values are 7zz compression switches. A hyphen is not allowed in a test name, so the lambda
// puts a word in place of the switch.
INSTANTIATE_TEST_SUITE_P(Rows, SevenZipPackage, testing::Values("-mx5", "-mx0"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "-mx0" ? "stored" : "deflated";
                         });

} // namespace
