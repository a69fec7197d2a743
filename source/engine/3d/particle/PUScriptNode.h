#pragma once

#include <string>
#include <vector>

namespace engine {

// One statement of a particle effect or material script: a keyword with the
// words after it on its line, and the statements of its block when a block
// ("{ … }") follows. `line` is where the keyword stands (from 1).
struct PUScriptNode {
    std::string keyword;
    std::vector<std::string> values;
    int line = 0;
    bool block = false;
    std::vector<PUScriptNode> children;
};

} // namespace engine
