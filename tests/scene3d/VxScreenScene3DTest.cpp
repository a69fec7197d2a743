#include "scene3d/VxScreenScene3D.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxScreenNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(VxScreenScene3DTest, GameOverIsLoggedAndRecorded)
{
    auto model = std::make_shared<VxModelScene>("World");
    VxScreenScene3D scene(model);
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    navigator->reset();
    ASSERT_TRUE(scene.init());
    // The scene's name is the game flow's world now; it has no "UI" screen.
    EXPECT_EQ(navigator->worldName(), "World");
    EXPECT_TRUE(navigator->screenNames().empty());
    navigator->reset();
    EXPECT_EQ(scene.model(), model);
    EXPECT_FALSE(scene.isGameOver());

    testing::internal::CaptureStderr();
    scene.gameOver(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GAME OVER from World3d\n"), std::string::npos) << log;
    EXPECT_TRUE(scene.isGameOver());
    scene.gameOver(false);
    EXPECT_FALSE(scene.isGameOver());
}
