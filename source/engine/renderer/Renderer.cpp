#include "engine/renderer/Renderer.h"

#include "core/VxLog.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/CustomCommand.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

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

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() = default; // the GL objects go with the context

void Renderer::initGLObjects()
{
    if (_program != 0) {
        return;
    }
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, kColorVertexShader);
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, kColorFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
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
    _program = program;
    _mvpLocation = glGetUniformLocation(program, "u_MVPMatrix");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::releaseGLObjects()
{
    if (_program == 0) {
        return;
    }
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
    _vbo = _vao = _program = 0;
    _mvpLocation = -1;
}

void Renderer::clear()
{
    if (_program == 0) {
        return;
    }
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::addCommand(RenderCommand* command)
{
    if (command != nullptr) {
        _queue.push_back(command);
    }
}

void Renderer::render()
{
    // Commands queued while executing wait for the next render.
    std::vector<RenderCommand*> queue;
    queue.swap(_queue);

    std::vector<RenderCommand*> flat;
    std::vector<RenderCommand*> deep;
    for (RenderCommand* command : queue) {
        (command->is3D() ? deep : flat).push_back(command);
    }
    std::stable_sort(flat.begin(), flat.end(), [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    });
    auto firstNonNegative =
        std::find_if(flat.begin(), flat.end(), [](const RenderCommand* c) { return c->getGlobalOrder() >= 0.0f; });
    for (auto it = flat.begin(); it != firstNonNegative; ++it) {
        execute(*it);
    }
    if (!deep.empty()) {
        if (_program != 0) {
            glEnable(GL_DEPTH_TEST);
        }
        for (RenderCommand* command : deep) {
            execute(command);
        }
        if (_program != 0) {
            glDisable(GL_DEPTH_TEST);
        }
    }
    for (auto it = firstNonNegative; it != flat.end(); ++it) {
        execute(*it);
    }
}

void Renderer::execute(RenderCommand* command)
{
    switch (command->getType()) {
    case RenderCommand::Type::CUSTOM_COMMAND:
        static_cast<CustomCommand*>(command)->execute();
        break;
    default:
        break;
    }
}

void Renderer::drawColorTriangles(const ColorVertex* vertices, int count, const Mat4& modelViewProjection)
{
    if (_program == 0 || vertices == nullptr || count <= 0) {
        return;
    }
    glUseProgram(_program);
    glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, modelViewProjection.m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ColorVertex) * count), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace engine
