#pragma once

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

// The 3D maths the scene, its entities, components, path and script classes
// share. Angles in degrees; all arithmetic in single precision (degrees to
// radians by 0.017453292, back by 57.29578). Every function but dummyTexture
// is a pure computation.
//
// Two Euler conventions live side by side: the model one (rotations stored in
// models) and the script one (angles scripts read and write), whose z angle
// has the opposite sign.

// The model convention: x, y and z degrees to a quaternion.
engine::Quaternion quaternionFromRotation(float x, float y, float z);
engine::Quaternion quaternionFromRotation(const engine::Vec3& degrees);
// The script convention and its inverse.
engine::Quaternion eulerToQuaternion(float x, float y, float z);
engine::Quaternion eulerToQuaternion(const engine::Vec3& degrees);
engine::Vec3 quaternionToEuler(const engine::Quaternion& q);

// The angle between two orientations in radians: 2 acos(|a . b|), the dot
// product clamped to [-1, 1] (so q and -q are 0 apart).
float quaternionAngle(const engine::Quaternion& a, const engine::Quaternion& b);

// The rotation whose z axis points from b to a, x axis = up x z, y axis =
// z x x. When a - b or up is zero, or up is parallel to a - b, there is no
// such rotation: the first form gives the identity, the second leaves the
// result untouched and answers false (so a caller keeps its rotation).
engine::Quaternion quaternionLookAt(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& up);
bool quaternionLookAt(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& up, engine::Quaternion* result);

// The cubic Bezier curve of four control points at t in [0, 1], its
// normalised tangent there, and its length as ten chords (t = 0, 0.1, ... 1).
engine::Vec3 bezierPoint(float t, const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                         const engine::Vec3& p3);
engine::Vec3 bezierTangent(float t, const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                           const engine::Vec3& p3);
float bezierLength(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, const engine::Vec3& p3);
// The points taken four by four as curves (a trailing group of fewer than
// four is ignored): each curve appends its 11 samples to `samples` (when
// given) and adds its ten-chord length; nothing is counted between curves.
float bezierSampledLength(const std::vector<engine::Vec3>& points, std::vector<engine::Vec3>* samples);

// The projection of q on the line through a and b; a when a and b coincide.
engine::Vec3 projectPointOnLine(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& q);
// The distance along the polyline from its first point to the point of the
// polyline nearest to the position (segment feet within 0.01 of their
// segment, and the segments' end points; the earlier one on ties), which is
// written to `nearest` when given. No points: 0, nothing written; one point:
// 0 and that point.
float polylineDistanceOfPoint(const std::vector<engine::Vec3>& points, const engine::Vec3& position,
                              engine::Vec3* nearest);

// x = 2t; 0.5 x^2 below 1, else -0.5 ((x - 1)(x - 3) - 1).
float easeInOutQuad(float t);

// Splits a transform into translation, rotation and scale (shear dropped);
// a pure rotation gives the scale (1, 1, 1) exactly. Any out pointer may be
// null.
void decomposeTransform(const engine::Mat4& transform, engine::Vec3* translation, engine::Quaternion* rotation,
                        engine::Vec3* scale);
// Gram-Schmidt on the first three columns: the rotation (a reflection is
// folded in by negating it, which makes all three scale factors negative),
// the scale along each orthonormal column and the shear (xy, xz, yz). A zero
// column takes the identity's column and gives that scale 0; a shear whose
// divisor is 0 is 0. Any out pointer may be null.
void decomposeRotationScaleShear(const engine::Mat4& transform, engine::Mat4* rotation, engine::Vec3* scale,
                                 engine::Vec3* shear);

// (1 - t) uA + t uB, uX being X's transformed y axis (not normalised).
engine::Vec3 blendUpVectors(float t, const engine::Mat4& a, const engine::Mat4& b);

// The leading decimal integer of the text as a text stream reads it
// (leading blanks and a sign allowed; beyond 32 bits the nearest end); 0
// when the text does not begin with one.
std::int32_t parseInteger(const std::string& text);

// The 2 x 2 opaque white texture kept in the engine's texture cache under
// kDummyTextureKey, made on first use. Main thread only; needs the OpenGL
// context.
extern const char* const kDummyTextureKey;
engine::Texture2D* dummyTexture();

// A box in node units moved by the transform, then in model units (÷ 50);
// an empty box stays empty.
engine::AABB boxInModelUnits(engine::AABB box, const engine::Mat4& transform);
// The oriented box of a box in node units moved by the transform, its centre
// and axes then in model units (÷ 50).
engine::OBB orientedBoxInModelUnits(const engine::AABB& box, const engine::Mat4& transform);
