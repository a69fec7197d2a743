#pragma once

#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "player/VxPAppDelegate.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace playertest {

// A model of a registered class, made by its creator.
inline std::shared_ptr<VxModel> makeModel(const std::string& className, const std::string& name)
{
    std::shared_ptr<VxModel> model = VxModelController::getInstance()->classFactory.at(className)();
    model->setName(name);
    return model;
}

// A delegate loads a game of loose files from a folder of its own, on its
// loader thread, while the test plays the loading screen's frames. Base is
// the fixture underneath (a plain test, or one with a window).
template <class Base>
class VxDelegateLoading : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) {
            return;
        }
        ASSERT_FALSE(m_folder.path().empty());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({m_folder.path()});
        m_searchPathsSet = true;
        files->setWritablePath(m_folder.path());
        engine::UserDefault::destroyInstance();
        store()->useArchive = false;
        store()->clearAllModels();
        installKeyTable({});
        progressLoaded = false;
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    }
    void TearDown() override
    {
        m_delegate.stopLoadingThread();
        // What the completed start opened (an interface screen, a 3D scene)
        // stays with the navigation controller, which the player keeps for
        // its one game; the next test starts without one.
        {
            engine::AutoreleasePool pool;
            VxNavigationController::installInstance(nullptr);
        }
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
        progressLoaded = false;
        store()->clearAllModels();
        installKeyTable({});
        engine::UserDefault::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath("");
        if (m_searchPathsSet) {
            files->setSearchPaths(m_savedSearchPaths);
        }
        Base::TearDown();
    }

    static VxModelController* store() { return VxModelController::getInstance(); }

    // Writes the models (settings first) as the loose files of a game.
    void writeGame(const std::vector<std::shared_ptr<VxModel>>& models)
    {
        VxGameWriter writer;
        writer.addModel(VxModelGeneralSettings::shared());
        for (const std::shared_ptr<VxModel>& model : models) {
            writer.addModel(model);
        }
        VxGameWriter::writeLoose(writer.build(), m_folder.path() + "data");
        store()->clearAllModels();
    }

    // Starts the loader thread and runs frames until the start has been
    // completed (or has failed); gives the log of it all.
    std::string load()
    {
        testing::internal::CaptureStderr();
        m_delegate.startLoadingThread();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!progressLoaded && m_delegate.exitCode() == 0 && std::chrono::steady_clock::now() < deadline) {
            m_delegate.checkLoadingFinished();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return testing::internal::GetCapturedStderr();
    }

    testsupport::TempFolder m_folder;
    std::vector<std::string> m_savedSearchPaths;
    bool m_searchPathsSet = false;
    VxPAppDelegate m_delegate;
};

} // namespace playertest
