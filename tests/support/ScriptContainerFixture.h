#pragma once

// Script components in the containers of a scene and of an asset entity, for
// tests of the script component and of ComponentScript: component models
// whose ports, settings and script a test chooses, built by the containers
// through the component factory.

#include "ScriptHostFixture.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponent.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "support/VxTestEntityOwner.h"
#include "support/VxTestSceneOwner.h"

#include <memory>
#include <string>
#include <vector>

class VxComponentScript;

// A component model with the attributes a test adds.
class VxPortsModel : public VxModelComponent {
    VX_DECLARE_MODEL_TYPE()

public:
    using VxModelComponent::VxModelComponent;

    // Adds an attribute of class A with the connection role.
    template <class A>
    A* add(const std::string& name, VxAttributeConnectionType role = kConnectionNone)
    {
        auto* attribute = new A(name, this);
        attribute->setConnectionType(role, true);
        return attribute;
    }
};

// One whose component is a script component running `script`, named after
// the asset "Hero" in error lines.
class VxScriptPortsModel : public VxPortsModel, public VxComponentScriptSource {
    VX_DECLARE_MODEL_TYPE()

public:
    using VxPortsModel::VxPortsModel;

    std::string script;

    uint32_t componentModelId() const override { return id(); }
    std::string componentScript() const override { return script; }
    std::string componentName() const override { return name(); }
    OwnerKind ownerKind() const override { return OwnerKind::kAsset; }
    std::string ownerName() const override { return "Hero"; }
};

class ScriptContainerTest : public ScriptHostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A script component model under the parent, running the script.
    std::shared_ptr<VxScriptPortsModel> scripted(const std::shared_ptr<VxModel>& parent, const std::string& name,
                                                 const std::string& script);
    // A model under the parent whose component is a plain VxComponent.
    std::shared_ptr<VxPortsModel> plain(const std::shared_ptr<VxModel>& parent, const std::string& name);

    // Builds the scene's and the entity's containers from the models added
    // so far (the scene first).
    void build();
    // The script component of a model in either container.
    VxComponentScript* scriptOf(const std::shared_ptr<VxModel>& model) const;
    VxComponent* componentOf(const std::shared_ptr<VxModel>& model) const;

    std::shared_ptr<VxModelScene> level;
    std::shared_ptr<VxModelAsset> asset;
    std::shared_ptr<VxModelEntityAsset> entityModel;
    std::unique_ptr<VxTestSceneOwner> scene;
    std::unique_ptr<VxTestEntityOwner> entity;

private:
    std::vector<std::shared_ptr<VxScriptPortsModel>> scriptModels_;
};
