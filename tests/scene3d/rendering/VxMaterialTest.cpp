/*
 * Tests two functions: loadShaderSource, which reads a shader file and replaces its include
 * directives with the text of the named files, and pcfShadowsFor, which decides from a vendor and
 * a renderer string whether shadows are filtered. The fixture points the shader root at a
 * temporary folder, so a test first writes its files and then loads them by a path relative to
 * that root. A directive that is not expanded stays in the text as written, and the captured log
 * tells refused includes from those passed over silently.
 */
#include "scene3d/rendering/VxMaterial.h"

#include "core/VxLog.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

class VxShaderSourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "shaders"));
        setShaderRootFolder(folder.path());
    }
    // The root is set through a free function and outlives the fixture, so it is changed here to
    // keep later tests off this folder.
    void TearDown() override { setShaderRootFolder(""); }

    void file(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(writeFile(folder.path() + "shaders/" + name, text));
    }

    TempFolder folder;
};

} // namespace

TEST_F(VxShaderSourceTest, IncludeDirectivesAtLineStartsAreReplacedAndRunawayOnesStayWithALine)
{
    file("a.inc", "A");
    file("b.inc", "#pragma include a.inc\nB");
    file("empty.inc", "");
    file("self.fsh", "#pragma include self.fsh\nS");
    file("c1.inc", "#pragma include c2.inc\nC1");
    file("c2.inc", "#pragma include c1.inc\nC2");
    // Each file names the next, deeper than the limit allows. d16 exists, so depth stops the chain
    // and not a missing file, which would log nothing.
    for (int i = 0; i < 20; ++i) {
        file("d" + std::to_string(i) + ".inc",
             "#pragma include d" + std::to_string(i + 1) + ".inc\n" + std::to_string(i));
    }
    // Two copies make 1,228,800 bytes against the 1,048,576 of 1 MiB, so the first include of
    // half.inc fits and the second does not.
    file("half.inc", std::string(600 * 1024, 'h'));
    file("twice.inc", "#pragma include half.inc\n#pragma include half.inc\n");
    struct Case {
        const char* what;
        std::string text; // the file read, shaders/main.fsh unless `path` says
        std::string expected;
        std::size_t lines; // log lines
        const char* path;
    };
    const Case cases[] = {
        {"at offset 0", "#pragma include a.inc\nrest", "A\nrest", 0, nullptr},
        {"after a line feed", "x\n#pragma include a.inc\ny", "x\nA\ny", 0, nullptr},
        {"in the middle of a line", "x #pragma include a.inc\n", "x #pragma include a.inc\n", 0, nullptr},
        {"CRLF", "#pragma include a.inc\r\nrest\r\n", "A\r\nrest\r\n", 0, nullptr},
        {"nested", "#pragma include b.inc\nrest", "A\nB\nrest", 0, nullptr},
        {"missing", "#pragma include none.inc\nrest", "#pragma include none.inc\nrest", 0, nullptr},
        {"empty", "#pragma include empty.inc\nrest", "#pragma include empty.inc\nrest", 0, nullptr},
        {"last line", "top\n#pragma include a.inc", "top\nA", 0, nullptr},
        {"last line naming more", "#pragma include a.inc x", "#pragma include a.inc x", 0, nullptr},
        {"self-include", "", "#pragma include self.fsh\nS", 1, "shaders/self.fsh"},
        {"two-file cycle", "#pragma include c1.inc\n", "#pragma include c1.inc\nC2\nC1\n", 1, nullptr},
        {"climbing out", "#pragma include ../x\n", "#pragma include ../x\n", 1, nullptr},
        {"absolute", "#pragma include /etc/hostname\n", "#pragma include /etc/hostname\n", 1, nullptr},
        {"past 1 MiB", "#pragma include twice.inc\n", std::string(600 * 1024, 'h') + "\n#pragma include half.inc\n\n",
         1, nullptr},
    };
    for (const Case& c : cases) {
        // The case with a path reads self.fsh from above, whose very first directive is refused:
        // the file being loaded counts as already open.
        if (c.path == nullptr) {
            file("main.fsh", c.text);
        }
        std::vector<std::string> log;
        std::vector<std::string>* before = captureLogLines(&log);
        const std::string text = loadShaderSource(c.path != nullptr ? c.path : "shaders/main.fsh");
        captureLogLines(before);
        // Long texts are reduced to their length to keep failure messages short; the check after
        // this one compares the real contents.
        EXPECT_EQ(text.size() < 200 ? text : "long text of " + std::to_string(text.size()),
                  c.expected.size() < 200 ? c.expected : "long text of " + std::to_string(c.expected.size()))
            << c.what;
        EXPECT_EQ(text == c.expected, true) << c.what;
        EXPECT_EQ(log.size(), c.lines) << c.what;
    }

    // Nested includes: the sixteenth is the last one expanded.
    file("main.fsh", "#pragma include d0.inc\n");
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    const std::string deep = loadShaderSource("shaders/main.fsh");
    captureLogLines(before);
    // d0 is the first file expanded and d15 the sixteenth, so d16 stays a directive, followed by
    // the rest of d15, d14 and so on outwards.
    EXPECT_EQ(deep.rfind("#pragma include d16.inc\n15\n14\n", 0), 0u) << deep;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("d16.inc"), std::string::npos) << log[0];
    EXPECT_TRUE(loadShaderSource("shaders/none.fsh").empty());
}

// Filtering goes off only when both strings match, each by a part of its text and in any letter
// case; one match alone keeps it on.
TEST(VxMaterialTest, ShadowsAreFilteredExceptOnAnIntelNvs3100m)
{
    struct Case {
        const char* vendor;
        const char* renderer;
        bool filtered;
    };
    const Case cases[] = {
        {"Intel", "NVS 3100M", false},
        {"intel open source technology center", "NVIDIA nvs 3100m/PCIe", false},
        {"iNTeL", "Nvs 3100M", false},
        {"Intel", "Mesa Intel(R) HD Graphics", true},
        {"NVIDIA Corporation", "NVS 3100M", true},
        {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pcfShadowsFor(c.vendor, c.renderer), c.filtered) << c.vendor << " / " << c.renderer;
    }
}
