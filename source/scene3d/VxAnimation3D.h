#pragma once

#include "engine/3d/Animation3D.h"

#include <memory>
#include <string>

class VxModelKeyframeAnimation;

// A keyframe animation read from the player's own ".pack_animation" file: one
// MessagePack map whose "nodes" list, per node (or bone) "name", its "frames"
// of "time" with optional "position" (3 numbers), "rotation" (4, a
// quaternion x, y, z, w) and "scale" (3). The length is the model's
// "Duration". Positions are taken as they are in absolute mode; in relative
// mode they are in node units (× 50) and measured from the node's first
// position (its first key is then (0, 0, 0)).
//
// Animations stay in the engine's animation cache, one per file, model name
// and mode, shared by every user.
class VxAnimation3D : public engine::Animation3D {
public:
    // The cached animation, else a new autoreleased one read from the model's
    // file; null when the file is missing or malformed (nothing is logged).
    static VxAnimation3D* create(const std::shared_ptr<VxModelKeyframeAnimation>& model, bool absolute);
    // The cache key: full path, "#", the model's name, "#abs" or "#rel".
    static std::string cacheKey(const VxModelKeyframeAnimation& model, bool absolute);

    // Reads the model's file into this animation and caches it; false when
    // the file is missing or malformed (a number that is not finite, a file
    // cut short), with one line naming the model and its file.
    bool initWithAnimationPack(const VxModelKeyframeAnimation& model, bool absolute);
    // The same from bytes already read, without caching; why, when given,
    // receives the reason of a false.
    bool initWithPackBytes(const char* bytes, std::size_t size, float duration, bool absolute,
                           std::string* why = nullptr);

    ~VxAnimation3D() override;

private:
    VxAnimation3D() = default;
};
