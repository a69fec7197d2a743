/*
 * Chooses the path a caller gets for a scene: a function kept in one static slot answers while it
 * is set, otherwise the scene's own path does.
 */
#include "scene3d/VxScenePathQueries.h"

#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxScenePath.h"

#include <utility>

namespace {

std::function<VxScenePathQueries*(const VxScreenScene3D*)>& provider()
{
    // Built on the first call, so it exists however early a provider is set.
    static std::function<VxScenePathQueries*(const VxScreenScene3D*)> current;
    return current;
}

} // namespace

VxScenePathQueries* scenePathOf(const VxScreenScene3D* scene)
{
    if (scene == nullptr) {
        return nullptr;
    }
    return provider() ? provider()(scene) : scene->scenePath();
}

void setScenePathProvider(std::function<VxScenePathQueries*(const VxScreenScene3D*)> newProvider)
{
    provider() = std::move(newProvider);
}
