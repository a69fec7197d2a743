/*
 * Checks what a label derives from its attributes, then what an unlocker changes when it is
 * applied. The label tests set choices on one label and read back its size, alignment and font id.
 * The unlocker tests set its type and object, call the button or character unlock and look at the
 * result in the global unlockFlags table or in a recording settings controller. The model store,
 * the navigator's destination and the flags outlive a test, so the Unlocking fixture resets them.
 */
#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/objects/VxModelObjectUnlocker.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets a list attribute by name. ASSERT_NE leaves only this helper, so after a wrong name the
// calling test goes on with the choice unset. The cast is unchecked: the name must belong to a
// VxAttributeStringList.
void setChoice(VxModel& model, const std::string& name, const std::string& value)
{
    auto* attribute = static_cast<VxAttributeStringList*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

TEST(ObjectLabel, TheSizeIsTheCalculatedSize)
{
    auto label = makeModel<VxModelObjectLabel>("Score");
    // value() gives a reference, so the size is written straight into the attribute, and
    // contentSize has to return it in place of the default.
    static_cast<VxAttributeSize*>(label->attribute("Calculated Size"))->value() = engine::Size(240, 32);
    EXPECT_EQ(label->contentSize(1.0f), engine::Size(240, 32));
}

TEST(ObjectLabel, ACustomTextIsCentredWhateverItsAlignment)
{
    // The first two fields are set on the label; "name" and "kind" are the expected alignmentName
    // and alignmentKind, where 0 is left, 1 is centre and 2 is right.
    struct Case {
        const char* action;
        const char* alignment;
        const char* name;
        std::int32_t kind;
    };
    // Texts are matched exactly. "kCustomVector" forces the centre, but with a trailing space it
    // is just another action and the left alignment stands, kind 0. An alignment with a trailing
    // space is handed back unchanged as a name, yet its kind falls back to 1, as it does for an
    // empty one.
    const Case cases[] = {
        {"kCustomVector", "kCCTextAlignmentLeft", "kCCTextAlignmentCenter", 1},
        {"kCustomVector", "kCCTextAlignmentRight", "kCCTextAlignmentCenter", 1},
        {"kScoreVector", "kCCTextAlignmentLeft", "kCCTextAlignmentLeft", 0},
        {"kScoreVector", "kCCTextAlignmentRight", "kCCTextAlignmentRight", 2},
        {"kScoreVector", "kCCTextAlignmentCenter", "kCCTextAlignmentCenter", 1},
        {"kStartSceneName", "", "", 1},
        {"", "kCCTextAlignmentRight ", "kCCTextAlignmentRight ", 1},
        {"kCustomVector ", "kCCTextAlignmentLeft", "kCCTextAlignmentLeft", 0},
    };
    // One label serves all cases, so each round also shows that the forced centre does not stick
    // once the action changes.
    auto label = makeModel<VxModelObjectLabel>("Title");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + "/" + c.alignment);
        setChoice(*label, "Action", c.action);
        setChoice(*label, "Alignment", c.alignment);
        EXPECT_EQ(label->alignmentName(), c.name);
        EXPECT_EQ(label->alignmentKind(), c.kind);
    }
}

TEST(ObjectLabel, TheFontIdIsReadFromTheLeadingDigits)
{
    auto label = makeModel<VxModelObjectLabel>("Title");
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // " 12" and "12ab" both give 12. Without a digit at the start, as in "a12", the id is 0.
    for (const auto& [text, id] :
         {std::pair<const char*, std::uint32_t>{"12", 12}, {" 12", 12}, {"12ab", 12}, {"", 0}, {"ab", 0}, {"a12", 0}}) {
        setChoice(*label, "Font", text);
        EXPECT_EQ(label->fontId(), id) << '"' << text << '"';
    }
}

// ---------------------------------------------------------------------------
// Unlocking

// Records the characters unlocked and counts the saves.
class RecordingSettings : public VxPSettingsController {
public:
    // Neither override calls the base class, so a test leaves nothing behind but the recorded
    // positions, in call order, and the number of saves.
    void unlockCharacter(std::uint32_t position) override { unlocked.push_back(position); }
    void save() override { ++saves; }

    std::vector<std::uint32_t> unlocked;
    int saves = 0;
};

// Supplies an unlocker, a recording settings controller and an empty flag table for each test.
class Unlocking : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        unlockFlags.clear();
        settings = new RecordingSettings();
        // The fixture never deletes the settings object; TearDown calls destroyInstance instead,
        // and the pointer must not be used after that.
        VxPSettingsController::installInstance(settings);
        unlocker = addNewModel<VxModelObjectUnlocker>("Unlock");
    }
    void TearDown() override
    {
        VxPSettingsController::destroyInstance();
        // The navigator is a singleton, so a destination set by one test would otherwise still
        // apply in the next.
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
        unlockFlags.clear();
        store->clearAllModels();
    }

    // Adds a lock button whose name is also the key under which the tests look up its flag. The
    // scene is passed as text, because that is how the button holds it.
    std::shared_ptr<VxModelObjectLockButton> lockButton(const std::string& name, const std::string& destination,
                                                        const std::string& scene)
    {
        auto button = addNewModel<VxModelObjectLockButton>(name);
        setChoice(*button, "Destination", destination);
        setChoice(*button, "Scene", scene);
        return button;
    }
    void configure(const std::string& type, const std::string& object)
    {
        setChoice(*unlocker, "Unlock Type", type);
        setChoice(*unlocker, "Object", object);
    }
    // The names whose flag reads unlocked.
    static std::vector<std::string> unlockedNames(const std::vector<std::string>& names)
    {
        std::vector<std::string> open;
        for (const std::string& name : names) {
            // The flag counts the other way round from what its name suggests: 0 is unlocked, and
            // a name without an entry reads 1. The result keeps the order of the names passed in,
            // which the expected lists rely on.
            if (unlockedFlagFor(name) == 0) {
                open.push_back(name);
            }
        }
        return open;
    }

    VxModelController* store = nullptr;
    RecordingSettings* settings = nullptr;
    std::shared_ptr<VxModelObjectUnlocker> unlocker;
};

TEST_F(Unlocking, TheCurrentDestinationOpensTheLockButtonsLeadingThere)
{
    lockButton("Seven", "kSceneDestination", "7");
    lockButton("Leading Zero", "kSceneDestination", "07");
    lockButton("Next", "kNextSceneDestination", "7");
    lockButton("Eight", "kSceneDestination", "8");
    lockButton("Also Seven", "kSceneDestination", "7");
    VxScreenNavigator::getInstance()->setDestinationSceneId(7);
    configure("kButtonUnlock", "kUnlockCurrent");
    // The character unlock is called as well, to show that it ignores a button type; the recorder
    // stays empty.
    unlocker->applyCharacterUnlock();
    unlocker->applyButtonUnlock();
    // A button opens only if its destination is "kSceneDestination" and its scene text equals the
    // id as text. "07" therefore stays locked although it is the same number, and every match is
    // opened, not just the first.
    EXPECT_EQ(unlockedNames({"Seven", "Leading Zero", "Next", "Eight", "Also Seven"}),
              (std::vector<std::string>{"Seven", "Also Seven"}));
    EXPECT_TRUE(settings->unlocked.empty());
    EXPECT_EQ(settings->saves, 0);
}

TEST_F(Unlocking, TheNextDestinationFollowsTheScenesSections)
{
    auto scene = addNewModel<VxModelScene>("World");
    auto first = addNewModel<VxModelLevelSection>("First");
    auto second = addNewModel<VxModelLevelSection>("Second");
    scene->addChild(first, true);
    scene->addChild(second, true);
    // The ids are handed out when the sections are created, so the scene texts are made from them
    // and not written as constants.
    lockButton("First", "kSceneDestination", std::to_string(first->id()));
    lockButton("Second", "kSceneDestination", std::to_string(second->id()));
    lockButton("Nothing", "kSceneDestination", "0");
    // Standing at the first section, the next one in the scene's child order is the second, so
    // only the button leading there opens.
    VxScreenNavigator::getInstance()->setDestinationSceneId(first->id());
    configure("kButtonUnlock", "kUnlockNext");
    unlocker->applyButtonUnlock();
    EXPECT_EQ(unlockedNames({"First", "Second", "Nothing"}), std::vector<std::string>{"Second"});

    // After the last section the next id is 0: buttons whose "Scene" is 0.
    VxScreenNavigator::getInstance()->setDestinationSceneId(second->id());
    unlocker->applyButtonUnlock();
    // The flags were not cleared between the two calls, so "Second" is still open and "Nothing"
    // joins it.
    EXPECT_EQ(unlockedNames({"First", "Second", "Nothing"}), (std::vector<std::string>{"Second", "Nothing"}));
}

TEST_F(Unlocking, APlainNameIsUnlockedEvenWhenNeverAskedFor)
{
    configure("kButtonUnlock", "Castle");
    unlocker->applyButtonUnlock();
    // The entry is counted before it is indexed, because indexing a map with a missing key would
    // insert a 0 and make the next check pass by itself.
    ASSERT_EQ(unlockFlags.count("Castle"), 1u);
    EXPECT_EQ(unlockFlags["Castle"], 0);
    EXPECT_EQ(unlockedFlagFor("Tower"), 1);

    // Other unlock types, an empty "Object" and the character unlock leave
    // the table alone.
    unlockFlags.clear();
    // The type is compared exactly, so "kButtonUnlock " with a trailing space does nothing.
    for (const auto& [type, object] : {std::pair<const char*, const char*>{"kButtonUnlock", ""},
                                       {"kCharacterUnlock", "Castle"},
                                       {"kButtonUnlock ", "Castle"},
                                       {"", "Castle"}}) {
        configure(type, object);
        unlocker->applyButtonUnlock();
    }
    EXPECT_TRUE(unlockFlags.empty());
}

TEST_F(Unlocking, ACharacterUnlockOpensAndSavesEveryMatchingCharacter)
{
    addNewModel<VxModelAssetCharacter>("Runner");
    addNewModel<VxModelAssetCharacter>("Hero");
    addNewModel<VxModelAssetCharacter>("Diver");
    addNewModel<VxModelAssetCharacter>("Hero");
    configure("kCharacterUnlock", "Hero");
    unlocker->applyButtonUnlock();
    unlocker->applyCharacterUnlock();
    // Positions count the characters in the order they were added, from 0: Runner 0, Hero 1, Diver
    // 2, Hero 3. Both heroes match, giving {1, 3}, with one save for each.
    EXPECT_EQ(settings->unlocked, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(settings->saves, 2);
    EXPECT_TRUE(unlockFlags.empty());

    for (const auto& [type, object] : {std::pair<const char*, const char*>{"kCharacterUnlock", "Nobody"},
                                       {"kCharacterUnlock", ""},
                                       {"kButtonUnlock", "Hero"}}) {
        // The recorder is emptied for each case, since it still holds the unlocks and saves from
        // before.
        settings->unlocked.clear();
        settings->saves = 0;
        configure(type, object);
        unlocker->applyCharacterUnlock();
        EXPECT_TRUE(settings->unlocked.empty()) << type << " " << object;
        EXPECT_EQ(settings->saves, 0) << type << " " << object;
    }
}

} // namespace
