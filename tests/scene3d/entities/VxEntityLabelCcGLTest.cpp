#include "scene3d/entities/VxEntityLabelCc.h"

#include "../LabelFontGLTest.h"
#include "core/VxModelController.h"
#include "core/VxModelLoadState.h"
#include "engine/action/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Label entities (no 3D scene) in the running engine scene; frames step the
// entity and the actions.
class VxEntityLabelCcGLTest : public LabelFontGLTest {
protected:
    // A label entity whose label object has the action and autohide, in the running scene.
    VxEntityLabelCc* labelEntity(const std::string& action, float autohide)
    {
        auto* entity = new VxEntityLabelCc(labelModel("Label", action, autohide), nullptr);
        scene->addChild(entity);
        entity->release();
        return entity;
    }

    static void frame(VxEntityLabelCc* entity, float dt)
    {
        entity->update(dt);
        engine::Director::getInstance()->getActionManager()->update(dt);
    }
};

} // namespace

TEST_F(VxEntityLabelCcGLTest, AutohideFadesAfterItsVisibleTimeAndHiddenTimeDoesNotCount)
{
    VxEntityLabelCc* entity = labelEntity("kCustomVector", 3.0f);
    ASSERT_NE(entity->label(), nullptr);
    EXPECT_EQ(entity->label()->getOpacity(), 255);
    for (int i = 0; i < 5; ++i) { // 2.5 s visible
        frame(entity, 0.5f);
    }
    EXPECT_FALSE(entity->isFading());
    entity->setVisible(false);
    for (int i = 0; i < 20; ++i) { // 10 s hidden
        frame(entity, 0.5f);
    }
    EXPECT_FALSE(entity->isFading());
    entity->setVisible(true);
    frame(entity, 0.5f); // 3 s visible: the fade starts
    EXPECT_TRUE(entity->isFading());
    EXPECT_EQ(entity->label()->getOpacity(), 255);
    frame(entity, 1.0f); // 1 s into the 2 s fade
    EXPECT_NEAR(entity->label()->getOpacity(), 128, 2);
    frame(entity, 1.0f);
    EXPECT_EQ(entity->label()->getOpacity(), 0);
    // Once faded it stays so; an action other than the two kinds keeps the text.
    frame(entity, 5.0f);
    EXPECT_EQ(entity->label()->getOpacity(), 0);
    EXPECT_EQ(entity->label()->getString(), "Text");

    // No autohide: never fades.
    VxEntityLabelCc* steady = labelEntity("kCustomVector", 0.0f);
    for (int i = 0; i < 20; ++i) {
        frame(steady, 1.0f);
    }
    EXPECT_FALSE(steady->isFading());
    EXPECT_EQ(steady->label()->getOpacity(), 255);
}

TEST_F(VxEntityLabelCcGLTest, TheLoadingCounterShowsTheProgress)
{
    VxEntityLabelCc* entity = labelEntity("kLoadingCounter", 0.0f);
    ASSERT_NE(entity->label(), nullptr);
    // Held by its container alone: it goes with the entity.
    EXPECT_EQ(entity->label()->getReferenceCount(), 1u);
    // The loader thread's value, set as a load would.
    auto& state = const_cast<VxModelLoadState&>(VxModelController::getInstance()->loadState());
    const std::int32_t saved = state.progress.load();
    state.progress = 42;
    frame(entity, 0.1f);
    EXPECT_EQ(entity->label()->getString(), "42");
    state.progress = 100;
    frame(entity, 0.1f);
    EXPECT_EQ(entity->label()->getString(), "100");
    state.progress = saved;
}
