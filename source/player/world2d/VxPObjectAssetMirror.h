#pragma once

#include "player/world2d/VxPObjectAsset.h"

namespace engine {
class RenderTexture;
} // namespace engine

// A mirror of a 2D world: the world screen renders the scene a second time
// into the mirror's render texture (between `beginCapture` and
// `endCapture`) with the view moved so that the area above the mirror fills
// the texture; the mirror then draws that texture upside down at its own
// place, tinted by "/shaders/WaterReflection.fsh" under the data directory.
// What it shows is the capture of the frame before.
class VxPObjectAssetMirror : public VxPObjectAsset {
public:
    explicit VxPObjectAssetMirror(const std::shared_ptr<VxModelObject>& model);
    // Leaves the running world screen's mirror list.
    ~VxPObjectAssetMirror() override;
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // Builds the render texture and its program at the first call, hides
    // the mirror and starts the capture with the view on the area above it.
    void beginCapture();
    // Ends the capture and shows the mirror again.
    void endCapture();

    // Mirrors are moved by nobody: their update does nothing.
    void update(float) override {}
    // The node, then, while shown, the reflection at the mirror's place.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override;

    engine::RenderTexture* renderTexture() const { return m_renderTexture; }
    int shadeColorLocation() const { return m_shadeColorLocation; }
    bool isSetUp() const { return m_setUp; }

private:
    void setUp();

    engine::RenderTexture* m_renderTexture = nullptr;
    int m_shadeColorLocation = -1;
    bool m_setUp = false;
};
