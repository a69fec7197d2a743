#pragma once

#include "core/VxModelController.h"
#include "core/VxScoreEntry.h"
#include "core/VxSharedContainers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace playertest {

// The game-wide entry of the saved-form example: distance best 12.5, total
// 345.25, snapshot (10, 0, 0); points best 40, total 900; coins best 12,
// total 75, snapshot (3, 0, 0).
inline void setExampleScores(VxScoreEntry& global)
{
    global.distance.best = 12.5f;
    global.distance.total = 345.25f;
    global.distance.snapshot = VxScoreGroup<float>::Values{10.0f, 0.0f, 0.0f};
    global.points.best = 40;
    global.points.total = 900;
    global.coins.best = 12;
    global.coins.total = 75;
    global.coins.snapshot = VxScoreGroup<std::int32_t>::Values{3, 0, 0};
}

// A settings controller over a store in a folder of its own, an empty model
// store, empty progress tables and a wall clock the test sets.
class VxSettingsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path().empty());
        engine::FileUtils::getInstance()->setWritablePath(m_folder.path());
        engine::UserDefault::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
        clearTables();
        VxPSettingsController::setWallClock([this] { return clock; });
        VxPSettingsController::destroyInstance();
        progressLoaded = false;
    }
    void TearDown() override
    {
        VxPSettingsController::destroyInstance();
        VxPSettingsController::setWallClock({});
        progressLoaded = false;
        clearTables();
        VxModelController::getInstance()->clearAllModels();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
    }

public:
    // Empties the score, checkpoint and lock-state tables and the lock-state
    // listeners, and leaves no world being played.
    static void clearTables()
    {
        scoreTable.clear();
        checkpointTable.clear();
        unlockFlags.clear();
        lockStateListeners.clear();
        VxScreenNavigator::getInstance()->setWorldName("");
    }

protected:
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Forgets the store and the controller, as a new run of the program does.
    static VxPSettingsController* restart()
    {
        VxPSettingsController::destroyInstance();
        engine::UserDefault::destroyInstance();
        clearTables();
        return VxPSettingsController::getInstance();
    }

    testsupport::TempFolder m_folder;
    std::int64_t clock = 1000000;
};

} // namespace playertest
