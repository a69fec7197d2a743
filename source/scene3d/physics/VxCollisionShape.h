#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string>

class btCollisionShape;
class VxBaseModelMesh;

// The Bullet shape of a component's shape settings at its entity's world
// scale, or null. Q, the scaled size, is |size| x |scale| component-wise:
//   "kCubeShape"     a box of half extents Q (the size is half extents);
//   "kSphereShape"   a sphere of radius (Q.x + Q.y + Q.z) / 3;
//   "kCylinderShape" a y-axis cylinder of half extents Q;
//   "kMeshShape"     a triangle mesh of the mesh's triangles (whole ones
//                    only, each vertex x Q, no vertex shared; 32-bit indices,
//                    so a mesh of any size fits);
//   "kHullShape"     the convex hull of the mesh's triangle vertices x Q.
// A hull of more than VxPhysicsGuard3D::kMaxHullPoints points is simplified
// to its outline, and a mesh of more than kMaxMovingMeshPoints points on a
// moving body becomes the convex hull of its points, each with one line per
// mesh model.
// Kinds compare exactly. No shape for any other kind, a mesh kind without a
// mesh, without a whole triangle or without a point, or when the size and
// offset at the scale do not fit (collisionShapeFits).
//
// When the offset is not exactly zero or the rotation is neither the
// identity nor zero, the shape is the only child of a compound, placed at
// offset x |scale| with the rotation. A zero quaternion, or one that is not
// finite, is the identity.
//
// The caller owns the result and deletes only it: a compound deletes its
// child, a mesh shape its triangle mesh.
// Whether the size and the offset, each times |scale|, are finite and
// within VxPhysicsGuard3D::kLength in every component (a mesh's points are
// the mesh's own, times the size).
bool collisionShapeFits(const engine::Vec3& offset, const engine::Vec3& size, const engine::Vec3& scale);

btCollisionShape* createCollisionShape(const engine::Vec3& offset, const engine::Quaternion& rotation,
                                       const engine::Vec3& size, const std::string& kind,
                                       const std::shared_ptr<VxBaseModelMesh>& mesh, const engine::Vec3& scale,
                                       bool moving = false);
