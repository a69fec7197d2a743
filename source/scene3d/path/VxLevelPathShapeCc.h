#pragma once

#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <LinearMath/btMotionState.h>

#include <cstddef>
#include <memory>

class btBvhTriangleMeshShape;
class btRigidBody;
class btTriangleMesh;
class VxDiscreteDynamicsWorld;
class VxModelLevelPath;
class VxScreenScene3D;
struct VxSectionRecord;

// The drawn surface of one segment of a laid section (see
// VxPathShapeGeometry), built once in its constructor, and with the level
// path's "Physics" a static body of exactly its triangles (in physics units,
// identity transform, group 2, mask 5) in the scene's world. Engine meshes
// take 16-bit indices, so a long segment is drawn as several meshes of
// consecutive rings. The destructor takes the body out of the world and
// frees body, shape and triangle mesh before the shape's memory goes.
class VxLevelPathShapeCc : public VxSprite3D, public btMotionState {
public:
    // Segment k of the record with `rings` rings (0: as many as the
    // section's length asks for); autoreleased; null when the sprite cannot
    // be initialised.
    static VxLevelPathShapeCc* create(VxScreenScene3D* scene, const std::shared_ptr<VxModelLevelPath>& model,
                                      const VxSectionRecord& record, std::size_t k, std::uint32_t rings = 0);
    ~VxLevelPathShapeCc() override;

    btRigidBody* body() const { return body_; }
    // Takes the body out of the world, which the shape forgets (a shape that
    // outlives its scene's world).
    void forgetWorld();

    // The body keeps the identity: the triangles are placed already.
    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform&) override {}

    static constexpr std::size_t kMaxMeshVertices = 65535;

private:
    VxLevelPathShapeCc() = default;
    void build(VxScreenScene3D* scene, const std::shared_ptr<VxModelLevelPath>& model, const VxSectionRecord& record,
               std::size_t k, std::uint32_t rings);
    void createStaticBody(VxDiscreteDynamicsWorld* world, const std::vector<float>& points);

    btRigidBody* body_ = nullptr;
    btBvhTriangleMeshShape* shape_ = nullptr;
    btTriangleMesh* triangles_ = nullptr;
    VxDiscreteDynamicsWorld* world_ = nullptr;
    VxBodyOwner owner_;
};
