#pragma once

#include <memory>
#include <vector>

namespace engine {
class Node;
}
class VxModel;
class VxModelScene;
class VxModelScreen;
class VxModelScreenScene;
class VxPScreenUi;
class VxScreenScene3D;

// The top-level navigator: shows the loading screen at launch, opens what a
// link, a button or a script names, keeps the stack of interface screens for
// going back, and releases the screens it replaces one frame later, so that
// a screen may replace itself from its own update or button handler. One
// instance, made on first use. Main thread only.
class VxNavigationController {
public:
    static VxNavigationController* getInstance();
    // The instance when one exists, else null (none is made).
    static VxNavigationController* existingInstance();
    // Deletes the instance, when there is one, and puts this one in its
    // place (taking ownership; null leaves none, the next getInstance makes
    // a fresh one): the tests' way to stand in a navigator of their own.
    static void installInstance(VxNavigationController* instance);

    // Releases the screens it holds and its running 3D scene.
    virtual ~VxNavigationController();
    VxNavigationController(const VxNavigationController&) = delete;
    VxNavigationController& operator=(const VxNavigationController&) = delete;

    // Builds and runs the loading screen on the first start-screen model
    // (an empty screen without one); nothing when a screen or a 3D scene is
    // shown already.
    void firstRun();
    // Opens a 3D scene model, a 2D world (its model or its world node: the
    // screen navigator enters it and its scene replaces the running one), a
    // screen model (pushed on the stack and shown) or a navigation node (its
    // destination) and returns what was opened;
    // empty, changing nothing, for any other model. A node opens its
    // destination itself: its answer is returned and nothing is opened again.
    virtual std::shared_ptr<VxModel> open(const std::shared_ptr<VxModel>& model);
    // Shows the screen before the last one of the stack; nothing with fewer
    // than two.
    void back();
    // Whether `back` has a screen to go back to.
    bool canGoBack() const { return m_screenStack.size() >= 2; }
    // Replaces the shown interface screen by a new one on the model; over a
    // running 3D scene the screen becomes its interface layer.
    void showScreen(const std::shared_ptr<VxModelScreen>& model);
    // Replaces whatever runs by a new 3D scene on the model; the interface
    // screen and the stack of screens are dropped. Logs
    // "[VxNavigationController] open 3D scene: <name>".
    void openScene3D(const std::shared_ptr<VxModelScene>& model);
    // Plays the 2D world: the interface screen and the 3D scene are retired
    // (the stack stays) and the world's scene replaces the running one.
    void openWorld(const std::shared_ptr<VxModelScreenScene>& world);

    // The interface screen on show (the loading screen after firstRun).
    VxPScreenUi* uiScreen() const { return m_uiScreen; }
    // The running 3D scene, or null.
    VxScreenScene3D* scene3D() const { return m_scene3D; }

protected:
    VxNavigationController();

private:
    // Runs a new top-level scene holding the screen's camera and the screen
    // (tag 0), or replaces the running scene by it.
    static void runScreen(VxPScreenUi* screen, bool first);
    void retireUiScreen();
    void retireScene3D();
    // Stops the node's update; its retain is dropped at the next frame.
    void retire(engine::Node* node);
    void releaseRetiredNodes();
    // Schedules releaseRetiredNodes every frame, unless it is scheduled.
    void scheduleRelease();

    VxScreenScene3D* m_scene3D = nullptr;
    VxPScreenUi* m_uiScreen = nullptr;
    std::vector<std::shared_ptr<VxModelScreen>> m_screenStack;
    // Replaced screens whose retain is dropped at the start of the next frame.
    std::vector<engine::Node*> m_retiredNodes;
};
