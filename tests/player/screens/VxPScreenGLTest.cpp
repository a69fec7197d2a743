/*
 * Renders a screen built from a model and checks that its image and label appear where the model
 * puts them and follow the screen's time and phase. The fixture clears the shared models, points
 * the file search at a temporary folder and adds an empty screen model. A test then calls
 * addImageAndLabel to write the picture and font and fill the model, and showScreen to build the
 * nodes, in that order. Results are read from pixels after render, or from the widgets found
 * through nodeOf.
 */
#include "player/screens/VxPScreen.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScreen.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectText.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::Color4B;

namespace {

const Color4B kBlack(0, 0, 0, 255);

// Adds only a public constructor, which lets showScreen create the screen with new.
class ShownScreen : public VxPScreen {
public:
    explicit ShownScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}
};

// Screens built from a model whose pictures and fonts the test writes under
// <folder>/data.
class VxPScreenGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        // Lets SDL run without a sound device. The last argument 0 leaves a driver chosen in the
        // environment in place, and the call comes before the base class starts anything.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Scene2DGLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the setup would go on with a half-made fixture.
        if (HasFatalFailure()) {
            return;
        }
        VxModelController::getInstance()->clearAllModels();
        // The search paths belong to a shared object; TearDown puts them back so that later tests
        // find their files.
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        for (const char* sub : {"data/fonts", "data/images"}) {
            // The parts are joined without a separator, so the folder's path has to end in one.
            std::filesystem::create_directories(folder.path() + sub);
        }
        screenModel = addNewModel<VxModelScreen>("Menu");
    }

    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    // A red square picture of the side as the one frame of a new container.
    std::shared_ptr<VxModelSpriteContainer> redSquare(int side)
    {
        auto container = addNewModel<VxModelSpriteContainer>("Red");
        auto sprite = addNewModel<VxModelSprite>("Red frame");
        container->addChild(sprite, true);
        const std::string file =
            writePng(sprite->imagePath(), side, side, testsupport::solidPixels(side, side, 255, 0, 0, 255));
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
        EXPECT_NE(texture, nullptr);
        // Registers the picture under the name the sprite model reports, which ties the model to
        // the texture written here.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, side, side)), sprite->spriteFrameName());
        return container;
    }

    // Searches the square of 2 · reach + 1 pixels a side, 49 pixels for a reach of 3, and stops at
    // the first lit one. It suits a letter, whose exact lit pixels are not known beforehand.
    bool litNear(int x, int y, int reach) const
    {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (!pixelNear(x + dx, y + dy, kBlack, 20)) {
                    return true;
                }
            }
        }
        return false;
    }

    // A red 40 × 40 image at (700, 320) and a label "W" at (300, 320), in
    // that order on the screen model.
    void addImageAndLabel()
    {
        image = addNewModel<VxModelObjectImage>("Picture");
        image->setImage(redSquare(40));
        image->setPosition(engine::Vec2(700, 320));
        image->setStickToEdge(false);
        screenModel->addChild(image, true);

        auto font = addNewModel<VxModelFont>("Title font");
        writeBitmapFont(font->filePath());
        label = addNewModel<VxModelObjectLabel>("Title");
        // The label refers to its font by the model's id written as text, so the font model must
        // be added first.
        static_cast<VxAttributeStringList*>(label->attribute("Font"))->setValue(std::to_string(font->id()), true);
        static_cast<VxAttributeString*>(label->attribute("Text"))->setValue("W", true);
        label->setPosition(engine::Vec2(300, 320));
        screenModel->addChild(label, true);
    }

    // The screen built from the model, shown in the scene.
    VxPScreen* showScreen()
    {
        // The scene takes its own reference in addChild, after which the one from new is given up.
        // The returned pointer stays good only while the screen is in the scene.
        auto* screen = new ShownScreen(screenModel);
        screen->buildFromModel("", true);
        EXPECT_TRUE(screen->init());
        scene->addChild(screen);
        screen->release();
        return screen;
    }

    // Gives null both for a model that was not registered and for a node of another type, so
    // callers check the result before using it.
    template <typename T>
    static T* nodeOf(VxPScreen* screen, const std::shared_ptr<VxModelObject>& model)
    {
        auto entry = screen->registeredObjects().find(model);
        return entry == screen->registeredObjects().end() ? nullptr : dynamic_cast<T*>(entry->second);
    }

    std::vector<std::string> savedSearchPaths;
    std::shared_ptr<VxModelScreen> screenModel;
    std::shared_ptr<VxModelObjectImage> image;
    std::shared_ptr<VxModelObjectLabel> label;
};

} // namespace

TEST_F(VxPScreenGLTest, AScreenModelHoldingAnImageAndALabelShowsBoth)
{
    addImageAndLabel();
    showScreen();
    render();

    // The image covers x 680 to 720 and y 300 to 340, so (715, 335) is 5 units inside its corner
    // and the rows 343 to 347 searched next are just above it.
    EXPECT_TRUE(pixelNear(700, 320, Color4B(255, 0, 0, 255))) << "the image";
    EXPECT_TRUE(pixelNear(715, 335, Color4B(255, 0, 0, 255)));
    EXPECT_FALSE(litNear(700, 345, 2)) << "40 units high";
    EXPECT_TRUE(litNear(300, 320, 3)) << "the label";
    EXPECT_FALSE(litNear(300, 340, 3));
    EXPECT_FALSE(litNear(500, 320, 3)) << "nothing between";
}

// The widgets follow the screen: their time runs with its updates, a new
// phase reaches the label and starts both times again.
TEST_F(VxPScreenGLTest, APhaseChangeReachesTheWidgetsAndRestartsTheirTime)
{
    addImageAndLabel();
    VxPScreen* screen = showScreen();
    auto* picture = nodeOf<VxPObjectImage>(screen, image);
    auto* text = nodeOf<VxPObjectText>(screen, label);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(picture->getParent(), text->getParent()) << "both on the interface node";

    // Only the screen is updated; both widgets must receive the same step from it.
    screen->update(0.5f);
    EXPECT_FLOAT_EQ(picture->time(), 0.5f);
    EXPECT_FLOAT_EQ(text->time(), 0.5f);

    screen->setPhase(2);
    EXPECT_FLOAT_EQ(picture->time(), 0.0f);
    EXPECT_FLOAT_EQ(text->time(), 0.0f);
    // The label takes over the number of the phase as its state.
    EXPECT_EQ(text->state(), 2);
}
