/*
 * Checks how a background layer turns a model's image, position, rotation, tiling offset and speed
 * into a strip of tiles, and how that strip then moves. The fixture fixes the design area and
 * builds models whose image is a registered sprite frame of known size, so expected positions can
 * be worked out by hand. Layers are created from those models and examined through their scroll
 * node, its children and its wrap records. The later tests drive the same movement directly,
 * through a bare scroll node, and through a whole world screen whose camera the layer follows.
 * Shared settings and the frame cache are process-wide state, so they are reset around each test.
 */
#include "player/world2d/VxPObjectBackgroundLayer.h"

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Array.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/CCParallaxScrollNode.h"
#include "player/world2d/CCParallaxScrollOffset.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Director;
using engine::Vec2;

namespace {

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa". An empty part would match at each position and once more at the
// end.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Background layers on a 1136 × 640 window and design area, their images
// frames of a texture that is never drawn.
class VxPObjectBackgroundLayerTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings reset here and in
        // TearDown happens while its window environment exists. The design size must be written
        // after resetShared, which would otherwise discard it.
        VxWindowFixture::SetUp();
        VxModelGeneralSettings::resetShared();
        static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"))->value() =
            engine::Size(1136, 640);
    }
    void TearDown() override
    {
        // The cache outlives a single test, so frames left in it would still be found under their
        // names by the next one.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        VxModelGeneralSettings::resetShared();
        VxWindowFixture::TearDown();
    }

    // A container whose one image is a width × height frame.
    static std::shared_ptr<VxModelSpriteContainer> image(float width, float height)
    {
        // Static, so the one texture outlives the frames that point to it. It has no image data;
        // the tests depend only on the rectangle given to each frame.
        static engine::Texture2D texture;
        auto container = addNewModel<VxModelSpriteContainer>("Sky");
        auto sprite = addNewModel<VxModelSprite>("Sky frame");
        container->addChild(sprite, true);
        // The frame is registered under the name the sprite model reports, which ties the model to
        // a frame without loading a file. The rectangle sets the tile size the expected numbers
        // are based on.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(&texture, engine::Rect(0, 0, width, height)),
            sprite->spriteFrameName());
        return container;
    }
    // The image is always 100 × 50, and the expected values below rely on that width: tile
    // spacing, spare length and start position all derive from it. The defaults give an unrotated
    // strip with no extra spacing and a speed of 1.
    static std::shared_ptr<VxModelObjectBackground> background(const Vec2& position, float rotation = 0.0f,
                                                               float tilingOffset = 0.0f, float speed = 1.0f)
    {
        auto model = addNewModel<VxModelObjectBackground>("Sky layer");
        boundAttribute<VxAttributeSprite>(*model, "Image")->setValue(image(100, 50), true);
        model->setPosition(position);
        model->rotationAttribute()->setValue(rotation, true);
        boundAttribute<VxAttributeFloat>(*model, "Tiling Offset")->setValue(tilingOffset, true);
        boundAttribute<VxAttributeFloat>(*model, "Speed")->setValue(speed, true);
        return model;
    }
    // Returns a copy of the child list, so a test keeps its order even if the node's own list
    // changes. The pointers are not retained and are valid only while the layer lives.
    static std::vector<engine::Node*> tiles(const VxPObjectBackgroundLayer& layer)
    {
        return layer.scrollNode()->getChildren();
    }
};

} // namespace

TEST_F(VxPObjectBackgroundLayerTest, TheDistanceToTheEdgeOfTheDesignAreaFollowsTheRotation)
{
    // Left is the distance backwards along the rotated line (direction -1), right the distance
    // forwards (direction 1).
    struct Case {
        Vec2 point;
        float rotation;
        float left;
        float right;
    };
    // Unrotated, 300 units lie behind the point and 1136 - 300 = 836 ahead. At 90 degrees forwards
    // points down, so 100 units remain to the bottom edge and 640 - 100 = 540 to the top.
    for (const Case& c : {Case{Vec2(300, 100), 0.0f, 300.0f, 836.0f},
                          // Above the design height nothing is crossed.
                          Case{Vec2(300, 700), 0.0f, 0.0f, 0.0f},
                          // A node's rotation turns clockwise: backwards is up.
                          Case{Vec2(300, 100), 90.0f, 540.0f, 100.0f}}) {
        EXPECT_NEAR(VxPObjectBackgroundLayer::distanceToScreenEdge(c.point, c.rotation, -1), c.left, 1e-3f)
            << c.point.x << "," << c.point.y << " " << c.rotation;
        EXPECT_NEAR(VxPObjectBackgroundLayer::distanceToScreenEdge(c.point, c.rotation, 1), c.right, 1e-3f)
            << c.point.x << "," << c.point.y << " " << c.rotation;
    }
}

TEST_F(VxPObjectBackgroundLayerTest, AStripCoversTheScreenWithSpareTilesThatOverlapByOneUnit)
{
    // Declared before the layers are created, so the autoreleased objects stay alive until the
    // test's scope ends.
    engine::AutoreleasePool pool;
    VxPObjectBackgroundLayer* layer = VxPObjectBackgroundLayer::create(background(Vec2(300, 100)));
    EXPECT_EQ(layer->objectType(), VxPObject::kTypeBackground);
    // 300 to the left edge plus one image width before the model's position.
    EXPECT_EQ(layer->initialPosition(), Vec2(-100, 100));
    EXPECT_EQ(layer->getPosition(), Vec2(-100, 100));
    // Three image widths, 836 to the right and 300 to the left: 1436.
    EXPECT_FLOAT_EQ(layer->scrollNode()->range().width, 1436.0f);
    EXPECT_EQ(layer->scrollNode()->getParent(), layer);
    const std::vector<engine::Node*> strip = tiles(*layer);
    // Fifteen tiles 99 apart span 1485, which exceeds the range of 1436; fourteen would span only
    // 1386 and leave a gap when one wraps.
    ASSERT_EQ(strip.size(), 15u);
    for (std::size_t i = 0; i < strip.size(); ++i) {
        // Centred on the lower-left corner plus half a tile, 99 apart.
        EXPECT_FLOAT_EQ(strip[i]->getPositionX(), 50.0f + 99.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(strip[i]->getPositionY(), 0.0f) << i;
        EXPECT_EQ(strip[i]->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    // The record holds the scrolling data of one tile. Its wrap distance is the tile count times
    // the spacing, so a wrapped tile lands exactly one spacing beyond the far end of the strip.
    // The ratio's zero y keeps the movement along the strip.
    auto* record = dynamic_cast<CCParallaxScrollOffset*>(layer->scrollNode()->records()->getObjectAtIndex(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getChild(), strip[0]);
    EXPECT_FLOAT_EQ(record->getWrapDistance().x, 15.0f * 99.0f);
    EXPECT_EQ(record->getRatio(), Vec2(1.0f, 0.0f));

    // Above the design height the strip is three image widths long.
    VxPObjectBackgroundLayer* high = VxPObjectBackgroundLayer::create(background(Vec2(300, 700)));
    EXPECT_FLOAT_EQ(high->scrollNode()->range().width, 300.0f);
    EXPECT_EQ(tiles(*high).size(), 4u);

    // A tiling offset of 1 makes the tiles touch; the tiles take the
    // model's opacity.
    auto model = background(Vec2(300, 100), 0.0f, 1.0f);
    model->opacityAttribute()->setValue(0.5f, true);
    VxPObjectBackgroundLayer* touching = VxPObjectBackgroundLayer::create(model);
    const std::vector<engine::Node*> spaced = tiles(*touching);
    ASSERT_GE(spaced.size(), 2u);
    EXPECT_FLOAT_EQ(spaced[1]->getPositionX() - spaced[0]->getPositionX(), 100.0f);
    // An opacity of 0.5 scales to 127.5 of 255 and is cut to 127, not rounded up.
    EXPECT_EQ(spaced[0]->getOpacity(), 127);
    EXPECT_EQ(strip[0]->getOpacity(), 255);
}

TEST_F(VxPObjectBackgroundLayerTest, AFixedRotationKeepsTheTilesUprightAlongTheTurnedStrip)
{
    engine::AutoreleasePool pool;
    const Vec2 p(500, 300);
    auto model = background(p, 30.0f);
    boundAttribute<VxAttributeBool>(*model, "Fixed Rotation")->setValue(true, true);
    VxPObjectBackgroundLayer* layer = VxPObjectBackgroundLayer::create(model);
    EXPECT_FLOAT_EQ(layer->getRotation(), 30.0f);
    for (engine::Node* tile : tiles(*layer)) {
        // The tile's -30 cancels the layer's 30, so the image appears upright while its position
        // still follows the turned line.
        EXPECT_FLOAT_EQ(tile->getRotation(), -30.0f);
    }
    // The start lies backwards along the line turned 30 degrees clockwise.
    const Vec2 back = layer->initialPosition() - p;
    // A clockwise turn of 30 degrees points forwards at -30 in atan2's counter-clockwise terms, so
    // backwards is 180 - 30 = 150. The factor converts radians to degrees.
    EXPECT_NEAR(std::atan2(back.y, back.x) * 57.29578f, 150.0f, 1e-3f);

    // Without the flag the tiles turn with the layer.
    VxPObjectBackgroundLayer* turning = VxPObjectBackgroundLayer::create(background(p, 30.0f));
    EXPECT_FLOAT_EQ(tiles(*turning).front()->getRotation(), 0.0f);
}

TEST_F(VxPObjectBackgroundLayerTest, TilesThatDoNotAdvanceOrNeverEndTheStripLeaveABoundedStrip)
{
    engine::AutoreleasePool pool;
    struct Case {
        float tilingOffset;
        std::size_t tiles;
    };
    // The offset counts against the 100-unit image width. At -1000 and -100 nothing of the width
    // remains and the strip stops after one tile; at -99.99 a hundredth of a unit remains, and the
    // strip is cut at 1024 tiles instead of growing on.
    for (const Case& c : {Case{-1000.0f, 1u}, Case{-100.0f, 1u}, Case{-99.99f, 1024u}}) {
        // Capture must start before create, because the message is written while the strip is
        // built. Reading the text also ends the capture, which has to happen before the next round
        // starts another. Exactly one message is expected per layer, not one per tile.
        testing::internal::CaptureStderr();
        VxPObjectBackgroundLayer* layer =
            VxPObjectBackgroundLayer::create(background(Vec2(300, 100), 0.0f, c.tilingOffset));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(tiles(*layer).size(), c.tiles) << c.tilingOffset;
        EXPECT_EQ(occurrences(log, "[VxPObjectBackgroundLayer]"), 1u) << c.tilingOffset;
    }
}

TEST_F(VxPObjectBackgroundLayerTest, WithoutAUsableImageTheLayerStaysEmptyAndStill)
{
    engine::AutoreleasePool pool;
    auto model = background(Vec2(300, 100), 20.0f);
    boundAttribute<VxAttributeSprite>(*model, "Image")->setValue(nullptr, true);
    VxPObjectBackgroundLayer* layer = VxPObjectBackgroundLayer::create(model);
    // Without an image even the model's position (300, 100) and rotation of 20 are not applied.
    // The calls below must also cope with a layer that has no strip.
    EXPECT_EQ(layer->getPosition(), Vec2::ZERO);
    EXPECT_EQ(layer->getRotation(), 0.0f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->update(1.0f / 60.0f);
    layer->scroll(5.0f, 1.0f / 60.0f);
    layer->reset();
    EXPECT_EQ(layer->getPosition(), Vec2::ZERO);

    // An image without frames places the layer and adds no strip.
    boundAttribute<VxAttributeSprite>(*model, "Image")->setValue(addNewModel<VxModelSpriteContainer>("Empty"), true);
    VxPObjectBackgroundLayer* placed = VxPObjectBackgroundLayer::create(model);
    EXPECT_FLOAT_EQ(placed->getRotation(), 20.0f);
    EXPECT_EQ(placed->getChildrenCount(), 0u);
}

TEST_F(VxPObjectBackgroundLayerTest, UpdatesDriftScrollsFollowTheCameraAndResetMovesOnlyTheLayer)
{
    engine::AutoreleasePool pool;
    VxPObjectBackgroundLayer* layer = VxPObjectBackgroundLayer::create(background(Vec2(300, 100), 0.0f, 0.0f, 2.0f));
    // The fourth tile starts at 50 + 3 × 99 = 347, far from both ends, so the small moves below
    // cannot wrap it and disturb the arithmetic.
    engine::Node* tile = tiles(*layer)[3];
    const float x = tile->getPositionX();
    const float dt = 1.0f / 60.0f;
    layer->update(dt);
    // Drift is speed times elapsed time, towards the strip's start: 2 / 60, about 0.033 units.
    EXPECT_NEAR(tile->getPositionX(), x - 2.0f * dt, 1e-4f);
    layer->scroll(0.5f, dt);
    // Scrolling adds 32 units per unit of camera movement, scaled by time and by the layer's
    // speed: 32 × 0.5 × 2 / 60, about 0.533 on top of the drift.
    EXPECT_NEAR(tile->getPositionX(), x - 2.0f * dt - 32.0f * 0.5f * dt * 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tile->getPositionY(), 0.0f);

    const float scrolled = tile->getPositionX();
    layer->setPosition(Vec2(40, 50));
    // The reset puts the layer back but leaves the tiles where scrolling took them, so the pattern
    // does not jump to its starting phase.
    layer->reset();
    EXPECT_EQ(layer->getPosition(), layer->initialPosition());
    EXPECT_FLOAT_EQ(tile->getPositionX(), scrolled);
}

TEST_F(VxPObjectBackgroundLayerTest, AChildWrapsOnlyOnceItHasWhollyLeftTheRange)
{
    engine::AutoreleasePool pool;
    struct Case {
        float x;
        float velocity;
        float expected;
    };
    // A 100-wide child moving by 1 in a range of 500 that wraps by 600.
    for (const Case& c : {Case{-99.0f, -1.0f, -100.0f}, Case{-100.0f, -1.0f, 499.0f}, Case{499.0f, 1.0f, 500.0f},
                          Case{500.0f, 1.0f, -99.0f}, Case{-150.0f, 1.0f, -149.0f}, Case{600.0f, -1.0f, 599.0f}}) {
        CCParallaxScrollNode* node = CCParallaxScrollNode::create();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->range(), engine::Size(1136, 640));
        node->setRange(engine::Size(500, 0));
        engine::Node* child = engine::Node::create();
        child->setContentSize(engine::Size(100, 20));
        node->addParallaxChild(child, 0, Vec2(1, 0), Vec2::ZERO, Vec2(600, 0), Vec2::ZERO);
        // Adding the child places it at half its content size, so the test has to set its own
        // position afterwards.
        EXPECT_EQ(child->getPosition(), Vec2(50, 10));
        child->setPosition(Vec2(c.x, 7));
        // The step of 1/32 second cancels the factor of 32 in the scroll, so a velocity of 1 moves
        // the child by exactly 1. The velocity has a y part as well, which the ratio's zero y
        // suppresses.
        node->scroll(Vec2(c.velocity, c.velocity), 1.0f / 32.0f);
        EXPECT_FLOAT_EQ(child->getPositionX(), c.expected) << c.x << " " << c.velocity;
        EXPECT_FLOAT_EQ(child->getPositionY(), 7.0f);
    }
}

// The world screen's layers: built at init, scrolled and moved along with
// the camera at each fixed step, put back by the world's reset.
TEST_F(VxPObjectBackgroundLayerTest, TheWorldScreenBuildsScrollsAndResetsItsLayers)
{
    // Both singletons keep state between tests, so they are reset before the world is described.
    VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
    VxScreenNavigator::getInstance()->reset();
    auto world = addNewModel<VxModelScreenScene>("Field");
    boundAttribute<VxAttributeString>(*world, "Key")->setValue("Field", true);
    // Equal minimum and maximum pin the game speed to one value.
    boundAttribute<VxAttributeFloat>(*world, "Game Speed Min")->setValue(3.0f, true);
    boundAttribute<VxAttributeFloat>(*world, "Game Speed Max")->setValue(3.0f, true);
    auto shown = background(Vec2(300, 100), 0.0f, 0.0f, 0.5f);
    // Neither a zero nor a negative scale survives: both axes are expected to read 0.1 once the
    // screen has been built.
    shown->setScale(Vec2(0.0f, -2.0f));
    shown->setZDepth(-5);
    world->addChild(shown, false);
    auto hidden = background(Vec2(300, 100));
    // The hidden background is expected to produce no layer, which is why the screen holds just
    // one further down.
    hidden->hiddenAttribute()->setValue(true, true);
    world->addChild(hidden, false);

    VxPScreenScene* screen = nullptr;
    {
        engine::AutoreleasePool pool;
        // The navigator is pointed at the model's key before the screen is created, since create
        // takes no argument naming the world.
        VxScreenNavigator::getInstance()->resetFrom("Field");
        screen = VxPScreenScene::create();
        ASSERT_NE(screen, nullptr);
        // The screen is autoreleased into the inner pool, which drains at the end of this block;
        // the retain keeps it alive until the matching release at the end of the test.
        screen->retain();
        screen->onEnter();
    }
    ASSERT_EQ(screen->backgroundLayers().size(), 1u);
    VxPObjectBackgroundLayer* layer = screen->backgroundLayers().front();
    EXPECT_EQ(layer->getModel(), shown);
    EXPECT_EQ(layer->getParent(), screen->getGameField());
    EXPECT_EQ(layer->getLocalZOrder(), -5);
    EXPECT_EQ(shown->scaleAt(0.0f, 0), Vec2(0.1f, 0.1f));

    const Vec2 before = layer->getPosition();
    engine::Node* tile = tiles(*layer).front();
    const float tileBefore = tile->getPositionX();
    screen->update(1.0f / 60.0f);
    const Vec2 delta = screen->getGameField()->lastMove();
    // Guards the checks that follow: with a camera that stood still they would pass without
    // showing that the layer moves with it.
    EXPECT_NE(delta, Vec2::ZERO);
    EXPECT_NEAR(layer->getPositionX(), before.x + delta.x, 1e-3f);
    EXPECT_NEAR(layer->getPositionY(), before.y + delta.y, 1e-3f);
    const float dt = 1.0f / 60.0f;
    // The screen's step applies both movements at speed 0.5: the drift over time, and a scroll
    // whose velocity is the sum of the camera's x and y movement.
    const float drift = -0.5f * dt - 32.0f * (delta.x + delta.y) * dt * 0.5f;
    const float moved = tile->getPositionX() - tileBefore;
    // Unless the tile wrapped by the strip's length.
    const float wrap =
        dynamic_cast<CCParallaxScrollOffset*>(layer->scrollNode()->records()->getObjectAtIndex(0))->getWrapDistance().x;
    EXPECT_TRUE(std::fabs(moved - drift) < 1e-3f || std::fabs(moved - drift - wrap) < 1e-3f) << moved;

    // The layer stays where it is on the screen while the camera moves,
    // also through the world's reset and its pre-roll.
    const auto onScreen = [&] { return layer->getPosition() + screen->getGameField()->getPosition(); };
    EXPECT_NEAR(onScreen().x, layer->initialPosition().x, 1e-3f);
    EXPECT_NEAR(onScreen().y, layer->initialPosition().y, 1e-3f);
    // Displaces the layer so that the checks after resetWorld can only pass if the reset really
    // puts it back.
    layer->setPosition(Vec2(1, 2));
    screen->resetWorld();
    EXPECT_EQ(layer->getParent(), screen->getGameField());
    EXPECT_NEAR(onScreen().x, layer->initialPosition().x, 1e-3f);
    EXPECT_NEAR(onScreen().y, layer->initialPosition().y, 1e-3f);
    {
        engine::AutoreleasePool pool;
        // Leaving comes before the release that balances the earlier retain. The pool around them
        // collects whatever is autoreleased during shutdown.
        screen->onExit();
        screen->release();
    }
}
