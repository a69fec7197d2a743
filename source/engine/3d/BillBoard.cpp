/*
 * Draws a sprite turned to the visiting camera by rewriting the rotation part of its model-view
 * matrix on each visit. The scene graph's transform is computed first, then its three axis columns
 * are replaced by a basis built from the camera, and the result is drawn together with the flags.
 * Without a visiting camera, or when no basis can be built, the scene graph's rotation stays.
 */
#include "engine/3d/BillBoard.h"

#include "engine/scene/Camera.h"

namespace engine {

BillBoard* BillBoard::create(Mode mode)
{
    auto* billboard = new BillBoard();
    if (!billboard->init()) {
        delete billboard;
        return nullptr;
    }
    billboard->_mode = mode;
    billboard->autorelease();
    return billboard;
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode)
{
    auto* billboard = new BillBoard();
    if (!billboard->initWithFile(filename)) {
        delete billboard;
        return nullptr;
    }
    billboard->_mode = mode;
    billboard->autorelease();
    return billboard;
}

void BillBoard::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    const Camera* camera = Camera::getVisitingCamera();
    if (camera != nullptr) {
        const Mat4 cameraWorld = camera->getNodeToWorldTransform();
        const Vec3 position = _modelViewTransform.getTranslation();
        Vec3 forward;
        if (_mode == Mode::VIEW_POINT_ORIENTED) {
            forward = cameraWorld.getTranslation() - position;
        } else {
            // The camera looks down its −z axis: face back along it.
            forward = Vec3(cameraWorld.m[8], cameraWorld.m[9], cameraWorld.m[10]);
        }
        // Only a first guess at the up axis: it need not be perpendicular to forward, so it is
        // recomputed below once right is known.
        Vec3 up(cameraWorld.m[4], cameraWorld.m[5], cameraWorld.m[6]);
        if (forward.lengthSquared() > 0.0f && up.lengthSquared() > 0.0f) {
            forward.normalize();
            Vec3 right;
            Vec3::cross(up, forward, &right);
            // The cross product vanishes when forward is parallel to the camera's up, as for a
            // view-point billboard straight above the camera; there is no unique right axis then.
            if (right.lengthSquared() > 0.0f) {
                right.normalize();
                // Right and forward are perpendicular unit vectors here, so up comes out with
                // length 1. The operand order keeps the basis right-handed: z cross x gives y.
                Vec3::cross(forward, right, &up);
                // Keep the scale the scene graph gives each axis.
                const Vec3 sx(_modelViewTransform.m[0], _modelViewTransform.m[1], _modelViewTransform.m[2]);
                const Vec3 sy(_modelViewTransform.m[4], _modelViewTransform.m[5], _modelViewTransform.m[6]);
                const Vec3 sz(_modelViewTransform.m[8], _modelViewTransform.m[9], _modelViewTransform.m[10]);
                // The lengths are taken before the loop overwrites the columns they come from. The
                // fourth column, the position, is left alone.
                const Vec3 axes[3] = {right * sx.length(), up * sy.length(), forward * sz.length()};
                for (int column = 0; column < 3; ++column) {
                    _modelViewTransform.m[column * 4] = axes[column].x;
                    _modelViewTransform.m[column * 4 + 1] = axes[column].y;
                    _modelViewTransform.m[column * 4 + 2] = axes[column].z;
                    _modelViewTransform.m[column * 4 + 3] = 0.0f;
                }
                // The camera can move while no node above this one does, so the transform is
                // marked as changed whenever the basis is rebuilt.
                flags |= FLAGS_TRANSFORM_DIRTY;
            }
        }
    }
    visitWithTransform(renderer, flags);
}

} // namespace engine
