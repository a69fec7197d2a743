// Every test is run and filtered by a name that reads as it is written:
// `Suite.Test`, and `Rows/Suite.Test/Row` for a row of a table (every table
// is instantiated as `Rows`), the row named in words. CTest takes the names
// the test programs list, and the programs list a row's parameter beside its
// name: a parameter that cannot print itself shows as a dump of its bytes
// there.

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the command prints on its standard output.
std::string outputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, read);
    }
    pclose(pipe);
    return output;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(VxTestNames, EveryCTestNameReadsSuiteTestOrRowsSuiteTestRowOnce)
{
    const std::vector<std::string> lines =
        linesOf(outputOf("cd '" + testsupport::binaryDir() + "' && ctest -N 2>/dev/null"));
    const std::regex listed(R"(^ *Test +#[0-9]+: (.*)$)");
    // A row's prefix is "Rows" in every table, so that `-R '^Rows/'` finds
    // every row and a name without it is no row.
    const std::regex readable(R"(^(Rows/[A-Za-z0-9_]+\.[A-Za-z0-9_]+/[A-Za-z0-9_]+|[A-Za-z0-9_]+\.[A-Za-z0-9_]+)$)");
    std::set<std::string> names;
    int rows = 0;
    for (const std::string& line : lines) {
        std::smatch match;
        if (!std::regex_match(line, match, listed)) {
            continue;
        }
        const std::string name = match[1];
        EXPECT_TRUE(std::regex_match(name, readable)) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        rows += name.find('/') != std::string::npos ? 1 : 0;
    }
    // This test among them, and the tables' rows.
    EXPECT_EQ(names.count("VxTestNames.EveryCTestNameReadsSuiteTestOrRowsSuiteTestRowOnce"), 1u);
    EXPECT_GT(rows, 0);
}

TEST(VxTestNames, NoTestProgramListsARowsParameterAsBytes)
{
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::binaryDir())) {
        const std::string name = entry.path().filename().string();
        const bool testProgram =
            name.size() > 6 && (name.compare(name.size() - 6, 6, "_tests") == 0 ||
                                (name.size() > 8 && name.compare(name.size() - 8, 8, "_gltests") == 0));
        if (!testProgram || !entry.is_regular_file()) {
            continue;
        }
        ++programs;
        for (const std::string& line : linesOf(outputOf("'" + entry.path().string() + "' --gtest_list_tests"))) {
            EXPECT_EQ(line.find("-byte object <"), std::string::npos) << name << ": " << line;
        }
    }
    EXPECT_GT(programs, 0);
}
