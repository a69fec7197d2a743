/*
 * Runs the resource models through GoogleTest, building each one with its creator function. Two
 * table-driven suites take one row per test, the first comparing printed attribute lists and the
 * second the frame chosen for a time; the plain tests between them cover range clamping, file
 * paths and the child lists. The fixture empties the shared model controller around each test,
 * because that single instance outlives them. Attributes are fetched by name and cast to their
 * concrete class without a check, so a renamed or retyped attribute has to be changed here too.
 */
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "models/objects/VxModelObject.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelAtlas.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Clearing comes before a test, in case an earlier suite left models behind, and after it, so that
// none of these reach the next one.
class ResourceModels : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// The cast down to T is unchecked. T must be the class the creator really builds; a mismatched
// pair compiles and then has undefined behaviour.
template <typename T>
std::shared_ptr<T> make(std::shared_ptr<VxModel> (*creator)())
{
    return std::static_pointer_cast<T>(creator());
}

// ---------------------------------------------------------------------------
// The attribute lists, in order, with kinds, defaults and ranges.

// The range text of a float over the full range.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// The attributes of a row leave out the Name line, which the test builds from defaultName and puts
// first.
struct GoldenCase {
    const char* className;
    std::shared_ptr<VxModel> (*creator)();
    const char* defaultName;
    std::vector<std::string> attributes;
};

// GoogleTest finds this overload by argument lookup and names a failing row with it instead of
// dumping the bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.className;
}

class ResourceGolden : public ResourceModels, public testing::WithParamInterface<GoldenCase> {};

// Whole lists are compared as text, so a changed order, kind, default or range, or one attribute
// too many, fails the row.
TEST_P(ResourceGolden, AttributesInOrderWithDefaults)
{
    const GoldenCase& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->className(), c.className);
    EXPECT_EQ(model->name(), c.defaultName);
    // For the font this gives the line Name: VxAttributeString = "Default Font" and nothing more,
    // because its row adds no attributes.
    std::vector<std::string> expected = {std::string("Name: VxAttributeString = \"") + c.defaultName + "\""};
    expected.insert(expected.end(), c.attributes.begin(), c.attributes.end());
    EXPECT_EQ(describeAttributes(*model), expected);

    // A copy has the same list, bound again by name.
    std::shared_ptr<VxModel> copy = model->clone(false, false);
    EXPECT_EQ(copy->className(), c.className);
    EXPECT_NE(copy->id(), model->id());
    EXPECT_EQ(describeAttributes(*copy), expected);
}

// The last argument makes the class name the suffix of the test name. Suffixes must be unique, so
// a second row for the same class would need another source for its name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResourceGolden,
    testing::Values(GoldenCase{"VxModelFont", createVxModelFont, "Default Font", {}},
                    GoldenCase{"VxModelSound", createVxModelSound, "", {}},
                    GoldenCase{"VxModelSprite",
                               createVxModelSprite,
                               "",
                               {"Size: VxAttributeSize = 0 x 0", "Source Rect: VxAttributeRect = (0, 0, 0, 0)",
                                "SourceSize: VxAttributeSize = 0 x 0", "Format: VxAttributeString = \"png\"",
                                "Offset: VxAttributePoint = (0, 0)", "Has Alpha: VxAttributeBool = false",
                                "Image Hash: VxAttributeString = \"\""}},
                    GoldenCase{"VxModelSpriteContainer",
                               createVxModelSpriteContainer,
                               "",
                               {"Animation Speed: VxAttributeFloat = 1" + kFull,
                                "Duration: VxAttributeFloat = 0" + kFull,
                                "Excluded From Atlas: VxAttributeBool = false", "Has Alpha: VxAttributeBool = false"}},
                    GoldenCase{"VxModelAnimation",
                               createVxModelAnimation,
                               "",
                               {"Speed: VxAttributeFloat = 1" + kFull, "Duration: VxAttributeFloat = 0" + kFull,
                                "Loop: VxAttributeBool = true", "Additive Blending: VxAttributeBool = false"}},
                    GoldenCase{"VxModelAtlas",
                               createVxModelAtlas,
                               "",
                               {"width: VxAttributeFloat = 2048 in [128, 4096] variable 128",
                                "height: VxAttributeFloat = 2048 in [128, 4096] variable 128",
                                "padding: VxAttributeFloat = 4" + kFull}},
                    GoldenCase{"VxModelMesh",
                               createVxModelMesh,
                               "",
                               {"Extension: VxAttributeString = \"obj\"", "Has Skin: VxAttributeBool = false",
                                "Mesh Hash: VxAttributeString = \"\"", "Skin Hash: VxAttributeString = \"\""}},
                    GoldenCase{"VxModelKeyframeAnimation",
                               createVxModelKeyframeAnimation,
                               "",
                               {"Hash: VxAttributeString = \"\"", "Duration: VxAttributeFloat = 0" + kFull}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.className); });

// A value outside the range moves to the nearest end instead of being refused: 10000 becomes 4096
// and 1 becomes 128. A refused second write would have left 4096.
TEST_F(ResourceModels, AtlasSidesClampToTheirRange)
{
    auto atlas = make<VxModelAtlas>(createVxModelAtlas);
    auto* width = static_cast<VxAttributeFloat*>(atlas->attribute("width"));
    width->setValue(10000.0f, false);
    EXPECT_EQ(width->value(), 4096.0f);
    width->setValue(1.0f, false);
    EXPECT_EQ(width->value(), 128.0f);
}

// ---------------------------------------------------------------------------
// Resource paths

TEST_F(ResourceModels, PathsAreNamedByModelId)
{
    auto sprite = make<VxModelSprite>(createVxModelSprite);
    // Ids are fixed by hand and all differ, so each expected path can be written out and a path
    // built from another model's id would show.
    sprite->setId(57);
    // jpg is not the default, which shows that both sprite paths take their ending from the
    // attribute.
    static_cast<VxAttributeString*>(sprite->attribute("Format"))->setValue("jpg", true);
    auto font = make<VxModelFont>(createVxModelFont);
    font->setId(3);
    auto sound = make<VxModelSound>(createVxModelSound);
    sound->setId(4);
    auto atlas = make<VxModelAtlas>(createVxModelAtlas);
    atlas->setId(5);
    auto mesh = make<VxModelMesh>(createVxModelMesh);
    mesh->setId(6);
    auto keyframes = make<VxModelKeyframeAnimation>(createVxModelKeyframeAnimation);
    keyframes->setId(7);

    struct PathCase {
        std::string actual;
        const char* expected;
    };
    const PathCase cases[] = {
        {sprite->imagePath(), "data/images/VxModelSprite_ID57.jpg"},
        {sprite->effectPath(), "data/effects/VxModelSprite_ID57.jpg"},
        {sprite->spriteFrameName(), "VxModelSprite_ID57"},
        {font->filePath(), "data/fonts/VxModelFont_ID3.fnt"},
        {sound->filePath(), "data/sounds/VxModelSound_ID4.mp3"},
        {atlas->imagePath(), "data/atlases/atlas_ID5.png"},
        {atlas->plistPath(), "data/atlases/atlas_ID5.plist"},
        {mesh->filePath(), "data/meshes/VxModelMesh_ID6.obj"},
        {keyframes->filePath(), "data/animations/VxModelKeyframeAnimation_ID7.pack_animation"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST_F(ResourceModels, StoredExtensionsThatCouldLeaveTheFolderFallBack)
{
    auto sprite = make<VxModelSprite>(createVxModelSprite);
    sprite->setId(8);
    auto mesh = make<VxModelMesh>(createVxModelMesh);
    mesh->setId(9);
    // A separator in the ending could lead the path out of data/images, and an empty ending would
    // leave a name that stops at the dot. Both are replaced by the attribute's default while the
    // path is built, png for the sprite and obj for the mesh.
    static_cast<VxAttributeString*>(sprite->attribute("Format"))->setValue("png/../../../secret", true);
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("", true);
    EXPECT_EQ(sprite->imagePath(), "data/images/VxModelSprite_ID8.png");
    // The stored text stays as it was; the fallback belongs to the path alone.
    EXPECT_EQ(sprite->format(), "png/../../../secret");
    EXPECT_EQ(mesh->filePath(), "data/meshes/VxModelMesh_ID9.obj");
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("c3b", true);
    EXPECT_EQ(mesh->filePath(), "data/meshes/VxModelMesh_ID9.c3b");
    // The player's own packs keep their longer extension, other long ones do not.
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("pack_mesh", true);
    EXPECT_EQ(mesh->filePath(), "data/meshes/VxModelMesh_ID9.pack_mesh");
    // Beginning with an accepted ending is not enough: what follows pack_mesh sends the whole
    // value back to obj.
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("pack_mesh/../x", true);
    EXPECT_EQ(mesh->filePath(), "data/meshes/VxModelMesh_ID9.obj");
    EXPECT_FALSE(mesh->hasSkin());
    static_cast<VxAttributeBool*>(mesh->attribute("Has Skin"))->setValue(true, true);
    EXPECT_TRUE(mesh->hasSkin());
}

// ---------------------------------------------------------------------------
// Lists kept in step with the children

TEST_F(ResourceModels, ContainerAndAtlasListExactlyTheirSpriteChildren)
{
    auto container = make<VxModelSpriteContainer>(createVxModelSpriteContainer);
    auto atlas = make<VxModelAtlas>(createVxModelAtlas);
    auto a = createVxModelSprite();
    auto b = createVxModelSprite();
    auto other = VxTestModel::create();
    // Both owners get the same three children, with a model that is no sprite in the middle. A
    // list of all children would have three entries, and one that lost the order could give b
    // before a.
    for (VxModel* owner : std::vector<VxModel*>{container.get(), atlas.get()}) {
        owner->addChild(a, true);
        owner->addChild(other, true);
        owner->addChild(b, true);
    }
    EXPECT_EQ(container->children().size(), 3u);
    EXPECT_EQ(rawPointers(container->sprites()), (std::vector<VxModel*>{a.get(), b.get()}));
    EXPECT_EQ(rawPointers(atlas->sprites()), (std::vector<VxModel*>{a.get(), b.get()}));

    container->removeChild(a, true);
    EXPECT_EQ(rawPointers(container->sprites()), (std::vector<VxModel*>{b.get()}));
    atlas->removeAllChildren(true);
    EXPECT_TRUE(atlas->sprites().empty());

    // A sprite reported twice is listed twice; one removal drops only the
    // first entry.
    container->childAdded(b);
    // childAdded() was called without addChild(), so the list has b twice while the children hold
    // it once.
    EXPECT_EQ(rawPointers(container->sprites()), (std::vector<VxModel*>{b.get(), b.get()}));
    // The entry left over after this no longer has a matching child.
    container->removeChild(b, true);
    EXPECT_EQ(rawPointers(container->sprites()), (std::vector<VxModel*>{b.get()}));
}

TEST_F(ResourceModels, ContainerCopyListsTheCopiedChildren)
{
    auto container = make<VxModelSpriteContainer>(createVxModelSpriteContainer);
    container->addChild(createVxModelSprite(), true);
    container->addChild(createVxModelSprite(), true);
    // The first flag of clone() decides about the children. With true the copy gets new sprites
    // and must list those, not the originals.
    auto deep = std::static_pointer_cast<VxModelSpriteContainer>(container->clone(true, false));
    ASSERT_EQ(deep->sprites().size(), 2u);
    EXPECT_NE(deep->sprites()[0], container->sprites()[0]);
    // With false the copy lists the very same sprite pointers, so the two lists compare equal.
    auto shallow = std::static_pointer_cast<VxModelSpriteContainer>(container->clone(false, false));
    EXPECT_EQ(shallow->sprites(), container->sprites());
}

TEST_F(ResourceModels, AnimationFramesAreItsObjectChildren)
{
    auto animation = make<VxModelAnimation>(createVxModelAnimation);
    auto first = createVxModelObject();
    auto second = createVxModelObject();
    animation->addChild(first, true);
    // The sprite between the objects is a child but no frame, so frame numbers and child positions
    // differ: second is child 2 and frame 1.
    animation->addChild(createVxModelSprite(), true);
    animation->addChild(second, true);
    ASSERT_EQ(animation->frames().size(), 2u);
    EXPECT_EQ(animation->frameAt(0), first);
    EXPECT_EQ(animation->frameAt(1), second);
    EXPECT_EQ(animation->frameAt(2), nullptr);

    VxRecordingListener listener;
    // The animation is given the address of a local listener, hence the removeListener() at the
    // end, before the listener goes out of scope.
    animation->addListener(&listener);
    animation->removeAllFrames();
    EXPECT_TRUE(animation->frames().empty());
    EXPECT_EQ(animation->children().size(), 1u);
    // Frames are removed first to last, and each removal is followed by its own modelChanged
    // instead of one notice for the lot.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"childRemoved " + std::to_string(first->id()),
                                                         "modelChanged " + std::to_string(animation->id()),
                                                         "childRemoved " + std::to_string(second->id()),
                                                         "modelChanged " + std::to_string(animation->id())}));
    animation->removeListener(&listener);
}

TEST_F(ResourceModels, AnimationDurationClampsAndNotifiesOnlyChanges)
{
    auto animation = make<VxModelAnimation>(createVxModelAnimation);
    VxRecordingListener listener;
    animation->addListener(&listener);
    // The second call stores the value already there and must stay silent, which leaves a single
    // event in the record.
    animation->setDuration(2.5f);
    animation->setDuration(2.5f);
    EXPECT_EQ(animation->duration(), 2.5f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Duration 0"}));
    EXPECT_EQ(animation->speed(), 1.0f);
    animation->removeListener(&listener);
}

// ---------------------------------------------------------------------------
// The sprite shown at a time

struct SizeCase {
    const char* name;
    int sprites;
    float animationSpeed;
    float time;
    int expectedFrame; // -1: zero size
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SizeAtTime : public ResourceModels, public testing::WithParamInterface<SizeCase> {};

TEST_P(SizeAtTime, PicksTheFrameOfTheTime)
{
    const SizeCase& c = GetParam();
    auto container = make<VxModelSpriteContainer>(createVxModelSpriteContainer);
    static_cast<VxAttributeFloat*>(container->attribute("Animation Speed"))->setValue(c.animationSpeed, true);
    for (int i = 0; i < c.sprites; ++i) {
        auto sprite = createVxModelSprite();
        // Sprite i gets size (10+i, 20+i) and source size (30+i, 40+i), so an answer tells which
        // sprite it came from: 13 x 23 and 33 x 43 mean sprite 3. value() gives a reference here,
        // so the assignment writes into the attribute.
        static_cast<VxAttributeSize*>(sprite->attribute("Size"))->value() = engine::Size(10.0f + i, 20.0f + i);
        static_cast<VxAttributeSize*>(sprite->attribute("SourceSize"))->value() = engine::Size(30.0f + i, 40.0f + i);
        container->addChild(sprite, true);
    }
    engine::Size size = container->sizeAtTime(c.time);
    engine::Size source = container->sourceSizeAtTime(c.time);
    if (c.expectedFrame < 0) {
        EXPECT_EQ(size, engine::Size());
        EXPECT_EQ(source, engine::Size());
    } else {
        EXPECT_EQ(size, engine::Size(10.0f + c.expectedFrame, 20.0f + c.expectedFrame));
        EXPECT_EQ(source, engine::Size(30.0f + c.expectedFrame, 40.0f + c.expectedFrame));
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// The rows fit thirty frames a second, multiplied by the speed and wrapped by the number of
// sprites. Half a second is 15 frames and 15 mod 4 = 3; 0.2 s with three sprites is 6 mod 3 = 0;
// 0.05 s at double speed is 3. A negative, infinite or NaN time shows frame 0, as does a zero or
// negative speed. The 2e8 row reaches 6e9 frames, more than a 32-bit counter holds, and must still
// land on 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SizeAtTime,
    testing::Values(SizeCase{"Empty", 0, 1.0f, 0.5f, -1}, SizeCase{"HalfSecondOfFour", 4, 1.0f, 0.5f, 3},
                    SizeCase{"Start", 4, 1.0f, 0.0f, 0}, SizeCase{"SecondFrame", 4, 1.0f, 1.0f / 30.0f + 0.001f, 1},
                    SizeCase{"Wraps", 3, 1.0f, 0.2f, 0}, SizeCase{"DoubleSpeed", 4, 2.0f, 0.05f, 3},
                    SizeCase{"NegativeTime", 4, 1.0f, -0.5f, 0}, SizeCase{"NaNTime", 4, 1.0f, kNaN, 0},
                    SizeCase{"InfiniteTime", 4, 1.0f, kInfinity, 0}, SizeCase{"ZeroSpeed", 4, 0.0f, 5.0f, 0},
                    SizeCase{"NegativeSpeed", 4, -1.0f, 5.0f, 0}, SizeCase{"BeyondCounter", 3, 1.0f, 2e8f, 0}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

} // namespace
