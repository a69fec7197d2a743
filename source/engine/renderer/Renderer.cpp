/*
 * Collects draw commands, sorts them and turns them into OpenGL calls. A command goes into the
 * innermost open group or, with none open, into a queue chosen by its global order and use of
 * depth. `render` takes the queues away, sorts them and runs them one after another, and a group
 * is run the same way at its place in the queue. Neighbouring quads with one material are gathered
 * into a single draw and neighbouring matching meshes are drawn as instances, so whatever else
 * draws in between has to flush the gathered quads first. While `_program` is 0 the renderer's own
 * clears and draws do nothing, but the queues are still emptied.
 */
#include "engine/renderer/Renderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/math/Mat4.h"
#include "engine/platform/Application.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

namespace {

const char* const kColorVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_MVPMatrix;
out vec4 v_fragmentColor;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kColorFragmentShader = R"(#version 330 core
in vec4 v_fragmentColor;
out vec4 fragColor;
void main()
{
    fragColor = v_fragmentColor;
}
)";

// Returns 0 when compilation fails, after logging up to 511 characters of the driver's message,
// and leaves no shader object behind in that case.
GLuint compileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        log("[Renderer] shader compilation failed: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Sorts the items stably by `less` (a merge sort) with `buffer` as the merges' storage, which keeps
// its size from one call to the next: std::stable_sort takes a buffer of the items' size from the
// heap at every call, and a queue growing by a command a frame would take a larger one every frame.
template <typename Item, typename Less>
void stableSort(Item* items, std::size_t count, Less less, std::vector<Item>& buffer)
{
    // Runs of a few items by insertion, then merged in pairs.
    constexpr std::size_t kRun = 16;
    for (std::size_t start = 0; start < count; start += kRun) {
        const std::size_t end = std::min(start + kRun, count);
        for (std::size_t i = start + 1; i < end; ++i) {
            Item item = std::move(items[i]);
            std::size_t j = i;
            // Stops at an equal item as well as a smaller one, which keeps equal items in their
            // order.
            for (; j > start && less(item, items[j - 1]); --j) {
                items[j] = std::move(items[j - 1]);
            }
            items[j] = std::move(item);
        }
    }
    if (count <= kRun) {
        return;
    }
    if (buffer.size() < count) {
        buffer.resize(count);
    }
    Item* from = items;
    Item* to = buffer.data();
    // For 40 items the runs hold 16, 16 and 8. The first pass leaves runs of 32 and 8 in the
    // buffer, the second merges them back into `items`.
    for (std::size_t width = kRun; width < count; width *= 2) {
        for (std::size_t start = 0; start < count; start += 2 * width) {
            // A last run without a partner gets an empty second half and is just moved across,
            // which it must be, since the two storages swap roles after each pass.
            const std::size_t middle = std::min(start + width, count);
            const std::size_t end = std::min(start + 2 * width, count);
            // On ties std::merge takes from the first range, so merging is stable too.
            std::merge(std::make_move_iterator(from + start), std::make_move_iterator(from + middle),
                       std::make_move_iterator(from + middle), std::make_move_iterator(from + end), to + start, less);
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the buffer: 20 items take one pass and are
    // moved back here.
    if (from != items) {
        std::move(from, from + count, items);
    }
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() = default; // the GL objects go with the context

void Renderer::initGLObjects()
{
    // `_program` stands for the whole set of GL objects; other methods test it to learn whether
    // they may draw.
    if (_program != 0) {
        return;
    }
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, kColorVertexShader);
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, kColorFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0) {
        // One of the two may have compiled; glDeleteShader ignores a 0.
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[512] = {};
        glGetProgramInfoLog(program, sizeof(message), nullptr, message);
        log("[Renderer] program link failed: %s", message);
        glDeleteProgram(program);
        return;
    }
    // Stored only after a successful link, so a failure leaves 0 behind and a later call tries
    // again.
    _program = program;
    _mvpLocation = glGetUniformLocation(program, "u_MVPMatrix");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    // The shader reads a vec4 but gets three floats; OpenGL supplies 1 for the missing w.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    initQuadObjects();
}

void Renderer::initQuadObjects()
{
    glGenVertexArrays(1, &_customVao);
    glGenBuffers(1, &_instanceBuffer);
    _instanceBufferCapacity = 0;
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glGenBuffers(1, &_quadIbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    // The element buffer binding is recorded in the bound vertex array. `flushQuads` counts on
    // that and binds only `_quadVao` before it uploads or reads indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, u)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Makes the first flush fill the new index buffer.
    _quadIndexCapacity = 0;
}

void Renderer::releaseGLObjects()
{
    if (_program == 0) {
        return;
    }
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteBuffers(1, &_quadIbo);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteVertexArrays(1, &_customVao);
    glDeleteBuffers(1, &_instanceBuffer);
    // With the names back at 0 drawing stays off until `initGLObjects` builds a new set.
    _instanceBuffer = 0;
    _instanceBufferCapacity = 0;
    _vbo = _vao = _program = 0;
    _quadVbo = _quadIbo = _quadVao = _customVao = 0;
    _quadIndexCapacity = 0;
    _mvpLocation = -1;
}

void Renderer::clear()
{
    if (_program == 0) {
        return;
    }
    // glClear obeys the depth mask: if the last draw had turned depth writing off, the old depths
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The count restarts here and not in `render`, so it adds up over several renders between two
    // clears.
    _drawnBatches = 0;
}

void Renderer::clearDepth()
{
    if (_program == 0) {
        return;
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Renderer::QueueGroup Renderer::queueGroupOf(const RenderCommand* command, bool depthTest)
{
    // The sign of the global order decides first. A transparent 3D command with order 1 goes to
    // GLOBALZ_POS, and only at order 0 do depth and transparency matter.
    const float z = command->getGlobalOrder();
    if (z < 0.0f) {
        return GLOBALZ_NEG;
    }
    if (z > 0.0f) {
        return GLOBALZ_POS;
    }
    if (depthTest) {
        return command->isTransparent() ? TRANSPARENT_3D : OPAQUE_3D;
    }
    return GLOBALZ_ZERO;
}

void Renderer::addCommand(RenderCommand* command)
{
    if (command == nullptr) {
        return;
    }
    Queued queued;
    queued.command = command;
    // Settled when the command is queued, so changing `_is2DOnly` before the queue runs does not
    // affect it.
    queued.depthTest = command->is3D() && !_is2DOnly;
    // Drops by the same grouping `enqueue` uses, so an opaque 3D command with a nonzero global
    // order is left out too.
    if (_opaque3DOnly && queueGroupOf(command, queued.depthTest) != OPAQUE_3D) {
        return;
    }
    // Blended meshes are excluded because their result depends on what was drawn before them.
    queued.sortable = _sortOpaqueByDepth && command->getType() == RenderCommand::Type::MESH_COMMAND &&
                      !static_cast<const MeshCommand*>(command)->isBlended();
    if (command->getType() == RenderCommand::Type::QUAD_COMMAND) {
        // The quads as they are now, in the camera's space: the command may be
        // queued again (a node visited twice) before the queue runs.
        const auto* quadCommand = static_cast<const QuadCommand*>(command);
        // `flushQuads` uses the program state without a null test and relies on this one.
        if (quadCommand->getQuadCount() == 0 || quadCommand->getGLProgramState() == nullptr) {
            return;
        }
        // An index, not a pointer, since later commands append to the vector and may move its
        // storage.
        queued.firstQuad = _queuedQuads.size();
        queued.quadCount = quadCommand->getQuadCount();
        queued.textureName = quadCommand->getTextureName();
        queued.programState = quadCommand->getGLProgramState();
        queued.blend = quadCommand->getBlendType();
        _queuedQuads.insert(_queuedQuads.end(), quadCommand->getQuads(),
                            quadCommand->getQuads() + quadCommand->getQuadCount());
        // Moving the corners here lets quads with different model-view matrices share one draw;
        // `flushQuads` passes the identity as model-view in return.
        const Mat4& modelView = quadCommand->getModelView();
        for (size_t i = queued.firstQuad; i < _queuedQuads.size(); ++i) {
            V3F_C4B_T2F_Quad& quad = _queuedQuads[i];
            for (V3F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
                modelView.transformPoint(&corner->vertices);
            }
        }
    }
    enqueue(queued);
}

void Renderer::enqueue(const Queued& queued)
{
    // Inside a group the entry is only appended; its queue is chosen when the group executes.
    if (!_openGroups.empty()) {
        _groupCommands[_openGroups.back()].push_back(queued);
        return;
    }
    _queues[queueGroupOf(queued.command, queued.depthTest)].push_back(queued);
}

void Renderer::pushGroup(GroupCommand* group)
{
    if (group == nullptr) {
        return;
    }
    Queued queued;
    queued.command = group;
    // The position of the list added next. Unlike a reference it stays valid when `_groupCommands`
    // grows.
    queued.group = _groupCommands.size();
    _groupCommands.emplace_back();
    // Queued before the group is opened, so it lands in the surrounding group or queue. The other
    // way round the group would contain itself and execute without end.
    enqueue(queued);
    _openGroups.push_back(queued.group);
}

void Renderer::popGroup()
{
    // `render` and `discardQueued` close all groups, so a `popGroup` that comes after them may
    // find none open.
    if (!_openGroups.empty()) {
        _openGroups.pop_back();
    }
}

void Renderer::render()
{
    ++_renderCount;
    // A group left open would otherwise swallow the commands of the next frame.
    _openGroups.clear();
    // Commands queued while executing wait for the next render.
    Queues queues;
    for (int group = 0; group < QUEUE_GROUP_COUNT; ++group) {
        queues[group].swap(_queues[group]);
    }
    std::vector<V3F_C4B_T2F_Quad> quads;
    quads.swap(_queuedQuads);
    std::vector<std::vector<Queued>> groups;
    groups.swap(_groupCommands);
    // Kept for the case that a command calls `render` while executing: the inner call points these
    // at its own lists and puts the outer ones back when it is done.
    const std::vector<V3F_C4B_T2F_Quad>* outerQuads = _executingQuads;
    const std::vector<std::vector<Queued>>* outerGroups = _executingGroups;
    _executingQuads = &quads;
    _executingGroups = &groups;
    GLStateCache::begin();
    executeQueues(queues);
    GLStateCache::end();
    // Drawn: the values the mesh commands took when queued are not needed any more.
    const auto drawn = [](const Queued& queued) {
        if (queued.command->getType() == RenderCommand::Type::MESH_COMMAND) {
            static_cast<MeshCommand*>(queued.command)->releaseValues();
        }
    };
    // Goes over the lists and not over what was drawn, so commands skipped by an early end give up
    // their values as well.
    for (const std::vector<Queued>& queue : queues) {
        std::for_each(queue.begin(), queue.end(), drawn);
    }
    for (const std::vector<Queued>& group : groups) {
        std::for_each(group.begin(), group.end(), drawn);
    }
    _executingQuads = outerQuads;
    _executingGroups = outerGroups;
    if (_program != 0) {
        // `drawColorVertices` does not set the depth test itself, so triangles drawn after the
        // queue depend on this.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }
    // The next frame queues into this frame's storage, unless commands were queued meanwhile.
    for (int group = 0; group < QUEUE_GROUP_COUNT; ++group) {
        queues[group].clear();
        if (_queues[group].empty()) {
            _queues[group].swap(queues[group]);
        }
    }
    // Entries queued while executing index into `_queuedQuads`, so it is exchanged only when it is
    // empty.
    if (_queuedQuads.empty()) {
        quads.clear();
        _queuedQuads.swap(quads);
    }
}

// Empties the queues, quads and groups together, because queued entries hold indices into the
// other two.
void Renderer::discardQueued()
{
    _openGroups.clear();
    for (std::vector<Queued>& queue : _queues) {
        queue.clear();
    }
    _queuedQuads.clear();
    _groupCommands.clear();
}

void Renderer::executeQueues(Queues& queues)
{
    const auto byGlobalOrder = [](const Queued& a, const Queued& b) {
        return a.command->getGlobalOrder() < b.command->getGlobalOrder();
    };
    // All sorting is done before the first command executes, so a group executed from here can use
    // `_sortBuffer` again.
    const auto sort = [this](std::vector<Queued>& queue, std::size_t first, std::size_t end, auto less) {
        stableSort(queue.data() + first, end - first, less, _sortBuffer);
    };
    // GLOBALZ_ZERO gets no sort: its commands run in the order they were queued.
    sort(queues[GLOBALZ_NEG], 0, queues[GLOBALZ_NEG].size(), byGlobalOrder);
    sort(queues[GLOBALZ_POS], 0, queues[GLOBALZ_POS].size(), byGlobalOrder);
    // Farthest first, so that nearer surfaces blend over those behind them.
    sort(queues[TRANSPARENT_3D], 0, queues[TRANSPARENT_3D].size(),
         [](const Queued& a, const Queued& b) { return a.command->getDepth() > b.command->getDepth(); });
    // Runs of sortable commands, nearest first.
    std::vector<Queued>& opaque = queues[OPAQUE_3D];
    // A command that is not sortable is a barrier nothing crosses: depths 5, 2, barrier, 4, 1
    // become 2, 5, barrier, 1, 4. Drawing near surfaces first lets the depth test reject what they
    // hide.
    for (std::size_t run = 0; run < opaque.size();) {
        if (!opaque[run].sortable) {
            ++run;
            continue;
        }
        std::size_t end = run + 1;
        while (end < opaque.size() && opaque[end].sortable) {
            ++end;
        }
        sort(opaque, run, end,
             [](const Queued& a, const Queued& b) { return a.command->getDepth() < b.command->getDepth(); });
        run = end;
    }

    for (int group = 0; group < QUEUE_GROUP_COUNT; ++group) {
        const std::vector<Queued>& queue = queues[group];
        for (std::size_t index = 0; index < queue.size();) {
            // Asked to stop (or closed): the application ends after this frame, whose
            // rest is not drawn (a large mesh would hold the end back).
            if (Application::endRequested()) {
                // Quads left here would otherwise join the first batch of the next render.
                _batchQuads.clear();
                return;
            }
            // Always at least 1, so the loop moves on.
            const std::size_t run = group == OPAQUE_3D ? instancedRun(queue, index) : 1;
            if (run > 1) {
                executeInstanced(queue, index, run);
            } else {
                execute(queue[index]);
            }
            index += run;
        }
        // No batch spans two queue groups; what this one gathered is drawn before the next begins.
        flushQuads();
    }
}

std::size_t Renderer::instancedRun(const std::vector<Queued>& queue, std::size_t first) const
{
    const auto meshOf = [&queue](std::size_t index) -> const MeshCommand* {
        const Queued& queued = queue[index];
        return queued.depthTest && queued.command->getType() == RenderCommand::Type::MESH_COMMAND
                   ? static_cast<const MeshCommand*>(queued.command)
                   : nullptr;
    };
    const MeshCommand* head = meshOf(first);
    // Without an instance buffer each mesh is executed alone.
    if (head == nullptr || _instanceBuffer == 0) {
        return 1;
    }
    std::size_t end = first + 1;
    while (end < queue.size()) {
        const MeshCommand* next = meshOf(end);
        // Compared with the head and not with its neighbour, so the whole run matches one command.
        // The first mismatch ends it, which keeps the queue's order.
        if (next == nullptr || !head->instancesWith(*next)) {
            break;
        }
        ++end;
    }
    return end - first;
}

void Renderer::executeInstanced(const std::vector<Queued>& queue, std::size_t first, std::size_t count)
{
    // Quads gathered so far were queued ahead of this run and have to be drawn first.
    flushQuads();
    _instancedCommands.clear();
    for (std::size_t index = first; index < first + count; ++index) {
        // The cast holds because `instancedRun` lets only mesh commands into a run longer than
        // one.
        _instancedCommands.push_back(static_cast<const MeshCommand*>(queue[index].command));
    }
    _drawnBatches += MeshCommand::executeInstanced(_instancedCommands, true, _instanceBuffer, _instanceBufferCapacity,
                                                   _instanceData);
}

void Renderer::execute(const Queued& queued)
{
    RenderCommand* command = queued.command;
    switch (command->getType()) {
    case RenderCommand::Type::CUSTOM_COMMAND:
        flushQuads();
        // What the command does to OpenGL is its own.
        GLStateCache::forget();
        prepareCustomCommand(queued.depthTest);
        static_cast<CustomCommand*>(command)->execute();
        // Needed a second time, since the command may have changed the switches that
        // `prepareCustomCommand` just applied through the cache.
        GLStateCache::forget();
        break;
    case RenderCommand::Type::QUAD_COMMAND:
        // Only gathered here; the draw comes with a change of material, another kind of command or
        // the end of the queue group.
        batchQuads(queued);
        break;
    case RenderCommand::Type::GROUP_COMMAND: {
        flushQuads();
        // The entries are sorted among themselves only. One with global order 100 still draws
        // before the command that follows the group in the outer queue.
        Queues held;
        for (const Queued& entry : (*_executingGroups)[queued.group]) {
            held[queueGroupOf(entry.command, entry.depthTest)].push_back(entry);
        }
        executeQueues(held);
        break;
    }
    case RenderCommand::Type::MESH_COMMAND:
        flushQuads();
        if (_program != 0) {
            _drawnBatches += static_cast<const MeshCommand*>(command)->execute(queued.depthTest);
        }
        break;
    default:
        break;
    }
}

void Renderer::prepareCustomCommand(bool depthTest)
{
    if (_program == 0) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureCache::getInstance()->getWhiteTexture()->getName());
    // A copy, so the changes below do not reach the default block.
    RenderState::Switches switches = RenderState::StateBlock::getDefaultState()->getSwitches();
    switches.blendEnabled = true;
    switches.blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    switches.depthTestEnabled = depthTest;
    switches.apply();
    // OpenGL uses this constant wherever no colour array is enabled, so a command that supplies no
    // colours draws in white.
    glVertexAttrib4f(GLProgram::VERTEX_ATTRIB_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    // Attribute arrays the command sets up are recorded here and leave the renderer's own vertex
    // arrays alone.
    glBindVertexArray(_customVao);
}

// Everything compared here is fixed for a whole draw call, so quads that differ in one of them
// cannot share it.
bool Renderer::Queued::sharesMaterialWith(const Queued& other) const
{
    return textureName == other.textureName && programState == other.programState && blend == other.blend &&
           depthTest == other.depthTest;
}

void Renderer::batchQuads(const Queued& queued)
{
    // Only neighbours are joined, which keeps the drawing order: materials A, A, B, A make three
    // draws, not two.
    if (_batchQuads.empty() || !_batchMaterial.sharesMaterialWith(queued)) {
        flushQuads();
    }
    _batchMaterial = queued;
    // `firstQuad` counts from the start of the list `render` took over; `_queuedQuads` may already
    // be filling for the next render.
    const V3F_C4B_T2F_Quad* first = _executingQuads->data() + queued.firstQuad;
    _batchQuads.insert(_batchQuads.end(), first, first + queued.quadCount);
}

void Renderer::flushQuads()
{
    const size_t quadCount = _batchQuads.size();
    // Without GL objects the quads are dropped, so they do not pile up from frame to frame.
    if (quadCount == 0 || _program == 0) {
        _batchQuads.clear();
        return;
    }
    const Queued& material = _batchMaterial;
    glBindVertexArray(_quadVao);
    // The index pattern is the same for all quads, so it is uploaded again only for a batch larger
    // than those before. After a batch of 10, one of 4 reads just the first 24 indices.
    if (quadCount > _quadIndexCapacity) {
        // Two triangles a quad: bottom-left, bottom-right, top-left and top-right, top-left, bottom-right.
        std::vector<GLuint> indices;
        indices.reserve(quadCount * 6);
        for (GLuint q = 0; q < quadCount; ++q) {
            // Quad 2 owns vertices 8 to 11 and gets the indices 8, 9, 10, 11, 10, 9.
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 3, q * 4 + 2, q * 4 + 1});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        _quadIndexCapacity = quadCount;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * sizeof(V3F_C4B_T2F_Quad)), _batchQuads.data(),
                 GL_STREAM_DRAW);
    _batchQuads.clear();

    // The projection is read now and not when the quads were queued. A command that changes it, as
    // a RenderTexture capture does, must therefore find earlier quads already flushed, which
    // `execute` sees to.
    material.programState->apply(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION),
                                 Mat4::IDENTITY);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, material.textureName != 0 ? material.textureName
                                                           : TextureCache::getInstance()->getWhiteTexture()->getName());
    glEnable(GL_BLEND);
    glBlendFunc(material.blend.src, material.blend.dst);
    // A negative scale, such as the one on RenderTexture's sprite, reverses a quad's winding, and
    // culling could make it vanish.
    glDisable(GL_CULL_FACE);
    if (material.depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The texture and switches above went past the state cache.
    GLStateCache::forget();
    ++_drawnBatches;
}

void Renderer::drawColorTriangles(const ColorVertex* vertices, int count, const Mat4& modelViewProjection)
{
    drawColorVertices(GL_TRIANGLES, vertices, count, modelViewProjection);
}

// Draws at once, without the queue and without flushing gathered quads. The matrix must already
// combine model-view and projection, and the depth test stays as the caller left it.
void Renderer::drawColorVertices(unsigned int mode, const ColorVertex* vertices, int count,
                                 const Mat4& modelViewProjection)
{
    if (_program == 0 || vertices == nullptr || count <= 0) {
        return;
    }
    glUseProgram(_program);
    glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, modelViewProjection.m);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Expects colours not multiplied by alpha: red 1.0 with alpha 0.5 over black gives 0.5.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // glBufferData copies the vertices, so the caller's array need not outlive the call.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ColorVertex) * count), vertices, GL_STREAM_DRAW);
    glDrawArrays(mode, 0, count);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++_drawnBatches;
}

} // namespace engine
