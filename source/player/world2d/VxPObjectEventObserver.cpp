/*
 * Watches for the condition named by the model's event type and, when it holds, has the interface
 * screen open the connected model. Each update first looks up the destination and the screen, then
 * lets check decide. The m_active flag is the shared state: once it is cleared, update does
 * nothing more. Some event types are judged on a single check and clear the flag whatever the
 * result, while game over, the scores and the delay are tested again until they hold. Play
 * counters live in the settings controller under the screen's key, so they outlast the observer.
 */
#include "player/world2d/VxPObjectEventObserver.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttribute.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/VxScreenScene3D.h"

#include <cmath>
#include <limits>

namespace {

// One score event: its type, the value it compares with the limit and its
// log line.
struct ScoreEvent {
    // The value is a function and not a number, so the score is read at the moment of the check. A
    // lambda without captures converts to this plain pointer.
    const char* type;
    float (*value)();
    const char* line;
};

const ScoreEvent kScoreEvents[] = {
    {"kScoreSessionDistance", [] { return currentScores().distance.current; },
     "[VxPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", [] { return static_cast<float>(currentScores().points.current); },
     "[VxPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", [] { return static_cast<float>(scoresFor("").coins.current); },
     "[VxPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", [] { return currentScores().distance.total; },
     "[VxPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", [] { return static_cast<float>(currentScores().points.total); },
     "[VxPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", [] { return static_cast<float>(scoresFor("").coins.total); },
     "[VxPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", [] { return currentScores().distance.best; },
     "[VxPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", [] { return static_cast<float>(currentScores().points.best); },
     "[VxPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", [] { return static_cast<float>(scoresFor("").coins.best); },
     "[VxPObjectEventObserver] an event observer got best coins limit"},
};

// The "Key" of the screen's model: the name of its play counter.
std::string counterName(const VxPScreenUi& screen)
{
    const std::shared_ptr<VxModelScreen>& model = screen.model();
    return model ? model->key() : std::string();
}

} // namespace

VxPObjectEventObserver* VxPObjectEventObserver::create(const std::shared_ptr<VxModelObjectEventObserver>& model)
{
    auto* observer = new VxPObjectEventObserver();
    observer->setModel(model);
    observer->autorelease();
    return observer;
}

VxPObjectEventObserver::~VxPObjectEventObserver() = default;

void VxPObjectEventObserver::setModel(const std::shared_ptr<VxModelObjectEventObserver>& model)
{
    m_model = model;
    // The model's time is in milliseconds: 2500 gives 2.5 seconds. Setting a model restarts the
    // delay but leaves m_active alone, so an observer that has fired stays off.
    m_timeLeft = model ? static_cast<float>(model->time()) / 1000.0f : 0.0f;
}

bool VxPObjectEventObserver::reviewDue(std::int32_t count, float playsBeforeRedirect)
{
    // The number of showings between two requests, truncated; below 1 there
    // is no such number and no request.
    if (!(playsBeforeRedirect >= 1.0f)) {
        return false;
    }
    // Converting a float beyond the int32 range is undefined, so such a value is held at the
    // maximum. The check above has already turned away anything below 1 and values that are not
    // numbers, so n is never 0 in the remainder.
    const std::int32_t n = playsBeforeRedirect >= static_cast<float>(std::numeric_limits<std::int32_t>::max())
                               ? std::numeric_limits<std::int32_t>::max()
                               : static_cast<std::int32_t>(playsBeforeRedirect);
    // The count excludes the current showing, hence the minus one. With a value of 3 the counts 2,
    // 5 and 8 match, which are the third, sixth and ninth showings; with 1 each showing matches.
    return static_cast<float>(count % n) == playsBeforeRedirect - 1.0f;
}

std::shared_ptr<VxModel> VxPObjectEventObserver::destination() const
{
    const VxBaseAttribute* port = m_model ? m_model->port() : nullptr;
    // Further connections of the port are ignored. A missing model, port, connection or owner
    // gives an empty result, and update then waits.
    if (port == nullptr || port->connections().empty() || port->connections().front() == nullptr) {
        return nullptr;
    }
    VxModel* owner = port->connections().front()->model();
    return owner != nullptr ? owner->sharedFromThis() : nullptr;
}

void VxPObjectEventObserver::update(float dt)
{
    if (!m_active || !m_model) {
        return;
    }
    const std::shared_ptr<VxModel> target = destination();
    if (!target) {
        return;
    }
    VxPScreenUi* screen = interfaceScreen();
    if (screen == nullptr) {
        return;
    }
    // The check comes last because it has side effects: it runs down the delay and raises play
    // counters. While the destination or the screen is missing, neither of these moves.
    if (check(dt, *screen)) {
        m_active = false;
        screen->runActionAfterExit(target, m_model->pauseCurrentWorld() ? 0 : 1);
    }
}

VxPScreenUi* VxPObjectEventObserver::interfaceScreen()
{
    if (VxPScreenUi* screen = VxNavigationController::getInstance()->uiScreen()) {
        return screen;
    }
    const VxPScreenScene* world = VxPScreenScene::playing();
    return world != nullptr ? world->getUiScreen() : nullptr;
}

bool VxPObjectEventObserver::check(float dt, VxPScreenUi& screen)
{
    VxNavigationController* navigation = VxNavigationController::getInstance();
    const std::string type = m_model->eventType();
    if (type == "kGameOver") {
        // The running 3D scene's game over, or the running 2D world's: a
        // world whose last life is lost has no other way to a screen.
        VxScreenScene3D* scene = navigation->scene3D();
        const VxPScreenScene* world = VxPScreenScene::playing();
        // One finished world is enough, and an absent world counts as not over. Until then the
        // flag stays set and the next update asks again.
        if ((scene == nullptr || !scene->isGameOver()) && (world == nullptr || !world->isGameOver())) {
            return false;
        }
        m_active = false;
        log("[VxPObjectEventObserver] Got Game OVER in observer");
        return true;
    }
    if (type == "kSecondPlay") {
        // Cleared before the test, so that one observer counts one showing. Left set, the counter
        // would rise at every update.
        m_active = false;
        const std::string name = counterName(screen);
        VxPSettingsController* settings = VxPSettingsController::getInstance();
        // The count is read before it is raised, so it holds the earlier showings. With a value of
        // 1, a count of 0 does not fire and a count of 1 does, as does any higher count.
        const bool fires = static_cast<float>(settings->screenPlayedCount(name)) >= m_model->playsBeforeRedirect();
        settings->incrementScreenPlayed(name);
        return fires;
    }
    if (type == "kRequestReview") {
        m_active = false;
        const std::string name = counterName(screen);
        VxPSettingsController* settings = VxPSettingsController::getInstance();
        if (reviewDue(settings->screenPlayedCount(name), m_model->playsBeforeRedirect())) {
            VxServices::getInstance()->requestReview();
        }
        settings->incrementScreenPlayed(name);
        // This event does its work here and never opens the destination, so it returns false even
        // when a request was made.
        return false;
    }
    if (type == "kLastScene") {
        m_active = false;
        const auto id = static_cast<std::int32_t>(VxScreenNavigator::getInstance()->destinationSceneId());
        // The id is taken as signed, so zero and negative values are refused before the lookup by
        // unsigned id.
        if (id <= 0 || !isLastSection(static_cast<std::uint32_t>(id))) {
            return false;
        }
        log("[VxPObjectEventObserver] Got \"Last Scene\" event in observer");
        return true;
    }
    for (const ScoreEvent& event : kScoreEvents) {
        if (type != event.type) {
            continue;
        }
        // Reaching the limit exactly is enough: a score of 100 fires at a limit of 100. The
        // negation also refuses values that are not numbers. A score still below the limit leaves
        // the observer watching.
        if (!(event.value() >= m_model->limitNumber())) {
            return false;
        }
        m_active = false;
        log("%s", event.line);
        return true;
    }
    if (type == "kTimeout") {
        // With 2.5 seconds left and updates of 1 second, the values are 1.5, 0.5 and -0.5, so the
        // third update fires. A time of 0 fires at the first check.
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) {
            m_active = false;
            return true;
        }
    }
    return false;
}

bool VxPObjectEventObserver::isLastSection(std::uint32_t destinationId)
{
    VxModelController* models = VxModelController::getInstance();
    const std::shared_ptr<VxModelLevelSection> section = models->getModelAs<VxModelLevelSection>(destinationId);
    const std::shared_ptr<VxModel> parent = section ? section->parent() : nullptr;
    // A destination that names no section, or one without a parent, is not
    // the last of anything.
    if (!parent) {
        return false;
    }
    const std::uint32_t parentId = parent->id();
    bool found = false;
    // Sections of other parents may stand in between and are skipped. For siblings 4, 7 and 9 in
    // store order, destination 7 is found and then refused when 9 turns up, while 9 is found with
    // no sibling after it.
    for (const std::shared_ptr<VxModelLevelSection>& candidate : models->getModelsOfClass<VxModelLevelSection>()) {
        const std::shared_ptr<VxModel> candidateParent = candidate->parent();
        if (!candidateParent || candidateParent->id() != parentId) {
            continue;
        }
        if (found) {
            return false;
        }
        if (candidate->id() == destinationId) {
            found = true;
        }
    }
    return found;
}
