/*
 * Checks how a 3D model component turns its model's attributes into a sprite, a material and
 * bounding boxes, with a real GL program behind it. The fixture builds a chain of component model,
 * asset, entity model and entity, and the tests then look at the one component that the entity
 * made. Material values are read back from the GL program after the state is applied, not from the
 * component's own fields. Attributes are either set before the entity is built or changed
 * afterwards, through overrides on the entity model or a direct signal. Nodes made with new stay
 * in a list that is released at teardown.
 */
#include "behaviours/world3d/VxComponentAnimation3D.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/Mesh.h"
#include "engine/base/BlendFunc.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Color4F;
using engine::Vec3;

namespace {

// Adds quad models and entities to the mesh scene fixture. The entities are not put into a node
// tree, so the fixture itself has to keep them alive.
class VxComponentAnimation3DGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // These references are given up before the base class takes its scene down, so nodes do
        // not outlive what the base set up for them.
        for (engine::Ref* node : held_) {
            node->release();
        }
        held_.clear();
        MeshSceneGLTest::TearDown();
    }

    // A 3D model component model of the quad, "Material" "kDefault".
    std::shared_ptr<VxModelComponentAnimation3D> quadModel(bool withMesh = true)
    {
        auto model = makeModel<VxModelComponentAnimation3D>("Quad");
        attributeOf<VxAttributeStringList>(model, "Material")->setValue("kDefault", true);
        if (withMesh) {
            // The counter rises before use, so the first mesh has id 101 and no two meshes of one
            // test share an id.
            attributeOf<VxAttributeMesh>(model, "Mesh")->setValue(meshModel(++meshId_, quad_), true);
        }
        return model;
    }

    // An entity model of an asset holding the component model.
    static std::shared_ptr<VxModelEntityAsset>
    entityModelWith(const std::shared_ptr<VxModelComponentAnimation3D>& component)
    {
        auto asset = makeModel<VxModelAsset>("Asset");
        asset->addChild(component, true);
        std::shared_ptr<VxModelEntityAsset> model = makeModel<VxModelEntityAsset>("E");
        model->setAsset(asset);
        return model;
    }

    // The entity of an asset holding the component model, in the scene (or none).
    VxEntityAssetCc* entityWith(const std::shared_ptr<VxModelComponentAnimation3D>& component,
                                VxScreenScene3D* scene = nullptr)
    {
        return entityOf(entityModelWith(component), scene);
    }

    VxEntityAssetCc* entityOf(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene)
    {
        // The reference that comes with new is handed to held_ and given back in TearDown, so
        // callers must not release the entity themselves.
        auto* entity = new VxEntityAssetCc(model, scene);
        held_.push_back(entity);
        return entity;
    }

    static VxComponentAnimation3D* only(const VxEntityAssetCc* entity)
    {
        // Null stands for a wrong number of components as well as a wrong kind, so one null check
        // in a test covers both.
        return entity->components().size() == 1 ? dynamic_cast<VxComponentAnimation3D*>(entity->components()[0])
                                                : nullptr;
    }

    // The uniform as the program holds it once the state is applied.
    static std::vector<float> uniform(engine::GLProgramState* state, const char* name, int count)
    {
        // Uniform values belong to the GL program, so the state has to be applied first; without
        // it the query would return whatever was last written there. The matrices play no part in
        // the values read here, so identity will do.
        state->apply(engine::Mat4::IDENTITY, engine::Mat4::IDENTITY);
        const engine::GLProgram::Uniform* found = state->getGLProgram()->getUniform(name);
        // An empty result makes the comparison in the test fail when the program has no active
        // uniform of that name.
        if (found == nullptr) {
            return {};
        }
        // GL writes as many floats as the uniform's type has, whatever the caller asked for.
        // Sixteen hold even a 4 × 4 matrix, and the vector is cut to count only afterwards.
        std::vector<float> values(16, 0.0f);
        // Whole-number and boolean uniforms are read through the integer query and returned as a
        // single float, whatever count says, so that tests can compare them in the same way.
        if (found->type == GL_INT || found->type == GL_BOOL) {
            GLint number = 0;
            glGetUniformiv(state->getGLProgram()->getProgram(), found->location, &number);
            return {static_cast<float>(number)};
        }
        glGetUniformfv(state->getGLProgram()->getProgram(), found->location, values.data());
        values.resize(static_cast<std::size_t>(count));
        return values;
    }

    std::vector<engine::Ref*> held_;
    const std::string quad_ = testsupport::meshPackBytes(testsupport::quadPack());
    std::uint32_t meshId_ = 100;
};

} // namespace

TEST_F(VxComponentAnimation3DGLTest, BlendingAlphaTestAndColourReachTheMaterial)
{
    // The first three fields are the input, the others the blend function and uniform values
    // expected from it.
    struct Case {
        const char* blending;
        float alpha;
        bool alphaTexture;
        engine::BlendFunc blend;
        float opacityState;
        float multiplyAlpha;
        float threshold;
        float diffuseAlpha;
    };
    // Without blending the alpha given is ignored and the shader gets 255, not 1. With blending it
    // is scaled to 0 … 1, so 128 becomes about 0.502. An unknown blending name falls back to
    // additive. The last row has an opaque colour, a texture with alpha and the alpha test on: it
    // ends without blending and with a threshold of 127.5, half of 255, while the rows without the
    // test carry -1.
    const Case cases[] = {
        {"kDisabled", 128, false, engine::BlendFunc::DISABLE, 0, 0, -1, 255},
        {"kSomethingElse", 128, false, engine::BlendFunc::ADDITIVE, 1, 0, -1, 128 / 255.0f},
        {"kAlphaPremultiplied", 128, false, engine::BlendFunc::ALPHA_PREMULTIPLIED, 1, 1, -1, 128 / 255.0f},
        {"kAlphaNonPremultiplied", 255, true, engine::BlendFunc::DISABLE, 0, 0, 127.5f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blending);
        std::shared_ptr<VxModelComponentAnimation3D> model = quadModel();
        attributeOf<VxAttributeStringList>(model, "Blending")->setValue(c.blending, true);
        // The colour is written in place, which is enough here because the component is built from
        // the model only afterwards.
        attributeOf<VxAttributeColor>(model, "Color")->value() = Color4F(255, 0, 0, c.alpha);
        if (c.alphaTexture) {
            auto texture = makeModel<VxModelSpriteContainer>("Leaves");
            attributeOf<VxAttributeBool>(texture, "Has Alpha")->setValue(true, true);
            attributeOf<VxAttributeSprite>(model, "Texture")->setValue(texture, true);
            attributeOf<VxAttributeBool>(model, "Alpha Test")->setValue(true, true);
        }
        VxComponentAnimation3D* component = only(entityWith(model));
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->sprite(), nullptr);
        ASSERT_NE(component->programState(), nullptr);
        EXPECT_EQ(component->sprite()->getBlendFunc(), c.blend);
        EXPECT_EQ(component->hasBlending(), c.blend != engine::BlendFunc::DISABLE);
        // The meshes carry their own transparency flag, which has to agree with the blend function
        // of the sprite.
        for (engine::Mesh* mesh : component->sprite()->firstMeshes()) {
            EXPECT_EQ(mesh->isTransparent(), c.blend != engine::BlendFunc::DISABLE);
        }
        engine::GLProgramState* state = component->programState();
        EXPECT_EQ(uniform(state, "opacityState", 1), std::vector<float>{c.opacityState});
        EXPECT_EQ(uniform(state, "multiplyAlpha", 1), std::vector<float>{c.multiplyAlpha});
        EXPECT_EQ(uniform(state, "alphaTestThreshold", 1), std::vector<float>{c.threshold});
        const std::vector<float> diffuse = uniform(state, "diffuseColor", 4);
        ASSERT_EQ(diffuse.size(), 4u);
        // Red goes in as 255 and arrives as 1, while the alpha beside it follows the rule of the
        // table.
        EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
        EXPECT_FLOAT_EQ(diffuse[3], c.diffuseAlpha);
    }
}

TEST_F(VxComponentAnimation3DGLTest, OverridesShadowsAndMaterialKinds)
{
    std::shared_ptr<VxModelComponentAnimation3D> model = quadModel();
    std::shared_ptr<VxModelEntityAsset> entityModel = entityModelWith(model);
    // An override's name joins the id of the component model and the name of the attribute: for id
    // 7 it would be "vx_7_Texture Scale". The id keeps equal attributes of different components
    // apart.
    const std::string scaleName = "vx_" + std::to_string(model->id()) + "_Texture Scale";
    const std::string colourName = "vx_" + std::to_string(model->id()) + "_Color";
    // The overrides are declared before the entity is built, so they are already in its model when
    // the component is created.
    declareOverrides(entityModel, {{scaleName, "VxAttributePoint"}, {colourName, "VxAttributeColor"}});
    auto* scene = new VxScreenScene3D(makeModel<VxModelScene>("Level"));
    held_.push_back(scene);
    VxEntityAssetCc* entity = entityOf(entityModel, scene);
    VxComponentAnimation3D* component = only(entity);
    ASSERT_NE(component, nullptr);
    engine::GLProgramState* state = component->programState();
    ASSERT_NE(state, nullptr);

    attributeOf<VxAttributePoint>(entityModel, scaleName.c_str())->setValue(engine::Vec2(2, 3), false);
    EXPECT_EQ(uniform(state, "textureScale", 2), (std::vector<float>{2, 3}));
    auto* colour = attributeOf<VxAttributeColor>(entityModel, colourName.c_str());
    colour->value() = Color4F(0, 0, 255, 255);
    // Assigning through value() changes only the stored colour, so the change has to be announced
    // by hand.
    colour->notifyChanged(kValueChanged);
    // The blue of the override does not show up in the material: the colour reads white, with the
    // 255 that stands for no blending.
    EXPECT_EQ(uniform(state, "diffuseColor", 4), (std::vector<float>{1, 1, 1, 255}));

    // Shadows follow the scene and the entity; the own setting comes back.
    EXPECT_EQ(uniform(state, "receiveShadows", 1), std::vector<float>{1});
    entity->setShadowsEnabled(false);
    EXPECT_EQ(uniform(state, "receiveShadows", 1), std::vector<float>{0});
    // The component's own setting stays true while the uniform is 0. The entity's switch is kept
    // apart from it, which is why switching back on restores the 1.
    EXPECT_TRUE(component->receiveShadow());
    entity->setShadowsEnabled(true);
    EXPECT_EQ(uniform(state, "receiveShadows", 1), std::vector<float>{1});

    std::shared_ptr<VxModelComponentAnimation3D> matCap = quadModel();
    // This replaces the "kDefault" that quadModel has set. The other material still gives a sprite
    // but no program state, so callers must allow for null.
    attributeOf<VxAttributeStringList>(matCap, "Material")->setValue("kMatCap", true);
    VxComponentAnimation3D* unlit = only(entityWith(matCap));
    ASSERT_NE(unlit, nullptr);
    EXPECT_NE(unlit->sprite(), nullptr);
    EXPECT_EQ(unlit->programState(), nullptr);
}

TEST_F(VxComponentAnimation3DGLTest, PlacementSignalsBoxesAndAnEmptyMesh)
{
    std::shared_ptr<VxModelComponentAnimation3D> model = quadModel();
    attributeOf<VxAttributeVector3D>(model, "Position")->setValue(Vec3(1, 2, 3), true);
    VxEntityAssetCc* entity = entityWith(model);
    VxComponentAnimation3D* component = only(entity);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->sprite(), nullptr);
    EXPECT_EQ(component->sprite()->getParent(), entity);
    // One model unit is 50 node units, so (1, 2, 3) is placed at (50, 100, 150). The depth checked
    // next is the z of that place.
    EXPECT_EQ(component->sprite()->getPosition3D(), Vec3(50, 100, 150));
    EXPECT_FLOAT_EQ(component->globalDepth(), 150.0f);

    // The quad spans -1 … 1 in mesh units: 100 node units, 2 model units.
    const engine::OBB box = component->worldOBB();
    EXPECT_TRUE(box._center.distance(Vec3(1, 2, 3)) < 1e-4f);
    // The box is given in model units, but its axes are not unit vectors: they keep the 1/50 of
    // the conversion, and code that needs directions has to normalise them.
    EXPECT_NEAR(box._xAxis.length(), 1.0f / 50.0f, 1e-6f);
    const engine::AABB world = component->worldAABB();
    // The quad reaches 1 model unit to each side of (1, 2, 3) in x and y, which gives 0 … 2 and 1
    // … 3. It is flat, so both corners have z = 3.
    EXPECT_TRUE(world._min.distance(Vec3(0, 1, 3)) < 1e-4f);
    EXPECT_TRUE(world._max.distance(Vec3(2, 3, 3)) < 1e-4f);

    // A signalled position is taken over as node units: (7, 8, 9) arrives unchanged, without the
    // factor of 50 applied when the component was built.
    component->receiveVec3(nullptr, model->attribute("Position"), Vec3(7, 8, 9));
    EXPECT_EQ(component->sprite()->getPosition3D(), Vec3(7, 8, 9));

    VxComponentAnimation3D* empty = only(entityWith(quadModel(false)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->sprite(), nullptr);
    // Without a mesh there is no sprite to measure, so the depth is the largest float and both
    // boxes are empty.
    EXPECT_EQ(empty->globalDepth(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(empty->globalDepth(), 3.4028235e38f);
    EXPECT_TRUE(empty->worldAABB().isEmpty());
    EXPECT_TRUE(empty->transformedAABB().isEmpty());
    // Nothing is checked after this call; it has to return although there is no sprite to move.
    empty->receiveVec3(nullptr, model->attribute("Position"), Vec3(7, 8, 9));
}
