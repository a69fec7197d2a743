#pragma once

// The project's engine layer: windowing, drawing, input, sound and the scene
// graph the player is built on. Each class has its own header under
// source/engine/<module>/.
namespace engine {
}
