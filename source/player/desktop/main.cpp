// The program entry: opens the window, reads the start-up models the loading
// screen needs, restores the saved options, sets up the window and runs the
// engine's application loop, in which the application delegate loads the
// rest of the game. The tables through which the lower layers make the model
// classes, behaviour kinds and script classes are filled before it runs
// (bindings/VxStartUpTables, linked whole).

#include "VxFormatConstants.h"
#include "core/VxGameFolder.h"
#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "player/VxPAppDelegate.h"
#include "player/VxWindowMode.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxSaveFolder.h"
#include "scene3d/rendering/VxMaterial.h"
#include "script/VxScriptController.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

const char* const kPackagePath = "data/data.pkg";

// The one application delegate, there before the entry point runs.
VxPAppDelegate s_delegate;

// A package file that holds something; an empty or missing one means loose files.
bool packageHasData()
{
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kPackagePath);
    std::error_code error;
    return !path.empty() && std::filesystem::file_size(path, error) > 0 && !error;
}

} // namespace

int main(int argc, char** argv)
{
    // The game is the working folder's: an argument would be ignored.
    if (argc > 1) {
        std::string given = argv[1];
        for (int i = 2; i < argc; ++i) {
            given += std::string(" ") + argv[i];
        }
        log("[main] vxplayer takes no arguments (got: %s): it plays the game in its working folder, so run it "
            "from there",
            given.c_str());
        return 2;
    }
    // A folder without a game, a player without its start-up scripts or
    // its shaders, or one without a display, gets one line before any
    // window opens.
    std::error_code folderError;
    const std::string missing = VxGameFolder::missingGame(std::filesystem::current_path(folderError));
    if (!missing.empty()) {
        log("[main] %s", missing.c_str());
        return 1;
    }
    const std::string missingScripts = VxScriptController::missingStartupScripts();
    if (!missingScripts.empty()) {
        log("[main] %s", missingScripts.c_str());
        return 1;
    }
    // Nothing of a 3D scene can be drawn without the shader files.
    const std::string missingShaderFiles = missingShaders();
    if (!missingShaderFiles.empty()) {
        log("[main] %s", missingShaderFiles.c_str());
        return 1;
    }

    // Without a display the window would show nowhere and the game play
    // unseen, never ending by itself.
    const std::string missingDisplay = engine::GLView::missingDisplay();
    if (!missingDisplay.empty()) {
        log("[main] %s", missingDisplay.c_str());
        return 1;
    }

    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        engine::GLView* view =
            engine::GLView::createWithRect("VIDizaza", engine::Rect(0.0f, 0.0f, 1136.0f, 640.0f), 1.0f, false);
        if (view == nullptr) {
            log("[main] no window could be opened");
            return 1;
        }
        director->setOpenGLView(view);
    }
    engine::GLView* view = director->getOpenGLView();
    director->setAnimationInterval(1.0f / 60.0f);

    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    store->useArchive = packageHasData();
    s_delegate.packagePath = kPackagePath;
    try {
        store->preloadStartupModels(kPackagePath, vxformat::kPackagePasswordText);
    } catch (const std::exception& error) {
        store->closeArchive();
        s_delegate.failLoading(s_delegate.loadingFailure(error));
        return s_delegate.exitCode();
    }

    std::shared_ptr<VxModelGeneralSettings> generalSettings = VxModelGeneralSettings::shared();
    useSaveFolderOf(generalSettings->applicationName());

    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->load();

    const bool landscape = static_cast<int>(generalSettings->orientation()) == 1;
    view->setViewName(generalSettings->applicationName());
    view->setWindowTitle(generalSettings->applicationName());

    applyWindowMode(view, settings->isFullscreen(), landscape);

    // There is no Steam client on this platform: the line keeps its form.
    std::fputs("Steam Started: %b0", stdout);
    std::fflush(stdout);

    view->setWindowIcon("icon.ico");

    s_delegate.packagePassword = vxformat::kPackagePasswordText;

    if (landscape) {
        view->setDesignResolutionSize(1136.0f, 640.0f, view->getResolutionPolicy());
    } else {
        view->setDesignResolutionSize(640.0f, 1136.0f, view->getResolutionPolicy());
    }

    const int result = engine::Application::getInstance()->run();

    // A change made just before the window closed is kept too, the
    // scripts' settings included. A game not shown has changed nothing.
    const std::string unshown = s_delegate.unshownGame();
    if (progressLoaded && unshown.empty()) {
        VxPSettingsController::getInstance()->saveAtExit();
    }

    s_delegate.stopLoadingThread();
    // The loading's own threads (the package's entries read ahead, the
    // helpers that read records) end here, before the libraries' exit
    // handlers run.
    store->closeArchive();
    // A loading stopped before it finished, and an end at a stop request or
    // at the window's close, leave the models to the process's end: freed
    // one by one, a large game's would hold the end back by seconds (300,000
    // models a quarter of a second on an idle machine).
    if (progressLoaded && !s_delegate.endsAtOnce()) {
        store->clearAllModels();
    }
    // Nothing could be shown for a file that could not be read: the last
    // line is the one of a folder without a game, naming that file.
    if (!unshown.empty()) {
        log("[main] %s", VxGameFolder::noGameIn(std::filesystem::current_path(folderError), unshown).c_str());
    }
    return result != 0 ? result : s_delegate.exitCode();
}
