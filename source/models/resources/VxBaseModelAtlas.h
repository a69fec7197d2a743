#pragma once

#include "core/VxModel.h"
#include "models/VxChildList.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeFloat;
class VxModelSprite;

// The attributes of a texture atlas, in their order: "width" and "height"
// (2048, from 128 to 4096) and "padding" (4). The sprites packed into the
// atlas are its children that are exactly sprites.
class VxBaseModelAtlas : public VxModel {
public:
    explicit VxBaseModelAtlas(const std::string& name);
    VxBaseModelAtlas(const VxBaseModelAtlas& source);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    // The atlas image: DATA/atlases/atlas_ID<id>.png.
    virtual std::string imagePath() const;
    // Its frame list: DATA/atlases/atlas_ID<id>.plist.
    virtual std::string plistPath() const;

    const std::vector<std::shared_ptr<VxModelSprite>>& sprites() const { return m_sprites.items(); }

protected:
    VxAttributeFloat* m_width = nullptr;
    VxAttributeFloat* m_height = nullptr;
    VxAttributeFloat* m_padding = nullptr;

private:
    VxChildList<VxModelSprite, kExactCast> m_sprites;
};
