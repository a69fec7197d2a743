#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxModelSpriteContainer;

namespace engine {
class GLProgramState;
}

namespace testsupport {

// A new registered sprite container whose one sprite's picture is a side ×
// side square of one colour, written under the folder (the search path while
// the test runs; its "data/images" is made here).
std::shared_ptr<VxModelSpriteContainer> solidTexture(const std::string& folder, int side, std::uint8_t r,
                                                     std::uint8_t g, std::uint8_t b);
// The same, its picture also the atlas frame of its sprite, which 2D sprites
// and animations show.
std::shared_ptr<VxModelSpriteContainer> solidFrame(const std::string& folder, int side, std::uint8_t r, std::uint8_t g,
                                                   std::uint8_t b);

// The value a program state holds for the uniform (ints as floats); empty
// when it holds none.
std::vector<float> storedUniform(const engine::GLProgramState* state, const std::string& name);

} // namespace testsupport
