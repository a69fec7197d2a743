#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}
class VxPScreenScene;

// The state of the 2D game flow: the 2D world being played (if any), the
// engine scene built for it, and the destination a lock button or unlocker
// chose. One instance, made on first use. Main thread only.
class VxScreenNavigator {
public:
    static VxScreenNavigator* getInstance();

    VxScreenNavigator(const VxScreenNavigator&) = delete;
    VxScreenNavigator& operator=(const VxScreenNavigator&) = delete;

    // The running 2D world screen: the running scene's child with tag 0 while
    // a world is played; null otherwise.
    VxPScreenScene* screenScene() const;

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

private:
    VxScreenNavigator() = default;

    // The "Key" of the 2D world being played; empty when none.
    std::string m_worldName;
    // The engine scene built for the current state (held by the director once shown).
    engine::Scene* m_runningScene = nullptr;
    std::uint32_t m_destinationSceneId = 0;
};
