/*
 * Builds, combines, inverts and takes apart 4x4 float transforms. Static builders write every
 * element of a destination, and the value-returning forms and in-place rotations fill a local
 * matrix through them. The rotations then post-multiply by way of the static multiply, while
 * translate and scale update the affected columns directly. glm supplies just the determinant and
 * the inverse, which works without reordering because it uses the same column-major layout.
 * Reading a scale or rotation back goes through decompose, and the Vec3 transforms share one
 * routine that takes w.
 */
#include "engine/math/Mat4.h"

#include "engine/math/Quaternion.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kDegreesToRadians = 0.017453292519943295f;

} // namespace

// Both constants use constexpr constructors with constant arguments, so they are initialised
// before any dynamic initialiser runs and other static objects may read them.
const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

Mat4::Mat4(const float* columnMajor) : m{}
{
    set(columnMajor);
}

void Mat4::set(const float* columnMajor)
{
    std::memcpy(m, columnMajor, sizeof(m));
}

void Mat4::setIdentity()
{
    std::memcpy(m, kIdentity, sizeof(m));
}

void Mat4::setZero()
{
    std::memset(m, 0, sizeof(m));
}

// The rows of the rotation part are side, up and negated forward, which is the inverse of the
// camera's own axes. The last column is minus those rows dotted with eye, so eye lands on the
// origin. With eye (0, 0, 5), target at the origin and up +y, s is (1, 0, 0) and m[14] is -5: the
// target ends up five units down -z.
void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst)
{
    Vec3 f = (target - eye).getNormalized();
    Vec3 s = f.cross(up).getNormalized();
    // Recomputed from two perpendicular unit vectors, so it is already unit length and the
    // caller's up need not be at right angles to the view direction. It must not be parallel to
    // it, or s has no direction.
    Vec3 u = s.cross(f);
    dst->setIdentity();
    dst->m[0] = s.x;
    dst->m[4] = s.y;
    dst->m[8] = s.z;
    dst->m[1] = u.x;
    dst->m[5] = u.y;
    dst->m[9] = u.z;
    dst->m[2] = -f.x;
    dst->m[6] = -f.y;
    dst->m[10] = -f.z;
    dst->m[12] = -s.dot(eye);
    dst->m[13] = -u.dot(eye);
    dst->m[14] = f.dot(eye);
}

// Maps z = -near to -1 and z = -far to 1 after division by w. With near 1 and far 3, depth is -2,
// m[10] is -2 and m[14] is -3; at z = -3 the clip z is 6 - 3 = 3 and w is 3, giving 1. The planes
// must differ and the aspect ratio must not be zero.
void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst)
{
    float f = 1.0f / std::tan(fieldOfView * kDegreesToRadians * 0.5f);
    float depth = zNearPlane - zFarPlane;
    dst->setZero();
    dst->m[0] = f / aspectRatio;
    dst->m[5] = f;
    dst->m[10] = (zFarPlane + zNearPlane) / depth;
    // Copies -z into w, so the later perspective division shrinks things with distance. m[15]
    // stays zero from setZero for the same reason.
    dst->m[11] = -1.0f;
    dst->m[14] = 2.0f * zFarPlane * zNearPlane / depth;
}

void Mat4::createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst)
{
    float hw = width * 0.5f;
    float hh = height * 0.5f;
    createOrthographicOffCenter(-hw, hw, -hh, hh, zNearPlane, zFarPlane, dst);
}

// Each axis is scaled to a length of 2 and then shifted to run from -1 to 1. With left 0 and right
// 800, m[0] is 0.0025 and m[12] is -1, so x = 0 gives -1 and x = 800 gives 1. Opposite bounds must
// differ, since their difference is a divisor.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst)
{
    dst->setZero();
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNearPlane - zFarPlane);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (bottom + top) / (bottom - top);
    dst->m[14] = (zNearPlane + zFarPlane) / (zNearPlane - zFarPlane);
    dst->m[15] = 1.0f;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst)
{
    createScale(scale.x, scale.y, scale.z, dst);
}

void Mat4::createScale(float x, float y, float z, Mat4* dst)
{
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

// Expects a unit quaternion, because the doubled products are not divided by its length. For 90
// degrees about z, z and w are about 0.7071, so zz and wz are 1; the first column becomes (0, 1,
// 0) and x turns into y.
void Mat4::createRotation(const Quaternion& q, Mat4* dst)
{
    float x2 = q.x + q.x;
    float y2 = q.y + q.y;
    float z2 = q.z + q.z;
    float xx = q.x * x2;
    float yy = q.y * y2;
    float zz = q.z * z2;
    float xy = q.x * y2;
    float xz = q.x * z2;
    float yz = q.y * z2;
    float wx = q.w * x2;
    float wy = q.w * y2;
    float wz = q.w * z2;

    dst->m[0] = 1.0f - yy - zz;
    dst->m[1] = xy + wz;
    dst->m[2] = xz - wy;
    dst->m[3] = 0.0f;
    dst->m[4] = xy - wz;
    dst->m[5] = 1.0f - xx - zz;
    dst->m[6] = yz + wx;
    dst->m[7] = 0.0f;
    dst->m[8] = xz + wy;
    dst->m[9] = yz - wx;
    dst->m[10] = 1.0f - xx - yy;
    dst->m[11] = 0.0f;
    dst->m[12] = 0.0f;
    dst->m[13] = 0.0f;
    dst->m[14] = 0.0f;
    dst->m[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst)
{
    Quaternion q;
    Quaternion::createFromAxisAngle(axis, angle, &q);
    createRotation(q, dst);
}

void Mat4::createRotationX(float angle, Mat4* dst)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    dst->setIdentity();
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

// The sine signs are mirrored compared with the X and Z forms: a positive angle turns +z towards
// +x.
void Mat4::createRotationY(float angle, Mat4* dst)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    dst->setIdentity();
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    dst->setIdentity();
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst)
{
    createTranslation(t.x, t.y, t.z, dst);
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst)
{
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

Mat4 Mat4::createScale(const Vec3& scale)
{
    Mat4 r;
    createScale(scale, &r);
    return r;
}

Mat4 Mat4::createRotation(const Quaternion& q)
{
    Mat4 r;
    createRotation(q, &r);
    return r;
}

Mat4 Mat4::createRotation(const Vec3& axis, float angle)
{
    Mat4 r;
    createRotation(axis, angle, &r);
    return r;
}

Mat4 Mat4::createTranslation(const Vec3& t)
{
    Mat4 r;
    createTranslation(t, &r);
    return r;
}

Mat4 Mat4::createTranslation(float x, float y, float z)
{
    Mat4 r;
    createTranslation(x, y, z, &r);
    return r;
}

// Column c of the result is a applied to column c of b, so b acts first on a point.
void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* dst)
{
    // Collected locally because dst may be one of the operands, whose elements are still needed
    // until the last column is done.
    float product[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            product[c * 4 + r] = a.m[r] * b.m[c * 4] + a.m[4 + r] * b.m[c * 4 + 1] + a.m[8 + r] * b.m[c * 4 + 2] +
                                 a.m[12 + r] * b.m[c * 4 + 3];
        }
    }
    std::memcpy(dst->m, product, sizeof(product));
}

void Mat4::multiply(const Mat4& other)
{
    multiply(*this, other, this);
}

void Mat4::multiply(float scalar)
{
    for (float& v : m) {
        v *= scalar;
    }
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 r;
    multiply(*this, other, &r);
    return r;
}

Mat4& Mat4::operator*=(const Mat4& other)
{
    multiply(other);
    return *this;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN is not equal even to
// itself.
bool Mat4::operator==(const Mat4& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i]) {
            return false;
        }
    }
    return true;
}

void Mat4::translate(float x, float y, float z)
{
    // this * T only changes the last column.
    for (int r = 0; r < 4; ++r) {
        // Reads only columns 0 to 2, which are not changed here, so no copy is needed. Row 3 is
        // included so that the result also holds for projection matrices.
        m[12 + r] += m[r] * x + m[4 + r] * y + m[8 + r] * z;
    }
}

void Mat4::translate(const Vec3& t)
{
    translate(t.x, t.y, t.z);
}

void Mat4::rotate(const Quaternion& q)
{
    multiply(createRotation(q));
}

void Mat4::rotate(const Vec3& axis, float angle)
{
    multiply(createRotation(axis, angle));
}

void Mat4::rotateX(float angle)
{
    Mat4 r;
    createRotationX(angle, &r);
    multiply(r);
}

void Mat4::rotateY(float angle)
{
    Mat4 r;
    createRotationY(angle, &r);
    multiply(r);
}

void Mat4::rotateZ(float angle)
{
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(r);
}

void Mat4::scale(float value)
{
    scale(value, value, value);
}

// Multiplying by a diagonal matrix on the right scales whole columns, so the translation in column
// 3 stays as it is.
void Mat4::scale(float x, float y, float z)
{
    for (int r = 0; r < 4; ++r) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
}

void Mat4::scale(const Vec3& s)
{
    scale(s.x, s.y, s.z);
}

float Mat4::determinant() const
{
    return glm::determinant(glm::make_mat4(m));
}

// Works on a glm copy and writes m only after every check has passed, which is what leaves the
// matrix untouched on failure.
bool Mat4::inverse()
{
    glm::mat4 g = glm::make_mat4(m);
    float det = glm::determinant(g);
    // Written as a negated comparison so that a NaN determinant is rejected too. The limit is
    // absolute: a uniform scale of 1e-13 has a determinant near 1e-39, below FLT_MIN, and counts
    // as singular.
    if (!(std::fabs(det) >= FLT_MIN) || !std::isfinite(det)) {
        return false;
    }
    glm::mat4 inv = glm::inverse(g);
    const float* values = glm::value_ptr(inv);
    // A tiny but accepted determinant can still make elements overflow, so the result is checked
    // before it replaces m.
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    std::memcpy(m, values, sizeof(m));
    return true;
}

Mat4 Mat4::getInversed() const
{
    Mat4 r(*this);
    r.inverse();
    return r;
}

void Mat4::transpose()
{
    for (int c = 0; c < 4; ++c) {
        // Starting above the diagonal visits each pair once; a full loop would swap everything
        // back.
        for (int r = c + 1; r < 4; ++r) {
            float t = m[c * 4 + r];
            m[c * 4 + r] = m[r * 4 + c];
            m[r * 4 + c] = t;
        }
    }
}

Mat4 Mat4::getTransposed() const
{
    Mat4 r(*this);
    r.transpose();
    return r;
}

void Mat4::negate()
{
    for (float& v : m) {
        v = -v;
    }
}

Mat4 Mat4::getNegated() const
{
    Mat4 r(*this);
    r.negate();
    return r;
}

// Compares bytes, so an element of -0 makes this false although operator== would treat it as 0.
bool Mat4::isIdentity() const
{
    return std::memcmp(m, kIdentity, sizeof(m)) == 0;
}

// The column lengths are the scale, and the columns divided by them form the rotation. Outputs are
// written as they become known, so translation and scale are set even when a zero scale makes the
// result false.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const
{
    if (translation) {
        translation->set(m[12], m[13], m[14]);
    }
    if (!scale && !rotation) {
        return true;
    }
    Vec3 xAxis(m[0], m[1], m[2]);
    Vec3 yAxis(m[4], m[5], m[6]);
    Vec3 zAxis(m[8], m[9], m[10]);
    Vec3 s(xAxis.length(), yAxis.length(), zAxis.length());
    // A mirroring transform: put the reflection on the z axis.
    if (xAxis.cross(yAxis).dot(zAxis) < 0.0f) {
        // Dividing the z column by a negative scale flips it, leaving a right-handed basis that a
        // quaternion can express. For the diagonal (-1, 1, 1) the scale becomes (1, 1, -1) and the
        // rotation is 180 degrees about y.
        s.z = -s.z;
    }
    if (scale) {
        *scale = s;
    }
    if (!rotation) {
        return true;
    }
    // This guards the divisions below; the negated form also catches NaN lengths.
    if (!(std::fabs(s.x) >= FLT_MIN && std::fabs(s.y) >= FLT_MIN && std::fabs(s.z) >= FLT_MIN)) {
        return false;
    }
    xAxis /= s.x;
    yAxis /= s.y;
    zAxis /= s.z;

    // The quaternion of the orthonormal basis (columns xAxis, yAxis, zAxis), picking the most stable formula.
    float trace = xAxis.x + yAxis.y + zAxis.z;
    // Each branch takes its square root for a component that is well away from zero, so the
    // divisions by k stay stable. For 90 degrees about z the trace is 1, k is about 0.3536, and z
    // and w both come out near 0.7071. For 180 degrees about x the trace is -1, the next branch
    // gets k = 4, and x is 1 with w 0.
    if (trace > 0.0f) {
        float k = 0.5f / std::sqrt(trace + 1.0f);
        rotation->set((yAxis.z - zAxis.y) * k, (zAxis.x - xAxis.z) * k, (xAxis.y - yAxis.x) * k, 0.25f / k);
    } else if (xAxis.x > yAxis.y && xAxis.x > zAxis.z) {
        float k = 2.0f * std::sqrt(1.0f + xAxis.x - yAxis.y - zAxis.z);
        rotation->set(0.25f * k, (yAxis.x + xAxis.y) / k, (zAxis.x + xAxis.z) / k, (yAxis.z - zAxis.y) / k);
    } else if (yAxis.y > zAxis.z) {
        float k = 2.0f * std::sqrt(1.0f + yAxis.y - xAxis.x - zAxis.z);
        rotation->set((yAxis.x + xAxis.y) / k, 0.25f * k, (zAxis.y + yAxis.z) / k, (zAxis.x - xAxis.z) / k);
    } else {
        float k = 2.0f * std::sqrt(1.0f + zAxis.z - xAxis.x - yAxis.y);
        rotation->set((zAxis.x + xAxis.z) / k, (zAxis.y + yAxis.z) / k, 0.25f * k, (xAxis.y - yAxis.x) / k);
    }
    // Removes the small length error left by rounding.
    rotation->normalize();
    return true;
}

void Mat4::getScale(Vec3* scale) const
{
    decompose(scale, nullptr, nullptr);
}

bool Mat4::getRotation(Quaternion* rotation) const
{
    return decompose(nullptr, rotation, nullptr);
}

void Mat4::getTranslation(Vec3* translation) const
{
    translation->set(m[12], m[13], m[14]);
}

void Mat4::getUpVector(Vec3* dst) const
{
    dst->set(m[4], m[5], m[6]);
}

void Mat4::getDownVector(Vec3* dst) const
{
    dst->set(-m[4], -m[5], -m[6]);
}

void Mat4::getLeftVector(Vec3* dst) const
{
    dst->set(-m[0], -m[1], -m[2]);
}

void Mat4::getRightVector(Vec3* dst) const
{
    dst->set(m[0], m[1], m[2]);
}

void Mat4::getForwardVector(Vec3* dst) const
{
    dst->set(-m[8], -m[9], -m[10]);
}

void Mat4::getBackVector(Vec3* dst) const
{
    dst->set(m[8], m[9], m[10]);
}

Vec3 Mat4::getUpVector() const
{
    return Vec3(m[4], m[5], m[6]);
}

Vec3 Mat4::getRightVector() const
{
    return Vec3(m[0], m[1], m[2]);
}

Vec3 Mat4::getForwardVector() const
{
    return Vec3(-m[8], -m[9], -m[10]);
}

void Mat4::transformPoint(const Vec3& point, Vec3* dst) const
{
    transformVector(point.x, point.y, point.z, 1.0f, dst);
}

Vec3 Mat4::transformPoint(const Vec3& point) const
{
    Vec3 r;
    transformPoint(point, &r);
    return r;
}

void Mat4::transformVector(const Vec3& vector, Vec3* dst) const
{
    transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
}

Vec3 Mat4::transformVector(const Vec3& vector) const
{
    Vec3 r;
    transformVector(vector, &r);
    return r;
}

// The coordinates arrive by value, so dst may be the vector they came from, as the in-place forms
// rely on. The bottom row is ignored.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const
{
    dst->set(m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
             m[2] * x + m[6] * y + m[10] * z + m[14] * w);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const
{
    *dst = *this * v;
}

Vec4 Mat4::operator*(const Vec4& v) const
{
    return Vec4(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

} // namespace engine
