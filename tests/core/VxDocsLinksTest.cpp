#include "support/TestPaths.h"
// Every link of the README and of the pages under docs/ leads somewhere: a
// relative link names a file or folder of the repository, and its anchor
// (after #) one of the headings of the page it names, as GitHub makes an
// anchor of a heading. Links into fenced code and links to other sites are
// not followed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without its fenced code blocks.
std::string withoutFences(const std::string& text)
{
    std::string kept;
    bool fenced = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
        } else if (!fenced) {
            kept += line + "\n";
        }
    }
    return kept;
}

// GitHub's anchor of a heading: its text without code marks, lower case,
// blanks as hyphens, other marks than hyphens and underscores dropped.
std::string anchorOf(const std::string& heading)
{
    std::string anchor;
    for (char c : heading) {
        const auto letter = static_cast<unsigned char>(c);
        if (std::isalnum(letter) || c == '-' || c == '_' || letter >= 0x80) {
            anchor += static_cast<char>(std::tolower(letter));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

std::set<std::string> anchorsOf(const fs::path& page)
{
    static const std::regex heading(R"(^#{1,6} (.+)$)");
    std::set<std::string> anchors;
    std::istringstream lines(withoutFences(readText(page)));
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, heading)) {
            anchors.insert(anchorOf(match[1]));
        }
    }
    return anchors;
}

// The pages read: README.md and every page under docs/.
std::vector<fs::path> pagesUnder(const fs::path& root)
{
    std::vector<fs::path> pages;
    if (fs::is_regular_file(root / "README.md")) {
        pages.push_back(root / "README.md");
    }
    if (fs::is_directory(root / "docs")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(root / "docs")) {
            if (entry.path().extension() == ".md") {
                pages.push_back(entry.path());
            }
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Each link that leads nowhere, as "page: target (why)".
std::vector<std::string> brokenLinks(const fs::path& root)
{
    static const std::regex link(R"(\]\(([^)\s]+)\))");
    static const std::regex otherSite(R"(^[a-z][a-z0-9+.-]*:)");
    std::vector<std::string> broken;
    for (const fs::path& page : pagesUnder(root)) {
        const std::string text = withoutFences(readText(page));
        const std::string name = page.lexically_relative(root).generic_string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            if (std::regex_search(target, otherSite)) {
                continue;
            }
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path path = file.empty() ? page : (page.parent_path() / file).lexically_normal();
            if (!fs::exists(path)) {
                broken.push_back(name + ": " + target + " (no such file)");
            } else if (hash != std::string::npos && path.extension() == ".md" &&
                       anchorsOf(path).count(target.substr(hash + 1)) == 0) {
                broken.push_back(name + ": " + target + " (no such heading)");
            }
        }
    }
    return broken;
}

} // namespace

TEST(VxDocsLinksTest, EveryLinkOfTheReadmeAndTheDocsLeadsSomewhere)
{
    const std::vector<std::string> broken = brokenLinks(testsupport::sourceDir());
    std::string listed;
    for (const std::string& entry : broken) {
        listed += "\n  " + entry;
    }
    EXPECT_TRUE(broken.empty()) << "links that lead nowhere:" << listed;
    // The pages are there to be read.
    EXPECT_GE(pagesUnder(testsupport::sourceDir()).size(), 10u);
}

TEST(VxDocsLinksTest, NamesEachLinkToAMissingFileOrHeading)
{
    const fs::path root = fs::temp_directory_path() / ("vx-docs-links-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"README.md", "# Title\n\n## Playing the sample game\n\n"
                      "[a](#playing-the-sample-game) [b](docs/page.md#a-buttons-onclick-and-the-saved-progress)\n"
                      "[c](docs/page.md#the-script-classes) [d](docs/gone.md) [e](#playing)\n"
                      "[f](https://example.org/x#y) [g](games/) [h](docs/page.md)\n"
                      "```text\n[i](docs/also-gone.md)\n```\n"},
        {"docs/page.md", "# Page\n\n## A button's onClick, and the saved progress\n\n"
                         "```js\n# not a heading\n```\n"
                         "[j](../README.md#title) [k](#not-a-heading) [l](../source/x.cpp)\n"},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    fs::create_directories(root / "games");
    const std::vector<std::string> broken = brokenLinks(root);
    fs::remove_all(root);
    EXPECT_EQ(broken, (std::vector<std::string>{
                          "README.md: docs/page.md#the-script-classes (no such heading)",
                          "README.md: docs/gone.md (no such file)",
                          "README.md: #playing (no such heading)",
                          "docs/page.md: #not-a-heading (no such heading)",
                          "docs/page.md: ../source/x.cpp (no such file)",
                      }));
}
