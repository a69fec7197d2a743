/*
 * Checks the bitmap-font node that a label object creates: whether one is made at all, which text
 * it shows and where its anchor lies. The fixture registers a font model, writes its file into a
 * temporary folder and points a label at it by id. Each test changes attributes of that one label,
 * or the navigator's destination, and then creates a new node to see the effect. The model
 * controller, the search paths and the navigator are shared by the process, so TearDown puts them
 * back.
 */
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSprite.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/screens/VxScreenNavigator.h"
#include "support/Scene2DGLTest.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using engine::LabelBMFont;
using engine::Vec2;

namespace {

// Label objects over a font model whose file the test writes under
// <folder>/data/fonts.
class ObjectLabelNode : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on. TearDown runs even then, which is why it tests store for
        // null.
        if (HasFatalFailure()) {
            return;
        }
        store = VxModelController::getInstance();
        store->clearAllModels();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        // The folder must exist before the font file is written into it. The path is joined
        // without a separator, so folder.path() has to end in one.
        std::filesystem::create_directories(folder.path() + "data/fonts");
        font = addNewModel<VxModelFont>("Score");
        writeBitmapFont(font->filePath());
        label = addNewModel<VxModelObjectLabel>("Title");
        set("Font", std::to_string(font->id()));
        static_cast<VxAttributeString*>(label->attribute("Text"))->setValue("Text", true);
    }
    void TearDown() override
    {
        // The navigator outlives the test, and a destination left set would change the start scene
        // name shown in a later one.
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        if (store) {
            store->clearAllModels();
        }
        Scene2DGLTest::TearDown();
    }

    void set(const std::string& name, const std::string& value)
    {
        // The cast is unchecked, so the name must be that of a string list attribute of the label;
        // "Text" is a plain string attribute and is set directly.
        static_cast<VxAttributeStringList*>(label->attribute(name))->setValue(value, true);
    }

    struct Shown {
        bool made = false;
        Vec2 anchor;
        std::string text;
    };
    // What a new node of the label shows; the node is released again.
    Shown shown()
    {
        Shown result;
        LabelBMFont* node = label->createLabel();
        if (node) {
            result.made = true;
            result.anchor = node->getAnchorPoint();
            result.text = node->getString();
            // The new node has no parent and a single reference, which belongs to the caller. Text
            // and anchor are copied out before the release frees it.
            EXPECT_EQ(node->getParent(), nullptr);
            EXPECT_EQ(node->getReferenceCount(), 1u);
            node->release();
        }
        return result;
    }

    VxModelController* store = nullptr;
    std::vector<std::string> savedSearchPaths;
    std::shared_ptr<VxModelFont> font;
    std::shared_ptr<VxModelObjectLabel> label;
};

// With kCustomVector the label's own text is shown and the anchor stays centred whatever the
// alignment. The other actions here, the empty one included, show "0" and follow the alignment:
// left gives x = 0, right x = 1, centre or none x = 0.5.
TEST_F(ObjectLabelNode, TheActionChoosesTheTextAndTheAlignmentTheAnchor)
{
    struct Case {
        const char* action;
        const char* alignment;
        Vec2 anchor;
        const char* text;
    };
    const Case cases[] = {
        {"kCustomVector", "kCCTextAlignmentLeft", Vec2(0.5f, 0.5f), "Text"},
        {"kCustomVector", "kCCTextAlignmentRight", Vec2(0.5f, 0.5f), "Text"},
        {"kScoreVector", "", Vec2(0.5f, 0.5f), "0"},
        {"kScoreVector", "kCCTextAlignmentLeft", Vec2(0.0f, 0.5f), "0"},
        {"kLoadingCounter", "kCCTextAlignmentRight", Vec2(1.0f, 0.5f), "0"},
        {"", "kCCTextAlignmentCenter", Vec2(0.5f, 0.5f), "0"},
    };
    for (const Case& c : cases) {
        // The label is the same for each case, so both attributes are set every time and nothing
        // carries over from the case before.
        SCOPED_TRACE(std::string(c.action) + "/" + c.alignment);
        set("Action", c.action);
        set("Alignment", c.alignment);
        const Shown node = shown();
        ASSERT_TRUE(node.made);
        EXPECT_EQ(node.anchor, c.anchor);
        EXPECT_EQ(node.text, c.text);
    }
}

// No node results from an empty id, one without digits, one that no model has, or one that belongs
// to a model of another type. Leading digits are enough, though: with a font id of 7, "7ab" still
// finds the font.
TEST_F(ObjectLabelNode, NoFontModelOfTheIdMakesNoNode)
{
    auto sprite = addNewModel<VxModelSprite>("Not a font");
    for (const std::string& id :
         {std::string(""), std::string("ab"), std::to_string(font->id() + 100), std::to_string(sprite->id())}) {
        set("Font", id);
        EXPECT_FALSE(shown().made) << '"' << id << '"';
    }
    set("Font", std::to_string(font->id()) + "ab");
    EXPECT_TRUE(shown().made);
}

TEST_F(ObjectLabelNode, TheStartSceneNameIsTheDestinationSectionsName)
{
    set("Action", "kStartSceneName");
    auto section = addNewModel<VxModelLevelSection>("Canyon");
    // A model of another type with a similar name: its id must give "0", since only a level
    // section supplies the scene name.
    auto other = addNewModel<VxModelSprite>("Canyon Sprite");
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    struct Case {
        std::uint32_t destination;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0"}, Case{other->id(), "0"}, Case{section->id() + 100, "0"}, Case{section->id(), "Canyon"}}) {
        // The label itself is not touched between cases; the destination is read when the node is
        // created.
        navigator->setDestinationSceneId(c.destination);
        EXPECT_EQ(shown().text, c.text) << c.destination;
    }
}

} // namespace
