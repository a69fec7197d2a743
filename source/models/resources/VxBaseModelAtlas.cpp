/*
 * Describes a texture atlas: its side lengths and padding as attributes, the sprites among its
 * children as a typed list, and the two files that belong to it. The child callbacks update the
 * base first and then the list. Both file paths are built from the model's id on each call, so
 * nothing is stored that could go stale.
 */
#include "models/resources/VxBaseModelAtlas.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxResourcePaths.h"

namespace {

// Gives both sides the same default and limits. The default of 2048 lies between 128 and 4096, so
// setting the limits afterwards leaves it valid.
VxAttributeFloat* makeSide(const char* name, VxModel* model)
{
    auto* side = new VxAttributeFloat(name, model);
    side->setValue(2048.0f, true);
    side->setMinimum(128.0f);
    side->setMaximum(4096.0f);
    return side;
}

} // namespace

VxBaseModelAtlas::VxBaseModelAtlas(const std::string& name) : VxModel(name)
{
    m_width = makeSide("width", this);
    m_height = makeSide("height", this);
    m_padding = new VxAttributeFloat("padding", this);
    m_padding->setValue(4.0f, true);
}

VxBaseModelAtlas::VxBaseModelAtlas(const VxBaseModelAtlas& source)
    : VxModel(source), m_width(boundAttribute<VxAttributeFloat>(*this, "width")),
      m_height(boundAttribute<VxAttributeFloat>(*this, "height")),
      m_padding(boundAttribute<VxAttributeFloat>(*this, "padding"))
{
}

void VxBaseModelAtlas::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    m_sprites.childAdded(child);
}

void VxBaseModelAtlas::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    m_sprites.childRemoved(child);
}

void VxBaseModelAtlas::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    m_sprites.clear();
}

std::string VxBaseModelAtlas::imagePath() const
{
    // Shares folder, stem and id with plistPath, so the pair differs only in extension: id 7 gives
    // atlas_ID7.png and atlas_ID7.plist.
    return resourcePath(VxModelController::getInstance()->dataPath() + "/atlases/", "atlas_ID", id(), "png");
}

std::string VxBaseModelAtlas::plistPath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/atlases/", "atlas_ID", id(), "plist");
}
