// The script classes Ui, Button and Image on a real interface screen, and
// what kept objects do once the screen is gone.

#include "bindings/VxJsConversions.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/label/LabelBMFont.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenStart.h"
#include "player/VxWindowFixture.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectText.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/services/VxPSettingsController.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/VxModelSupport.h"

#include <jsapi.h>

#include <vector>

namespace {

using Row = ScriptCallRow;
// Rows marked kEnded expect an error text, rows marked kEndedSilent expect empty text, and rows
// marked kWentOn expect a complaint after which the script still carries on.
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;
constexpr ScriptOutcome kEndedSilent = ScriptOutcome::kEndedSilent;
constexpr ScriptOutcome kWentOn = ScriptOutcome::kWentOn;

} // namespace

// A screen "Menu" with a button and a text both named "Play", an image
// "Logo" and a plain node placed as the entity of an asset also named
// "Logo"; the screen's twin is the global "ui".
class InterfaceClasses : public playertest::VxWindowFixture<ScriptHostTest> {
protected:
    // The order matters: models and the navigation controller left by an earlier test go first,
    // then the asset and the screen's models are made, and the screen is built from them last.
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        VxModelController::getInstance()->clearAllModels();
        VxNavigationController::installInstance(nullptr);
        captureLog([] { VxPSettingsController::getInstance(); });
        // Whatever the entity, this row makes a plain node, which has no script class of its own.
        // Tests that need real entities replace the row with registerEntityProxies().
        VxPScreenUi::setEntityProxyRow(
            {[](const std::shared_ptr<VxModelObjectEntityProxy>&) -> engine::Node* { return engine::Node::create(); },
             [](engine::Node*) { return false; }});
        addNewModel<VxModelAssetUnitActor>("Logo");
        auto model = addNewModel<VxModelScreen>("Menu");
        static_cast<VxAttributeString*>(model->attribute("Key"))->setValue("Menu", true);
        auto button = addNewModel<VxModelObjectButton>("Play");
        static_cast<VxAttributeStringList*>(button->attribute("Action"))->setValue("", true);
        // The order of adding is the order in which find() lists the objects: ui.find('Play')[0]
        // is the button and [1] the text. The tests below index by it.
        model->addChild(button, true);
        model->addChild(addNewModel<VxModelObjectLabel>("Play"), true);
        model->addChild(addNewModel<VxModelObjectImage>("Logo"), true);
        captureLog([&] {
            // Made with new, so the fixture holds one reference and has to release it itself.
            screen_ = new VxPScreenUi(model);
            ASSERT_TRUE(screen_->init());
            ASSERT_NE(screen_->addEntityProxy("Logo", nullptr), nullptr);
        });
        expose("ui", screen_);
    }
    // The screen's reference goes first, then the pool's, while the models and the script host
    // still exist. The base fixture, set up first, is torn down last.
    void TearDown() override
    {
        // Null when a test has already released the screen itself, as KeptObjectsOfAGoneScreen
        // does.
        if (screen_ != nullptr) {
            screen_->release();
        }
        pool_.clear();
        VxPScreenUi::setEntityProxyRow({});
        VxNavigationController::installInstance(nullptr);
        VxPSettingsController::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
        VxWindowFixture::TearDown();
    }

    // Makes the script twin of a native object a global of the host. The host's realm must be
    // entered before the property is set, and the rooted handles keep the values valid if a
    // collection runs meanwhile. An existing global of that name is overwritten.
    void expose(const char* name, const VxJsObject* object)
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue value(cx(), twinValue(object));
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }
    // Runs the scripts through runLoneComponent on the one host of the test, so a global set by
    // one row is still there for the next.
    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) { return runLoneComponent(script); });
    }
    // Picks by type among nodes sharing a name, since "Play" is both a button and a text. The
    // pointer is borrowed from the screen; null means that no node of that kind has the name.
    template <typename Kind>
    Kind* found(const char* name)
    {
        for (engine::Node* node : screen_->findObjectsByName(name)) {
            if (auto* object = dynamic_cast<Kind*>(node)) {
                return object;
            }
        }
        return nullptr;
    }

    // Holds nodes released automatically during a test, so that the test decides when they go by
    // clearing it.
    engine::AutoreleasePool pool_;
    VxPScreenUi* screen_ = nullptr;
};

TEST_F(InterfaceClasses, UiFindsButtonsImagesAndTexts)
{
    ASSERT_NE(screen_->uiCameraEntity(), nullptr);
    // The camera is exposed separately so that a row can compare identity: ui.camera() must give
    // the same twin, not merely an equal object.
    expose("camera", screen_->uiCameraEntity());
    const std::string kinds = ".map(function (o) { return o.constructor.name; })";
    // The wrong calls differ in effect: find() and camera() with a wrong count give undefined,
    // create() with three arguments logs its complaint and goes on, and an argument of the wrong
    // type ends the script with an error.
    check({
        {"ui.find('Play')" + kinds, "[\"Button\", \"Label\"]"},
        // The placed plain node is skipped: a trailing hole.
        {"(function () { var f = ui.find('Logo'); return [f.length, f[0].constructor.name, 1 in f]; })()",
         "[2, \"Image\", false]"},
        {"ui.find('Nobody')", "[]"},
        {"[ui.find(), ui.find('Play', 1)]", "[undefined, undefined]"},
        {"ui.find(5)", "Error: argument 1 is not a string", kEnded},
        {"[ui.camera() === camera, camera !== null, ui.camera(1)]", "[true, true, undefined]"},
        {"[ui.create(null), ui.create('Nobody')]", "[undefined, undefined]"},
        {"ui.create('Logo', 1, 2)",
         "expecting 1 or 2 arguments - Name of asset that can be created and optional parent", kWentOn},
        {"ui.create('Logo', 5)", "Error: argument 2 is not an Entity", kEnded},
        {"[ui.playBackgroundMusic(1), ui.stopBackgroundMusic()]", "[undefined, undefined]"},
    });
}

TEST_F(InterfaceClasses, CreatePlacesAnAssetEntityUnderAParent)
{
    // Replaces the plain node row of SetUp, so create() yields nodes that scripts see as Entity.
    // It has to come before the first create() call.
    VxEntityAssetCc::registerEntityProxies();
    check({{"(function () { var e = ui.create('Logo'); var child = ui.create('Logo', e);"
            " return [e instanceof Entity, child instanceof Entity, e === child]; })()",
            "[true, true, false]"}});
    const std::vector<engine::Node*> logos = screen_->findObjectsByName("Logo");
    // Four nodes: the image and the plain node from SetUp, then the two that the script created,
    // parent before child.
    ASSERT_EQ(logos.size(), 4u);
    EXPECT_EQ(logos[3]->getParent(), logos[2]);
}

TEST_F(InterfaceClasses, ComponentScriptGivesTheShownScreensTwin)
{
    addNewModel<VxModelScreenStart>("Start");
    VxNavigationController* navigation = VxNavigationController::getInstance();
    captureLog([&] { navigation->firstRun(); });
    ASSERT_NE(navigation->uiScreen(), nullptr);
    // Two screens exist from here on, the shown one and the fixture's "ui". That lets the row
    // prove component.ui() gives the shown one, as both are instances of Ui.
    expose("shown", navigation->uiScreen());
    check({{"[component.ui() === shown, component.ui() instanceof Ui, shown === ui]", "[true, true, false]"}});
    VxNavigationController::installInstance(nullptr);
    // end() only asks the director to stop; the mainLoop() call after it carries that out, so the
    // shown screen's state does not reach the next test.
    engine::Director::getInstance()->end();
    captureLog([] { engine::Director::getInstance()->mainLoop(); });
}

TEST_F(InterfaceClasses, AnInterfaceEntitySeesTheShownScreensCamera)
{
    VxEntityAssetCc::registerEntityProxies();
    // No screen shown yet: an entity of a screen has no scene and no camera.
    check({{"ui.create('Logo').camera()", "null"}});
    addNewModel<VxModelScreenStart>("Start");
    VxNavigationController* navigation = VxNavigationController::getInstance();
    captureLog([&] { navigation->firstRun(); });
    ASSERT_NE(navigation->uiScreen(), nullptr);
    ASSERT_NE(navigation->uiScreen()->uiCameraEntity(), nullptr);
    expose("shown", navigation->uiScreen());
    // The fourth field is a script run before the expression. The entity's camera is a different
    // script object from shown.camera(), yet a field of view set through one is read through the
    // other. The values 33 and 34 differ so that the last row cannot pass on what the row before
    // it left.
    check({
        {"[c instanceof Camera, c === shown.camera()]", "[true, false]", ScriptOutcome::kResult,
         "var c = shown.create('Logo').camera();"},
        {"shown.camera().fieldOfView()", "33", ScriptOutcome::kResult,
         "shown.create('Logo').camera().setFieldOfView(33);"},
        // An entity of another screen sees the shown one's camera too.
        {"shown.camera().fieldOfView()", "34", ScriptOutcome::kResult,
         "ui.create('Logo').camera().setFieldOfView(34);"},
    });
    VxNavigationController::installInstance(nullptr);
    engine::Director::getInstance()->end();
    captureLog([] { engine::Director::getInstance()->mainLoop(); });
}

TEST_F(InterfaceClasses, ButtonsAndImages)
{
    const std::string button = "ui.find('Play')[0]";
    // The handler runs with the global object as this and no arguments, and reading onClick back
    // gives undefined. Assigning 5 also drops the earlier handler: the next row activates the
    // button and n, set to 0 before, stays 0.
    check({
        {"(function () { var calls = []; var b = " + button +
             "; b.onClick = function () { calls.push([this === globalThis, arguments.length]); };"
             " b.activate(); return [calls, b.onClick]; })()",
         "[[[true, 0]], undefined]"},
        {"void (b.onClick = 5)", "onClick: not a function", kWentOn,
         "globalThis.n = 0; var b = " + button + "; b.onClick = function () { n++; };"},
        {"(" + button + ".activate(), n)", "0"},
        {"(function () { var b = " + button +
             "; b.setPosition({x: 1, y: 2}); b.setRotation(30); b.setScale({x: 2, y: 3}); b.setOpacity(300);"
             " return [b.position(), b.rotation(), b.scale(), b.opacity(), b.isVisible()]; })()",
         "[JSVec2{x: 1, y: 2}, 30, JSVec2{x: 2, y: 3}, 44, true]"},
        {button + ".activate(1)", "Error: expecting zero or one argumens", kEnded},
        {button + ".position(1)", "Error: expecting 0 arguments", kEnded},
        {button + ".setPosition()", "Error: expecting 1 argument - pos", kEnded},
        {button + ".setRotation()", "Error: expecting 1 argument - rotation", kEnded},
        {button + ".setScale()", "Error: expecting 1 argument - scale", kEnded},
        {button + ".setOpacity()", "", kEndedSilent},
        {button + ".setVisible(1, 2)", "", kEndedSilent},
        {"ui.find('Logo')[0].setOpacity(0.5)", "undefined"},
        {"ui.find('Logo')[0].setOpacity()", "", kEndedSilent},
        {"ui.find('Logo')[0].setVisible()", "", kEndedSilent},
    });
    VxPObjectButton* node = found<VxPObjectButton>("Play");
    ASSERT_NE(node, nullptr);
    // One script unit is fifty units of the node, so {x: 1, y: 2} lands at (50, 100).
    EXPECT_EQ(node->getPosition(), engine::Vec2(50.0f, 100.0f));
    // A button's opacity is a byte that wraps: 300 - 256 = 44.
    EXPECT_EQ(node->getOpacity(), 44);

    VxPObjectImage* image = found<VxPObjectImage>("Logo");
    ASSERT_NE(image, nullptr);
    // The image has nothing to show until now, and setOpacity() above was still accepted. With a
    // child in place its effect can be measured.
    auto* shown = engine::Node::create();
    image->addChild(shown);
    check({{"ui.find('Logo')[0].setOpacity(0.5)", "undefined"}});
    // An image takes a factor from 0 to 1, unlike the button's byte: 0.5 * 255 = 127.5, cut to
    // 127.
    EXPECT_EQ(shown->getOpacity(), 127);
}

TEST_F(InterfaceClasses, LabelsSetTheirTextOpacityFactorAndPosition)
{
    // The screen's text has no font here: the test gives it a label to show.
    VxPObjectText* text = found<VxPObjectText>("Play");
    ASSERT_NE(text, nullptr);
    auto* shown = new engine::LabelBMFont();
    // The text finds its label by this tag. The parent keeps its own reference, so the release
    // below leaves the label alive as long as the text holds it.
    text->addChild(shown, 0, VxPObjectText::kLabelTag);
    shown->release();
    const std::string label = "ui.find('Play')[1]";
    // setPosition(7) raises no error but puts the label at 0, 0, replacing the 3, 4 of the row
    // before.
    check({
        {label + " instanceof Label", "true"},
        {"(function () { var l = " + label +
             "; l.setText('Go'); l.setOpacity(0.5); l.setPosition({x: 3, y: 4}); return l.position(); })()",
         "JSVec2{x: 3, y: 4}"},
        {"(" + label + ".setPosition(7), " + label + ".position())", "JSVec2{x: 0, y: 0}"},
        {label + ".position(1)", "Error: expecting 0 argument", kEnded},
        {label + ".setText()", "Error: expecting 1 argument - text", kEnded},
        {label + ".setText(5)", "Error: argument 1 is not a string", kEnded},
        {label + ".setOpacity()", "Error: expecting 1 argument - alpha", kEnded},
        {label + ".setPosition()", "Error: expecting 1 argument - position", kEnded},
    });
    // The wrong calls at the end of the table changed nothing: the factor 0.5 and the text "Go"
    // from the second row are still in place.
    EXPECT_FLOAT_EQ(text->opacity(), 0.5f);
    EXPECT_EQ(shown->getString(), "Go");
}

TEST_F(InterfaceClasses, KeptObjectsOfAGoneScreen)
{
    // The twins are kept in globals while the screen still exists, because find() gives undefined
    // once it is gone.
    EXPECT_EQ(run("var kb = ui.find('Play')[0]; var ki = ui.find('Logo')[0]; var kl = ui.find('Play')[1];"), "");
    // Both steps are needed, as nodes waiting in the pool outlive the screen's own release. The
    // pointer is nulled so that TearDown does not release it twice.
    screen_->release();
    screen_ = nullptr;
    pool_.clear();
    // Without their native object, the button and image calls that change something do nothing,
    // while the button's getters and the label's methods end the script with an error. Among the
    // Ui methods tried, camera() alone ends it. The trailing 1 in the first row shows that the
    // onClick assignment was passed without an error.
    check({
        {"[kb.activate(), kb.setOpacity(3), kb.setVisible(false), (kb.onClick = function () {}, 1)]",
         "[undefined, undefined, undefined, 1]"},
        {"[ki.setOpacity(0.5), ki.setVisible(true)]", "[undefined, undefined]"},
        {"kb.position()", "Error: null reference", kEnded},
        {"kb.opacity()", "Error: null reference", kEnded},
        {"kl.setText('x')", "Error: null reference", kEnded},
        {"kl.position()", "Error: null reference", kEnded},
        {"[ui.find('Play'), ui.create('Logo'), ui.playBackgroundMusic(), ui.stopBackgroundMusic()]",
         "[undefined, undefined, undefined, undefined]"},
        {"ui.camera()", "Error: null reference", kEnded},
    });
}
