/*
 * Checks how an image widget turns its model's attributes and the passing of time into fading,
 * opacity and size, without loading a picture. The helper imageWith sets the two attributes,
 * builds the widget from the model and hands it over retained, so a test that uses it ends with a
 * release. Time moves only through the update calls made here.
 */
#include "player/interface/VxPObjectImage.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/objects/VxModelObjectImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An image model without a picture; the widget gets one plain child so that
// its opacity can be read.
VxPObjectImage* imageWith(float autohide, float opacity = 1.0f)
{
    auto model = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
    dynamic_cast<VxAttributeFloat*>(model->attribute("Autohide"))->setValue(autohide, true);
    dynamic_cast<VxAttributeFloat*>(model->attribute("Opacity"))->setValue(opacity, true);
    VxPObjectImage* image = VxPObjectImage::create(model, 1.0f, true);
    image->retain();
    image->addChild(engine::Node::create());
    return image;
}

} // namespace

TEST(VxPObjectImageTest, AutohideStartsTheFadeAtTheFirstFrameAtOrAfterItsTimeAndRestartKeepsIt)
{
    VxPObjectImage* image = imageWith(1.5f);
    image->update(1.0f);
    // 1.0 + 0.4 gives 1.4, still short of 1.5; the 0.1 that follows reaches the limit and the fade
    // has to begin.
    image->update(0.4f);
    EXPECT_FALSE(image->isFaded());
    image->update(0.1f);
    EXPECT_TRUE(image->isFaded());
    image->restart();
    EXPECT_FLOAT_EQ(image->time(), 0.0f);
    EXPECT_TRUE(image->isFaded());
    image->release();

    // An Autohide of 0 turns the fade off instead of starting it at once.
    VxPObjectImage* never = imageWith(0.0f);
    never->update(100.0f);
    EXPECT_FALSE(never->isFaded());
    never->release();
}

TEST(VxPObjectImageTest, TheOpacityFactorMultipliesTheModelOpacity)
{
    VxPObjectImage* image = imageWith(0.0f);
    image->setOpacityFactor(0.5f);
    // 0.5 × 255 is 127.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(image->getChildren()[0]->getOpacity(), 127);
    image->setOpacityFactor(3.0f);
    EXPECT_EQ(image->getChildren()[0]->getOpacity(), 255) << "clamped to 1";
    image->release();

    VxPObjectImage* half = imageWith(0.0f, 0.5f);
    half->setOpacityFactor(1.0f);
    EXPECT_EQ(half->getChildren()[0]->getOpacity(), 127);
    half->release();
}

TEST(VxPObjectImageTest, AnImageWithoutAPictureHasNoChildAndTheDefaultSize)
{
    auto model = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
    VxPObjectImage* image = VxPObjectImage::create(model, 1.0f, true);
    EXPECT_EQ(image->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(image->getContentSize().width, 100.0f);
    EXPECT_FLOAT_EQ(image->getContentSize().height, 100.0f);
    EXPECT_EQ(image->getUserData(), model.get());
}
