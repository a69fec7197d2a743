/*
 * Collects animation values for a bone, mixes them into one pose and turns the poses of a bone
 * tree into matrices. setAnimationValue only queues values; updateWorldMat mixes the queue, stores
 * the result as the last pose and empties the queue, so each value is mixed into one update. A
 * bone's world matrix is built on its parent's, so an update has to start at the root for the
 * whole tree to agree.
 */
#include "engine/3d/Bone3D.h"

namespace engine {

Bone3D* Bone3D::create(const std::string& id)
{
    auto* bone = new Bone3D();
    bone->_name = id;
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D()
{
    // Children may outlive this bone through other references, so their unretained parent pointer
    // is cleared before the release.
    for (Bone3D* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

void Bone3D::addChildBone(Bone3D* bone)
{
    // A bone that already has a parent is ignored, which keeps it from being listed and updated
    // under two parents.
    if (bone == nullptr || bone->_parent != nullptr) {
        return;
    }
    bone->retain();
    bone->_parent = this;
    _children.push_back(bone);
}

void Bone3D::setAnimationValue(const float* trans, const float* rot, const float* scale, void* tag, float weight,
                               BlendMode mode)
{
    Vec3 restScale;
    Quaternion restRotation;
    Vec3 restTranslation;
    // The rest pose is split up so that each part passed as null can be filled from it, not from
    // the pose shown last.
    _oriPose.decompose(&restScale, &restRotation, &restTranslation);
    BlendState state;
    state.translation = trans != nullptr ? Vec3(trans[0], trans[1], trans[2]) : restTranslation;
    state.rotation = rot != nullptr ? Quaternion(rot[0], rot[1], rot[2], rot[3]) : restRotation;
    state.scale = scale != nullptr ? Vec3(scale[0], scale[1], scale[2]) : restScale;
    state.weight = weight;
    state.tag = tag;
    state.mode = mode;
    if (tag != nullptr) {
        // A source that sets its value again before the update replaces its earlier one in place
        // and so is not counted twice. Values with a null tag skip this and are added each time.
        for (BlendState& existing : _blendStates) {
            if (existing.tag == tag) {
                existing = state;
                return;
            }
        }
    }
    _blendStates.push_back(state);
}

Bone3D::BlendState Bone3D::current() const
{
    if (_hasLast) {
        return _last;
    }
    BlendState rest;
    _oriPose.decompose(&rest.scale, &rest.rotation, &rest.translation);
    rest.weight = 0.0f;
    return rest;
}

namespace {

template <typename State>
void mix(State* result, const State& next, float t)
{
    result->translation = result->translation * (1.0f - t) + next.translation * t;
    result->scale = result->scale * (1.0f - t) + next.scale * t;
    result->rotation = Quaternion::slerp(result->rotation, next.rotation, t);
}

} // namespace

Bone3D::BlendState Bone3D::blended() const
{
    BlendState result;
    float total = 0.0f;
    bool anyBlend = false;
    for (const BlendState& next : _blendStates) {
        if (next.mode != BlendMode::BLEND) {
            continue;
        }
        if (!anyBlend) {
            result = next;
            total = next.weight;
            anyBlend = true;
            continue;
        }
        // A running weighted mean: each value enters with its share of the weight so far. Weights
        // 1, 1 and 2 give steps of 1/2 and 2/4, so the final shares are 1/4, 1/4 and 1/2, and the
        // total of 4 becomes the bone's weight.
        const float sum = total + next.weight;
        // Guards the division: while the weights add up to 0, the first value stands unmixed.
        if (sum > 0.0f) {
            mix(&result, next, next.weight / sum);
        }
        total = sum;
    }
    if (!anyBlend) {
        result = current();
        total = result.weight;
    }
    // An override replaces the pose whatever its weight, which the bone then
    // carries.
    for (const BlendState& next : _blendStates) {
        // Runs as a second pass so that an override wins even if it was queued before the blended
        // values. Of several overrides the last one queued counts.
        if (next.mode == BlendMode::OVERRIDE) {
            result.translation = next.translation;
            result.rotation = next.rotation;
            result.scale = next.scale;
            total = next.weight;
        }
    }
    result.weight = total;
    result.tag = nullptr;
    result.mode = BlendMode::BLEND;
    return result;
}

void Bone3D::getAnimationValue(Vec3* translation, Quaternion* rotation, Vec3* scale, float* weight) const
{
    // Pending values are mixed for the answer but stay queued, so asking does not disturb the next
    // update.
    const BlendState state = _blendStates.empty() ? current() : blended();
    if (translation != nullptr) {
        *translation = state.translation;
    }
    if (rotation != nullptr) {
        *rotation = state.rotation;
    }
    if (scale != nullptr) {
        *scale = state.scale;
    }
    if (weight != nullptr) {
        *weight = state.weight;
    }
}

void Bone3D::updateWorldMat()
{
    if (!_blendStates.empty()) {
        _last = blended();
        _hasLast = true;
        _blendStates.clear();
    }
    _local = _hasLast ? Mat4::createTranslation(_last.translation) * Mat4::createRotation(_last.rotation) *
                            Mat4::createScale(_last.scale)
                      : _oriPose;
    // The parent's world matrix has to be current here; the recursion ensures it for the bones
    // below by updating them only after this one.
    _world = _parent != nullptr ? _parent->_world * _local : _local;
    for (Bone3D* child : _children) {
        child->updateWorldMat();
    }
}

} // namespace engine
