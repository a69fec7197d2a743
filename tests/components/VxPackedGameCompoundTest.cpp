/*
 * Exercises the whole route from a JSON game description to live components: the text is packed by
 * the external vxpack program, read back through the model store's archive loading, and one loaded
 * asset is turned into a compound. The fixture owns the temporary folder and restores the
 * process-wide state that loading changes. The test then checks the order in which the compound
 * gathers components from nested models, and that links stored as model ids end up at the right
 * components and attributes.
 */
#include "components/VxCompound.h"

#include "VxFormatConstants.h"
#include "components/VxComponent.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/platform/FileUtils.h"
#include "models/components/VxModelComponentDelay.h"
#include "support/ComponentFixture.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An asset whose delays are linked: "First" feeds the "In" of "Nested" (a
// component child of "Second") and the "Reset" of "Second"; "Grouped" sits
// in a group.
const char* const kGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelAsset", "id": 2, "name": "Crate", "children": [3, 4, 6]},
    {"class": "VxModelComponentDelay", "id": 3, "name": "First",
     "connections": {"Out": [{"model": 5, "attribute": "In"}, {"model": 4, "attribute": "Reset"}]}},
    {"class": "VxModelComponentDelay", "id": 4, "name": "Second", "children": [5]},
    {"class": "VxModelComponentDelay", "id": 5, "name": "Nested"},
    {"class": "VxModelComponentGroup", "id": 6, "name": "Group", "children": [7]},
    {"class": "VxModelComponentDelay", "id": 7, "name": "Grouped"}
  ]
})";

class PackedGame : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    }
    // The store, the key table and the file search paths outlive a test, so all are put back here.
    // Without this a later test would look for its files in this test's folder.
    void TearDown() override
    {
        store()->closeArchive();
        store()->useArchive = false;
        store()->clearAllModels();
        installKeyTable({});
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        ComponentTest::TearDown();
    }

    static VxModelController* store() { return VxModelController::getInstance(); }

    // Packs the description with vxpack and loads the package as the player does.
    bool packAndLoad(const char* description)
    {
        if (folder.path().empty() || !testsupport::writeFile(folder.path() + "game.json", description)) {
            return false;
        }
        // The single quotes keep paths with spaces whole in the shell. Only the error stream goes
        // to log.txt, which becomes the failure text when the exit status is not zero.
        const std::string command = "'" + testsupport::binaryDir() + "/vxpack' --package '" + folder.path() +
                                    "game.json' '" + folder.path() + "packed' 2>'" + folder.path() + "log.txt'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << testsupport::readFile(folder.path() + "log.txt");
            return false;
        }
        // The relative name "data/data.pkg" below is looked up under this one path, so it must be
        // set before the preload.
        engine::FileUtils::getInstance()->setSearchPaths({folder.path() + "packed/"});
        store()->useArchive = true;
        store()->clearAllModels();
        componentLog([] {
            store()->preloadStartupModels("data/data.pkg", vxformat::kPackagePasswordText);
            // Models left by the preload are dropped first, so what the test finds comes from the
            // stepped load, which runs until loadNextStep returns true.
            store()->clearAllModels();
            while (!store()->loadNextStep(vxformat::kPackagePasswordText)) {
            }
        });
        store()->closeArchive();
        return true;
    }

    testsupport::TempFolder folder;
    std::vector<std::string> savedSearchPaths;
};

} // namespace

TEST_F(PackedGame, AnAssetsLinkedComponentsRouteASignal)
{
    ASSERT_TRUE(packAndLoad(kGame));
    // Recording has to be set up before the compound creates its components, or the delays would
    // not be recorded.
    recordClass(VxModelComponentDelay::staticTypeHash());
    std::shared_ptr<VxModel> asset = store()->getModel(2);
    ASSERT_NE(asset, nullptr);

    VxCompound crate(asset);
    std::vector<std::string> names;
    for (const VxComponent* component : crate.components()) {
        names.push_back(component->model()->name());
    }
    // Children come depth first: "Nested" follows its parent "Second". The group gives no entry of
    // its own, only its child "Grouped".
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Nested", "Grouped"}));
    // Discards what building the compound recorded, so the next record holds the emitted signal
    // alone.
    takeRecord();

    VxComponent* first = crate.component("First");
    ASSERT_NE(first, nullptr);
    crate.emitBool(first, first->attribute("Out"), true);
    // Delivery follows the order of the "Out" connections, model 5 before model 4, not the order
    // of the component list.
    EXPECT_EQ(takeRecord(), (std::vector<std::string>{"Nested receiveBool 1 In", "Second receiveBool 1 Reset"}));
    EXPECT_EQ(first->connectedComponents("Out"),
              (std::vector<VxComponent::Connection>{
                  {crate.component("Nested"), crate.component("Nested")->attribute("In")},
                  {crate.component("Second"), crate.component("Second")->attribute("Reset")}}));
}
