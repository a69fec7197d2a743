/*
 * Builds the world node with its extra "UI" output and keeps that output from counting as a link.
 */
#include "models/screens/VxNodeScene.h"

#include "core/attributes/VxAttribute.h"

VxNodeScene::VxNodeScene(const std::string& name)
    : VxNode(nameOrDefault(name, "New World ", staticTypeHash())), m_ui(new VxAttribute("UI", this))
{
    m_ui->setConnectionType(kConnectionOutput, true);
}

// Binds m_ui to the copy's own "UI"; a plain member copy would keep pointing at the source's
// attribute.
VxNodeScene::VxNodeScene(const VxNodeScene& source) : VxNode(source), m_ui(boundAttribute<VxAttribute>(*this, "UI")) {}

VX_DEFINE_MODEL_CLASS(VxNodeScene, VxNode)

bool VxNodeScene::isNonLinkAttribute(const VxBaseAttribute* attribute) const
{
    return VxNode::isNonLinkAttribute(attribute) || attribute->name() == "UI";
}

std::shared_ptr<VxModel> createVxNodeScene()
{
    return adoptModel(new VxNodeScene(""));
}
