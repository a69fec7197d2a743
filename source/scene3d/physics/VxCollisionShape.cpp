/*
 * Turns a component's shape settings into one Bullet shape that its caller can delete as a whole.
 * The settings are first checked at the entity's scale, then the kind picks a primitive, a
 * triangle mesh or a convex hull, and an offset or rotation wraps the result in a compound.
 * Bullet's shapes only borrow their children and meshes, so two small subclasses add the
 * ownership. Making a mesh or hull can be abandoned halfway when the application is asked to end,
 * and then gives null like settings that do not fit.
 */
#include "scene3d/physics/VxCollisionShape.h"

#include "core/VxLog.h"
#include "engine/platform/Application.h"
#include "models/resources/VxBaseModelMesh.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "scene3d/rendering/VxMeshPack.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

bool isFinite(const engine::Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Asked every 65,536 points of a mesh: a shape of millions of them takes
// seconds to make, which a stop request or the window's close does not wait
// for (no shape is made then).
bool stopping(std::size_t point)
{
    // Point 0 satisfies the modulo too, so a request made before the loop starts is noticed at
    // once, and stopping(0) asks unconditionally.
    return point % 65536 == 0 && engine::Application::endRequested();
}

engine::Vec3 absolute(const engine::Vec3& v)
{
    return engine::Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

btVector3 scaled(const engine::Vec3& v, const engine::Vec3& factor)
{
    return btVector3(v.x * factor.x, v.y * factor.y, v.z * factor.z);
}

// A compound that deletes its children with itself.
class OwningCompoundShape : public btCompoundShape {
public:
    ~OwningCompoundShape() override
    {
        // The base class keeps plain pointers to its children, so a child added here must not be
        // shared with another shape or deleted elsewhere.
        for (int index = 0; index < getNumChildShapes(); ++index) {
            delete getChildShape(index);
        }
    }
};

// A triangle mesh shape that deletes its mesh with itself.
class OwningMeshShape : public btBvhTriangleMeshShape {
public:
    // The two flags ask for quantized boxes and for the triangle tree to be built right here, so
    // the mesh must be filled before it is passed in. Triangles added later would be missing from
    // the tree.
    explicit OwningMeshShape(btTriangleMesh* mesh) : btBvhTriangleMeshShape(mesh, true, true), mesh_(mesh) {}
    ~OwningMeshShape() override { delete mesh_; }

private:
    btTriangleMesh* mesh_;
};

btCollisionShape* meshShape(const std::vector<engine::Vec3>& points, const engine::Vec3& q)
{
    // Drops an incomplete last triangle: 7 points give 7 - 7 % 3 = 6, two triangles. Fewer than 3
    // points give 0 and no shape.
    const std::size_t whole = points.size() - points.size() % 3;
    if (whole == 0) {
        return nullptr;
    }
    auto* mesh = new btTriangleMesh(true, true);
    for (std::size_t index = 0; index < whole; index += 3) {
        if (stopping(index / 3)) {
            delete mesh;
            return nullptr;
        }
        // The last argument turns off the search for an equal vertex, which would compare each new
        // vertex with all earlier ones and make large meshes quadratic.
        mesh->addTriangle(scaled(points[index], q), scaled(points[index + 1], q), scaled(points[index + 2], q), false);
    }
    return new OwningMeshShape(mesh);
}

// One line per mesh model and kind of change.
void logOnce(const VxBaseModelMesh& mesh, int kind, const char* format, std::size_t count, std::size_t bound)
{
    // Main thread only, as every 3D scene.
    static std::set<std::pair<std::uint32_t, int>> logged;
    // The set is never emptied, so a mesh that is reloaded under the same id stays silent. The
    // kind is part of the key: a mesh can log once as a simplified hull and once as a replaced
    // moving mesh.
    if (logged.emplace(mesh.id(), kind).second) {
        log(format, mesh.id(), mesh.name().c_str(), count, bound);
    }
}

btCollisionShape* hullShape(const std::vector<engine::Vec3>& points, const engine::Vec3& q, const VxBaseModelMesh& mesh)
{
    if (points.empty()) {
        return nullptr;
    }
    auto* hull = new btConvexHullShape(nullptr, 0, sizeof(btVector3));
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (stopping(index)) {
            delete hull;
            return nullptr;
        }
        // Only the last point recalculates the bounding box. Doing it for each one would walk all
        // the points so far every time, and leaving it out would keep a stale box.
        hull->addPoint(scaled(points[index], q), index + 1 == points.size());
    }
    if (points.size() <= VxPhysicsGuard3D::kMaxHullPoints) {
        return hull;
    }
    if (stopping(0)) {
        delete hull;
        return nullptr;
    }
    // Every support query would walk all the points: the hull's outline
    // (a few dozen of them) stands in.
    logOnce(mesh, 0,
            "[VxCollisionShape] mesh %u \"%s\": a hull of %zu points, more than %zu: simplified to its outline",
            points.size(), VxPhysicsGuard3D::kMaxHullPoints);
    btShapeHull outline(hull);
    outline.buildHull(hull->getMargin());
    btConvexHullShape* simplified = nullptr;
    if (outline.numVertices() > 0) {
        // Copies the outline's vertices, so the result depends neither on the outline, which ends
        // with this function, nor on the full hull deleted below. An outline without vertices
        // leaves null, and the caller then makes no shape.
        simplified =
            new btConvexHullShape(&outline.getVertexPointer()->getX(), outline.numVertices(), sizeof(btVector3));
    }
    delete hull;
    return simplified;
}

// Bullet normalises a quaternion by its length: a zero one would give NaN.
btQuaternion usableRotation(const engine::Quaternion& rotation, bool* turns)
{
    const bool finite = std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                        std::isfinite(rotation.w);
    const bool zero = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f;
    if (!finite || zero || rotation.isIdentity()) {
        *turns = false;
        return btQuaternion::getIdentity();
    }
    *turns = true;
    // The length need not be 1: the transform's matrix divides by the squared length, so (0, 0, 0,
    // 2) turns nothing, just as (0, 0, 0, 1) does.
    return btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w);
}

} // namespace

bool collisionShapeFits(const engine::Vec3& offset, const engine::Vec3& size, const engine::Vec3& scale)
{
    if (!isFinite(offset) || !isFinite(size) || !isFinite(scale)) {
        return false;
    }
    const engine::Vec3 factor = absolute(scale);
    const engine::Vec3 q =
        engine::Vec3(std::fabs(size.x) * factor.x, std::fabs(size.y) * factor.y, std::fabs(size.z) * factor.z);
    // The offset keeps its own sign while the scale loses its: offset 1 at scale -2 lands at 2,
    // not -2. A mirrored entity does not mirror the place of its shape.
    const engine::Vec3 origin(offset.x * factor.x, offset.y * factor.y, offset.z * factor.z);
    return VxPhysicsGuard3D::usable(q, VxPhysicsGuard3D::kLength) &&
           VxPhysicsGuard3D::usable(origin, VxPhysicsGuard3D::kLength);
}

btCollisionShape* createCollisionShape(const engine::Vec3& offset, const engine::Quaternion& rotation,
                                       const engine::Vec3& size, const std::string& kind,
                                       const std::shared_ptr<VxBaseModelMesh>& mesh, const engine::Vec3& scale,
                                       bool moving)
{
    if (!collisionShapeFits(offset, size, scale)) {
        return nullptr;
    }
    const engine::Vec3 factor = absolute(scale);
    // Same product as in collisionShapeFits, so what was checked is what gets built; change both
    // together. Size (1, -2, 3) at scale (-2, 1, 1) gives (2, 2, 3), and as a sphere a radius of 7
    // / 3, about 2.33.
    const engine::Vec3 q =
        engine::Vec3(std::fabs(size.x) * factor.x, std::fabs(size.y) * factor.y, std::fabs(size.z) * factor.z);
    btCollisionShape* shape = nullptr;
    if (kind == "kCubeShape") {
        shape = new btBoxShape(btVector3(q.x, q.y, q.z));
    } else if (kind == "kSphereShape") {
        shape = new btSphereShape((q.x + q.y + q.z) / 3.0f);
    } else if (kind == "kCylinderShape") {
        shape = new btCylinderShape(btVector3(q.x, q.y, q.z));
    } else if (kind == "kMeshShape" && mesh) {
        const std::vector<engine::Vec3> points = meshTriangleVertices(mesh);
        // Counts triangle corners, three per triangle, not distinct vertices. The hull that stands
        // in may itself exceed the hull limit and be simplified in turn.
        if (moving && points.size() > VxPhysicsGuard3D::kMaxMovingMeshPoints) {
            // Tested triangle by triangle against everything it meets: its
            // convex hull stands in.
            logOnce(*mesh, 1,
                    "[VxCollisionShape] mesh %u \"%s\": %zu triangle points on a moving body, more than %zu: its "
                    "convex hull stands in",
                    points.size(), VxPhysicsGuard3D::kMaxMovingMeshPoints);
            shape = hullShape(points, q, *mesh);
        } else {
            shape = meshShape(points, q);
        }
    } else if (kind == "kHullShape" && mesh) {
        shape = hullShape(meshTriangleVertices(mesh), q, *mesh);
    }
    if (shape == nullptr) {
        return nullptr;
    }
    bool turns = false;
    const btQuaternion turn = usableRotation(rotation, &turns);
    const bool offsetZero = offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f;
    if (offsetZero && !turns) {
        return shape;
    }
    const btVector3 origin = scaled(offset, factor);
    auto* compound = new OwningCompoundShape();
    // From here the compound owns the shape, and the caller must delete only the compound.
    compound->addChildShape(btTransform(turn, origin), shape);
    return compound;
}
