/*
 * Finds files by name along a list of search folders, reads them whole, and says in words why a
 * path cannot be read. The getters go through fullPathForFilename to readWholeFile and give an
 * empty result on failure, while whyUnreadable keeps the reason. The code also picks and creates
 * the folder for written data. _mutex guards the search paths and the writable path, and is held
 * only to copy or change them, not during file access.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

std::mutex gInstanceMutex;
std::unique_ptr<FileUtils> gInstance;

// An empty path stays empty; a slash added to it would mean the root folder.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string workingDirectory()
{
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too small, so it doubles, from 4096 to 8192 and on; another error
    // gives an empty string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return withTrailingSlash(buffer.data());
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when a relative name has a ".." component.
bool climbsUp(const std::string& name)
{
    std::size_t start = 0;
    // The bound includes size() so that an empty last part, as in "a/", is a valid step. Whole
    // parts are compared, so "a/../b" climbs and "..a" does not.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

FileUtils::FileUtils() : _searchPaths{workingDirectory()} {}

FileUtils* FileUtils::getInstance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) {
        gInstance.reset(new FileUtils());
    }
    return gInstance.get();
}

void FileUtils::destroyInstance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    // Pointers from getInstance dangle from here on, and the next call makes a new object with
    // default paths.
    gInstance.reset();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) {
        return std::string();
    }
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    if (climbsUp(filename)) {
        return std::string();
    }
    // Works on a copy, so another thread may change the list meanwhile. With folders /a/ and /b/,
    // x.png is tried as /a/x.png, then /b/x.png, and the first hit wins.
    for (const std::string& dir : getSearchPaths()) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

bool FileUtils::isPlainRelativePath(const std::string& name)
{
    return !name.empty() && name[0] != '/' && !climbsUp(name);
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

// Fills text when it is given, otherwise bytes, so one of them must not be null. The output must
// arrive empty: the sized read overwrites, the chunks append. Returns 0 or an error number; after
// a failure the output may hold a part.
int FileUtils::readWholeFile(const std::string& path, std::string* text, std::vector<unsigned char>* bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return errno;
    }
    // The error number of a failed read, taken before anything else can set
    // another.
    const auto failure = [file] { return std::ferror(file) ? (errno != 0 ? errno : EIO) : 0; };
    // A regular file is read in one go into room for its size; whatever it
    // holds beyond that (it grew meanwhile), and any other file, in chunks.
    struct stat status;
    // A size of 0 goes to the chunks as well, since files under /proc report 0 yet hold text.
    if (::fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const std::size_t expected = static_cast<std::size_t>(status.st_size);
        std::size_t n;
        // Cleared so that failure() cannot report an error left by an earlier call.
        errno = 0;
        if (text) {
            text->resize(expected);
            n = std::fread(text->data(), 1, expected, file);
            text->resize(n);
        } else {
            bytes->resize(expected);
            n = std::fread(bytes->data(), 1, expected, file);
            bytes->resize(n);
        }
        // A short count without a stream error means the file shrank, and what was read counts as
        // success.
        if (n < expected) {
            const int error = failure();
            std::fclose(file);
            return error;
        }
    }
    char chunk[65536];
    int error = 0;
    for (;;) {
        errno = 0;
        std::size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (text) {
            text->append(chunk, n);
        } else {
            bytes->insert(bytes->end(), chunk, chunk + n);
        }
        // A short chunk is the end or an error: 70000 bytes from a pipe come as 65536 and 4464.
        if (n < sizeof(chunk)) {
            error = failure();
            break;
        }
    }
    std::fclose(file);
    return error;
}

// An empty answer means readable. With contents the whole file is read; without, it is only
// opened, so an error in the reading itself stays unseen.
std::string FileUtils::whyUnreadable(const std::string& path, std::string* contents)
{
    if (contents) {
        contents->clear();
        const int error = readWholeFile(path, contents, nullptr);
        if (error != 0) {
            contents->clear();
            return cannotRead(path, error);
        }
        return std::string();
    }
    // Opened without waiting for a writer, should it be a pipe; a folder
    // opens too, and is told as the reading of it would fail.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return cannotRead(path, errno);
    }
    struct stat status;
    const bool folder = ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(descriptor);
    return folder ? cannotRead(path, EISDIR) : std::string();
}

std::string FileUtils::cannotRead(const std::string& path, int error)
{
    return "cannot read " + path + ": " + std::strerror(error);
}

std::string FileUtils::cannotWrite(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
}

std::string FileUtils::whyNoFileIn(const std::string& folder, const std::string& name)
{
    const std::string path = withTrailingSlash(folder) + name;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        return error == ENOENT ? "it has no " + name : cannotRead(path, error);
    }
    const std::string unreadable = whyUnreadable(path);
    if (!unreadable.empty()) {
        return unreadable;
    }
    // What opens but is no regular file, such as a device, is told as missing; a folder was
    // already reported above.
    return S_ISREG(status.st_mode) ? std::string() : "it has no " + name;
}

Data FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    std::vector<unsigned char> bytes;
    if (path.empty() || readWholeFile(path, nullptr, &bytes) != 0) {
        return Data();
    }
    return Data(std::move(bytes));
}

// An empty string stands for a missing file, a failed read and an empty file alike.
std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    std::string text;
    if (path.empty() || readWholeFile(path, &text, nullptr) != 0) {
        return std::string();
    }
    return text;
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> resolved;
    for (const std::string& p : paths) {
        // Relative entries are fixed to the working directory of this moment: if that is /srv/,
        // data becomes /srv/data/ and an empty entry /srv/.
        resolved.push_back(withTrailingSlash(isAbsolutePath(p) ? p : workingDirectory() + p));
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = std::move(resolved);
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string resolved = withTrailingSlash(isAbsolutePath(path) ? path : workingDirectory() + path);
    std::lock_guard<std::mutex> lock(_mutex);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), resolved);
    } else {
        _searchPaths.push_back(resolved);
    }
}

std::string FileUtils::defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory specification ignores relative values.
    if (xdg && xdg[0] == '/') {
        return withTrailingSlash(xdg) + "vxplayer/";
    }
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] == '/' ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid())) {
            if (pw->pw_dir && pw->pw_dir[0] == '/') {
                homeDir = pw->pw_dir;
            }
        }
    }
    if (homeDir.empty()) {
        return std::string();
    }
    return withTrailingSlash(homeDir) + ".local/share/vxplayer/";
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        path = _writablePath;
    }
    if (path.empty()) {
        path = defaultWritablePath();
    }
    // The folder is created on request, at each call, so an empty answer means that none can be
    // had.
    if (path.empty() || !createDirectories(path)) {
        return std::string();
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::string resolved =
        path.empty() ? path : withTrailingSlash(isAbsolutePath(path) ? path : workingDirectory() + path);
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = resolved;
}

bool FileUtils::createDirectories(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::string partial;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // For /a/b/ the prefixes are an empty one, which is skipped, then /a and /a/b, so each
        // parent exists before its child.
        partial = path.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        start = end + 1;
    }
    struct stat st;
    // EEXIST above also comes for a plain file of that name, so only this check proves that a
    // folder stands there.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::executableFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for it.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return ".";
    }
    path[length] = '\0';
    const std::string whole(path);
    const std::size_t slash = whole.rfind('/');
    // /opt/app gives /opt without a trailing slash, and /app gives the root folder itself.
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : whole.substr(0, slash));
}

} // namespace engine
