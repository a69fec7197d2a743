/*
 * Keeps the game's position as a world name plus a stack of screen names, and treats the engine
 * scene as something derived from them. A move such as goToScene() or pushScreen() resolves a link
 * to its target node, changes the names and then drops the scene where it no longer fits; the next
 * runningScene() builds the new one. While a world is played, pushing and popping screens keeps
 * its scene.
 */
#include "player/screens/VxScreenNavigator.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxPlayerHooks.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/scene/Scene.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "player/screens/VxPScreenUi.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPScreenScene.h"

namespace {

// The models below the player ask the navigator where the next world leads.
[[maybe_unused]] const bool s_hooksInstalled = [] {
    // The lambdas fetch the navigator only when they are called, so installing them during static
    // initialisation does not build it.
    VxPlayerHooks& hooks = VxPlayerHooks::instance();
    hooks.destinationSceneIdHook = [] { return VxScreenNavigator::getInstance()->destinationSceneId(); };
    hooks.nextSceneIdHook = [](std::uint32_t sceneId) {
        return VxScreenNavigator::getInstance()->nextSceneId(sceneId);
    };
    return true;
}();

} // namespace

namespace {

// The sounds of the game world's objects.
constexpr std::int32_t kWorldSounds = 1;

// The "Key" of the screen shown at the node; empty without one.
std::string keyOfNode(const VxModel* node)
{
    const auto* flowNode = dynamic_cast<const VxNode*>(node);
    const std::shared_ptr<VxModelScreen> screen = flowNode ? flowNode->screen() : nullptr;
    return screen ? screen->key() : std::string();
}

// The first node of the kind (in the store's order) whose screen has the key.
template <typename Node>
std::shared_ptr<Node> nodeForKey(const std::vector<std::shared_ptr<Node>>& nodes, const std::string& key)
{
    for (const std::shared_ptr<Node>& node : nodes) {
        const std::shared_ptr<VxModelScreen> screen = node->screen();
        if (screen && screen->key() == key) {
            return node;
        }
    }
    return nullptr;
}

// The node a link leads to: the owner of the attribute its first connection
// reaches; null for no link, a link that is not an output, or one without
// connections.
VxModel* targetOf(const VxBaseAttribute* link)
{
    if (link == nullptr || link->connectionType() != kConnectionOutput || link->connections().empty() ||
        link->connections().front() == nullptr) {
        return nullptr;
    }
    return link->connections().front()->model();
}

} // namespace

VxScreenNavigator* VxScreenNavigator::getInstance()
{
    static VxScreenNavigator* instance = new VxScreenNavigator();
    return instance;
}

VxScreenNavigator::VxScreenNavigator() : m_screenNames{startScreenName} {}

void VxScreenNavigator::reset()
{
    // Releases the scene without stopping the world's sounds, which leaveRunningScene() does.
    setRunningScene(nullptr);
    m_worldName.clear();
    m_screenNames = {startScreenName};
    m_currentScreen = 0;
    m_destinationSceneId = 0;
    m_loadMode = 0;
}

std::string VxScreenNavigator::currentScreenName() const
{
    return m_currentScreen < m_screenNames.size() ? m_screenNames[m_currentScreen] : std::string();
}

void VxScreenNavigator::setRunningScene(engine::Scene* scene)
{
    // Setting the same scene again must not retain it a second time, since only one release
    // follows later.
    if (scene == m_runningScene) {
        return;
    }
    // Held so that the pointer stays good after the director has let the
    // scene go for another one.
    if (scene != nullptr) {
        scene->retain();
    }
    // The old scene may go now: what it asks of the navigator while it goes
    // (a world's power-ups ending) already sees the new one.
    engine::Scene* previous = m_runningScene;
    m_runningScene = scene;
    if (previous != nullptr) {
        previous->release();
    }
}

VxBaseAttribute* VxScreenNavigator::worldLink(const std::string& name) const
{
    // Without this test an empty name would match the first world node whose screen has an empty
    // key.
    if (m_worldName.empty()) {
        return nullptr;
    }
    const std::shared_ptr<VxNodeScene> node =
        nodeForKey(VxModelController::getInstance()->getModelsOfClass<VxNodeScene>(), m_worldName);
    return node ? node->attribute(name) : nullptr;
}

VxBaseAttribute* VxScreenNavigator::screenLink(const std::string& name) const
{
    if (m_currentScreen >= m_screenNames.size()) {
        return nullptr;
    }
    const std::shared_ptr<VxNodeUI> node =
        nodeForKey(VxModelController::getInstance()->getModelsKindOf<VxNodeUI>(), m_screenNames[m_currentScreen]);
    return node ? node->attribute(name) : nullptr;
}

engine::Scene* VxScreenNavigator::runningScene()
{
    if (m_runningScene != nullptr) {
        return m_runningScene;
    }
    engine::Scene* scene = nullptr;
    if (!m_worldName.empty()) {
        scene = VxPScreenScene::createScene();
        if (m_loadMode == 2 && scene != nullptr) {
            if (auto* world = dynamic_cast<VxPScreenScene*>(scene->getChildByTag(0))) {
                world->resetSessionScores();
            }
        }
        // The mode is used up by this build, so building the same world again does not reset its
        // run scores once more.
        m_loadMode = 0;
        enterWorldScores();
    } else if (m_currentScreen < m_screenNames.size()) {
        scene = VxPScreenUi::createUiScene(m_screenNames[m_currentScreen] == startScreenName);
    }
    // These steps also run when no scene could be built. The stored scene then stays null, and the
    // next call tries again from the top.
    VxPGameplaySettings::getInstance()->resetPushCount();
    clearSwitchStates();
    setRunningScene(scene);
    if (scene != nullptr && scene->getChildByTag(0) != nullptr) {
        // The layer gets one update with no time passed before the caller sees the scene.
        // setRunningScene() has to come first, because currentScreenLayer() looks in the stored
        // scene.
        if (VxPScreen* layer = currentScreenLayer()) {
            layer->update(0.0f);
        }
    }
    return scene;
}

void VxScreenNavigator::enterWorldScores()
{
    VxScoreEntry& current = currentScores();
    current.coins.current = 0;
    // The snapshot's coin count is set to 0 as well, creating the snapshot if there is none, so
    // that the restore below does not bring an older count back.
    if (!current.coins.snapshot) {
        current.coins.snapshot.emplace();
    }
    current.coins.snapshot->current = 0;
    current.restoreSnapshot();
    scoresFor("").restoreSnapshot();
}

VxPScreenScene* VxScreenNavigator::screenScene() const
{
    if (m_worldName.empty() || m_runningScene == nullptr) {
        return nullptr;
    }
    return dynamic_cast<VxPScreenScene*>(m_runningScene->getChildByTag(0));
}

VxPScreen* VxScreenNavigator::currentScreenLayer() const
{
    if (m_runningScene == nullptr) {
        return nullptr;
    }
    if (!m_worldName.empty()) {
        // The interface screen shown over the world.
        VxPScreenScene* world = screenScene();
        return world != nullptr ? world->getUiScreen() : nullptr;
    }
    if (m_currentScreen >= m_screenNames.size()) {
        return nullptr;
    }
    return dynamic_cast<VxPScreen*>(m_runningScene->getChildByTag(0));
}

void VxScreenNavigator::leaveRunningScene()
{
    VxSound::stopSounds(kWorldSounds, false);
    setRunningScene(nullptr);
}

void VxScreenNavigator::resetToWorldUi()
{
    // The link is looked up in the world named by m_worldName, so callers set that name first.
    // Without a target the stack stays empty, and index 0 then equals its size, which means no
    // screen is current.
    m_screenNames.clear();
    if (VxModel* ui = targetOf(worldLink("UI"))) {
        m_screenNames.push_back(keyOfNode(ui));
    }
    m_currentScreen = 0;
}

bool VxScreenNavigator::goToScene(const std::string& name, bool viaScreenLink, int mode)
{
    // The target is resolved before anything changes, because both lookups depend on the present
    // world and screen.
    VxModel* target = targetOf(viaScreenLink ? screenLink(name) : worldLink(name));
    if (dynamic_cast<VxNodeScene*>(target) == nullptr) {
        return false;
    }
    // The snapshots are taken or restored while m_worldName still names the world being left.
    if (mode == 1) {
        currentScores().storeSnapshot();
        scoresFor("").storeSnapshot();
    } else {
        scoresFor("").restoreSnapshot();
    }
    // A world node without a screen gives an empty name: no world is played then, and the stack
    // ends up empty too.
    m_worldName = keyOfNode(target);
    resetToWorldUi();
    m_loadMode = mode;
    // Comes after the names have changed, so whatever the old scene asks while it goes is answered
    // for the new world.
    leaveRunningScene();
    return true;
}

void VxScreenNavigator::enterWorld(const std::string& worldName)
{
    scoresFor("").restoreSnapshot();
    m_worldName = worldName;
    resetToWorldUi();
    m_loadMode = 0;
    leaveRunningScene();
}

bool VxScreenNavigator::pushScreen(const std::string& name, bool viaWorldLink)
{
    VxModel* target = targetOf(viaWorldLink ? worldLink(name) : screenLink(name));
    if (dynamic_cast<VxNodeUI*>(target) == nullptr) {
        return false;
    }
    if (m_currentScreen < m_screenNames.size()) {
        if (m_screenNames[m_currentScreen] == startScreenName) {
            m_screenNames.clear();
        } else {
            // With the stack A, B, C and the index back on A, pushing D leaves A, D.
            m_screenNames.erase(m_screenNames.begin() + static_cast<std::ptrdiff_t>(m_currentScreen) + 1,
                                m_screenNames.end());
        }
    }
    m_screenNames.push_back(keyOfNode(target));
    m_currentScreen = m_screenNames.size() - 1;
    // Outside a world the scene was built for one screen and has to be built again; a world's
    // scene serves all the screens shown over it.
    if (m_worldName.empty()) {
        leaveRunningScene();
    }
    return true;
}

bool VxScreenNavigator::popScreen()
{
    // An empty stack also has index 0, so the unsigned index cannot wrap below zero.
    if (m_currentScreen == 0) {
        return false;
    }
    --m_currentScreen;
    if (m_worldName.empty()) {
        leaveRunningScene();
    }
    return true;
}

bool VxScreenNavigator::resetToUiScreen()
{
    VxModel* ui = targetOf(worldLink("UI"));
    if (ui == nullptr) {
        return false;
    }
    // Only reached with a target in hand, so a failed lookup keeps the old stack, whereas
    // resetToWorldUi() would empty it. The world's scene is kept.
    m_screenNames = {keyOfNode(ui)};
    m_currentScreen = 0;
    return true;
}

void VxScreenNavigator::resetFrom(const std::string& worldName)
{
    // Unlike enterWorld(), this leaves the scores and the load mode as they are.
    m_worldName = worldName;
    resetToWorldUi();
    leaveRunningScene();
}

void VxScreenNavigator::clearSwitchStates()
{
    switchStates.clear();
}

std::uint32_t VxScreenNavigator::nextSceneId(std::uint32_t id) const
{
    if (id == 0) {
        return 0;
    }
    std::shared_ptr<VxModelScene> scene;
    bool found = false;
    for (const std::shared_ptr<VxModelLevelSection>& section :
         VxModelController::getInstance()->getModelsOfClass<VxModelLevelSection>()) {
        // First looks for the section itself, then for the next one under the same scene. With
        // sections 5, 7 and 9 in store order, where 5 and 9 share a scene and 7 is in another, id
        // 5 gives 9 and id 9 gives 0.
        if (!found) {
            if (section->id() == id) {
                found = true;
                scene = section->findParentOfClass<VxModelScene>();
                if (!scene) {
                    return 0;
                }
            }
        } else if (section->hasParent(scene.get())) {
            return section->id();
        }
    }
    return 0;
}
