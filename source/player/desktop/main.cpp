#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

namespace {

// The application until the game's own start-up takes its place: an empty scene.
class DesktopApp : public engine::Application
{
  public:
    bool applicationDidFinishLaunching() override
    {
        engine::Scene* scene = engine::Scene::create();
        if (scene == nullptr) {
            return false;
        }
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }

    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

} // namespace

int main()
{
    DesktopApp app;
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
    director->setAnimationInterval(1.0f / 60.0f);
    return engine::Application::getInstance()->run();
}
