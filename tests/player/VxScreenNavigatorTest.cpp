/*
 * Checks which scene the navigator names as the one after a given id, by filling the model store
 * with sections of two scenes in mixed order and asking for the successor of each. The store is
 * one for the whole process, so it is emptied before and after each test.
 */
#include "core/VxModelController.h"
#include "models/VxModelLevelSection.h"
#include "models/VxModelScene.h"
#include "player/VxScreenNavigator.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

class VxScreenNavigatorTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    std::shared_ptr<VxModelLevelSection> section(const std::shared_ptr<VxModelScene>& scene, const char* name)
    {
        auto made = addNewModel<VxModelLevelSection>(name);
        // A null scene leaves the section in the store without a parent.
        if (scene) {
            scene->addChild(made, true);
        }
        return made;
    }
};

TEST_F(VxScreenNavigatorTest, TheNextSceneIsTheFollowingSectionOfTheSameScene)
{
    auto desert = addNewModel<VxModelScene>("Desert");
    auto sea = addNewModel<VxModelScene>("Sea");
    // In the store's order: desert 1, sea 1, desert 2, loose, sea 2, desert 3.
    auto desert1 = section(desert, "Dune");
    auto sea1 = section(sea, "Bay");
    auto desert2 = section(desert, "Oasis");
    auto loose = section(nullptr, "Loose");
    auto sea2 = section(sea, "Reef");
    auto desert3 = section(desert, "Canyon");

    const VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    struct Case {
        std::uint32_t id;
        std::uint32_t next;
    };
    // The successor skips the other scene's sections: Dune leads to Oasis although Bay lies
    // between them. The answer is 0 for the last section of a scene, a section without a scene, a
    // scene itself, id 0 and an id beyond those made here.
    const Case cases[] = {
        {desert1->id(), desert2->id()},
        {desert2->id(), desert3->id()},
        {sea1->id(), sea2->id()},
        {desert3->id(), 0},
        {sea2->id(), 0},
        {loose->id(), 0},
        {desert->id(), 0},
        {0, 0},
        {desert3->id() + 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(navigator->nextSceneId(c.id), c.next) << c.id;
    }
}

}  // namespace
