#include "scene3d/VxScreenScene3D.h"
#include "models/screens/VxModelScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(VxScreenScene3DTest, GameOverIsLoggedAndRecorded)
{
    auto model = std::make_shared<VxModelScene>("World");
    VxScreenScene3D scene(model);
    ASSERT_TRUE(scene.init());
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
