#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A keyframe animation pack (".pack_animation") described by small tables,
// written the way the game-making tool writes one, with switches for the
// forms a reader must also accept and for the faults it must refuse.
struct AnimationPackFrame {
    AnimationPackFrame(double time, std::vector<double> position = {}, std::vector<double> rotation = {},
                       std::vector<double> scale = {}, bool wholeTime = false)
        : time(time), position(std::move(position)), rotation(std::move(rotation)), scale(std::move(scale)),
          wholeTime(wholeTime)
    {
    }
    double time = 0;
    std::vector<double> position; // each left out when empty
    std::vector<double> rotation;
    std::vector<double> scale;
    bool wholeTime = false; // "time" as an integer instead of a float64
};

struct AnimationPackNode {
    AnimationPackNode(std::string name, std::vector<AnimationPackFrame> frames, bool noName = false,
                      bool noFrames = false)
        : name(std::move(name)), frames(std::move(frames)), noName(noName), noFrames(noFrames)
    {
    }
    std::string name;
    std::vector<AnimationPackFrame> frames;
    bool noName = false;
    bool noFrames = false;
};

struct AnimationPack {
    AnimationPack(std::vector<AnimationPackNode> nodes = {}, bool binTexts = false, bool noNodes = false)
        : nodes(std::move(nodes)), binTexts(binTexts), noNodes(noNodes)
    {
    }
    std::vector<AnimationPackNode> nodes;
    bool binTexts = false; // keys and names as bin values instead of str
    bool noNodes = false;
};

// The pack's bytes.
std::string animationPackBytes(const AnimationPack& pack);

} // namespace testsupport
