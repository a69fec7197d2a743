#pragma once

#include <string>

namespace testsupport {

// Writes a mono 16-bit PCM WAV file holding a sine tone of the given length.
// Returns false when the file cannot be written.
bool writeToneWav(const std::string& path, double seconds, double frequency = 440.0, int sampleRate = 22050);

// Encodes a WAV file with Debian's encoders, by the output's extension:
// ".mp3" with lame, ".ogg" with oggenc. Returns false when encoding fails.
bool encodeSound(const std::string& wavPath, const std::string& outPath);

// A path for a scratch file under the build folder, unique to this process
// (CTest runs test cases as parallel processes). The folder is created, and
// removed with what it holds when the program ends.
std::string scratchPath(const std::string& name);

} // namespace testsupport
