#pragma once

#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

struct Quaternion;

// A 4x4 matrix of floats stored column by column: m[0..3] is the first column, the x, y and z axes of
// the transformed space are columns 0, 1 and 2, and the translation is m[12], m[13], m[14]. Points are
// column vectors multiplied on the right (M * p). Angles are radians unless a name says otherwise.
class Mat4 {
public:
    float m[16];

    // The identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Elements given row by row (m11 m12 m13 m14 is the first row), as a matrix is written on paper.
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
                   float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44}
    {
    }
    // Sixteen floats in storage (column) order.
    explicit Mat4(const float* columnMajor);

    void set(const float* columnMajor);
    void setIdentity();
    void setZero();

    // --- Construction -------------------------------------------------------------------------------------
    // A view matrix looking from `eye` towards `target`.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // A perspective projection (OpenGL depth range); `fieldOfView` is the vertical angle in degrees.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst);
    // An orthographic projection centred on the origin, `width` by `height`.
    static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                            float zFarPlane, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotation(const Quaternion& q, Mat4* dst);
    // Rotation by `angle` about `axis` (need not be unit length; a zero axis gives the identity).
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& t, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);

    // Value-returning forms of the above.
    static Mat4 createScale(const Vec3& scale);
    static Mat4 createRotation(const Quaternion& q);
    static Mat4 createRotation(const Vec3& axis, float angle);
    static Mat4 createTranslation(const Vec3& t);
    static Mat4 createTranslation(float x, float y, float z);

    // --- Products -----------------------------------------------------------------------------------------
    // dst = a * b (dst may be a or b).
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst);
    // this = this * other.
    void multiply(const Mat4& other);
    // Every element times `scalar`.
    void multiply(float scalar);
    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other);
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    // --- In-place transforms (post-multiplied: this = this * T) -------------------------------------------
    void translate(float x, float y, float z);
    void translate(const Vec3& t);
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float value);
    void scale(float x, float y, float z);
    void scale(const Vec3& s);

    // --- Inverse and friends ------------------------------------------------------------------------------
    float determinant() const;
    // Inverts in place. A singular matrix is left unchanged and false is returned.
    bool inverse();
    // The inverse, or the unchanged matrix when it is singular.
    Mat4 getInversed() const;
    void transpose();
    Mat4 getTransposed() const;
    void negate();
    Mat4 getNegated() const;
    bool isIdentity() const;

    // --- Decomposition ------------------------------------------------------------------------------------
    // Splits an affine transform T * R * S into its parts; any out pointer may be null. A negative
    // determinant is given to the z scale. False when a scale is zero (no rotation can be found; the
    // rotation is then not written).
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;
    Vec3 getTranslation() const { return Vec3(m[12], m[13], m[14]); }

    // The transformed axes (not normalised): up is +y, right is +x, back is +z, forward is -z.
    void getUpVector(Vec3* dst) const;
    void getDownVector(Vec3* dst) const;
    void getLeftVector(Vec3* dst) const;
    void getRightVector(Vec3* dst) const;
    void getForwardVector(Vec3* dst) const;
    void getBackVector(Vec3* dst) const;
    Vec3 getUpVector() const;
    Vec3 getRightVector() const;
    Vec3 getForwardVector() const;

    // --- Applying to vectors ------------------------------------------------------------------------------
    // The point (w = 1) under this matrix: the first three components, no perspective division.
    void transformPoint(Vec3* point) const { transformPoint(*point, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const;
    Vec3 transformPoint(const Vec3& point) const;
    // The direction (w = 0) under this matrix: no translation.
    void transformVector(Vec3* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const;
    Vec3 transformVector(const Vec3& vector) const;
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;
    Vec4 operator*(const Vec4& v) const;

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

} // namespace engine
