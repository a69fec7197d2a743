/*
 * Collects the 3D maths: rotations between degrees and quaternions, look-at, Bézier curves,
 * distances along a polyline, matrix decomposition and bounding boxes, plus a shared white
 * texture. Most of it depends only on its arguments; dummyTexture alone works on shared state, the
 * engine's texture cache. Degenerate vectors are caught by normalisedOr, whose fallback keeps
 * divisions by zero out of the look-at and decomposition code.
 */
#include "scene3d/VxMath3D.h"

#include "core/VxTextNumber.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t parseInteger(const std::string& text)
{
    return signedNumberFromText(text);
}

// The name under which dummyTexture stores its texture and finds it again.
const char* const kDummyTextureKey = "Quonterra Dummy Texture";

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Below this length a vector counts as zero for directions and bases.
constexpr float kTinyLength = 1e-6f;

struct HalfAngles {
    float cx, sx, cy, sy, cz, sz;
};

// Takes degrees and halves them, since a quaternion is built from half angles: 90 gives the cosine
// and sine of 45 degrees, both about 0.7071.
HalfAngles halfAngles(float x, float y, float z)
{
    const float hx = x * kDegreesToRadians * 0.5f;
    const float hy = y * kDegreesToRadians * 0.5f;
    const float hz = z * kDegreesToRadians * 0.5f;
    return {std::cos(hx), std::sin(hx), std::cos(hy), std::sin(hy), std::cos(hz), std::sin(hz)};
}

// The column of the matrix (0 to 2) as a vector.
engine::Vec3 column(const engine::Mat4& m, int index)
{
    // The matrix is stored column by column with four entries each, so index 1 reads entries 4, 5
    // and 6.
    return engine::Vec3(m.m[index * 4], m.m[index * 4 + 1], m.m[index * 4 + 2]);
}

void setColumn(engine::Mat4& m, int index, const engine::Vec3& v)
{
    // Leaves the fourth entry of the column alone, so a fresh matrix keeps its bottom row.
    m.m[index * 4] = v.x;
    m.m[index * 4 + 1] = v.y;
    m.m[index * 4 + 2] = v.z;
}

// The vector normalised, or the fallback when it is (nearly) zero.
engine::Vec3 normalisedOr(const engine::Vec3& v, const engine::Vec3& fallback)
{
    const float length = v.length();
    // Written as a negated comparison so that a NaN length also takes the fallback. An infinite
    // length is refused separately, as dividing by it would give zeros or NaN.
    if (!(length > kTinyLength) || !std::isfinite(length)) {
        return fallback;
    }
    return v * (1.0f / length);
}

float determinant3(const engine::Vec3& c0, const engine::Vec3& c1, const engine::Vec3& c2)
{
    // Positive for right-handed axes, negative for mirrored ones.
    return c0.dot(c1.cross(c2));
}

float ratioOrZero(float numerator, float divisor)
{
    // An axis flattened to zero thus reports no shear instead of infinity or NaN.
    return divisor != 0.0f ? numerator / divisor : 0.0f;
}

} // namespace

engine::Quaternion quaternionFromRotation(float x, float y, float z)
{
    const HalfAngles h = halfAngles(x, y, z);
    // The product of the single turns y * x * z: a vector is turned about z first, then x, then y.
    // eulerToQuaternion uses another order, so the two are not interchangeable.
    return engine::Quaternion(h.sx * h.cy * h.cz + h.cx * h.sy * h.sz, h.cx * h.sy * h.cz - h.sx * h.cy * h.sz,
                              h.cx * h.cy * h.sz - h.sx * h.sy * h.cz, h.cx * h.cy * h.cz + h.sx * h.sy * h.sz);
}

engine::Quaternion quaternionFromRotation(const engine::Vec3& degrees)
{
    return quaternionFromRotation(degrees.x, degrees.y, degrees.z);
}

engine::Quaternion eulerToQuaternion(float x, float y, float z)
{
    // Here z is negated and the product is z * y * x, so a vector turns about x first, then y,
    // then z. quaternionToEuler undoes exactly this form.
    const HalfAngles h = halfAngles(x, y, -z);
    return engine::Quaternion(h.sx * h.cy * h.cz - h.cx * h.sy * h.sz, h.cx * h.sy * h.cz + h.sx * h.cy * h.sz,
                              h.cx * h.cy * h.sz - h.sx * h.sy * h.cz, h.cx * h.cy * h.cz + h.sx * h.sy * h.sz);
}

engine::Quaternion eulerToQuaternion(const engine::Vec3& degrees)
{
    return eulerToQuaternion(degrees.x, degrees.y, degrees.z);
}

engine::Vec3 quaternionToEuler(const engine::Quaternion& q)
{
    const float ex = std::atan2(2.0f * (q.z * q.y + q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    // Rounding can push the value just past 1, where asin gives NaN, hence the clamp. The y angle
    // stays within -90 to 90, so other angles come back as an equal rotation: y = 120 returns as y
    // = 60 with x and z turned by 180.
    const float ey = std::asin(std::clamp(2.0f * (q.w * q.y - q.z * q.x), -1.0f, 1.0f));
    const float ez = -std::atan2(2.0f * (q.w * q.z + q.y * q.x), 1.0f - 2.0f * (q.z * q.z + q.y * q.y));
    return engine::Vec3(ex * kRadiansToDegrees, ey * kRadiansToDegrees, ez * kRadiansToDegrees);
}

float quaternionAngle(const engine::Quaternion& a, const engine::Quaternion& b)
{
    // Expects unit quaternions and returns radians from 0 to pi. The absolute value is there
    // because q and -q are the same rotation. A quarter turn against identity has a dot product of
    // 0.7071, which gives 2 * 0.7854 = 1.5708.
    const float d = std::clamp(a.dot(b), -1.0f, 1.0f);
    return 2.0f * std::acos(std::fabs(d));
}

bool quaternionLookAt(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& up, engine::Quaternion* result)
{
    const engine::Vec3 zero;
    // The z axis points from b to a, so the negative z axis faces b. With a = (0, 0, 5), b at the
    // origin and up along y, the three axes are the world's own and the result is identity.
    const engine::Vec3 zAxis = normalisedOr(a - b, zero);
    const engine::Vec3 upAxis = normalisedOr(up, zero);
    const engine::Vec3 xAxis = normalisedOr(upAxis.cross(zAxis), zero);
    // Fails when a and b coincide, when up is zero or when up runs parallel to the view line,
    // because no x axis exists then. The result is left unwritten.
    if (zAxis.isZero() || upAxis.isZero() || xAxis.isZero()) {
        return false;
    }
    // y is computed anew rather than taken from up, which may lean; a rotation matrix needs right
    // angles.
    const engine::Vec3 yAxis = normalisedOr(zAxis.cross(xAxis), zero);
    engine::Mat4 basis;
    setColumn(basis, 0, xAxis);
    setColumn(basis, 1, yAxis);
    setColumn(basis, 2, zAxis);
    engine::Quaternion rotation;
    engine::Quaternion::createFromRotationMatrix(basis, &rotation);
    rotation.normalize();
    *result = rotation;
    return true;
}

engine::Quaternion quaternionLookAt(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& up)
{
    // Stays identity when the call below fails.
    engine::Quaternion rotation = engine::Quaternion::identity();
    quaternionLookAt(a, b, up, &rotation);
    return rotation;
}

engine::Vec3 bezierPoint(float t, const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                         const engine::Vec3& p3)
{
    // At t = 0 only p0 counts and at t = 1 only p3; at 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
    // t is not clamped.
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

engine::Vec3 bezierTangent(float t, const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                           const engine::Vec3& p3)
{
    // The curve's derivative: at t = 0 only p1 - p0 counts, at t = 1 only p3 - p2.
    const float u = 1.0f - t;
    return ((p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t)).getNormalized();
}

namespace {

// Ten chords of one curve; the 11 samples go to `samples` when given.
float curveLength(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, const engine::Vec3& p3,
                  std::vector<engine::Vec3>* samples)
{
    float length = 0.0f;
    engine::Vec3 previous;
    // Eleven points make ten chords, the last at exactly t = 1. Chords cut corners, so a bent
    // curve comes out slightly short.
    for (int i = 0; i <= 10; ++i) {
        const engine::Vec3 point = bezierPoint(static_cast<float>(i) / 10.0f, p0, p1, p2, p3);
        if (samples != nullptr) {
            // Appends without clearing, so successive curves collect in one list; where two curves
            // meet, the joint appears twice.
            samples->push_back(point);
        }
        if (i > 0) {
            length += previous.distance(point);
        }
        previous = point;
    }
    return length;
}

} // namespace

float bezierLength(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, const engine::Vec3& p3)
{
    return curveLength(p0, p1, p2, p3, nullptr);
}

float bezierSampledLength(const std::vector<engine::Vec3>& points, std::vector<engine::Vec3>* samples)
{
    float length = 0.0f;
    // Every curve takes four points of its own and shares none with the next. Ten points make two
    // curves and 22 samples; the last two points are ignored.
    for (std::size_t i = 0; i + 4 <= points.size(); i += 4) {
        length += curveLength(points[i], points[i + 1], points[i + 2], points[i + 3], samples);
    }
    return length;
}

engine::Vec3 projectPointOnLine(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& q)
{
    const engine::Vec3 line = b - a;
    const float lengthSquared = line.dot(line);
    // Coinciding ends give no direction, so a stands in for the line; NaN ends up here too.
    if (!(lengthSquared > 0.0f)) {
        return a;
    }
    // The line is unbounded and the foot may lie past b: for a = (0, 0, 0), b = (10, 0, 0) and q =
    // (15, 3, 0) the factor is 1.5 and the foot (15, 0, 0).
    return a + line * ((q - a).dot(line) / lengthSquared);
}

float polylineDistanceOfPoint(const std::vector<engine::Vec3>& points, const engine::Vec3& position,
                              engine::Vec3* nearest)
{
    // With no points there is nothing to report, and `nearest` keeps its old value.
    if (points.empty()) {
        return 0.0f;
    }
    if (points.size() == 1) {
        if (nearest != nullptr) {
            *nearest = points.front();
        }
        return 0.0f;
    }
    std::size_t bestSegment = 0;
    engine::Vec3 bestPoint;
    float bestDistance = std::numeric_limits<float>::infinity();
    auto consider = [&](std::size_t segment, const engine::Vec3& point) {
        const float distance = point.distanceSquared(position);
        // The strict comparison keeps the earlier candidate on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestSegment = segment;
            bestPoint = point;
        }
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec3& from = points[i];
        const engine::Vec3& to = points[i + 1];
        const engine::Vec3 foot = projectPointOnLine(from, to, position);
        // A foot inside the segment splits it into two parts that add up to its length; outside,
        // the sum is longer. On a segment from 0 to 10, a foot at 4 gives 4 + 6 - 10 = 0 and
        // counts, one at 15 gives 15 + 5 - 10 = 10 and does not. The tolerance absorbs rounding.
        if (std::fabs(from.distance(foot) + foot.distance(to) - from.distance(to)) <= 0.01f) {
            consider(i, foot);
        }
        consider(i, to);
    }
    if (!std::isfinite(bestDistance)) {
        // Positions or points that are not numbers: no point is nearer.
        bestSegment = 0;
        bestPoint = points.front();
    }
    if (nearest != nullptr) {
        *nearest = bestPoint;
    }
    float along = 0.0f;
    // Adds the whole segments before the chosen one, then the part up to the chosen point. For
    // points at x = 0, 10 and 20 and a position (14, 3, 0), this is 10 + 4 = 14.
    for (std::size_t i = 0; i < bestSegment; ++i) {
        along += points[i].distance(points[i + 1]);
    }
    return along + points[bestSegment].distance(bestPoint);
}

float easeInOutQuad(float t)
{
    // Two parabolas that meet at t = 0.5 with value 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    const float x = 2.0f * t;
    if (x < 1.0f) {
        return 0.5f * x * x;
    }
    return -0.5f * ((x - 1.0f) * (x - 3.0f) - 1.0f);
}

// Splits the upper 3x3 part into a rotation times an upper triangular matrix of scale and shear.
// Each output may be null.
void decomposeRotationScaleShear(const engine::Mat4& transform, engine::Mat4* rotation, engine::Vec3* scale,
                                 engine::Vec3* shear)
{
    const engine::Vec3 m0 = column(transform, 0);
    const engine::Vec3 m1 = column(transform, 1);
    const engine::Vec3 m2 = column(transform, 2);
    // The columns are made perpendicular in order: x keeps its direction, y loses its share along
    // x, z its shares along both. Changing the order would change the resulting rotation.
    engine::Vec3 c0 = normalisedOr(m0, engine::Vec3(1.0f, 0.0f, 0.0f));
    engine::Vec3 c1 = normalisedOr(m1 - c0 * c0.dot(m1), engine::Vec3(0.0f, 1.0f, 0.0f));
    engine::Vec3 c2 = normalisedOr(m2 - c0 * c0.dot(m2) - c1 * c1.dot(m2), engine::Vec3(0.0f, 0.0f, 1.0f));
    engine::Mat4 r;
    setColumn(r, 0, c0);
    setColumn(r, 1, c1);
    setColumn(r, 2, c2);
    // Mirrored axes are no rotation, so all three are flipped and the scales turn negative. A
    // mirror along z alone yields scale (-1, -1, -1) and a half turn about z. The vectors must
    // flip along with the matrix, as the products below are taken from them.
    if (determinant3(c0, c1, c2) < 0.0f) {
        r.negate();
        c0 = -c0;
        c1 = -c1;
        c2 = -c2;
    }
    const float r00 = c0.dot(m0);
    const float r01 = c0.dot(m1);
    const float r02 = c0.dot(m2);
    const float r11 = c1.dot(m1);
    const float r12 = c1.dot(m2);
    const float r22 = c2.dot(m2);
    if (rotation != nullptr) {
        *rotation = r;
    }
    if (scale != nullptr) {
        *scale = engine::Vec3(r00, r11, r22);
    }
    // Shear is given relative to the scale: columns (2, 0, 0) and (0.5, 1, 0) give 0.5 / 2 = 0.25
    // for the first value.
    if (shear != nullptr) {
        *shear = engine::Vec3(ratioOrZero(r01, r00), ratioOrZero(r02, r00), ratioOrZero(r12, r11));
    }
}

void decomposeTransform(const engine::Mat4& transform, engine::Vec3* translation, engine::Quaternion* rotation,
                        engine::Vec3* scale)
{
    auto nearOne = [](float value) { return std::fabs(value - 1.0f) <= 0.00001f; };
    // Unit columns alone could still be skewed or mirrored; a determinant near 1 rules out both.
    // Such a matrix is used directly, and its scale is exactly 1.
    const bool pureRotation = nearOne(transform.determinant()) && nearOne(column(transform, 0).lengthSquared()) &&
                              nearOne(column(transform, 1).lengthSquared()) &&
                              nearOne(column(transform, 2).lengthSquared());
    engine::Mat4 rotationMatrix = transform;
    engine::Vec3 scaleFactors(1.0f, 1.0f, 1.0f);
    if (!pureRotation) {
        // Shear is dropped here, so a sheared transform cannot be rebuilt from the three outputs.
        decomposeRotationScaleShear(transform, &rotationMatrix, &scaleFactors, nullptr);
    }
    if (rotation != nullptr) {
        engine::Quaternion::createFromRotationMatrix(rotationMatrix, rotation);
    }
    if (scale != nullptr) {
        *scale = scaleFactors;
    }
    if (translation != nullptr) {
        *translation = transform.getTranslation();
    }
}

engine::Vec3 blendUpVectors(float t, const engine::Mat4& a, const engine::Mat4& b)
{
    const engine::Vec3 up(0.0f, 1.0f, 0.0f);
    // Taking away the translation leaves the turned and scaled up direction.
    const engine::Vec3 upA = a.transformPoint(up) - a.getTranslation();
    const engine::Vec3 upB = b.transformPoint(up) - b.getTranslation();
    // A straight blend whose length is not restored: opposite vectors at t = 0.5 cancel to zero.
    return upA * (1.0f - t) + upB * t;
}

engine::Texture2D* dummyTexture()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* texture = cache->getTextureForKey(kDummyTextureKey)) {
        return texture;
    }
    // Two by two pixels of four bytes each, all opaque white.
    const unsigned char white[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* image = new engine::Image();
    engine::Texture2D* texture = nullptr;
    if (image->initWithRawData(white, sizeof white, 2, 2, 8, false)) {
        texture = cache->addImage(image, kDummyTextureKey);
    }
    // The image is only needed for the upload and is released on failure too, when the function
    // returns null.
    image->release();
    return texture;
}

engine::AABB boxInModelUnits(engine::AABB box, const engine::Mat4& transform)
{
    // An empty box has no corners to transform and is returned unchanged.
    if (box.isEmpty()) {
        return box;
    }
    box.transform(transform);
    // Fifty node units make one model unit, so an edge of 100 becomes 2. The box is a copy; the
    // caller's stays as it was.
    const float factor = 1.0f / 50.0f;
    box.set(box._min * factor, box._max * factor);
    return box;
}

engine::OBB orientedBoxInModelUnits(const engine::AABB& box, const engine::Mat4& transform)
{
    engine::OBB oriented(box);
    oriented.transform(transform);
    const float factor = 1.0f / 50.0f;
    oriented._center *= factor;
    // The axes shrink along with the centre, so they must not be taken for unit vectors
    // afterwards.
    oriented._xAxis *= factor;
    oriented._yAxis *= factor;
    oriented._zAxis *= factor;
    return oriented;
}
