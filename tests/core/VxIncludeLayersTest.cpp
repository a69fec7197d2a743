#include "support/TestPaths.h"
// The source tree is built in layers, each using only those below it, and
// each top folder of source/ is one layer: engine, core, the script host
// (script/), models, components (the component framework and the logic
// nodes), then the player, the 3D scene and the behaviour components
// (behaviours/: the kinds that act on 2D objects and 3D entities), which use
// each other (navigation leads from 2D worlds to 3D scenes and back), then
// the script interface (bindings/). The program entry (player/desktop/) is a
// file of the player like any other and includes nothing of the script
// interface: the lower layers' start-up tables are filled before it runs
// (bindings/VxStartUpTables). An include of the project's own headers may
// only point down, and a file in a folder of no layer is named too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What layerOf gives for a path of no folder (a generated header, included
// by its name alone) and for a top folder that is no layer.
constexpr int kNoFolder = -1;
constexpr int kUnknownFolder = -2;

// The layer of a path relative to source/, read from its top folder.
int layerOf(const std::string& path)
{
    static const std::map<std::string, int> layers = {
        {"engine", 0}, {"core", 1},    {"script", 2},     {"models", 3},   {"components", 4},
        {"player", 5}, {"scene3d", 5}, {"behaviours", 5}, {"bindings", 6},
    };
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) {
        return kNoFolder;
    }
    const auto found = layers.find(path.substr(0, slash));
    return found != layers.end() ? found->second : kUnknownFolder;
}

// Includes that point up by design, each file by name (a new file never
// inherits them). There are none: where a layer makes what lives above it
// (the store's model classes, the attribute factory's model references, the
// component factory's behaviour kinds, the script twins), the upper layer
// registers it in a table of the lower one while the program starts.
bool allowedUpward(const std::string& file, const std::string& included)
{
    static const std::multimap<std::string, std::string> allowed = {};
    const auto [first, last] = allowed.equal_range(file);
    for (auto it = first; it != last; ++it) {
        if (included.compare(0, it->second.size(), it->second) == 0) {
            return true;
        }
    }
    return false;
}

// Every include under root that points up a layer, as "file: included", and
// every file outside the layers' folders or included header in a folder of
// no layer, as "file: in a folder of no layer" or "file: included: in a
// folder of no layer".
std::vector<std::string> upwardIncludes(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    static const std::string kNoLayer = "in a folder of no layer";
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string file = entry.path().lexically_relative(root).generic_string();
        const int fileLayer = layerOf(file);
        if (fileLayer < 0) {
            found.push_back(file + ": " + kNoLayer);
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include)) {
                continue;
            }
            const std::string included = match[1].str();
            const int includedLayer = layerOf(included);
            if (includedLayer == kUnknownFolder) {
                found.push_back(file + ": " + included + ": " + kNoLayer);
            } else if (fileLayer >= 0 && includedLayer > fileLayer && !allowedUpward(file, included)) {
                found.push_back(file + ": " + included);
            }
        }
    }
    return found;
}

TEST(VxIncludeLayersTest, NoIncludePointsUpALayer)
{
    const std::vector<std::string> found = upwardIncludes(fs::path(testsupport::sourceDir()) / "source");
    std::string listed;
    for (const std::string& entry : found) {
        listed += "\n  " + entry;
    }
    EXPECT_TRUE(found.empty()) << "includes pointing up a layer, or files in a folder of no layer:" << listed;
}

TEST(VxIncludeLayersTest, NamesEachFileThatPointsUp)
{
    const fs::path root = fs::temp_directory_path() / ("vx-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"engine/renderer/Renderer.cpp", "#include \"engine/base/Log.h\"\n#include \"core/VxLog.h\"\n"},
        {"core/VxModel.cpp", "#include \"engine/base/Ref.h\"\n"},
        {"models/objects/VxModelAsset.cpp", "#include \"player/screens/VxScreenNavigator.h\"\n"},
        {"player/world2d/VxPObject.cpp", "#include \"scene3d/VxScreenScene3D.h\"\n#include \"models/x.h\"\n"},
        {"scene3d/VxScreenScene3D.cpp", "  #  include \"player/screens/VxPScreenUi.h\"\n"},
        {"core/VxModelController.cpp", "#include \"models/objects/VxModelAsset.h\"\n#include \"player/x.h\"\n"},
        {"core/VxOther.cpp", "#include \"models/objects/VxModelAsset.h\"\n"},
        {"components/VxComponent.cpp", "#include <js/Value.h>\n#include \"VxFormatConstants.h\"\n"},
        {"components/logic/VxComponentTimer.cpp", "#include \"behaviours/world3d/VxComponentFollow.h\"\n"},
        {"behaviours/world2d/VxComponentMove.cpp", "#include \"player/world2d/VxPObject.h\"\n"},
        {"player/VxPlayer.cpp", "#include \"bindings/VxJsEntity.h\"\n"},
        {"bindings/VxJsEntity.cpp", "#include \"behaviours/world3d/VxComponentFollow.h\"\n"},
        {"widgets/VxWidget.cpp", "#include \"engine/base/Ref.h\"\n"},
        {"scene3d/VxScene.cpp", "#include \"gadgets/VxGadget.h\"\n"},
        {"VxStray.cpp", "#include \"core/VxLog.h\"\n"},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    std::vector<std::string> found = upwardIncludes(root);
    fs::remove_all(root);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "VxStray.cpp: in a folder of no layer",
                         "components/logic/VxComponentTimer.cpp: behaviours/world3d/VxComponentFollow.h",
                         "core/VxModelController.cpp: models/objects/VxModelAsset.h",
                         "core/VxModelController.cpp: player/x.h",
                         "core/VxOther.cpp: models/objects/VxModelAsset.h",
                         "engine/renderer/Renderer.cpp: core/VxLog.h",
                         "models/objects/VxModelAsset.cpp: player/screens/VxScreenNavigator.h",
                         "player/VxPlayer.cpp: bindings/VxJsEntity.h",
                         "scene3d/VxScene.cpp: gadgets/VxGadget.h: in a folder of no layer",
                         "widgets/VxWidget.cpp: in a folder of no layer",
                     }));
}

} // namespace
