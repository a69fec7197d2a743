/*
 * Turns the geometry of one path segment into something drawn and, when the model asks for
 * physics, something solid. create hands over to build, which gets rings and triangles from
 * VxPathShapeGeometry, cuts them into meshes small enough for 16-bit indices, then passes the
 * uncut triangles to createStaticBody. The shape is its body's motion state and holds the owner
 * record the body points at, so the body must go before the shape does.
 */
#include "scene3d/path/VxLevelPathShapeCc.h"

#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgram.h"
#include "models/entities/VxModelLevelPath.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/path/VxPathShapeGeometry.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <GL/glew.h>

namespace {

constexpr int kStaticGroup = 2;
constexpr int kStaticMask = 5;

} // namespace

// The shape is autoreleased before it is built, so the caller must retain it or add it to a parent
// to keep it. A segment that draws nothing still gives a shape, with no mesh and no body.
VxLevelPathShapeCc* VxLevelPathShapeCc::create(VxScreenScene3D* scene, const std::shared_ptr<VxModelLevelPath>& model,
                                               const VxSectionRecord& record, std::size_t k, std::uint32_t rings)
{
    auto* shape = new VxLevelPathShapeCc();
    if (!shape->init()) {
        delete shape;
        return nullptr;
    }
    shape->autorelease();
    shape->build(scene, model, record, k, rings);
    return shape;
}

// The order matters: the body points at the shape and the shape at the triangle mesh, so each goes
// before what it uses.
VxLevelPathShapeCc::~VxLevelPathShapeCc()
{
    forgetWorld();
    delete body_;
    delete shape_;
    delete triangles_;
}

// body_ stays set for the destructor to delete; with world_ null a second call does nothing.
void VxLevelPathShapeCc::forgetWorld()
{
    if (body_ != nullptr && world_ != nullptr) {
        world_->removeRigidBody(body_);
    }
    world_ = nullptr;
}

void VxLevelPathShapeCc::getWorldTransform(btTransform& transform) const
{
    transform.setIdentity();
}

void VxLevelPathShapeCc::build(VxScreenScene3D* scene, const std::shared_ptr<VxModelLevelPath>& model,
                               const VxSectionRecord& record, std::size_t k, std::uint32_t rings)
{
    owner_.node = this;
    const VxPathShapeGeometry geometry = VxPathShapeGeometry::build(
        record, k, model ? VxPathShapeGeometry::shapeName(model->shapeKind()) : std::string("kNone"), rings);
    if (geometry.vertices.empty()) {
        return;
    }
    const std::vector<engine::MeshVertexAttrib> attribs = {
        {3, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_POSITION, 12},
        {3, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_NORMAL, 12},
        {2, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, 8}};
    const std::uint32_t m = geometry.ringSize;
    const std::size_t perRing = static_cast<std::size_t>(m) * VxPathShapeGeometry::kFloatsPerVertex;
    // Geometry with vertices has at least 2 rings, so the divisor is not 0. A band between two
    // rings takes 6 indices on a strip and 24 on a tube.
    const std::size_t indicesPerBand = geometry.indices.size() / (geometry.ringCount - 1);
    for (const auto& [first, last] : geometry.ringChunks(kMaxMeshVertices)) {
        const std::vector<float> vertices(geometry.vertices.begin() + static_cast<std::ptrdiff_t>(first * perRing),
                                          geometry.vertices.begin() +
                                              static_cast<std::ptrdiff_t>((last + 1) * perRing));
        std::vector<unsigned short> indices;
        indices.reserve((last - first) * indicesPerBand);
        // Indices count from the segment's first vertex, but the mesh holds a slice. A tube slice
        // starting at ring 8190 has base 65520, so index 65523 becomes 3.
        const std::uint32_t base = first * m;
        for (std::size_t i = first * indicesPerBand; i < last * indicesPerBand; ++i) {
            indices.push_back(static_cast<unsigned short>(geometry.indices[i] - base));
        }
        engine::Mesh* mesh = engine::Mesh::create(vertices, VxPathShapeGeometry::kFloatsPerVertex, indices, attribs);
        if (mesh == nullptr) {
            continue;
        }
        mesh->setTransparent(false);
        addMesh(mesh);
    }
    setBlendFunc(engine::BlendFunc::DISABLE);
    if (model && model->physics() && scene != nullptr && scene->physicsWorld() != nullptr) {
        std::vector<float> points;
        points.reserve(geometry.indices.size() * 3);
        for (std::uint32_t index : geometry.indices) {
            const float* vertex =
                &geometry.vertices[static_cast<std::size_t>(index) * VxPathShapeGeometry::kFloatsPerVertex];
            for (int axis = 0; axis < 3; ++axis) {
                points.push_back(vertex[axis] / VxEntityCc::kNodeUnitsPerModelUnit);
            }
        }
        createStaticBody(scene->physicsWorld(), points);
    }
    setLightMask(1);
}

void VxLevelPathShapeCc::createStaticBody(VxDiscreteDynamicsWorld* world, const std::vector<float>& points)
{
    // 32-bit indices and 4-component vertices: every triangle fits.
    triangles_ = new btTriangleMesh(true, true);
    for (std::size_t i = 0; i + 8 < points.size(); i += 9) {
        triangles_->addTriangle(btVector3(points[i], points[i + 1], points[i + 2]),
                                btVector3(points[i + 3], points[i + 4], points[i + 5]),
                                btVector3(points[i + 6], points[i + 7], points[i + 8]), false);
    }
    shape_ = new btBvhTriangleMeshShape(triangles_, true, true);
    // Mass 0 makes the body static, and passing the shape as motion state makes it start at
    // getWorldTransform's identity.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, this, shape_, btVector3(0.0f, 0.0f, 0.0f));
    info.m_friction = 0.5f;
    info.m_restitution = 0.5f;
    body_ = new btRigidBody(info);
    body_->setUserPointer(&owner_);
    world_ = world;
    world_->addRigidBody(body_, kStaticGroup, kStaticMask);
}
