/*
 * Turns a MessagePack keyframe file into an engine animation. create looks in the engine's cache
 * first and otherwise has initWithAnimationPack load the file, whose bytes initWithPackBytes
 * parses, with readNode filling the key lists node by node. Malformed data is signalled by
 * exceptions from the helpers, which initWithPackBytes turns into false and a reason. Only an
 * animation that was read completely enters the cache.
 */
#include "scene3d/VxAnimation3D.h"

#include "core/VxDataRepair.h"
#include "core/VxPackFields.h"
#include "core/VxPackRecordReader.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/platform/FileUtils.h"
#include "models/resources/VxModelKeyframeAnimation.h"

#include <cmath>

using namespace vxpack;

namespace {

// Node units per model unit of a relative position.
constexpr float kUnitScale = 50.0f;

// An array of exactly `count` numbers.
void readNumbers(const msgpack::object& o, std::uint32_t count, const char* what, float* out)
{
    // The type is tested first because the array size is meaningful for an array only. The exact
    // count also protects `out`, which must have room for `count` floats.
    if (o.type != msgpack::type::ARRAY || o.via.array.size != count) {
        throw VxPackRefused(std::string(what) + " is not a list of " + std::to_string(count) + " numbers");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // The finite test follows the cast to float, so a number too large for a float, such as
        // 1e300, is refused too.
        out[i] = static_cast<float>(numberOf(o.via.array.ptr[i], what));
        if (!std::isfinite(out[i])) {
            throw VxPackRefused(std::string(what) + " holds a number that is not finite");
        }
    }
}

// Refuses a key earlier than the one before it: the curves' key search assumes order.
template <typename Key>
void append(std::vector<Key>& keys, const Key& key, const char* what)
{
    // Equal times are accepted: 0, 0.5, 0.5 passes, 0, 0.5, 0.4 throws. The order is checked
    // within one list, not across positions, rotations and scales.
    if (!keys.empty() && key._time < keys.back()._time) {
        throw VxPackRefused(std::string(what) + " keys go back in time");
    }
    keys.push_back(key);
}

// Adds one node's keys to `data`. The lists are found by name, so a second node of the same name
// continues them and must not start earlier than they end. A throw leaves `data` half filled, so
// the caller has to discard it.
void readNode(const msgpack::object& node, bool absolute, engine::Animation3DData& data)
{
    requireMap(node, "a node");
    const std::string name = textOf(require(node, "name"), "\"name\"");
    const msgpack::object& frames = require(node, "frames");
    if (frames.type != msgpack::type::ARRAY) {
        throw VxPackRefused("\"frames\" is not a list");
    }
    // The base belongs to this node and comes from its first frame that has a position, which need
    // not be frame 0.
    bool firstPosition = true;
    engine::Vec3 base;
    for (std::uint32_t i = 0; i < frames.via.array.size; ++i) {
        const msgpack::object& frame = frames.via.array.ptr[i];
        requireMap(frame, "a frame");
        // The time is required even in a frame that moves nothing.
        const float time = static_cast<float>(numberOf(require(frame, "time"), "\"time\""));
        if (!std::isfinite(time)) {
            throw VxPackRefused("\"time\" is not finite");
        }
        if (const msgpack::object* position = find(frame, "position")) {
            float p[3];
            readNumbers(*position, 3, "\"position\"", p);
            engine::Vec3 value(p[0], p[1], p[2]);
            if (!absolute) {
                // Scaling comes before the base is stored, so both are in node units. Positions
                // (1, 2, 0) and (1.5, 2, 0) become (50, 100, 0) and (75, 100, 0), and the keys are
                // (0, 0, 0) and (25, 0, 0).
                value = value * kUnitScale;
                if (firstPosition) {
                    base = value;
                    firstPosition = false;
                }
                value = value - base;
            }
            // The list is made on its first key, so a node without positions gets no translation
            // entry.
            append(data._translationKeys[name], engine::Animation3DData::Vec3Key(time, value), "position");
        }
        if (const msgpack::object* rotation = find(frame, "rotation")) {
            float q[4];
            readNumbers(*rotation, 4, "\"rotation\"", q);
            // The four numbers are passed on as x, y, z, w without normalising.
            append(data._rotationKeys[name],
                   engine::Animation3DData::QuatKey(time, engine::Quaternion(q[0], q[1], q[2], q[3])), "rotation");
        }
        if (const msgpack::object* scale = find(frame, "scale")) {
            float s[3];
            readNumbers(*scale, 3, "\"scale\"", s);
            append(data._scaleKeys[name], engine::Animation3DData::Vec3Key(time, engine::Vec3(s[0], s[1], s[2])),
                   "scale");
        }
    }
}

} // namespace

VxAnimation3D::~VxAnimation3D() = default;

std::string VxAnimation3D::cacheKey(const VxModelKeyframeAnimation& model, bool absolute)
{
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(model.filePath());
    // The mode is part of the key because the same file gives different position keys in each. The
    // duration is not, so models that share file, name and mode share the length of the first one
    // read.
    return fullPath + "#" + model.name() + (absolute ? "#abs" : "#rel");
}

VxAnimation3D* VxAnimation3D::create(const std::shared_ptr<VxModelKeyframeAnimation>& model, bool absolute)
{
    if (!model) {
        return nullptr;
    }
    engine::Animation3D* cached = engine::Animation3DCache::getInstance()->getAnimation(cacheKey(*model, absolute));
    if (cached != nullptr) {
        // The cast is unchecked: nothing but a VxAnimation3D may be cached under such a key.
        return static_cast<VxAnimation3D*>(cached);
    }
    auto* animation = new VxAnimation3D();
    if (!animation->initWithAnimationPack(*model, absolute)) {
        // Gives up the reference that came with new, as the object was not yet autoreleased.
        animation->release();
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the animation to keep it.
    animation->autorelease();
    return animation;
}

bool VxAnimation3D::initWithAnimationPack(const VxModelKeyframeAnimation& model, bool absolute)
{
    const engine::Data file = engine::FileUtils::getInstance()->getDataFromFile(model.filePath());
    std::string why;
    if (!initWithPackBytes(reinterpret_cast<const char*>(file.getBytes()), file.getSize(), model.duration(), absolute,
                           &why)) {
        VxDataRepair::report("VxAnimation3D", model, model.filePath(),
                             "is refused (" + why + "); the animation plays no keyframes");
        return false;
    }
    // Reached only after a full read, so a refused file is read again on the next create.
    engine::Animation3DCache::getInstance()->addAnimation(cacheKey(model, absolute), this);
    return true;
}

bool VxAnimation3D::initWithPackBytes(const char* bytes, std::size_t size, float duration, bool absolute,
                                      std::string* why)
{
    std::string reason;
    const bool read = [&]() {
        // A nil is no map; the reader would log it as the end of its records.
        if (bytes == nullptr || size == 0 || static_cast<unsigned char>(bytes[0]) == 0xc0) {
            reason = "no file, or an empty one";
            return false;
        }
        // Keys are collected in this local, and init runs only once every node is read. A throw
        // halfway therefore leaves the animation itself unchanged.
        engine::Animation3DData data;
        data._totalTime = duration;
        try {
            VxPackRecordReader reader(bytes, size);
            // Called once, so only the first record is used.
            if (!reader.next()) {
                reason = "no record";
                return false;
            }
            const msgpack::object& root = reader.record();
            requireMap(root, "the pack");
            const msgpack::object& nodes = require(root, "nodes");
            if (nodes.type != msgpack::type::ARRAY) {
                reason = "\"nodes\" is not a list";
                return false;
            }
            for (std::uint32_t i = 0; i < nodes.via.array.size; ++i) {
                readNode(nodes.via.array.ptr[i], absolute, data);
            }
        } catch (const std::exception& error) {
            reason = error.what();
            return false;
        }
        // Set in advance, for the case that init returns false; on success the reason is dropped.
        reason = "the engine took none of it";
        return init(data);
    }();
    // On success the caller's string is left as it was.
    if (!read && why != nullptr) {
        *why = reason;
    }
    return read;
}
