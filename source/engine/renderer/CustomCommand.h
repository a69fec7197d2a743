#pragma once

#include "engine/renderer/RenderCommand.h"

#include <functional>

namespace engine {

// A command that runs a function when the renderer reaches it; the function
// draws with OpenGL directly.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalZOrder) { RenderCommand::init(globalZOrder); }
    // With the transform whose depth in view orders a transparent 3D command.
    void init(float globalZOrder, const Mat4& transform, uint32_t flags)
    {
        RenderCommand::init(globalZOrder, transform, flags);
    }

    void execute() const
    {
        if (func) {
            func();
        }
    }

    std::function<void()> func;
};

} // namespace engine
