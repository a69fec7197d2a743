#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
class VxBaseAttribute;
class VxModel;
class VxPScreen;
class VxPScreenScene;

// The state of the 2D game flow: the 2D world being played (if any), the
// stack of interface screen names shown in it or outside it, the engine
// scene built for that state, and the destination a lock button or unlocker
// chose. Names such as "UI" are resolved through the links of the game's
// navigation nodes: a world's node is the world node whose screen has the
// world's "Key", a screen's node the interface node whose screen has the
// screen's "Key". One instance, made on first use. Main thread only.
class VxScreenNavigator {
public:
    static VxScreenNavigator* getInstance();

    VxScreenNavigator(const VxScreenNavigator&) = delete;
    VxScreenNavigator& operator=(const VxScreenNavigator&) = delete;

    // The engine scene of the current state, built on the first call after
    // each change: a world scene while a world is played, else the scene of
    // the current interface screen (with the loading splash for the start
    // screen), else null. Building one also zeroes the gameplay settings'
    // push depth and empties the switch states. The navigator keeps a
    // reference to the scene until it forgets it.
    engine::Scene* runningScene();
    // The running 2D world screen: the running scene's child with tag 0 while
    // a world is played; null otherwise. Never builds a scene.
    VxPScreenScene* screenScene() const;
    // The screen to update: while a world is played, the interface screen
    // shown over it; else the running scene's child with tag 0 while a
    // screen is current; null otherwise, and while no scene has been built.
    // Never builds a scene.
    VxPScreen* currentScreenLayer() const;

    // Follows the link of that name of the current screen (viaScreenLink)
    // or of the world to a world node and plays that world: mode 1 keeps a
    // snapshot of the current and the game-wide scores, any other mode puts
    // the game-wide scores back to their snapshot; mode 2 also resets the
    // world's run scores when its scene is built. The stack becomes the
    // world's "UI" screen. False, changing nothing, when the link is missing,
    // has no target or leads to no world node.
    bool goToScene(const std::string& name, bool viaScreenLink, int mode);
    // Plays the world of that "Key" as a followed link with mode 0 does: the
    // game-wide scores back to their snapshot, the stack the world's "UI"
    // screen, the running scene forgotten.
    void enterWorld(const std::string& worldName);
    // Follows the link of that name of the world (viaWorldLink) or of the
    // current screen to an interface node and shows its screen on top of the
    // current one (replacing the whole stack when the current one is the
    // start screen, else dropping the entries above the current one). False
    // when the link is missing, has no target or leads to no interface node.
    bool pushScreen(const std::string& name, bool viaWorldLink);
    // Moves one entry back; the entries above stay until the next push.
    // False on the first entry.
    bool popScreen();
    // The stack becomes the screen of the world's "UI" link; false, changing
    // nothing, when the world has no such link or it leads nowhere.
    bool resetToUiScreen();
    // Plays the world of that "Key" with the stack reset to its "UI" screen.
    void resetFrom(const std::string& worldName);
    // Empties the table of switch-button states.
    static void clearSwitchStates();

    // The id of the level section to open instead of the start screen; 0
    // when none.
    std::uint32_t destinationSceneId() const { return m_destinationSceneId; }
    void setDestinationSceneId(std::uint32_t id) { m_destinationSceneId = id; }
    // The level section that follows the section of that id in its 3D scene:
    // the first later section, in the model store's order, with the same
    // scene among its parents. 0 for id 0, an unknown id, a section without
    // a scene and a scene's last section.
    std::uint32_t nextSceneId(std::uint32_t id) const;

    // The "Key" of the 2D world being played; empty when none.
    const std::string& worldName() const { return m_worldName; }
    void setWorldName(const std::string& name) { m_worldName = name; }
    // The stack of interface screen names, oldest first.
    const std::vector<std::string>& screenNames() const { return m_screenNames; }
    // The name of the screen on show; empty when none is.
    std::string currentScreenName() const;
    int loadMode() const { return m_loadMode; }

    // Back to the state of a new program: no world, the start screen, no
    // scene, no destination (the tests start from it).
    void reset();

private:
    VxScreenNavigator();

    // The world node's and the current screen's link of that name, or null.
    VxBaseAttribute* worldLink(const std::string& name) const;
    VxBaseAttribute* screenLink(const std::string& name) const;
    // The stack becomes the screen of the world's "UI" link, or empty with
    // no screen current.
    void resetToWorldUi();
    // Stops the world's sounds and drops the scene, built again on demand.
    void leaveRunningScene();
    void setRunningScene(engine::Scene* scene);
    // A new world's scores: current coins from 0, then the current and the
    // game-wide record back to their snapshots.
    static void enterWorldScores();

    std::string m_worldName;
    std::vector<std::string> m_screenNames;
    // Index into m_screenNames; its size means no screen is current.
    std::size_t m_currentScreen = 0;
    engine::Scene* m_runningScene = nullptr;
    std::uint32_t m_destinationSceneId = 0;
    int m_loadMode = 0;
};
