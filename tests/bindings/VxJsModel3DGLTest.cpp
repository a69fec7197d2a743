/*
 * Drives the script functions of a 3D model component and checks the result from both sides: the
 * rows read values back through script, then the native component and its sprite are inspected
 * directly. SetUp builds one component with a mesh and one without, and publishes them as globals
 * next to their entity. The rows of a test work on the same objects, so a value set by one row is
 * still there for the next and for the native checks after the table. The last test removes the
 * component and uses a script reference kept from before.
 */
#include "bindings/VxJsModel3D.h"

#include "ScriptMeshSceneFixture.h"
#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "bindings/VxJsModelWrapper.h"
#include "bindings/VxJsWrapper.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponentAnimation3D.h"

#include <memory>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;

} // namespace

// An asset entity `hero` of a 3D scene holding the quad's 3D model
// component `m` (blending "kSomethingElse", so a colour with alpha below 255
// blends) and one without a mesh, `bare`; `other` wraps a second mesh, and
// a third one, "Mesh103", is in the model store.
class Model3DFunctions : public ScriptMeshScene {
protected:
    // Attributes are set before entityWith() makes the components from the models, and the globals
    // come last because they need the finished components.
    void SetUp() override
    {
        ScriptMeshScene::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // the code below would go on with a half-built scene.
        if (HasFatalFailure()) {
            return;
        }
        auto quad = makeModel<VxModelComponentAnimation3D>("Quad");
        attributeOf<VxAttributeStringList>(quad, "Material")->setValue("kDefault", true);
        attributeOf<VxAttributeStringList>(quad, "Blending")->setValue("kSomethingElse", true);
        attributeOf<VxAttributeMesh>(quad, "Mesh")->setValue(meshModel(101, quadBytes_), true);
        auto bare = makeModel<VxModelComponentAnimation3D>("Bare");
        attributeOf<VxAttributeStringList>(bare, "Material")->setValue("kDefault", true);
        // The order matters: components()[0] becomes `m` and components()[1] becomes `bare`.
        hero_ = entityWith({quad, bare});
        ASSERT_EQ(hero_->components().size(), 2u);
        model_ = dynamic_cast<VxComponentAnimation3D*>(hero_->components()[0]);
        ASSERT_NE(model_, nullptr);
        ASSERT_NE(model_->sprite(), nullptr);
        other_ = meshModel(102, quadBytes_);
        named_ = meshModel(103, quadBytes_);
        named_->setSelfReference(named_);
        // Just this mesh is put in the store, which lets setMesh('Mesh103') find it by name; the
        // mesh 102 is handed to scripts as an object instead.
        VxModelController::getInstance()->addModel(named_, -1);
        define("hero", hero_->jsObject());
        define("m", model_->jsObject());
        define("bare", hero_->components()[1]->jsObject());
        VxScriptController* host = VxScriptController::getInstance();
        // Creating a script object needs a current realm, so the global's realm is entered before
        // the wrapper is made.
        JSAutoRealm realm(host->context(), host->global());
        define("other", VxJsWrapper::wrapModel(host->context(), VxJsModelWrapper::meshModelClass(), other_));
    }

    const std::string quadBytes_ = testsupport::meshPackBytes(testsupport::quadPack());
    VxEntityAssetCc* hero_ = nullptr;
    // A plain pointer that the fixture doesn't own; don't use it once the component has been
    // removed and the entity updated.
    VxComponentAnimation3D* model_ = nullptr;
    std::shared_ptr<VxModelMesh> other_;
    std::shared_ptr<VxModelMesh> named_;
};

// Colour channels drop their fraction and wrap to eight bits: 10.7 gives 10, 300 gives 300 - 256 =
// 44, -1 gives 255 and NaN gives 0. Alpha is 255 when left out.
TEST_F(Model3DFunctions, PlacesColoursAndShadowsTheSprite)
{
    check({
        {"(m.setPosition(1, 2, 3), m.position())", "JSVec3{x: 1, y: 2, z: 3}"},
        {"(m.setRotation(10, 20, 30), m.rotation())", "JSVec3{x: 10, y: 20, z: 30}"},
        {"(m.setScale(1, 2, 0.5), m.scale())", "JSVec3{x: 1, y: 2, z: 0.5}"},
        {"(m.setColor(10.7, 20, 30), m.color())", "Object{r: 10, g: 20, b: 30, a: 255}"},
        {"(m.setColor(300, -1, NaN, 255), m.color())", "Object{r: 44, g: 255, b: 0, a: 255}"},
        {"(m.setCastShadow(true), m.castsShadow())", "true"},
        {"(m.setReceiveShadows(false), m.receivesShadows())", "false"},
        {"(m.setVisible(false), m.isVisible())", "false"},
        {"(m.setTextureScale(2, 3), m.setTextureOffset(0.5, 1), [m.textureScale(), m.textureOffset()])",
         "[JSVec2{x: 2, y: 3}, JSVec2{x: 0.5, y: 1}]"},
        {"m.setTexture('Nobody')", "undefined"},
        {"m.setPosition(1, 2)", "Error: expecting 3 arguments - x,y,z position", kEnded},
        {"m.setRotation()", "Error: expecting 3 arguments - x,y,z rotation", kEnded},
        {"m.setScale(1)", "Error: expecting 3 arguments - x,y,z scale", kEnded},
        {"m.setColor(1, 2)", "Error: expecting 3 or 4 arguments, RGB[A]", kEnded},
        {"m.setTexture()", "Error: expecting 1 arguments - name of the texture", kEnded},
        {"m.setTexture(5)", "Error: argument 1 is not a string", kEnded},
        {"m.setTextureScale(1)", "Error: expecting 2 arguments - x,y scale", kEnded},
        {"m.setTextureOffset(1)", "Error: expecting 2 arguments - x,y offset", kEnded},
        {"m.setVisible()", "Error: expecting 1 arguments - bool", kEnded},
        {"m.setReceiveShadows()", "Error: expecting 1 arguments - bool", kEnded},
        {"m.setCastShadow(1, 2)", "Error: expecting 1 arguments - bool", kEnded},
        {"m.color(1)", "Error: expecting 0 arguments", kEnded},
        {"m.position(1)", "Error: expecting 0 arguments", kEnded},
        {"m.worldOBB(1)", "Error: expecting 0 arguments", kEnded},
        {"m.position.call(hero)", "TypeError: Model3D.prototype.position called on incompatible Entity", kEnded},
    });
    ASSERT_NE(model_->sprite(), nullptr);
    // The sprite works in node units, 50 to a script unit: position 1, 2, 3 becomes 50, 100, 150,
    // and a y scale of 2 becomes 100. These values also show that the later calls with too few
    // arguments changed nothing.
    EXPECT_EQ(model_->sprite()->getPosition3D(), engine::Vec3(50, 100, 150));
    EXPECT_EQ(model_->sprite()->getScaleY(), 100.0f);
    EXPECT_FALSE(model_->receiveShadow());
    EXPECT_EQ(model_->textureScale(), engine::Vec2(2, 3));
    // A blended mesh never reports casting, whatever its flag.
    check({{"(m.setColor(255, 255, 255, 128), m.setCastShadow(true), m.castsShadow())", "false"}});
    // Alpha 128 together with the blending attribute turns blending on. The flag that was set is
    // kept, so castShadow() is true natively while the script's castsShadow() answers false.
    EXPECT_TRUE(model_->hasBlending());
    EXPECT_TRUE(model_->castShadow());
}

// Without a sprite the getters give zeros, false or null and the setters still take their values,
// as the shadow flag of `bare` shows. Its box is empty, which is expressed as a minimum above the
// maximum.
TEST_F(Model3DFunctions, MeshesBoxesAndAComponentWithoutASprite)
{
    check({
        {"m.mesh() instanceof globalThis['Mesh Model']", "true"},
        {"(m.setMesh(other), m.mesh() instanceof globalThis['Mesh Model'])", "true"},
        {"m.setMesh(5)", "Error: argument 1 is not a string or a Mesh Model", kEnded},
        {"m.setMesh()", "Error: expecting 1 arguments - name or object of the mesh", kEnded},
        {"m.mesh(1)", "Error: expecting 0 arguments", kEnded},
        {"m.localAABB().constructor.name + ' ' + m.worldOBB().constructor.name", "\"JSAABB JSOBB\""},
        {"[bare.position(), bare.rotation(), bare.scale(), bare.isVisible(), bare.mesh()]",
         "[JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}, false, null]"},
        {"(bare.setPosition(1, 2, 3), bare.setVisible(true), bare.setCastShadow(true), bare.castsShadow())", "true"},
        {"bare.localAABB().min.x > bare.localAABB().max.x", "true"},
    });
    // Still the mesh given as an object: the two failing setMesh calls after it left the component
    // alone.
    EXPECT_EQ(model_->meshModel(), other_);
    check({{"m.setMesh('Mesh103')", "undefined"}});
    EXPECT_EQ(model_->meshModel(), named_);
    ASSERT_NE(model_->sprite(), nullptr);
    // An unknown name is no error for the script, and the current mesh stays.
    check({{"m.setMesh('Nobody')", "undefined"}});
    EXPECT_EQ(model_->meshModel(), named_);
    // The wrapper mesh() gives holds the component's own mesh.
    check({{"(globalThis.kept = m.mesh(), 1)", "1"}});
    // The wrapper was kept as a global so that native code can reach it here; the row itself
    // evaluates to 1 to have a simple value to compare.
    EXPECT_EQ(VxJsModelWrapper::modelOf(globalObject("kept"), VxJsModelWrapper::meshModelClass()), named_);
}

// Both scene modes have to be on. With neither, or with Essential Mode alone, the setter is
// accepted quietly and the depth still reads 0.
TEST_F(Model3DFunctions, GlobalDepthTakesOnlyInEssential2DScenes)
{
    check({{"(m.setGlobalDepth(5), m.globalDepth())", "0"}});
    static_cast<VxAttributeBool*>(sceneModel_->attribute("Essential Mode"))->setValue(true, true);
    check({{"(m.setGlobalDepth(5), m.globalDepth())", "0"}});
    static_cast<VxAttributeBool*>(sceneModel_->attribute("2D Mode"))->setValue(true, true);
    check({
        {"(m.setGlobalDepth(5), m.globalDepth())", "5"},
        {"m.setGlobalDepth()", "Error: expecting 1 arguments - z", kEnded},
        {"m.globalDepth(1)", "Error: expecting 0 arguments", kEnded},
        {"m.isRemoved(1)", "Error: expecting 0 arguments", kEnded},
    });
    // The depth is stored with its sign flipped, so the script's 5 is -5 here and the getter has
    // to turn it back.
    EXPECT_EQ(model_->storedGlobalDepth(), -5.0f);
}

TEST_F(Model3DFunctions, AfterTheComponentIsDeletedOnlyIsRemovedAnswers)
{
    // Removal is deferred: right after removeComponent() the component still answers false. The
    // extra global keeps the script object reachable for the rows below.
    check({{"(globalThis.gone = m, hero.removeComponent(m), m.isRemoved())", "false"}});
    // The entity's update carries out the pending removal; without this step the rows below would
    // still find a living component.
    hero_->update(0.0f);
    check({
        {"gone.isRemoved()", "true"},
        {"gone.position()", "Error: null reference", kEnded},
        {"gone.setPosition(1, 2, 3)", "Error: null reference", kEnded},
        {"gone.setColor(1, 2, 3)", "Error: null reference", kEnded},
        {"gone.mesh()", "Error: null reference", kEnded},
        {"gone.castsShadow()", "Error: null reference", kEnded},
        {"gone.globalDepth()", "Error: null reference", kEnded},
        {"gone.setGlobalDepth(1)", "Error: null reference", kEnded},
        {"gone.worldAABB()", "Error: null reference", kEnded},
    });
}
