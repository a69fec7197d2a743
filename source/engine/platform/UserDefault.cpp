/*
 * Keeps the settings as strings in one map, filled from an XML file when the instance is made and
 * written back as a whole by `flush`. The typed getters fetch a copy of the text through `lookup`
 * and parse it; the typed setters format their value and end in `setStringForKey`. Changes reach
 * the disk only through `flush`. It first turns the map into XML text under `_mutex`, then does
 * the slow file work under a second lock, so getters and setters do not wait for the disk. A
 * separate mutex guards the creation and destruction of the instance.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefaultRoot";
const char* const kEntryName = "entry";
const char* const kKeyAttribute = "key";
// Values are element text read back verbatim: white space kept, line ends untouched.
constexpr unsigned int kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

// Guards `gInstance` itself, not the values in it. The plain pointer handed out by `getInstance`
// is valid only until `destroyInstance`.
std::mutex gInstanceMutex;
std::unique_ptr<UserDefault> gInstance;

// Writes all of `data` to `fd`, retrying interrupted and partial writes.
bool writeAll(int fd, const std::string& data)
{
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // A write may take only part of the data: of 10 bytes it may accept 4, and the next round
        // then offers the remaining 6.
        ssize_t n = ::write(fd, cursor, left);
        if (n < 0) {
            // A signal came before any byte was taken, so the same range is offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        cursor += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path)
{
    // The slash stays in the result: "/a/b.xml" gives "/a/", and a bare "b.xml" gives ".".
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Moves an unreadable settings file out of the way under a free name; returns that name or "".
// Whether the path names a regular file (through links) or nothing at all.
bool isRegularOrMissing(const std::string& path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0) {
        // A missing file is fine because `flush` can create it. Any other failure, such as a
        // folder that may not be searched, counts as unusable.
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}

std::string keepAside(const std::string& path)
{
    std::string aside = path + ".corrupt";
    // Tries ".corrupt", then ".corrupt-1" and so on, so that earlier kept files survive. The
    // search ends at ".corrupt-999", which the rename replaces if it exists.
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0 && n < 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
    }
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

} // namespace

UserDefault::UserDefault()
{
    // No lock is needed here, as no other thread can reach the object before the constructor
    // returns.
    load();
}

UserDefault* UserDefault::getInstance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) {
        gInstance.reset(new UserDefault());
    }
    return gInstance.get();
}

void UserDefault::destroyInstance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    gInstance.reset();
}

std::string UserDefault::getXMLFilePath()
{
    std::string dir = FileUtils::getInstance()->getWritablePath();
    // The two parts are joined without a separator, so the writable path has to end in a slash. An
    // empty result tells callers that there is no place for the file.
    return dir.empty() ? std::string() : dir + kFileName;
}

bool UserDefault::isXMLFileExist()
{
    std::string path = getXMLFilePath();
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

bool UserDefault::deleteXMLFile()
{
    std::string path = getXMLFilePath();
    // A file that is already gone counts as deleted. `errno` is looked at only after `remove` has
    // failed.
    return !path.empty() && (std::remove(path.c_str()) == 0 || errno == ENOENT);
}

void UserDefault::load()
{
    std::string path = getXMLFilePath();
    if (path.empty()) {
        log("[UserDefault] no per-user data folder; settings are not kept");
        return;
    }
    if (::access(path.c_str(), F_OK) != 0) {
        return; // first run
    }
    // This has to come before the parser opens the path, since opening a pipe for reading can
    // block until a writer appears. The flag makes every later `flush` of this instance return
    // false at once.
    if (!isRegularOrMissing(path)) {
        log("[UserDefault] settings file %s is not a regular file; playing without saved progress", path.c_str());
        _unusable = true;
        return;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str(), kParseOptions);
    pugi::xml_node root = doc.child(kRootName);
    if (!result || !root) {
        const char* reason = !result ? result.description() : "no settings root element";
        // Left in place, the damaged file would be overwritten by the next `flush`. `_unusable`
        // stays false, so a fresh file can be saved under the usual name.
        std::string aside = keepAside(path);
        if (aside.empty()) {
            log("[UserDefault] settings file %s is unreadable (%s) and could not be moved aside; starting from "
                "defaults",
                path.c_str(), reason);
        } else {
            log("[UserDefault] settings file %s is unreadable (%s); kept as %s, starting from defaults", path.c_str(),
                reason, aside.c_str());
        }
        return;
    }
    for (pugi::xml_node entry = root.child(kEntryName); entry; entry = entry.next_sibling(kEntryName)) {
        pugi::xml_attribute key = entry.attribute(kKeyAttribute);
        // Entries without a key are skipped. When a key occurs twice, the later entry wins.
        if (key) {
            _values[key.value()] = entry.text().get();
        }
    }
}

bool UserDefault::flush()
{
    if (_unusable) {
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    {
        // Held only while the map is copied into the document, and released before any file is
        // touched.
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& [key, value] : _values) {
            pugi::xml_node entry = root.append_child(kEntryName);
            entry.append_attribute(kKeyAttribute).set_value(key.c_str());
            // An empty value is written as an entry without text, which `load` reads back as "".
            // The key thus stays present, and getters do not fall back to their default.
            if (!value.empty()) {
                entry.append_child(pugi::node_pcdata).set_value(value.c_str());
            }
        }
    }
    // Collects the XML in memory, so that the file is written by `writeAll` with every error seen.
    struct StringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);

    // One writer at a time: every flush goes through the same temporary file.
    static std::mutex fileMutex;
    std::lock_guard<std::mutex> fileLock(fileMutex);
    std::string path = getXMLFilePath();
    if (path.empty()) {
        log("[UserDefault] no per-user data folder; settings not saved");
        return false;
    }
    // Checked anew at each save because the path may have changed since `load`, and the rename
    // below would replace whatever special file stands there.
    if (!isRegularOrMissing(path)) {
        log("[UserDefault] settings file %s is not a regular file; settings not saved", path.c_str());
        return false;
    }
    // Write beside the file, make it durable, then replace the file in one step.
    std::string temporary = path + ".tmp";
    // O_TRUNC drops what an interrupted save may have left. The file lies in the same folder as
    // the target, so the rename stays within one directory. Mode 0600 keeps a newly created file
    // private to its owner.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("[UserDefault] cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // a file with missing contents.
    bool written = writeAll(fd, writer.text) && ::fsync(fd) == 0;
    // Saved now because `close` may change `errno` before the message is logged.
    int savedErrno = errno;
    // `close` stands first so that it runs even after a failed write. Its own failure also counts,
    // as it can report a late write error.
    written = ::close(fd) == 0 && written;
    if (!written) {
        log("[UserDefault] cannot write %s: %s", temporary.c_str(), std::strerror(savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        log("[UserDefault] cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The settings file is already replaced here, so a folder that cannot be opened does not turn
    // the save into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Copies the value out under the lock, since another thread may change or erase the entry
// afterwards. The result tells a missing key from a stored ""; for a missing key `value` is left
// alone.
bool UserDefault::lookup(const std::string& key, std::string* value) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) {
        return false;
    }
    *value = it->second;
    return true;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    std::string value;
    return lookup(key, &value) ? value : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const
{
    std::string value;
    if (!lookup(key, &value)) {
        return defaultValue;
    }
    // Reads the leading number: "12abc" gives 12, and text without digits gives 0, not the
    // default. Parsing in a wider type lets the checks below clamp, so "3000000000" gives
    // 2147483647.
    long long n = std::strtoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX) {
        return INT_MAX;
    }
    if (n < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(n);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const
{
    std::string value;
    // Only the exact text "true" is true. Other stored text, such as "1" or "TRUE", reads as false
    // and not as the default.
    return lookup(key, &value) ? value == "true" : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const
{
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const
{
    std::string value;
    if (!lookup(key, &value)) {
        return defaultValue;
    }
    // Locale-independent, like the writer; text that is no number reads as 0.
    double d = 0.0;
    const char* begin = value.c_str();
    // `from_chars` accepts neither leading blanks nor a plus sign, so both are skipped by hand: "
    // +1.5" reads as 1.5.
    while (*begin == ' ' || *begin == '\t') {
        ++begin;
    }
    if (*begin == '+') {
        ++begin;
    }
    // On failure `d` keeps its 0.0, also for a number out of range such as "1e999". Text after the
    // number is ignored.
    std::from_chars(begin, value.c_str() + value.size(), d);
    return d;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    setStringForKey(key, std::to_string(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    char text[32];
    // Gives the shortest text that reads back as the same float, so 0.1f is stored as "0.1". No
    // terminator is written, hence the string is built up to `end`.
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    setStringForKey(key, std::string(text, end));
}

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    char text[32];
    // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer always suffices.
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    setStringForKey(key, std::string(text, end));
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A missing key is no error. The entry leaves the file at the next `flush`, which writes the
    // whole map anew.
    _values.erase(key);
}

std::size_t UserDefault::keyCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.size();
}

} // namespace engine
