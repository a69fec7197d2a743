#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

// A command that holds commands of its own: from `Renderer::pushGroup` to
// `popGroup` the commands queued land in the group instead of the renderer's
// queue. When the renderer reaches the group's place in its queue it executes
// the held commands there, ordered among themselves as the renderer orders
// its queue. Each push makes a new group, so one command may be pushed more
// than once before the queue runs.
class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::GROUP_COMMAND) {}

    void init(float globalOrder) { RenderCommand::init(globalOrder); }
};

} // namespace engine
