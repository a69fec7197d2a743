#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct zip;
struct zip_file;
struct zip_stat;

// The game package reader: finds, enumerates and reads whole the entries of a
// zip archive whose entries are encrypted with the package password (WinZip
// AES or traditional zip encryption), stored or deflated.
//
// Entry names are the bytes stored in the zip directory and are compared as
// such (case matters); an entry whose name ends with "/" is a directory, and
// the enumeration skips it. At any time the reader is idle or has one entry
// open for reading, named by currentEntry(); readFile() reads the open entry to
// its end and goes back to idle, and so does any error met while reading.
//
// Every failure is an exception whose text is the step's prefix ("Unable to
// open a file:", "Unable to locate the file:", "Unable to locate the first
// file:", "Unable to locate the next file:", "Unable to read the file:")
// followed by " Error P17" (wrong or missing password: a
// VxArchiveReader::WrongPassword), " Bad archive" (not a
// zip, inconsistent or damaged: a VxArchiveReader::BadArchive), " Invalid
// parameter" or " Unknown error"; a failure of the system is a
// std::system_error. A missing entry is no error.
//
// Used by one thread at a time; takes no lock.
class VxArchiveReader {
public:
    // The " Bad archive" failure. Met while reading an entry, it concerns that
    // entry's stored data: the other entries may still be sound.
    class BadArchive : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The " Error P17" failure: the password does not open the entry.
    class WrongPassword : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The largest entry readFile() reads; a larger one is a bad archive.
    static constexpr std::uint32_t kMaxEntrySize = 512u * 1024u * 1024u;

    // What an entry may inflate to, checked from the directory before any of
    // it is read: at most maxSize bytes and at most maxRatio times its stored
    // size (0: any ratio).
    struct InflationBound {
        std::uint64_t maxSize;
        std::uint64_t maxRatio;
    };

    // Opens the archive, checking its consistency. A file that cannot be
    // opened gives a std::system_error "Unable to open the archive"; one that
    // is no sound zip archive the runtime error "Unable to open the archive:"
    // followed by " Bad archive".
    explicit VxArchiveReader(const std::string& path);
    // Closes the open entry, if any, and the archive.
    virtual ~VxArchiveReader();
    VxArchiveReader(const VxArchiveReader&) = delete;
    VxArchiveReader& operator=(const VxArchiveReader&) = delete;

    // Opens the entry the reader is positioned on, without a password when the
    // password is empty.
    void openCurrentFile(const std::string& password);
    // Makes the named entry current and open; false when there is none. The
    // entry that is already open stays open at its read position.
    bool locateFile(const std::string& name, const std::string& password);
    // Opens the first entry that is not a directory and returns its name; the
    // empty text when there is none.
    std::string firstFile(const std::string& password);
    // Opens the next entry that is not a directory and returns its name; the
    // empty text at the end of the directory (the open entry then stays open).
    std::string nextFile(const std::string& password);
    // As firstFile() and nextFile(), from the directory alone: the reader
    // moves onto the entry and gives its name without opening it, so that no
    // key is derived for an entry that is not read. The open entry, if any,
    // is closed on the way; at the end the reader stays where it was.
    std::string firstFileName();
    std::string nextFileName();
    // Reads the named entry whole into a new buffer; false when there is no
    // such entry. An empty entry gives true, no buffer and size 0. A WinZip
    // AES entry, stored or deflated, is decrypted and authenticated in one
    // pass: a wrong authentication code rejects it as a bad archive.
    // With a bound, an entry that would inflate beyond it is a bad archive
    // ("inflates to N bytes from M").
    bool readFile(const std::string& name, std::unique_ptr<char[]>& buffer, std::uint32_t& size,
                  const std::string& password, const InflationBound* bound = nullptr);

    // The name of the open entry; empty when idle.
    const std::string& currentEntry() const { return current; }

    // What readFile() asks, every megabyte or so of an entry, whether the
    // reading is to stop; when it answers true, readFile() throws
    // VxLoadingStopped and the reader goes back to idle. Nothing by default.
    void setStopCheck(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

private:
    std::string entryName(const char* prefix);
    void closeEntry();
    [[noreturn]] void failRead(int code, int systemCode);
    bool dataAuthenticated(const std::string& password);
    // Moves onto the next entry that is not a directory; its name, or the
    // empty text at the end (the position then stays).
    std::string stepToNextFile(const char* prefix);
    // readFile() of the open entry at the position.
    std::unique_ptr<char[]> readOpenEntry(const struct zip_stat& st, const std::string& password);
    // readFile() of a WinZip AES entry at the position, stored or deflated.
    std::unique_ptr<char[]> readAesEntry(const struct zip_stat& st, const std::string& password);
    // Throws VxLoadingStopped, back to idle, when the stop check says so.
    void stopWhenAsked();

    zip* archive = nullptr;
    // The open entry and its name; null and empty when idle.
    zip_file* file = nullptr;
    std::string current;
    // The directory position: the entry the last locate or enumeration step
    // landed on.
    std::uint64_t position = 0;
    std::uint64_t entryCount = 0;
    // Stored name to the first entry of that name.
    std::unordered_map<std::string, std::uint64_t> entryIndex;
    std::function<bool()> m_stopped;
};

// Raises the exception for a libzip error code (ZIP_ER_...) met in the step
// named by the prefix; systemCode is the error's errno for system errors.
[[noreturn]] void throwArchiveError(int code, int systemCode, const std::string& prefix);

// The package password derived from its stored text (base64, unscrambled with
// the table vxformat::kPackagePasswordTable). The result is a secret: erase it
// with eraseArchiveString() once used, and never log it or the stored text.
std::string unscrambleArchiveString(const std::string& storedText);

// Overwrites the text with zeros and empties it.
void eraseArchiveString(std::string& text);
