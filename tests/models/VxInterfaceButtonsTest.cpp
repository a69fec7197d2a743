/*
 * Checks the button models built on the common button: which attributes each kind has, in what
 * order and with which defaults, and how their accessors read the values. Expected lists are not
 * written out in full; each kind starts from the list of a plain button with the same name and
 * edits it by renaming, inserting and appending lines. A parameterised suite runs those edits, and
 * a separate test spells out the resulting positions, so that a mistake in the edits would not go
 * unnoticed. The remaining tests cover renamed attributes in copies, unpacking under a former
 * name, ids held as text, and layering.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/buttons/VxModelObjectButtonRevokeConsent.h"
#include "models/buttons/VxModelObjectButtonSoundControl.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/buttons/VxModelObjectButtonUrl.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Ends the line of a float attribute without narrower limits: the largest finite float in both
// directions, printed with six significant digits.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// The plain button's list for a button of that name: the golden list of the
// button base, with its navigation link named after the button.
Lines buttonLines(const std::string& name)
{
    // The list is built anew on each call, so a row can edit its copy without touching the
    // expectations of another row.
    return describeAttributes(*makeModel<VxModelObjectButton>(name));
}

// The colon and space are part of the match, so "Image" finds "Image: ..." but not "Image
// Selected: ...". The name has to be in the list: a miss is reported as a test failure and yields
// the end iterator.
Lines::iterator lineOf(Lines& lines, const std::string& name)
{
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.rfind(name + ": ", 0) == 0; });
    EXPECT_NE(found, lines.end()) << name;
    return found;
}

// Puts the lines directly behind the line of the named attribute.
void insertBehind(Lines& lines, const std::string& name, const Lines& inserted)
{
    auto at = lineOf(lines, name);
    // Inserting may move the vector's storage, which is why each helper looks its line up again
    // instead of keeping an iterator between edits.
    lines.insert(at + 1, inserted.begin(), inserted.end());
}

// Replaces just the leading name and leaves the type, default and range as they were: going from
// "Image" to "Sound is ON" turns "Image: " into "Sound is ON: " and keeps the rest of the line.
// The position in the list does not change either.
void rename(Lines& lines, const std::string& from, const std::string& to)
{
    auto at = lineOf(lines, from);
    at->replace(0, from.size(), to);
}

void append(Lines& lines, const Lines& appended)
{
    lines.insert(lines.end(), appended.begin(), appended.end());
}

// One row per button class. The default name serves twice: it is compared with the new model's
// name, and it names the plain button from which the expected list is made.
struct ButtonGolden {
    const char* className;
    std::shared_ptr<VxModel> (*creator)();
    const char* defaultName;
    // Turns the plain button's list into the kind's.
    std::function<void(Lines&)> edit;
};

// GoogleTest finds this through the parameter's namespace and prints the class name in failure
// messages; without it, it would fall back to dumping the struct's bytes.
void PrintTo(const ButtonGolden& c, std::ostream* os)
{
    *os << c.className;
}

// The store is shared by the whole process, so it is emptied before and after each row to keep the
// models of one row out of the next.
class ButtonKinds : public testing::TestWithParam<ButtonGolden> {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_P(ButtonKinds, AttributesInOrderWithDefaults)
{
    const ButtonGolden& c = GetParam();
    std::shared_ptr<VxModel> model = c.creator();
    EXPECT_EQ(model->className(), c.className);
    EXPECT_EQ(model->name(), c.defaultName);
    EXPECT_TRUE(model->isKindOf(VxModelObjectButton::staticTypeHash()));
    // The plain button must carry the kind's default name, because the navigation link in its list
    // is named after the button. The same expected list then serves for the model and for its
    // clone.
    Lines expected = buttonLines(c.defaultName);
    c.edit(expected);
    EXPECT_EQ(describeAttributes(*model), expected);
    EXPECT_EQ(describeAttributes(*model->clone(false, false)), expected);
}

// Rows with an empty edit state that the kind adds nothing to the plain button's list. The name
// generator at the end drops the 13 characters of "VxModelObject", so the rows are called
// "ButtonUrl", "LockButton" and so on; these names must stay unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonKinds,
    testing::Values(
        ButtonGolden{"VxModelObjectButtonControl", createVxModelObjectButtonControl, "Control Button", [](Lines&) {}},
        ButtonGolden{"VxModelObjectButtonRevokeConsent", createVxModelObjectButtonRevokeConsent,
                     "Revoke Consent Button", [](Lines&) {}},
        ButtonGolden{"VxModelObjectButtonUrl", createVxModelObjectButtonUrl, "URL Button",
                     [](Lines& lines) { append(lines, {"URL: VxAttributeString = \"\""}); }},
        ButtonGolden{
            "VxModelObjectButtonFacebook", createVxModelObjectButtonFacebook, "Facebook Button",
            [](Lines& lines) {
                // Both lines are the kind's own. There is no plain "URL" line, since this button
                // does not derive from the URL button.
                append(lines, {"Facebook URL: VxAttributeString = \"\"", "Facebook ID: VxAttributeString = \"\""});
            }},
        ButtonGolden{"VxModelObjectButtonSoundControl", createVxModelObjectButtonSoundControl, "Audio Button",
                     [](Lines& lines) {
                         // The two renames do not disturb each other, as "Image" cannot match the
                         // "Image Selected" line.
                         rename(lines, "Image", "Sound is ON");
                         rename(lines, "Image Selected", "Sound is OFF");
                     }},
        ButtonGolden{"VxModelObjectButtonSwitch", createVxModelObjectButtonSwitch, "Switch Button",
                     [](Lines& lines) {
                         *lineOf(lines, "Action") = "Action: VxAttributeStringList = \"kInputControllerActionButton\"";
                     }},
        ButtonGolden{
            "VxModelObjectButtonPowerup", createVxModelObjectButtonPowerup, "Action Button",
            [](Lines& lines) {
                // The rename has to come first, because the insertion below looks the line up
                // under its new name.
                rename(lines, "Action", "Powerup Selection");
                insertBehind(lines, "Powerup Selection",
                             {"Force Action on Press: VxAttributeBool = false",
                              "Layering: VxAttributeStringList = \"\"",
                              "Visibility Threshold: VxAttributeFloat = 0" + kFull});
                // These go to the end of the list, behind everything the plain button has, unlike
                // the three lines inserted above.
                append(lines,
                       {"Label Offset: VxAttributePoint = (0, 0)", "Label Scale: VxAttributeFloat = 0.5" + kFull,
                        "Label Vertical Spacing: VxAttributeFloat = 100" + kFull,
                        "Unlimited Use: VxAttributeBool = false", "Max Refill: VxAttributeFloat = 3" + kFull,
                        "Refill Timeout: VxAttributeFloat = 0" + kFull, "Refill At Start: VxAttributeBool = false"});
            }},
        ButtonGolden{
            "VxModelObjectButtonPurchase", createVxModelObjectButtonPurchase, "Purchase Button",
            [](Lines& lines) {
                rename(lines, "Action", "Powerup Selection");
                // Only two lines go in here, against three for the powerup button: "Type" comes
                // first, and there is neither "Force Action on Press" nor "Layering".
                insertBehind(
                    lines, "Powerup Selection",
                    {"Type: VxAttributeStringList = \"\"", "Visibility Threshold: VxAttributeFloat = 0" + kFull});
                append(lines, {"Buy And Use: VxAttributeBool = false", "Quantity: VxAttributeFloat = 1" + kFull,
                               "Purchase Complete: VxAttributeSound", "Purchase Method: VxAttributeStringList = \"\"",
                               "Price: VxAttributeFloat = 0" + kFull, "One Time Purchase: VxAttributeStringList = \"\"",
                               "Store Identifier: VxAttributeString = \"\""});
            }},
        ButtonGolden{"VxModelObjectLockButton", createVxModelObjectLockButton, "Lock Button",
                     [](Lines& lines) {
                         // The locked pictures follow directly behind the normal pair, ahead of
                         // the rest of the button's attributes.
                         insertBehind(lines, "Image Selected",
                                      {"Locked Image: VxAttributeSprite", "Locked Image Selected: VxAttributeSprite"});
                         // "Action" keeps its name on this kind, so it can serve as the anchor;
                         // the eight lines follow it in this order.
                         insertBehind(lines, "Action",
                                      {"Unlock: VxAttributeStringList = \"\"", "Price: VxAttributeFloat = 0" + kFull,
                                       "Store Identifier: VxAttributeString = \"\"",
                                       "Destination: VxAttributeStringList = \"\"",
                                       "World: VxAttributeStringList = \"\"", "Scene: VxAttributeStringList = \"\"",
                                       "Auto Follow: VxAttributeBool = false", "Auto Lock: VxAttributeBool = false"});
                     }},
        ButtonGolden{"VxModelObjectButtonCharacterUnlock", createVxModelObjectButtonCharacterUnlock, "Single Unlock",
                     [](Lines& lines) {
                         append(lines, {"Character: VxAttributeStringList = \"\"",
                                        "Show When Selected: VxAttributeBool = false"});
                     }}),
    [](const testing::TestParamInfo<ButtonGolden>& info) { return std::string(info.param.className).substr(13); });

// The places the kinds move attributes to, spelled out once.
TEST(ButtonKindsPlaces, StoreAndLockButtonsPlaceTheirAttributesInsideTheButtonList)
{
    // Returns up to count names starting at the given one, cut off at the end of the list. The
    // names are copied out, since the full list is local to the lambda.
    auto names = [](const std::shared_ptr<VxModel>& model, const std::string& from, std::size_t count) {
        Lines all = attributeNames(*model);
        auto at = std::find(all.begin(), all.end(), from);
        EXPECT_NE(at, all.end()) << from;
        return Lines(at, std::min(all.end(), at + static_cast<std::ptrdiff_t>(count)));
    };
    // The slice starts one name before the renamed attribute and ends one behind the inserted
    // ones, so it pins both edges of the block: "Additive Blending" in front and "Interval" after
    // it.
    EXPECT_EQ(names(createVxModelObjectButtonPowerup(), "Additive Blending", 6),
              (Lines{"Additive Blending", "Powerup Selection", "Force Action on Press", "Layering",
                     "Visibility Threshold", "Interval"}));
    EXPECT_EQ(names(createVxModelObjectButtonPurchase(), "Powerup Selection", 4),
              (Lines{"Powerup Selection", "Type", "Visibility Threshold", "Interval"}));
    EXPECT_EQ(names(createVxModelObjectLockButton(), "Image", 5),
              (Lines{"Image", "Image Selected", "Locked Image", "Locked Image Selected", "Autohide"}));
    // "Auto Lock" is the last of the lock button's inserted attributes, so "Interval" must come
    // next.
    EXPECT_EQ(names(createVxModelObjectLockButton(), "Auto Lock", 2), (Lines{"Auto Lock", "Interval"}));
    // A renamed attribute can no longer be found under its former name.
    for (auto creator : {createVxModelObjectButtonPowerup, createVxModelObjectButtonPurchase}) {
        EXPECT_EQ(creator()->attribute("Action"), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Members after renaming and copying

TEST(ButtonKindMembers, RenamedAttributesKeepTheirMembersInCopies)
{
    // These tests use no fixture, so the store is cleared by hand before the picture is made.
    VxModelController::getInstance()->clearAllModels();
    auto picture = makeModel<VxModelSpriteContainer>("On");

    auto sound = std::static_pointer_cast<VxModelObjectButtonSoundControl>(createVxModelObjectButtonSoundControl());
    // The old names find nothing, yet setImage and frameSource still work on the same attribute,
    // now reached as "Sound is ON".
    EXPECT_EQ(sound->attribute("Image"), nullptr);
    EXPECT_EQ(sound->attribute("Image Selected"), nullptr);
    sound->setImage(picture);
    EXPECT_EQ(sound->frameSource(), picture);
    EXPECT_EQ(static_cast<VxAttributeSprite*>(sound->attribute("Sound is ON"))->value(), picture);
    auto soundCopy = std::static_pointer_cast<VxModelObjectButtonSoundControl>(sound->clone(false, false));
    EXPECT_EQ(soundCopy->frameSource(), picture);
    auto off = makeModel<VxModelSpriteContainer>("Off");
    // Written through the copy's attribute and read through its accessor: this holds only if the
    // copy's member refers to the copy's own renamed attribute.
    static_cast<VxAttributeSprite*>(soundCopy->attribute("Sound is OFF"))->setValue(off, true);
    EXPECT_EQ(soundCopy->imageSelected(), off);

    auto facebook = std::static_pointer_cast<VxModelObjectButtonFacebook>(createVxModelObjectButtonFacebook());
    EXPECT_EQ(facebook->attribute("URL"), nullptr);
    // The class offers url() but is not a URL button, so code that tests for that kind will not
    // pick it up.
    EXPECT_FALSE(facebook->isKindOf(VxModelObjectButtonUrl::staticTypeHash()));
    static_cast<VxAttributeString*>(facebook->attribute("Facebook URL"))->setValue("https://page", true);
    static_cast<VxAttributeString*>(facebook->attribute("Facebook ID"))->setValue("42", true);
    auto facebookCopy = std::static_pointer_cast<VxModelObjectButtonFacebook>(facebook->clone(false, false));
    EXPECT_EQ(facebookCopy->url(), "https://page");
    EXPECT_EQ(facebookCopy->facebookId(), "42");

    for (auto creator : {createVxModelObjectButtonPowerup, createVxModelObjectButtonPurchase}) {
        std::shared_ptr<VxModel> button = creator();
        static_cast<VxAttributeStringList*>(button->attribute("Powerup Selection"))->setValue("31", true);
        auto copy = std::static_pointer_cast<VxModelObjectButton>(button->clone(false, false));
        SCOPED_TRACE(copy->className());
        EXPECT_EQ(copy->action(), "31");
        // The copy starts with "31" from the original. Changing its attribute to "32" must show in
        // action(), which proves that the accessor reads the copy's attribute under the new name.
        static_cast<VxAttributeStringList*>(copy->attribute("Powerup Selection"))->setValue("32", true);
        EXPECT_EQ(copy->action(), "32");
    }
}

TEST(ButtonKindMembers, AFileNamingActionSetsNothingOnAPowerupButton)
{
    // Both names are installed, so "Action" is a known key and the record is well formed; that
    // nothing is set is then down to the button having no attribute of that name.
    installStandardKeys({"Action", "Powerup Selection"});
    auto button = std::static_pointer_cast<VxModelObjectButtonPowerup>(createVxModelObjectButtonPowerup());
    // Builds a map with one attribute, whose value is again a map with one entry: Action, then
    // value, then "12".
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("Action"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(std::string("12"));
    });
    // The handle owns the memory of the unpacked object, so it has to stay alive until the call
    // returns.
    button->unpackAttributes(VxPackContext::fromObject(record.get()));
    // Had the entry been taken over, action() would give "12" and the id would be 12; both stay at
    // their empty values.
    EXPECT_EQ(button->action(), "");
    EXPECT_EQ(button->powerupAssetId(), 0u);
    EXPECT_EQ(button->attribute("Action"), nullptr);
}

// ---------------------------------------------------------------------------
// Ids held as text and the layering

TEST(ButtonKindValues, IdsAreReadFromTheLeadingDigits)
{
    auto powerup = makeModel<VxModelObjectButtonPowerup>("P");
    auto purchase = makeModel<VxModelObjectButtonPurchase>("B");
    auto lock = makeModel<VxModelObjectLockButton>("L");
    struct Case {
        const char* text;
        std::uint32_t id;
    };
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // " 12" and "12ab" both give 12. Text without digits at the start gives 0, as in "a12", and so
    // does empty text.
    for (const Case& c :
         {Case{"12", 12}, Case{" 12", 12}, Case{"12ab", 12}, Case{"", 0}, Case{"ab", 0}, Case{"a12", 0}}) {
        SCOPED_TRACE(c.text);
        static_cast<VxAttributeStringList*>(powerup->attribute("Powerup Selection"))->setValue(c.text, true);
        static_cast<VxAttributeStringList*>(purchase->attribute("Powerup Selection"))->setValue(c.text, true);
        // The lock button keeps its id text in "Scene", but it follows the same reading rule as
        // the two "Powerup Selection" attributes.
        static_cast<VxAttributeStringList*>(lock->attribute("Scene"))->setValue(c.text, true);
        EXPECT_EQ(powerup->powerupAssetId(), c.id);
        EXPECT_EQ(purchase->powerupAssetId(), c.id);
        EXPECT_EQ(lock->sceneId(), c.id);
    }
}

TEST(ButtonKindValues, OnlyTheWholeTextPlacesAPowerupButtonAboveTheCharacter)
{
    auto powerup = makeModel<VxModelObjectButtonPowerup>("P");
    struct Case {
        const char* layering;
        bool above;
    };
    // The comparison is exact: a trailing blank, a shortened text, other letter case and empty
    // text all count as not above.
    for (const Case& c : {Case{"kAboveCharacter", true}, Case{"kAboveCharacter ", false}, Case{"kAbove", false},
                          Case{"", false}, Case{"kabovecharacter", false}}) {
        static_cast<VxAttributeStringList*>(powerup->attribute("Layering"))->setValue(c.layering, true);
        EXPECT_EQ(powerup->isAboveCharacter(), c.above) << '"' << c.layering << '"';
    }
}

} // namespace
