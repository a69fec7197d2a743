/*
 * Builds a game package with the external vxpack tool and loads it through the model store. The
 * description is written to disk, packed, and read back in two stages, with the store emptied
 * before each. A failure up to the packing step returns before the store is touched.
 */
#include "support/PackedGameLoader.h"

#include "VxFormatConstants.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

bool packAndLoadGame(const std::string& folder, const std::string& description)
{
    if (folder.empty() || !writeFile(folder + "game.json", description)) {
        ADD_FAILURE() << "cannot write the description into " << folder;
        return false;
    }
    // Single quotes keep paths with spaces whole. The tool's error output goes to a file so that a
    // failure can show it.
    const std::string command = "'" + testsupport::binaryDir() + "/vxpack' --package '" + folder + "game.json' '" +
                                folder + "packed' 2>'" + folder + "vxpack.txt'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << readFile(folder + "vxpack.txt");
        return false;
    }
    engine::FileUtils::getInstance()->setSearchPaths({folder + "packed/"});
    VxModelController* store = VxModelController::getInstance();
    store->useArchive = true;
    store->clearAllModels();
    // The player starts without a key table: one an earlier test installed
    // would give the general settings' fixed key ids other names.
    installKeyTable({});
    store->preloadStartupModels("data/data.pkg", vxformat::kPackagePasswordText);
    store->clearAllModels();
    // Each call does one step and returns true at the end, so the loop needs no body.
    while (!store->loadNextStep(vxformat::kPackagePasswordText)) {
    }
    store->closeArchive();
    store->useArchive = false;
    return true;
}

} // namespace testsupport
