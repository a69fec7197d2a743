#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using testsupport::runTool;
using testsupport::ToolRun;

} // namespace

// The scripts' runs of vxbench3d, played for a few frames: the three runs
// over the same entities in their order, each with its frame rate and main
// thread's time, then the cost per entity per frame read off them; every
// script's update ran in every frame measured (else the tool fails).
TEST(BenchToolsGLTest, Vxbench3dPlaysTheScriptsRunsAndGivesTheCostPerEntity)
{
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const ToolRun run = runTool("vxbench3d", "--scripts --warmup 0.1 --seconds 0.2 30", folder.path());
    ASSERT_EQ(run.status, 0) << run.log << run.output;
    const std::string number = "[0-9]+\\.[0-9]+";
    const std::regex runLine("entities 30, (scripts reading positions|empty updates|no scripts), shadows off, [^:]*: "
                             "12 frames in " +
                             number + " s, " + number + " fps\n  frame time: [^\n]*\n  processor time per frame: " +
                             number + " ms in all threads, " + number + " ms in the main thread\n");
    std::string kinds;
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), runLine), end; at != end; ++at) {
        kinds += (*at)[1].str() + "; ";
    }
    EXPECT_EQ(kinds, "scripts reading positions; empty updates; no scripts; ") << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("\nscripts' cost per entity per frame \\(main thread, shadows "
                                                         "off\\): scripts reading positions -?" +
                                                         number + " µs, empty updates -?" + number + " µs\n")))
        << run.output;
}
