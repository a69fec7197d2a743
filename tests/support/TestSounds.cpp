#include "support/TestSounds.h"
#include "support/TestPaths.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace testsupport {

namespace {

void put16(std::vector<char>& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

void putTag(std::vector<char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool writeToneWav(const std::string& path, double seconds, double frequency, int sampleRate)
{
    const uint32_t samples = static_cast<uint32_t>(seconds * sampleRate);
    const uint32_t dataBytes = samples * 2;
    std::vector<char> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * 2);
    put16(out, 2);  // bytes per frame
    put16(out, 16); // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    const double step = 2.0 * M_PI * frequency / sampleRate;
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(12000.0 * std::sin(step * i)))));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool encodeSound(const std::string& wavPath, const std::string& outPath)
{
    const auto endsWith = [&](const char* extension) {
        const std::size_t length = std::strlen(extension);
        return outPath.size() >= length && outPath.compare(outPath.size() - length, length, extension) == 0;
    };
    std::string command;
    if (endsWith(".mp3")) {
        command = "lame --quiet '" + wavPath + "' '" + outPath + "'";
    } else if (endsWith(".ogg")) {
        command = "oggenc --quiet -o '" + outPath + "' '" + wavPath + "'";
    } else {
        return false;
    }
    return std::system(command.c_str()) == 0;
}

namespace {

// This process's scratch folder, removed with what it holds when the program
// ends, and the shared "scratch" folder with it once no other process uses
// it. A child made by fork() that ends through exit() removes its own folder
// only: the folder is its process's.
struct ScratchFolder {
    pid_t owner = 0;
    std::filesystem::path path;

    ~ScratchFolder() { removeOwn(); }

    const std::filesystem::path& made()
    {
        if (owner != getpid()) {
            owner = getpid();
            path = std::filesystem::path(testsupport::binaryDir()) / "scratch" / std::to_string(owner);
        }
        // Another program's end may remove the shared folder, empty for a
        // moment, between making it and making this one in it: made again.
        std::error_code error;
        for (int attempt = 0; attempt < 100 && !std::filesystem::is_directory(path); ++attempt) {
            std::filesystem::create_directories(path, error);
        }
        if (!std::filesystem::is_directory(path)) {
            std::filesystem::create_directories(path);
        }
        return path;
    }

    void removeOwn() const
    {
        if (owner != getpid()) {
            return;
        }
        std::error_code error;
        std::filesystem::remove_all(path, error);
        // Fails, leaving it, while another process's folder is in it.
        std::filesystem::remove(path.parent_path(), error);
    }
};

} // namespace

std::string scratchPath(const std::string& name)
{
    static ScratchFolder folder;
    return (folder.made() / name).string();
}

} // namespace testsupport
