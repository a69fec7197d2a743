/*
 * Checks the model that describes one SDK: its attribute list, its answers about formats and
 * argument maps, and how a parent finds it among its children. The helpers write straight into the
 * attributes of a model, and the tests then ask the model's own methods, so what is proved is that
 * those methods read the current attribute values. The global model store is emptied before each
 * test.
 */
#include "models/VxModelSdk.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringMap.h"
#include "support/VxAttributeDescription.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class VxModelSdkTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }

    static std::shared_ptr<VxModelSdk> makeSdk(const std::string& platform, const std::string& group,
                                               const std::string& service)
    {
        auto sdk = std::static_pointer_cast<VxModelSdk>(createVxModelSdk());
        text(*sdk, "Platform", platform);
        text(*sdk, "GroupId", group);
        text(*sdk, "SdkId", service);
        return sdk;
    }
    static void text(VxModel& model, const std::string& name, const std::string& value)
    {
        // The attribute must exist and be a VxAttributeString: the cast is unchecked and the
        // result is used at once.
        static_cast<VxAttributeString*>(model.attribute(name))->setValue(value, true);
    }
    static VxAttributeStringMap& map(VxModel& model, const std::string& name)
    {
        // Returns the attribute itself and not a copy, so what a test writes through value()
        // changes the model.
        return *static_cast<VxAttributeStringMap*>(model.attribute(name));
    }
};

} // namespace

TEST_F(VxModelSdkTest, AttributesInOrder)
{
    auto sdk = createVxModelSdk();
    EXPECT_EQ(sdk->name(), "");
    EXPECT_EQ(describeAttributes(*sdk), (std::vector<std::string>{
                                            "Name: VxAttributeString = \"\"",
                                            "GroupId: VxAttributeString = \"\"",
                                            "SdkId: VxAttributeString = \"\"",
                                            "Platform: VxAttributeString = \"\"",
                                            "SupportedFormats: VxAttributeString = \"\"",
                                            "ResourceStrings: VxAttributeString = \"\"",
                                            "PrivacyPolicyUrl: VxAttributeString = \"\"",
                                            "FieldMap: VxAttributeStringMap = 0 entries",
                                            "IntegratorArgMap: VxAttributeStringMap = 0 entries",
                                        }));
}

TEST_F(VxModelSdkTest, SupportsFormat)
{
    struct Case {
        const char* formats;
        const char* format;
        bool supported;
    };
    // The rows fit one rule: some entry between commas must begin with the format asked for.
    // BannerTop therefore supports Banner, while XBanner does not, nor does an entry with a space
    // in front. A shorter entry such as Bann does not end the search, empty entries are passed
    // over, and an empty format is never supported.
    const Case cases[] = {
        {"Banner,Interstitial", "Banner", true},
        {"Banner,Interstitial", "Interstitial", true},
        {"Banner,Interstitial", "Rewarded Video", false},
        {"Banner, Interstitial", "Interstitial", false},
        {"Rewarded,Rewarded Video", "Rewarded Video", true},
        {"BannerTop", "Banner", true},
        {"Bann,Banner", "Banner", true},
        {"XBanner", "Banner", false},
        {"", "Banner", false},
        {"Banner", "", false},
        {",,Banner,", "Banner", true},
        {"Ban", "Banner", false},
    };
    // One model serves all rows, so each answer must follow the text set last.
    auto sdk = makeSdk("", "", "");
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.formats) + " / " + entry.format);
        text(*sdk, "SupportedFormats", entry.formats);
        EXPECT_EQ(sdk->supportsFormat(entry.format), entry.supported);
    }
}

TEST_F(VxModelSdkTest, MapsAndTheArgumentMap)
{
    auto sdk = makeSdk("", "", "");
    map(*sdk, "FieldMap").value() = {{"K1", "V1"}};
    map(*sdk, "IntegratorArgMap").value() = {{"K1", "V2"}, {"K0", "V3"}};
    // K1 is in both maps and the FieldMap value V1 wins over V2. K0 is only in IntegratorArgMap
    // and is taken from there.
    EXPECT_EQ(sdk->argumentMap(), (std::map<std::string, std::string>{{"K0", "V3"}, {"K1", "V1"}}));
    EXPECT_EQ(sdk->fieldMapKeys(), std::vector<std::string>{"K1"});
    EXPECT_EQ(sdk->fieldMapValue("K1"), "V1");
    // A key missing from FieldMap gives an empty text, even though IntegratorArgMap has a value
    // for K0. Only argumentMap joins the two.
    EXPECT_EQ(sdk->fieldMapValue("K0"), "");
    EXPECT_EQ(sdk->integratorArgValue("K0"), "V3");
    EXPECT_EQ(sdk->integratorArgKeys().size(), 2u);
}

TEST_F(VxModelSdkTest, FindSdkChildMatchesAllThreeTextsExactlyAndTakesTheFirst)
{
    auto settings = VxTestModel::create("Settings");
    auto other = VxTestModel::create("Other");
    // These two carry the same three texts, so only comparing pointers can tell which one was
    // found.
    auto first = makeSdk("Windows", "ads", "AdMob");
    auto second = makeSdk("Windows", "ads", "AdMob");
    auto analytics = makeSdk("Windows", "analytics", "AdMob");
    // A child of another class comes first, so the search must pass over it. The order of adding
    // decides that first is met before second.
    settings->addChild(other, true);
    settings->addChild(first, true);
    settings->addChild(second, true);
    settings->addChild(analytics, true);

    struct Case {
        const char* platform;
        const char* group;
        const char* service;
        std::shared_ptr<VxModelSdk> expected;
    };
    // Each row with a null result differs from a stored child in a single text: by letter case, by
    // a missing last letter, by a trailing space or by another platform.
    const Case cases[] = {
        {"Windows", "ads", "AdMob", first},    {"Windows", "analytics", "AdMob", analytics},
        {"windows", "ads", "AdMob", nullptr},  {"Windows", "ads", "AdMo", nullptr},
        {"Windows", "ads ", "AdMob", nullptr}, {"Android", "ads", "AdMob", nullptr},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.platform) + "/" + entry.group + "/" + entry.service);
        EXPECT_EQ(settings->findSdkChild(entry.platform, entry.group, entry.service), entry.expected);
    }
    EXPECT_EQ(settings->childrenOfClass<VxModelSdk>().size(), 3u);
}

TEST_F(VxModelSdkTest, CopiesBindTheirOwnAttributes)
{
    auto sdk = makeSdk("Windows", "ads", "AdMob");
    map(*sdk, "FieldMap").value() = {{"a", "b"}};
    auto copy = std::static_pointer_cast<VxModelSdk>(sdk->clone(false, false));
    // The source is changed after the copy was made. A copy whose accessors still pointed at the
    // source's attributes would now answer Linux and an empty field value.
    text(*sdk, "Platform", "Linux");
    map(*sdk, "FieldMap").value().clear();
    EXPECT_EQ(copy->platform(), "Windows");
    EXPECT_EQ(copy->fieldMapValue("a"), "b");
    EXPECT_TRUE(copy->isKindOf(VxModel::staticTypeHash()));
    EXPECT_EQ(copy->className(), "VxModelSdk");
}
