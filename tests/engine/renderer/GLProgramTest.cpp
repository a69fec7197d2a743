#include "engine/renderer/GLProgram.h"

#include <gtest/gtest.h>

#include <string>

using engine::GLProgram;

TEST(GLProgram, ComposedSourceHasHeaderAndDefinesRightAfterTheVersionLine)
{
    struct Case {
        const char* source;
        const char* headers;
        const char* defines;
        const char* expected;
    };
    const Case cases[] = {
        // Nothing to add: the source as it is.
        {"#version 330 core\nvoid main() {}\n", "", "", "#version 330 core\nvoid main() {}\n"},
        // The driver's line numbers stay those of the file.
        {"#version 330 core\nvoid main() {}\n", "#define A\n", "#define B",
         "#version 330 core\n#define A\n#define B\n#line 2\nvoid main() {}\n"},
        // Comments and blanks before the version line stay before it.
        {"// shader\n  #version 330\nvoid main() {}", "#define A\n", "",
         "// shader\n  #version 330\n#define A\n#line 3\nvoid main() {}"},
        // A version line without a line end.
        {"#version 330 core", "#define A\n", "", "#version 330 core\n#define A\n#line 2\n"},
        // No version line: the engine's own goes first.
        {"void main() {}\n", "#define A\n", "", "#version 330 core\n#define A\n#line 1\nvoid main() {}\n"},
        {"void main() {}\n", "", "", "#version 330 core\nvoid main() {}\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLProgram::composeSource(c.source, c.headers, c.defines), c.expected) << c.source;
    }
}
