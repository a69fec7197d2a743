/*
 * Checks the label, billboard icon and particles component models: their attribute lists and
 * getters, their defaults, the label's font lookup, and the way particles read, write and copy
 * their script. The fixture empties the shared model controller around each test and installs the
 * key names that the records use. A record is packed with msgpack, wrapped in a VxPackContext and
 * handed to unpackAttributes, after which the getters show what was taken over. The fonts are
 * added to the controller because a label finds its font there by id.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxBaseModelComponentParticles.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentBillboardIcon.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentParticles.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A font model of a class of its own below the font model.
class VxTestDerivedFont : public VxModelFont {
    // Together with the definition below the class, this gives the class an identity separate from
    // its parent's. The font test needs that: a model that is a font by inheritance but not by
    // exact class.
    VX_DECLARE_MODEL_IDENTITY(VxTestDerivedFont)

public:
    explicit VxTestDerivedFont(const std::string& name) : VxModelFont(name) {}
};

VX_DEFINE_MODEL_CLASS(VxTestDerivedFont, VxModelFont)

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

// The controller is a single instance shared by all tests, so it is emptied both before and after
// each one. A model left behind could otherwise answer an id lookup in a later test.
class VxDisplayComponentModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        installStandardKeys({"Self", "Enabled", "Position", "Scale", "Preset", "script"});
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // The factory returns a more general pointer and the cast is unchecked. It holds only because
    // this factory makes exactly this class.
    static std::shared_ptr<VxModelComponentParticles> newParticles()
    {
        return std::static_pointer_cast<VxModelComponentParticles>(createVxModelComponentParticles());
    }
};

// A particles record: "Scale" 3 and, when given, "script" written by the
// callback.
msgpack::object_handle particlesRecord(const std::function<void(Packer&)>& script)
{
    return packed([&](Packer& p) {
        // A msgpack map states its number of entries up front, so this count must match the pairs
        // packed below: 1 for "Scale" alone, 2 when "script" follows. A wrong count would make the
        // reader take the data apart at the wrong places.
        p.pack_map(script ? 2 : 1);
        p.pack(keyIdForUnpacking("Scale"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(3.0f);
        // A std::function made from nullptr is empty and tests as false, so a caller passes
        // nullptr to leave the entry out.
        if (script) {
            p.pack(keyIdForUnpacking("script"));
            // The callback must write exactly one msgpack value, since the map has room for one
            // value after the key. A binary header followed by its body counts as one.
            script(p);
        }
    });
}

} // namespace

TEST_F(VxDisplayComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    // An attribute's expected text must match in full, including its default where one is printed.
    // VX_FLOAT_RANGE is joined to the literal before it, so it has to be a string literal itself.
    // The label row has no getter entry for "Font" and names it in the closing list instead:
    // font() yields a model, not the attribute's text, and has a test of its own below.
    const ComponentModelCase cases[] = {
        {"VxModelComponentLabel",
         "Label",
         &VxModelComponentLabel::staticTypeHash,
         0,
         {"Enabled: VxAttributeBool = false role 1", "Position: VxAttributeVector3D", "Rotation: VxAttributeVector3D",
          "Scale: VxAttributeVector3D", "Color: VxAttributeColor", "Alignment: VxAttributeStringList = \"\"",
          "Text: VxAttributeString = \"\"", "Font: VxAttributeStringList = \"\""},
         {VX_GETTER(VxModelComponentLabel, "Enabled", enabled), VX_GETTER(VxModelComponentLabel, "Position", position),
          VX_GETTER(VxModelComponentLabel, "Rotation", rotation), VX_GETTER(VxModelComponentLabel, "Scale", scale),
          VX_GETTER(VxModelComponentLabel, "Color", color), VX_GETTER(VxModelComponentLabel, "Alignment", alignment),
          VX_GETTER(VxModelComponentLabel, "Text", text)},
         {"Font"}},
        {"VxModelComponentBillboardIcon",
         "Billboard Icon",
         &VxModelComponentBillboardIcon::staticTypeHash,
         0,
         {"Texture: VxAttributeSprite", "Position: VxAttributeVector3D", "Scale: VxAttributePoint = (1, 1)"},
         {VX_GETTER(VxModelComponentBillboardIcon, "Texture", texture),
          VX_GETTER(VxModelComponentBillboardIcon, "Position", position),
          VX_GETTER(VxModelComponentBillboardIcon, "Scale", scale)}},
        {"VxModelComponentParticles",
         "Particles",
         &VxModelComponentParticles::staticTypeHash,
         0,
         {"Enabled: VxAttributeBool = false role 1", "Position: VxAttributeVector3D",
          "Scale: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Preset: VxAttributeStringList = \"\""},
         {VX_GETTER(VxModelComponentParticles, "Enabled", enabled),
          VX_GETTER(VxModelComponentParticles, "Position", position),
          VX_GETTER(VxModelComponentParticles, "Scale", scale),
          VX_GETTER(VxModelComponentParticles, "Preset", preset)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }
}

// The table above prints no value for vector, color and sprite attributes, so the starting values
// of the label and the atlas flag of the icon are checked here on new models.
TEST_F(VxDisplayComponentModelsTest, NewLabelsAndIconsShowTheirOwnDefaults)
{
    auto label = std::static_pointer_cast<VxModelComponentLabel>(createVxModelComponentLabel());
    EXPECT_EQ(shown(label->scale()), "(1, 1, 1)");
    EXPECT_EQ(shown(label->color()), "(255, 255, 255, 255)");
    EXPECT_EQ(shown(label->position()), "(0, 0, 0)");
    EXPECT_EQ(shown(label->rotation()), "(0, 0, 0)");

    auto icon = std::static_pointer_cast<VxModelComponentBillboardIcon>(createVxModelComponentBillboardIcon());
    // attribute() gives the general attribute type. The cast relies on "Texture" being a
    // VxAttributeSprite, as the table above requires.
    auto* texture = static_cast<VxAttributeSprite*>(icon->attribute("Texture"));
    EXPECT_TRUE(texture->excludedFromAtlas());
    // The flag reaches the picture the icon is given, and copies keep it.
    auto picture = makeModel<VxModelSpriteContainer>("Picture");
    texture->setValue(picture, true);
    EXPECT_EQ(icon->texture(), picture);
    auto copy = icon->clone(false, false);
    EXPECT_TRUE(static_cast<VxAttributeSprite*>(copy->attribute("Texture"))->excludedFromAtlas());
}

// The label reads the leading number of its "Font" text as an id and accepts the model with that
// id only if its class is exactly VxModelFont. In every other case font() is null.
TEST_F(VxDisplayComponentModelsTest, LabelFontIsTheExactFontOfTheLeadingNumber)
{
    auto font = addNewModel<VxModelFont>("Twelve");
    // The id is set after the model was added, so the lookup has to find a model by the id it has
    // now.
    font->setId(12);
    auto zero = addNewModel<VxModelFont>("Zero");
    // Texts without a number read as 0. With a font under id 0, the rows "" and "ab" show that the
    // lookup really runs with 0; without it they would give null, just like a failed lookup.
    zero->setId(0);
    auto derived = addNewModel<VxTestDerivedFont>("Derived");
    derived->setId(13);
    auto sound = addNewModel<VxModelSound>("Sound");
    sound->setId(14);

    // "12ab" stops at the letter and " 12" skips the space, so both give id 12. "13" finds the
    // derived font and "14" a sound, both refused for their class. "99" and "-1" match no model
    // here.
    const struct {
        const char* text;
        std::shared_ptr<VxModel> font;
    } cases[] = {
        {"12", font},    {"12ab", font},  {" 12", font},   {"", zero},      {"ab", zero},
        {"13", nullptr}, {"14", nullptr}, {"99", nullptr}, {"-1", nullptr},
    };
    auto label = std::static_pointer_cast<VxModelComponentLabel>(createVxModelComponentLabel());
    auto* text = static_cast<VxAttributeStringList*>(label->attribute("Font"));
    // One label serves all rows, so font() has to follow the current text and may not hold on to
    // an earlier result.
    for (const auto& c : cases) {
        text->setValue(c.text, true);
        EXPECT_EQ(label->font(), c.font) << '"' << c.text << '"';
    }
}

TEST_F(VxDisplayComponentModelsTest, ParticlesBaseHasAnIdentityOfItsOwn)
{
    auto base = makeModel<VxBaseModelComponentParticles>("Base");
    EXPECT_EQ(base->className(), "VxBaseModelComponentParticles");
    EXPECT_TRUE(base->isKindOf(VxModelComponent::staticTypeHash()));
    // isKindOf looks from a class up to its parents, so the base is no kind of the particles
    // class, while particles below are a kind of the base.
    EXPECT_FALSE(base->isKindOf(VxModelComponentParticles::staticTypeHash()));
    std::shared_ptr<VxModel> copy = base->clone(false, false);
    EXPECT_EQ(copy->className(), "VxBaseModelComponentParticles");
    EXPECT_EQ(copy->typeHash(), VxBaseModelComponentParticles::staticTypeHash());

    auto particles = newParticles();
    EXPECT_TRUE(particles->isKindOf(VxBaseModelComponentParticles::staticTypeHash()));
    // modelKindCast accepts a class derived from the one asked for, while modelCast wants the
    // exact class. The same particles model therefore passes the first and comes back null from
    // the second.
    EXPECT_EQ(modelKindCast<VxBaseModelComponentParticles>(std::shared_ptr<VxModel>(particles)), particles);
    EXPECT_EQ(modelCast<VxBaseModelComponentParticles>(std::shared_ptr<VxModel>(particles)), nullptr);
}

TEST_F(VxDisplayComponentModelsTest, ParticlesScriptIsReadBeforeTheAttributes)
{
    auto particles = newParticles();
    particles->setScript("old");

    // Not a text: the error comes before anything changes.
    msgpack::object_handle wrong = particlesRecord([](Packer& p) { p.pack(5); });
    EXPECT_THROW(particles->unpackAttributes(VxPackContext::fromObject(wrong.get())), msgpack::type_error);
    EXPECT_EQ(particles->script(), "old");
    // The refused record also carries "Scale" 3. That the default 1 is still there shows that the
    // script is read first and its error stops the attributes from being read.
    EXPECT_EQ(particles->scale(), 1.0f);

    // Without "script" the text stays.
    msgpack::object_handle without = particlesRecord(nullptr);
    particles->unpackAttributes(VxPackContext::fromObject(without.get()));
    EXPECT_EQ(particles->script(), "old");
    // The new scale proves that the record was read, so the kept script is not just the result of
    // a skipped record.
    EXPECT_EQ(particles->scale(), 3.0f);

    // The length is given because the text holds a zero byte: 7 letters, the zero and the "x" make
    // 9. Without it the string would end after "emitter", and the test would no longer show that
    // bytes after a zero survive.
    const std::string binary("emitter\0x", 9);
    msgpack::object_handle bin = particlesRecord([&](Packer& p) {
        // This writes only the header with the length. The body must follow at once with the same
        // number of bytes.
        p.pack_bin(static_cast<std::uint32_t>(binary.size()));
        p.pack_bin_body(binary.data(), static_cast<std::uint32_t>(binary.size()));
    });
    particles->unpackAttributes(VxPackContext::fromObject(bin.get()));
    EXPECT_EQ(particles->script(), binary);

    msgpack::object_handle str = particlesRecord([](Packer& p) { p.pack(std::string("system {}")); });
    particles->unpackAttributes(VxPackContext::fromObject(str.get()));
    EXPECT_EQ(particles->script(), "system {}");

    // A copy keeps the text.
    auto copy = std::static_pointer_cast<VxModelComponentParticles>(particles->clone(false, false));
    EXPECT_EQ(copy->script(), "system {}");
}

TEST_F(VxDisplayComponentModelsTest, ParticlesPackTheirScriptEvenWhenEmpty)
{
    for (const std::string script : {"", "system fire { }"}) {
        SCOPED_TRACE(script);
        auto particles = newParticles();
        particles->setScript(script);
        // 2.5 differs from the default 1, so finding it in the second model shows that it came
        // from the record. It is exact in binary, which allows the plain comparison below.
        static_cast<VxAttributeFloat*>(particles->attribute("Scale"))->setValue(2.5f, true);
        // The context keeps its packed data in this zone. Declared first, the zone is destroyed
        // last and outlives the context.
        msgpack::zone zone;
        VxPackContext context(&zone);
        particles->packAttributes(context);
        const msgpack::object* written = context.find("script");
        // This must be an ASSERT: it leaves the test before the next line would follow a null
        // pointer.
        ASSERT_NE(written, nullptr);
        ASSERT_EQ(written->type, msgpack::type::STR);
        EXPECT_EQ(written->as<std::string>(), script);

        // The handle owns the memory its object points into, so it is kept in a variable for as
        // long as the record is being read.
        msgpack::object_handle record = reread(context.toObject());
        auto read = newParticles();
        read->unpackAttributes(VxPackContext::fromObject(record.get()));
        EXPECT_EQ(read->script(), script);
        EXPECT_EQ(read->scale(), 2.5f);
        EXPECT_EQ(read->id(), particles->id());
    }
}

TEST_F(VxDisplayComponentModelsTest, ParticlesEffectFileIsNamedAfterTheId)
{
    auto particles = newParticles();
    // The second id is the largest 32-bit unsigned value. Written as a signed number it would put
    // -1 into the path.
    const struct {
        std::uint32_t id;
        const char* path;
    } cases[] = {
        {7, "data/effects/VxModelComponentParticles_ID7.pu"},
        {4294967295u, "data/effects/VxModelComponentParticles_ID4294967295.pu"},
    };
    for (const auto& c : cases) {
        particles->setId(c.id);
        EXPECT_EQ(particles->effectFilePath(), c.path);
    }
}
