#include "scene3d/VxScenePathQueries.h"

#include <utility>

namespace {

std::function<VxScenePathQueries*(const VxScreenScene3D*)>& provider()
{
    static std::function<VxScenePathQueries*(const VxScreenScene3D*)> current;
    return current;
}

} // namespace

VxScenePathQueries* scenePathOf(const VxScreenScene3D* scene)
{
    return scene != nullptr && provider() ? provider()(scene) : nullptr;
}

void setScenePathProvider(std::function<VxScenePathQueries*(const VxScreenScene3D*)> newProvider)
{
    provider() = std::move(newProvider);
}
