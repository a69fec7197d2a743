#include "core/VxArchiveReader.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "VxFormatConstants.h"
#include "core/VxLoadingStopped.h"
#include "engine/base/Base64.h"

namespace {

// Bytes asked of libzip per read.
constexpr zip_uint64_t kReadChunk = 16384;
// Reads of kReadChunk between two looks at the stop check: a megabyte.
constexpr unsigned kReadsBetweenStopChecks = 64;
// The most bytes inflated at once, between two looks at the stop check.
constexpr std::uint64_t kInflateSlice = std::uint64_t{8} << 20;

bool isAes(const zip_stat_t& st)
{
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
           (st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192 ||
            st.encryption_method == ZIP_EM_AES_256);
}

bool isDirectoryName(const std::string& name)
{
    return !name.empty() && name.back() == '/';
}

[[noreturn]] void throwZipError(const zip_error_t* error, const std::string& prefix)
{
    throwArchiveError(zip_error_code_zip(error), zip_error_code_system(error), prefix);
}

} // namespace

void throwArchiveError(int code, int systemCode, const std::string& prefix)
{
    switch (code) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        throw VxArchiveReader::WrongPassword(prefix + " Error P17");
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_OPNOTSUPP:
    case ZIP_ER_EXISTS: // two entries of one name, refused by the consistency check
        throw VxArchiveReader::BadArchive(prefix + " Bad archive");
    case ZIP_ER_INVAL:
        throw std::runtime_error(prefix + " Invalid parameter");
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const bool systemError = zip_error_system_type(&error) == ZIP_ET_SYS;
    zip_error_fini(&error);
    if (systemError) {
        throw std::system_error(systemCode != 0 ? systemCode : EIO, std::generic_category(), prefix);
    }
    throw std::runtime_error(prefix + " Unknown error");
}

VxArchiveReader::VxArchiveReader(const std::string& path)
{
    static const char* const kPrefix = "Unable to open the archive";
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (source) {
        // The consistency checks compare every local header with the central
        // directory, so a damaged header is reported as a bad archive rather
        // than as a wrong password later on.
        archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!archive) {
            zip_source_free(source);
        }
    }
    if (!archive) {
        const int code = zip_error_code_zip(&error);
        const int systemCode = zip_error_code_system(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOENT) {
            throw std::system_error(ENOENT, std::generic_category(), kPrefix);
        }
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_TELL) {
            throw std::system_error(systemCode != 0 ? systemCode : EIO, std::generic_category(), kPrefix);
        }
        throwArchiveError(code, systemCode, std::string(kPrefix) + ":");
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    entryCount = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    entryIndex.reserve(entryCount);
    for (std::uint64_t i = 0; i < entryCount; ++i) {
        // The raw bytes: libzip's own name lookup compares converted names.
        if (const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW)) {
            entryIndex.emplace(name, i);
        }
    }
}

VxArchiveReader::~VxArchiveReader()
{
    closeEntry();
    zip_discard(archive);
}

void VxArchiveReader::closeEntry()
{
    if (file) {
        zip_fclose(file);
        file = nullptr;
    }
    current.clear();
}

void VxArchiveReader::openCurrentFile(const std::string& password)
{
    static const char* const kPrefix = "Unable to open a file:";
    closeEntry();
    if (position >= entryCount) {
        throwArchiveError(ZIP_ER_INVAL, 0, kPrefix);
    }
    std::string name = entryName(kPrefix);
    file = zip_fopen_index_encrypted(archive, position, 0, password.empty() ? nullptr : password.c_str());
    if (!file) {
        throwZipError(zip_get_error(archive), kPrefix);
    }
    current = std::move(name);
}

std::string VxArchiveReader::entryName(const char* prefix)
{
    const char* name = zip_get_name(archive, position, ZIP_FL_ENC_RAW);
    if (!name) {
        throwZipError(zip_get_error(archive), prefix);
    }
    return name;
}

bool VxArchiveReader::locateFile(const std::string& name, const std::string& password)
{
    if (!current.empty() && current == name) {
        return true;
    }
    closeEntry();
    const auto found = entryIndex.find(name);
    if (found == entryIndex.end()) {
        return false;
    }
    position = found->second;
    openCurrentFile(password);
    return true;
}

std::string VxArchiveReader::firstFile(const std::string& password)
{
    static const char* const kPrefix = "Unable to locate the first file:";
    position = 0;
    if (entryCount == 0) {
        return std::string();
    }
    std::string name = entryName(kPrefix);
    if (isDirectoryName(name)) {
        return nextFile(password);
    }
    openCurrentFile(password);
    return name;
}

std::string VxArchiveReader::nextFile(const std::string& password)
{
    std::string name = stepToNextFile("Unable to locate the next file:");
    if (!name.empty()) {
        openCurrentFile(password);
    }
    return name;
}

std::string VxArchiveReader::stepToNextFile(const char* prefix)
{
    // Directory entries are skipped, however many follow each other.
    for (;;) {
        if (position + 1 >= entryCount) {
            // The end: the reader stays on the last entry, open or not.
            return std::string();
        }
        ++position;
        std::string name = entryName(prefix);
        if (!isDirectoryName(name)) {
            return name;
        }
    }
}

std::string VxArchiveReader::firstFileName()
{
    closeEntry();
    position = 0;
    if (entryCount == 0) {
        return std::string();
    }
    std::string name = entryName("Unable to locate the first file:");
    return isDirectoryName(name) ? nextFileName() : name;
}

std::string VxArchiveReader::nextFileName()
{
    std::string name = stepToNextFile("Unable to locate the next file:");
    if (!name.empty()) {
        // The open entry is no longer the one the reader is on.
        closeEntry();
    }
    return name;
}

void VxArchiveReader::stopWhenAsked()
{
    if (m_stopped && m_stopped()) {
        closeEntry();
        throw VxLoadingStopped();
    }
}

void VxArchiveReader::failRead(int code, int systemCode)
{
    // Back to idle: a later read of the entry starts again from its beginning.
    closeEntry();
    throwArchiveError(code, systemCode, "Unable to read the file:");
}

bool VxArchiveReader::readFile(const std::string& name, std::unique_ptr<char[]>& buffer, std::uint32_t& size,
                               const std::string& password, const InflationBound* bound)
{
    buffer.reset();
    size = 0;
    if (current.empty() || current != name) {
        closeEntry();
        const auto found = entryIndex.find(name);
        if (found == entryIndex.end()) {
            return false;
        }
        position = found->second;
    }
    zip_stat_t st;
    if (zip_stat_index(archive, position, 0, &st) < 0) {
        const zip_error_t* error = zip_get_error(archive);
        failRead(zip_error_code_zip(error), zip_error_code_system(error));
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntrySize) {
        failRead(ZIP_ER_INCONS, 0);
    }
    if (bound != nullptr) {
        const std::uint64_t stored = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size;
        if (st.size > bound->maxSize || (bound->maxRatio != 0 && st.size / bound->maxRatio > stored)) {
            closeEntry();
            throw BadArchive("refused: it inflates to " + std::to_string(st.size) + " bytes from " +
                             std::to_string(stored) + ", beyond " + std::to_string(bound->maxSize) + " bytes or " +
                             std::to_string(bound->maxRatio) + " times its stored size");
        }
    }
    std::unique_ptr<char[]> data;
    if (isAes(st) && (st.valid & ZIP_STAT_COMP_METHOD) &&
        (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE)) {
        // Read from its start in one pass, whatever was open.
        closeEntry();
        data = readAesEntry(st, password);
    } else {
        if (!file) {
            openCurrentFile(password);
        }
        data = readOpenEntry(st, password);
    }
    closeEntry();
    buffer = std::move(data);
    size = static_cast<std::uint32_t>(st.size);
    return true;
}

std::unique_ptr<char[]> VxArchiveReader::readOpenEntry(const struct zip_stat& st, const std::string& password)
{
    const std::uint64_t expected = st.size;
    std::unique_ptr<char[]> data(expected > 0 ? new char[expected] : nullptr);

    std::uint64_t total = 0;
    for (unsigned reads = 1;; ++reads) {
        if (reads % kReadsBetweenStopChecks == 0) {
            stopWhenAsked();
        }
        // Past the expected size, one more byte is asked for: the read that
        // reports the end also runs libzip's checks.
        char extra = 0;
        char* target = total < expected ? data.get() + total : &extra;
        const zip_uint64_t wanted = total < expected ? std::min(kReadChunk, expected - total) : 1;
        const zip_int64_t n = zip_fread(file, target, wanted);
        if (n == 0) {
            break;
        }
        if (n > 0) {
            if (total >= expected) {
                failRead(ZIP_ER_INCONS, 0); // longer than its directory entry says
            }
            total += static_cast<std::uint64_t>(n);
            continue;
        }
        const zip_error_t* error = zip_file_get_error(file);
        const int code = zip_error_code_zip(error);
        // libzip takes the zero CRC of a WinZip AES entry of version 2 (which
        // carries no CRC; 7-Zip writes them) for a real one and reports a
        // mismatch once all the data is through. Such an entry is sound when
        // its authentication code matches.
        const bool zeroCrcOfAes =
            code == ZIP_ER_CRC && total == expected && isAes(st) && (st.valid & ZIP_STAT_CRC) && st.crc == 0;
        if (zeroCrcOfAes && dataAuthenticated(password)) {
            break;
        }
        failRead(code, zip_error_code_system(error));
    }
    if (total != expected) {
        failRead(ZIP_ER_INCONS, 0);
    }
    // Without a CRC the authentication code is all that vouches for the data,
    // and libzip leaves it unchecked when inflating ends before it.
    if (isAes(st) && !(st.valid & ZIP_STAT_CRC) && !dataAuthenticated(password)) {
        failRead(ZIP_ER_CRC, 0);
    }
    return data;
}

namespace {

// A libzip source freed (and closed when open) however the scope is left.
struct SourceDeleter {
    void operator()(zip_source_t* source) const
    {
        zip_source_close(source);
        zip_source_free(source);
    }
};
using SourceHolder = std::unique_ptr<zip_source_t, SourceDeleter>;

// True when libzip's CRC check over a stored entry's data, and nothing else,
// failed: it only runs once the data is through, and so after the
// authentication code matched. It then shows the CRC it computed, which
// differs from the directory's.
bool onlyTheCrcFailed(zip_source_t* source, const zip_stat_t& st)
{
    zip_stat_t computed;
    return zip_source_stat(source, &computed) == 0 && (computed.valid & ZIP_STAT_CRC) && (st.valid & ZIP_STAT_CRC) &&
           computed.crc != st.crc;
}

[[noreturn]] void failEntryData(int code)
{
    throwArchiveError(code, 0, "Unable to read the file:");
}

// The data of a stored entry, exactly as long as the directory says.
std::unique_ptr<char[]> storedData(const std::vector<char>& stored, const zip_stat_t& st)
{
    if (stored.size() != st.size) {
        failEntryData(ZIP_ER_INCONS);
    }
    std::unique_ptr<char[]> data(st.size > 0 ? new char[st.size] : nullptr);
    std::copy(stored.begin(), stored.end(), data.get());
    return data;
}

// The inflated data of a deflated entry: exactly as long as the directory
// says, and of its CRC when the directory gives one (a WinZip AES entry of
// version 2 gives 0: none). Inflated in slices, between which the stop check
// is asked.
std::unique_ptr<char[]> inflatedData(std::vector<char>& stored, const zip_stat_t& st,
                                     const std::function<void()>& stopWhenAsked)
{
    // One byte more than expected shows data longer than its entry says.
    std::unique_ptr<char[]> data(new char[st.size + 1]);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        failEntryData(ZIP_ER_ZLIB);
    }
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    const bool checkCrc = (st.valid & ZIP_STAT_CRC) && st.crc != 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    stream.next_in = reinterpret_cast<Bytef*>(stored.data());
    stream.avail_in = static_cast<uInt>(stored.size());
    const std::uint64_t room = st.size + 1;
    int result = Z_OK;
    while (result == Z_OK) {
        stopWhenAsked();
        const std::uint64_t done = stream.total_out;
        const std::uint64_t slice = std::min(room - done, kInflateSlice);
        stream.next_out = reinterpret_cast<Bytef*>(data.get() + done);
        stream.avail_out = static_cast<uInt>(slice);
        result = inflate(&stream, slice == room - done ? Z_FINISH : Z_NO_FLUSH);
        if (checkCrc) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data.get() + done),
                        static_cast<uInt>(std::min<std::uint64_t>(stream.total_out, st.size) -
                                          std::min<std::uint64_t>(done, st.size)));
        }
    }
    const std::uint64_t produced = stream.total_out;
    if (result == Z_DATA_ERROR) {
        failEntryData(ZIP_ER_COMPRESSED_DATA);
    }
    if (result != Z_STREAM_END || produced != st.size) {
        failEntryData(ZIP_ER_INCONS);
    }
    if (checkCrc && crc != st.crc) {
        failEntryData(ZIP_ER_CRC);
    }
    if (st.size == 0) {
        data.reset();
    }
    return data;
}

} // namespace

std::unique_ptr<char[]> VxArchiveReader::readAesEntry(const struct zip_stat& st, const std::string& password)
{
    static const char* const kOpenPrefix = "Unable to open a file:";
    // The data still compressed: decrypted, and authenticated at its end by
    // libzip (a mismatch is its CRC error); inflated here.
    zip_set_default_password(archive, password.empty() ? nullptr : password.c_str());
    SourceHolder source(zip_source_zip(archive, archive, position, 0, 0, -1));
    zip_set_default_password(archive, nullptr);
    if (!source) {
        throwZipError(zip_get_error(archive), kOpenPrefix);
    }
    if (zip_source_open(source.get()) < 0) {
        throwZipError(zip_source_error(source.get()), kOpenPrefix);
    }
    const std::uint64_t limit = std::min<std::uint64_t>((st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size,
                                                        std::uint64_t(kMaxEntrySize) + kReadChunk);
    std::vector<char> stored;
    stored.reserve(limit);
    char chunk[kReadChunk];
    for (unsigned reads = 1;; ++reads) {
        if (reads % kReadsBetweenStopChecks == 0) {
            stopWhenAsked();
        }
        const zip_int64_t n = zip_source_read(source.get(), chunk, sizeof chunk);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            const zip_error_t* error = zip_source_error(source.get());
            const int code = zip_error_code_zip(error);
            // A stored entry keeps libzip's CRC check, which the zero CRC of
            // a WinZip AES entry of version 2 fails once its data is through.
            const bool zeroCrc = (st.valid & ZIP_STAT_CRC) && st.crc == 0;
            if (code == ZIP_ER_CRC && st.comp_method == ZIP_CM_STORE && zeroCrc && onlyTheCrcFailed(source.get(), st)) {
                break;
            }
            throwArchiveError(code, zip_error_code_system(error), "Unable to read the file:");
        }
        if (stored.size() + static_cast<std::uint64_t>(n) > limit) {
            failEntryData(ZIP_ER_INCONS);
        }
        stored.insert(stored.end(), chunk, chunk + n);
    }
    return st.comp_method == ZIP_CM_STORE ? storedData(stored, st)
                                          : inflatedData(stored, st, [this] { stopWhenAsked(); });
}

bool VxArchiveReader::dataAuthenticated(const std::string& password)
{
    // The entry's data is read again still compressed, that is decrypted and
    // authenticated only, to its end; the authentication code is checked there.
    // A stored entry keeps libzip's CRC check on this path, which runs only
    // after the authentication code matched: the CRC it computed then shows in
    // the source's stat.
    zip_stat_t stored;
    if (zip_stat_index(archive, position, 0, &stored) < 0) {
        return false;
    }
    zip_set_default_password(archive, password.empty() ? nullptr : password.c_str());
    zip_source_t* source = zip_source_zip(archive, archive, position, 0, 0, -1);
    zip_set_default_password(archive, nullptr);
    if (!source) {
        return false;
    }
    bool authenticated = false;
    if (zip_source_open(source) == 0) {
        char chunk[kReadChunk];
        zip_int64_t n;
        while ((n = zip_source_read(source, chunk, sizeof chunk)) > 0) {
        }
        if (n == 0) {
            authenticated = true;
        } else if (zip_error_code_zip(zip_source_error(source)) == ZIP_ER_CRC) {
            zip_stat_t computed;
            authenticated = zip_source_stat(source, &computed) == 0 && (computed.valid & ZIP_STAT_CRC) &&
                            (stored.valid & ZIP_STAT_CRC) && computed.crc != stored.crc;
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    return authenticated;
}

std::string unscrambleArchiveString(const std::string& storedText)
{
    std::vector<unsigned char> decoded = engine::base64Decode(storedText);
    std::string password(decoded.size(), '\0');
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        password[i] = static_cast<char>(decoded[i] ^ vxformat::kPackagePasswordTable[i % 8]);
        // The decoded bytes are as good as the password.
        static_cast<volatile unsigned char&>(decoded[i]) = 0;
    }
    return password;
}

void eraseArchiveString(std::string& text)
{
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = 0;
    }
    text.clear();
}
