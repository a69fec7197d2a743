/*
 * Tests the 3D model, animation and trail components: first their attribute lines and defaults,
 * then how the 3D model treats meshes listed as its children. For the latter, a fixture registers
 * a component, three meshes and a sprite, and readChildren runs the connections pass on a
 * hand-packed record of child ids. The tests then compare the mesh reference, the remaining
 * children and the notices a listener recorded. Models have to be in the store and the standard
 * keys installed before a record is read.
 */
#include "VxComponentModelTesting.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/resources/VxModelMesh.h"
#include "models/resources/VxModelSprite.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using componenttest::created;

namespace {

// Expected defaults. Colour channels run up to 255 here, and colorOf answers -1 in each channel
// when the attribute is absent, so a missing colour cannot pass for white.
const engine::Vec3 kZero(0.0f, 0.0f, 0.0f);
const engine::Vec3 kOne(1.0f, 1.0f, 1.0f);
const engine::Color4F kWhite(255.0f, 255.0f, 255.0f, 255.0f);

class VxDisplay3DModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        store()->clearAllModels();
        // The key table is needed by readChildren, which looks up key ids while packing.
        installStandardKeys();
    }
    void TearDown() override { store()->clearAllModels(); }
    static VxModelController* store() { return VxModelController::getInstance(); }
};

// A registered 3D mesh component with a listener, and registered meshes.
class LegacyMeshChild : public VxDisplay3DModelsTest {
protected:
    void SetUp() override
    {
        // The base set-up empties the store, so it must run before anything is registered below.
        VxDisplay3DModelsTest::SetUp();
        component = created<VxModelComponentAnimation3D>("VxModelComponentAnimation3D");
        store()->addModel(component, -1);
        for (int i = 0; i < 3; ++i) {
            // Registered one after another as "Mesh 0" to "Mesh 2", which lets the tests tell
            // creation order from the order in the record. The sprite serves as a child that is
            // not a mesh.
            meshes.push_back(addNewModel<VxModelMesh>("Mesh " + std::to_string(i)));
        }
        sprite = addNewModel<VxModelSprite>("Sprite");
    }
    void TearDown() override
    {
        // Detached before the store is emptied, so that the clearing sends nothing to this
        // listener through the component.
        component->removeListener(&listener);
        VxDisplay3DModelsTest::TearDown();
    }

    // Runs the connections pass on a record listing these children.
    void readChildren(const std::vector<std::shared_ptr<VxModel>>& children)
    {
        // Attached only now, so a mesh that a test assigns beforehand leaves no entry in
        // notices().
        component->addListener(&listener);
        msgpack::object_handle record = packed([&](auto& p) {
            // The count must match the two pairs that follow: the component's id and the array of
            // child ids. The ids keep the order of the argument, which decides which mesh is the
            // first.
            p.pack_map(2);
            p.pack(keyIdForUnpacking("id"));
            p.pack(component->id());
            p.pack(keyIdForUnpacking("children"));
            p.pack_array(static_cast<std::uint32_t>(children.size()));
            for (const std::shared_ptr<VxModel>& child : children) {
                p.pack(child->id());
            }
        });
        component->unpackConnections(VxPackContext::fromObject(record.get()));
    }
    // The notices other than the children's arrival.
    std::vector<std::string> notices() const
    {
        std::vector<std::string> kept;
        // rfind with position 0 can match only at the start of the text, so it works as a prefix
        // test. The order of the kept notices is unchanged.
        std::copy_if(listener.events.begin(), listener.events.end(), std::back_inserter(kept),
                     [](const std::string& event) { return event.rfind("childAdded", 0) != 0; });
        return kept;
    }
    // Builds the text expected from the recording listener, with the child's id; changed() does
    // the same with the component's id.
    std::string removed(const std::shared_ptr<VxModel>& child) const
    {
        return "childRemoved " + std::to_string(child->id());
    }
    std::string changed() const { return "modelChanged " + std::to_string(component->id()); }
    // The cast is unchecked and relies on "Mesh" being a VxAttributeMesh, as the attribute lines
    // of the class require.
    VxAttributeMesh* meshAttribute() const { return static_cast<VxAttributeMesh*>(component->attribute("Mesh")); }

    // Declared ahead of the component, so it is destroyed after it; the component is given a plain
    // pointer to it.
    VxRecordingListener listener;
    std::shared_ptr<VxModelComponentAnimation3D> component;
    std::vector<std::shared_ptr<VxModelMesh>> meshes;
    std::shared_ptr<VxModelSprite> sprite;
};

} // namespace

TEST_F(VxDisplay3DModelsTest, FreshModelsListTheirAttributes)
{
    // A std::string here, so a literal can be joined to it directly in the lines below.
    const std::string all = " in [-3.40282e+38, 3.40282e+38]";
    componenttest::expectGoldenLists({
        {"VxModelComponentAnimation3D",
         {
             "Name: VxAttributeString = \"3D Model\"",
             "Self: VxAttribute role 2",
             "Texture: VxAttributeSprite",
             "Texture Scale: VxAttributePoint = (1, 1) overridable",
             "Texture Offset: VxAttributePoint = (0, 0) overridable",
             "Subscene Component: VxAttributeBool = false",
             "Assigned Texture Name: VxAttributeString = \"\"",
             "Color: VxAttributeColor",
             "Enabled: VxAttributeBool = false role 1",
             "Mesh: VxAttributeMesh",
             "Material: VxAttributeStringList = \"\"",
             "Blending: VxAttributeStringList = \"\"",
             "Cast Shadow: VxAttributeBool = true",
             "Receive Shadow: VxAttributeBool = true",
             "2 Sided: VxAttributeBool = false",
             "Alpha Test: VxAttributeBool = false",
             "Alpha Test Threshold: VxAttributeFloat = 0.5 in [0, 1]",
             "Incandescence: VxAttributeFloat = 0" + all,
             "Specular Intensity: VxAttributeFloat = 0" + all,
             "Specular Hardness: VxAttributeFloat = 0" + all,
             "Position: VxAttributeVector3D",
             "Rotation: VxAttributeVector3D",
             "Scale: VxAttributeVector3D",
         }},
        {"VxModelComponentAnimation",
         {
             "Name: VxAttributeString = \"Animation\"",
             "Self: VxAttribute role 2",
             "Enabled: VxAttributeBool = false role 1",
             "Animation: VxAttributeAnimation",
             "Color: VxAttributeColor",
             "End: VxAttribute role 2",
             "Additive Blending: VxAttributeBool = false",
             "3D Mode: VxAttributeBool = true",
             "Depth Order: VxAttributeInt = 0 in [-2147483648, 2147483647]",
             "Billboard: VxAttributeBool = false",
             "2 Sided: VxAttributeBool = false",
             "Position 3D: VxAttributeVector3D",
             "Rotation 3D: VxAttributeVector3D",
             "Scale 3D: VxAttributePoint = (1, 1)",
             "Looped: VxAttributeBool = false",
         }},
        {"VxModelComponentTrail",
         {
             "Name: VxAttributeString = \"Trail\"",
             "Self: VxAttribute role 2",
             "Enabled: VxAttributeBool = false role 1",
             "Position: VxAttributeVector3D",
             "Color: VxAttributeColor",
             "Texture: VxAttributeSprite",
             "Fade: VxAttributeFloat = 1" + all,
             "Width: VxAttributeFloat = 30" + all,
             "Blending: VxAttributeStringList = \"\"",
         }},
    });
    // 3D vectors show only their type in the lines above, so their defaults are compared here.
    // "Scale 3D" is missing because it is a point, whose value (1, 1) the line already shows. The
    // helper also expects each variableValue to be zero, even for "Scale", whose value is one.
    componenttest::expectVectorDefaults({
        {"VxModelComponentAnimation3D", "Position", kZero},
        {"VxModelComponentAnimation3D", "Rotation", kZero},
        {"VxModelComponentAnimation3D", "Scale", kOne},
        {"VxModelComponentAnimation", "Position 3D", kZero},
        {"VxModelComponentAnimation", "Rotation 3D", kZero},
        {"VxModelComponentTrail", "Position", kZero},
    });
    for (const char* className :
         {"VxModelComponentAnimation3D", "VxModelComponentAnimation", "VxModelComponentTrail"}) {
        SCOPED_TRACE(className);
        std::shared_ptr<VxModel> model = created(className);
        EXPECT_EQ(componenttest::colorOf(*model, "Color"), kWhite);
        // VxModelComponentAnimation has no "Texture", so the cast gives null and the two flags are
        // checked for the other two classes only.
        if (auto* texture = dynamic_cast<VxAttributeSprite*>(model->attribute("Texture"))) {
            EXPECT_TRUE(texture->excludedFromAtlas());
            EXPECT_FALSE(texture->optionFlag());
        }
    }
    // The table read the attribute itself; this also covers the getter.
    EXPECT_EQ(created<VxModelComponentAnimation3D>("VxModelComponentAnimation3D")->scale(), kOne);
}

TEST_F(LegacyMeshChild, TheFirstMeshChildMovesIntoMesh)
{
    // The sprite comes first, so the mesh has to be picked by its kind and not by its position.
    readChildren({sprite, meshes[0]});
    EXPECT_EQ(component->mesh(), meshes[0]);
    EXPECT_EQ(component->children(), (VxModelList{sprite}));
    // The move ends the parent link from the mesh's side too, and leaves the "Mesh" attribute as
    // the one thing that refers to it.
    EXPECT_FALSE(meshes[0]->hasParent(component.get()));
    EXPECT_EQ(meshes[0]->referringAttributes(), (std::vector<VxBaseAttribute*>{meshAttribute()}));
    // The order is part of the expectation: the attribute changes first, then the child is
    // removed, and the component's own change comes last.
    EXPECT_EQ(notices(), (std::vector<std::string>{"attribute Mesh 0", removed(meshes[0]), changed()}));
}

TEST_F(LegacyMeshChild, WithTwoMeshChildrenOnlyTheFirstMoves)
{
    // meshes[1] is listed first although it was created later, so the record's order decides. The
    // other mesh stays an ordinary child.
    readChildren({meshes[1], meshes[0]});
    EXPECT_EQ(component->mesh(), meshes[1]);
    EXPECT_EQ(component->children(), (VxModelList{meshes[0]}));
}

TEST_F(LegacyMeshChild, AMeshAlreadyReferredToIsStillRemoved)
{
    meshAttribute()->setValue(meshes[0], true);
    readChildren({meshes[0]});
    EXPECT_EQ(component->mesh(), meshes[0]);
    EXPECT_TRUE(component->children().empty());
    // The attribute already holds this mesh, so no attribute notice is expected, yet the child is
    // still removed and the component still reports a change.
    EXPECT_EQ(notices(), (std::vector<std::string>{removed(meshes[0]), changed()}));
}

TEST_F(LegacyMeshChild, TheMeshReferredToBeforeForgetsTheAttribute)
{
    // A mesh child takes precedence over a reference set earlier: meshes[0] replaces meshes[2],
    // whose list of referring attributes must end up empty so that it keeps no link to the
    // component.
    meshAttribute()->setValue(meshes[2], true);
    readChildren({meshes[0]});
    EXPECT_EQ(component->mesh(), meshes[0]);
    EXPECT_TRUE(meshes[2]->referringAttributes().empty());
}

TEST_F(LegacyMeshChild, WithoutMeshChildrenNothingChanges)
{
    // Set in advance to show that a record without mesh children leaves the reference alone and
    // does not reset it to none.
    meshAttribute()->setValue(meshes[2], true);
    readChildren({sprite});
    EXPECT_EQ(component->mesh(), meshes[2]);
    EXPECT_EQ(component->children(), (VxModelList{sprite}));
    // Apart from the arrival of the sprite nothing is reported, not even a change of the
    // component.
    EXPECT_TRUE(notices().empty());
}
