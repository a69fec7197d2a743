#pragma once

#include "engine/math/Vec3.h"

#include <functional>

class VxEntityCc;
class VxScreenScene3D;

// What the path components ask of a scene's endless path: where its anchor
// stands, how far the path has advanced, and how far along it an entity
// lies (node units).
class VxScenePathQueries {
public:
    virtual ~VxScenePathQueries() = default;

    virtual engine::Vec3 anchorPosition() const = 0;
    virtual float pathPosition() const = 0;
    virtual float positionOnPath(const VxEntityCc* entity, bool searchAll) const = 0;
};

// The path of the scene, or null: the scene's own scene path, unless a
// provider is set (tests put stand-in paths in).
VxScenePathQueries* scenePathOf(const VxScreenScene3D* scene);
// An empty provider puts back the scenes' own paths.
void setScenePathProvider(std::function<VxScenePathQueries*(const VxScreenScene3D*)> provider);
