/*
 * Checks image object models and the animation that an animation attribute builds from a container
 * of sprites. The first fixture empties the model controller, a singleton shared by the whole
 * process, before and after each test, so models registered by one test cannot be found by the
 * next. The second fixture builds on it with an owner model, an animation attribute on that owner
 * and a listener that records events as strings. Its tests hand the attribute a container through
 * setFrameSource, then read the resulting animation back through value and look it up in the
 * controller by id.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ObjectImage : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Zero sprites is a valid request and gives a container without children, which the last row
    // of the duration cases relies on.
    static std::shared_ptr<VxModelSpriteContainer> container(const std::string& name, int sprites)
    {
        auto model = addNewModel<VxModelSpriteContainer>(name);
        for (int i = 0; i < sprites; ++i) {
            model->addChild(makeModel<VxModelSprite>(), true);
        }
        return model;
    }
};

TEST_F(ObjectImage, AppendsItsFourAttributesToThoseOfTheObject)
{
    std::shared_ptr<VxModel> image = createVxModelObjectImage();
    EXPECT_EQ(image->name(), "Image");
    EXPECT_TRUE(image->isKindOf(VxModelObject::staticTypeHash()));
    std::vector<std::string> lines = describeAttributes(*image);
    // Stepping back four from the end is valid only with at least four lines, so a shorter list
    // has to stop the test here.
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> own(lines.end() - 4, lines.end());
    EXPECT_EQ(own, (std::vector<std::string>{
                       "Image: VxAttributeSprite", "Autohide: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
                       "Stick To Edge: VxAttributeBool = true", "Additive Blending: VxAttributeBool = false"}));
    std::shared_ptr<VxModel> object = createVxModelObject();
    // The image's attributes come after those of a plain object, so the total is the object's
    // count plus four; a change to the base object's attributes leaves this check valid.
    EXPECT_EQ(lines.size(), object->attributeCount() + 4);
    EXPECT_EQ(describeAttributes(*image->clone(false, false)), lines);
}

// A rename travels from the image to its container, while setImage alone leaves the container's
// name as it was: "Old" survives until setName("Hero"). The first rename happens with no container
// set and must work as well.
TEST_F(ObjectImage, ItsContainerTakesItsName)
{
    auto image = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
    image->setName("Lonely");
    EXPECT_EQ(image->name(), "Lonely");

    auto picture = container("Old", 1);
    image->setImage(picture);
    EXPECT_EQ(image->frameSource(), picture);
    EXPECT_EQ(picture->name(), "Old");
    image->setName("Hero");
    EXPECT_EQ(picture->name(), "Hero");

    // The copy shares the container and keeps it in step too.
    auto copy = std::static_pointer_cast<VxModelObjectImage>(image->clone(false, false));
    EXPECT_EQ(copy->frameSource(), picture);
    copy->setName("Copy");
    EXPECT_EQ(picture->name(), "Copy");
}

// Stick To Edge starts out true, so setting it to true changes nothing and records nothing. Of the
// two calls, the second alone leaves an event.
TEST_F(ObjectImage, StickToEdgeReportsOnlyChanges)
{
    auto image = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
    VxRecordingListener listener;
    image->addListener(&listener);
    image->setStickToEdge(true);
    image->setStickToEdge(false);
    // The listener is declared after the image and so is destroyed before it; detaching it first
    // keeps the image from holding a pointer to a dead object.
    image->removeListener(&listener);
    EXPECT_FALSE(image->stickToEdge());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Stick To Edge 0"}));
}

// The name is no key: two images called "Coin" are registered side by side, and each is found
// under its own id. A new image has no container yet, and a new animation has an empty name.
TEST_F(ObjectImage, StoreMakesRegisteredImagesAndAnimations)
{
    VxModelController* store = VxModelController::getInstance();
    std::shared_ptr<VxModelObjectImage> first = store->addNewObjectImage("Coin");
    std::shared_ptr<VxModelObjectImage> second = store->addNewObjectImage("Coin");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->name(), "Coin");
    EXPECT_EQ(store->getModel(first->id()), first);
    EXPECT_EQ(store->getModel(second->id()), second);
    EXPECT_EQ(first->frameSource(), nullptr);
    EXPECT_EQ(first->sharedFromThis(), first);

    std::shared_ptr<VxModelAnimation> animation = store->addNewAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->name(), "");
    EXPECT_EQ(store->getModel(animation->id()), animation);
}

// ---------------------------------------------------------------------------
// Building an animation from a frame source

class FrameSource : public ObjectImage {
protected:
    void SetUp() override
    {
        // The base step clears the controller, so it runs before the owner is made.
        ObjectImage::SetUp();
        owner = VxTestModel::create();
        attribute = new VxAttributeAnimation("Idle Animation", owner.get());
        owner->addListener(&listener);
    }
    void TearDown() override
    {
        // The listener is detached while the owner still exists, then the owner goes, and the
        // controller is cleared last. The attribute pointer must not be used after the reset.
        owner->removeListener(&listener);
        owner.reset();
        ObjectImage::TearDown();
    }

    std::shared_ptr<VxTestModel> owner;
    VxAttributeAnimation* attribute = nullptr;
    VxRecordingListener listener;
};

// A null source still yields an animation: registered, looping, 3 long and without frames. The
// whole change is reported as one event.
TEST_F(FrameSource, EmptySourceMakesAnEmptyRegisteredAnimation)
{
    attribute->setFrameSource(nullptr);
    std::shared_ptr<VxModelAnimation> animation = attribute->value();
    ASSERT_TRUE(animation);
    EXPECT_EQ(VxModelController::getInstance()->getModel(animation->id()), animation);
    EXPECT_FLOAT_EQ(animation->duration(), 3.0f);
    EXPECT_TRUE(animation->loop());
    EXPECT_TRUE(animation->frames().empty());
    EXPECT_EQ(attribute->frameSource(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Idle Animation 0"}));
}

// The expected duration is the sprite count divided by 30, so 12 sprites give 12 / 30 = 0.4.
struct DurationCase {
    int sprites;
    float duration;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe the
// parameter in its messages instead of dumping the raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.sprites << " sprites";
}

class FrameSourceDuration : public FrameSource, public testing::WithParamInterface<DurationCase> {};

// However many sprites the container has, the animation gets a single frame: an image object that
// shows the container. An empty container also gives one frame, with duration 0, unlike a null
// source, which gives no frame and duration 3.
TEST_P(FrameSourceDuration, OneFrameNamedLikeTheContainer)
{
    auto source = container("Runner", GetParam().sprites);
    attribute->setFrameSource(source);
    std::shared_ptr<VxModelAnimation> animation = attribute->value();
    ASSERT_TRUE(animation);
    EXPECT_EQ(attribute->frameSource(), source);
    ASSERT_EQ(animation->frames().size(), 1u);
    auto image = std::dynamic_pointer_cast<VxModelObjectImage>(animation->frameAt(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), "Runner");
    EXPECT_EQ(image->frameSource(), source);
    EXPECT_EQ(VxModelController::getInstance()->getModel(image->id()), image);
    EXPECT_FLOAT_EQ(animation->duration(), GetParam().duration);
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameSourceDuration,
                         testing::Values(DurationCase{12, 0.4f}, DurationCase{90, 3.0f}, DurationCase{1, 1.0f / 30.0f},
                                         DurationCase{0, 0.0f}),
                         [](const testing::TestParamInfo<DurationCase>& info) {
                             // Test names must differ within the suite, so two rows may not have
                             // the same sprite count.
                             return std::to_string(info.param.sprites) + "Sprites";
                         });

TEST_F(FrameSource, ANewSourceReplacesTheFramesOfTheSameAnimation)
{
    attribute->setFrameSource(container("First", 2));
    std::shared_ptr<VxModelAnimation> animation = attribute->value();
    // Holding the old frame keeps it alive, so the new frame cannot reuse its address and the
    // comparison below is reliable.
    std::shared_ptr<VxModelObject> firstFrame = animation->frameAt(0);
    auto second = container("Second", 6);
    attribute->setFrameSource(second);
    EXPECT_EQ(attribute->value(), animation);
    ASSERT_EQ(animation->frames().size(), 1u);
    EXPECT_NE(animation->frameAt(0), firstFrame);
    EXPECT_FALSE(animation->hasChild(firstFrame, false));
    EXPECT_EQ(animation->frameAt(0)->name(), "Second");
    // Six sprites give 6 / 30 = 0.2; the two of the first source no longer count.
    EXPECT_FLOAT_EQ(animation->duration(), 0.2f);
}

// The attribute has a loop flag of its own, which serves only when setFrameSource has to make an
// animation. An animation that is already set keeps its flag.
TEST_F(FrameSource, ANewAnimationTakesTheLoopFlagAnExistingOneKeepsItsOwn)
{
    installStandardKeys();
    auto once = addNewModel<VxModelAnimation>();
    once->setLoop(false);
    msgpack::object_handle record = packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("value"));
        packer.pack(once->id());
    });
    // The attribute takes its loop flag, here false, from the animation whose id the record holds.
    // The record owns the memory behind the unpacked object, so it has to live through this call.
    attribute->unpackConnections(VxPackContext::fromObject(record.get()));
    ASSERT_FALSE(attribute->loop());

    auto looping = makeModel<VxModelAnimation>();
    attribute->setValue(looping, true);
    attribute->setFrameSource(container("Kept", 3));
    EXPECT_EQ(attribute->value(), looping);
    EXPECT_TRUE(looping->loop());

    // With the value cleared, the next source forces a new animation, which gets the attribute's
    // false rather than the true of the animation set before.
    attribute->setValue(nullptr, true);
    attribute->setFrameSource(container("Made", 3));
    ASSERT_TRUE(attribute->value());
    EXPECT_NE(attribute->value(), looping);
    EXPECT_FALSE(attribute->value()->loop());
}

} // namespace
