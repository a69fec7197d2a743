#pragma once

#include "engine/3d/particle/PUScriptNode.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Reads the text of a particle effect script or a material script into its
// statements: `//` and `/* */` comments, words and double-quoted words, a
// statement per line, a block opened by "{" after a statement (on its line or
// the next) and closed by "}". Anything wrong is told naming the file and the
// line (through the file's PUScriptLog while one is open: each kind once, with
// its count), and reading goes on:
// - a file of more than kMaxFileBytes is refused whole;
// - a block nested deeper than kMaxDepth levels is skipped with what it holds;
// - a stray "}" is skipped, a block left open at the end is closed there.
// The value readers below log a value that is missing, not a number, not
// finite, or out of range, naming the file, the line and the keyword.
class PUScriptReader {
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 16;
    // Every number read is kept within ± this.
    static constexpr float kMaxMagnitude = 1.0e6f;

    // The text of the file (a full path); false (with one line) when it cannot be read or is larger than
    // kMaxFileBytes, which is then not read at all.
    static bool readFile(const std::string& fullPath, std::string& text);
    // False (with one line) when the text is refused; else its top-level statements.
    static bool read(const std::string& text, const std::string& file, std::vector<PUScriptNode>& statements);

    // The value at `index` as a number; false (with one line) when there is none or it is not a finite
    // number. A number beyond ±kMaxMagnitude is clamped with one line.
    static bool readFloat(const PUScriptNode& node, std::size_t index, const std::string& file, float& value);
    // Three numbers from `index`.
    static bool readVec3(const PUScriptNode& node, std::size_t index, const std::string& file, Vec3& value);
    // Three or four numbers from `index` (alpha 1 when left out), each kept within 0 to 1.
    static bool readColour(const PUScriptNode& node, std::size_t index, const std::string& file, Color4F& value);
    // "true"/"on" or "false"/"off".
    static bool readBool(const PUScriptNode& node, std::size_t index, const std::string& file, bool& value);

    // One line: "<file>:<line>: <keyword> <what>".
    static void tell(const std::string& file, const PUScriptNode& node, const char* what);
    // One line for a keyword or block that is not read: "<file>:<line>: unknown <kind> '<keyword>' skipped".
    static void skip(const std::string& file, const PUScriptNode& node, const char* kind);
};

} // namespace engine
