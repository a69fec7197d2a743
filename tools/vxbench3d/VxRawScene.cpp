/*
 * Renders a sun-lit scene of coloured cubes over a ground quad with direct OpenGL calls,
 * optionally through a shadow map. One successful init comes first: it keeps a copy of the setup,
 * sorts the boxes, and builds the programs, meshes and depth target that later frames reuse. Each
 * draw then resets the pipeline state, fills the depth map from the light's view if shadows are
 * asked for, and draws the window from the camera's view. Both passes go through drawScene, so
 * they share meshes, transforms and box order. Creation, drawing and destruction need the same
 * OpenGL context current.
 */
#include "VxRawScene.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

namespace {

// Texels per side of the depth map and the size of its viewport. The lit shader spells its tap
// spacing out as 1.0 / 2048.0, so the two must change together.
constexpr int kShadowMapSize = 2048;
constexpr GLuint kShadowUnit = 4;

// Node to world, then the camera's (or the sun's) view-projection; the
// world position, normal and the draw's colour handed on.
const char kVertex[] = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
#ifndef DEPTH_ONLY
uniform vec4 u_colour;
out vec3 v_world;
out vec3 v_normal;
flat out vec4 v_colour;
#endif
void main()
{
    vec4 world = u_model * vec4(a_position, 1.0);
#ifndef DEPTH_ONLY
    v_world = world.xyz;
    v_normal = mat3(u_model) * a_normal;
    v_colour = u_colour;
#endif
    gl_Position = u_viewProjection * world;
}
)";

// An empty body is enough: the depth pass has no colour target, and the rasterizer writes the
// depth by itself.
const char kDepthFragment[] = R"(
void main()
{
}
)";

// The sun (Lambert) and the ambient colour; with SHADOWS the sun's light is
// read from the depth map at 3 x 3 compared taps.
const char kLitFragment[] = R"(
in vec3 v_world;
in vec3 v_normal;
flat in vec4 v_colour;
out vec4 fragColor;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform vec3 u_ambient;
#if SHADOWS
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_lightViewProjection;
uniform float u_shadowIntensity;
#endif
void main()
{
    float sun = max(dot(normalize(v_normal), u_toSun), 0.0);
#if SHADOWS
    vec4 projected = u_lightViewProjection * vec4(v_world, 1.0);
    vec3 p = projected.xyz / projected.w * 0.5 + 0.5;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * (1.0 / 2048.0), p.z - 0.0015));
        }
    }
    sun *= 1.0 - (1.0 - lit / 9.0) * u_shadowIntensity;
#endif
    fragColor = vec4(v_colour.rgb * (u_ambient + u_sunColour * sun), 1.0);
}
)";

} // namespace

// Also runs after an init that stopped halfway: ids start at 0, and a program that failed to build
// still has its id here to be deleted. OpenGL ignores zeros in the arrays of vertex arrays and
// buffers, so these need no test.
VxRawScene::~VxRawScene()
{
    for (Program* program : {&depthProgram_, &litProgram_, &unshadowedProgram_}) {
        if (program->id != 0) {
            glDeleteProgram(program->id);
        }
    }
    glDeleteVertexArrays(2, vertexArrays_);
    glDeleteBuffers(3, buffers_);
    if (frameBuffer_ != 0) {
        glDeleteFramebuffers(1, &frameBuffer_);
    }
    if (depthTexture_ != 0) {
        glDeleteTextures(1, &depthTexture_);
    }
}

// Appends the faces in the order +x, -x, +y, -y, +z, -z, which gives 24 vertices and 36 indices.
// Corners are not shared between faces because each face needs its own normal.
void VxRawScene::cube(std::vector<float>& vertices, std::vector<std::uint16_t>& indices)
{
    vertices.clear();
    indices.clear();
    int faceIndex = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            float normal[3] = {0.0f, 0.0f, 0.0f};
            normal[axis] = sign;
            // Two edge directions whose cross product is the normal.
            float u[3] = {0.0f, 0.0f, 0.0f};
            float v[3] = {0.0f, 0.0f, 0.0f};
            u[(axis + 1) % 3] = 1.0f;
            // Giving this edge the face's sign keeps the winding outward on both sides. For +x, y
            // cross z is +x; for -x, y cross -z is -x. Without it the negative faces would be
            // culled as back faces.
            v[(axis + 2) % 3] = sign;
            const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (const auto& corner : corners) {
                for (int k = 0; k < 3; ++k) {
                    // Half the normal reaches the face's plane and the two edges move within it:
                    // the first corner of +x is (0.5, -0.5, -0.5).
                    vertices.push_back(normal[k] * 0.5f + u[k] * corner[0] + v[k] * corner[1]);
                }
                vertices.insert(vertices.end(), normal, normal + 3);
                vertices.push_back(corner[0] + 0.5f);
                // The second texture coordinate runs against the edge direction: corner -0.5 gives
                // 1, corner 0.5 gives 0.
                vertices.push_back(0.5f - corner[1]);
            }
            // Each face owns four consecutive vertices, so face 1 has base 4 and the triangles 4,
            // 5, 6 and 4, 6, 7.
            const int base = faceIndex * 4;
            for (int index : {base, base + 1, base + 2, base, base + 2, base + 3}) {
                indices.push_back(static_cast<std::uint16_t>(index));
            }
            ++faceIndex;
        }
    }
}

// Compiles both stages and links them, leaving the reason in error_ on failure. Both stages are
// compiled even if the first fails, so when both do, the fragment stage's message is the one kept.
// The header's defines choose the variant of the shared source.
bool VxRawScene::makeProgram(Program& program, const char* vertex, const char* fragment, const std::string& header)
{
    // The version directive has to precede everything but comments and blank space, so it goes
    // first and the shader texts carry none of their own.
    const std::string prefix = "#version 330 core\n" + header;
    const GLuint stages[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char* sources[2] = {vertex, fragment};
    program.id = glCreateProgram();
    bool made = true;
    for (int stage = 0; stage < 2; ++stage) {
        const char* parts[2] = {prefix.c_str(), sources[stage]};
        glShaderSource(stages[stage], 2, parts, nullptr);
        glCompileShader(stages[stage]);
        GLint compiled = GL_FALSE;
        glGetShaderiv(stages[stage], GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            char log[1024] = {};
            glGetShaderInfoLog(stages[stage], sizeof log, nullptr, log);
            error_ = std::string("raw pass: a shader does not compile: ") + log;
            made = false;
        }
        glAttachShader(program.id, stages[stage]);
    }
    if (made) {
        glLinkProgram(program.id);
        GLint linked = GL_FALSE;
        glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            error_ = "raw pass: a program does not link";
            made = false;
        }
    }
    // An attached shader is only marked for deletion here and goes away with its program, so this
    // fits success and failure alike.
    glDeleteShader(stages[0]);
    glDeleteShader(stages[1]);
    if (!made) {
        return false;
    }
    // A uniform the variant does not use gets location -1, as u_colour does in the depth program;
    // drawScene tests for that.
    program.model = glGetUniformLocation(program.id, "u_model");
    program.viewProjection = glGetUniformLocation(program.id, "u_viewProjection");
    program.colour = glGetUniformLocation(program.id, "u_colour");
    return true;
}

bool VxRawScene::init(const Setup& setup)
{
    setup_ = setup;
    // Nearest boxes first.
    auto distance = [&](const Box& box) {
        // Elements 12 to 14 hold the translation of the column-major matrix. The squared distance
        // orders the boxes the same way as the distance, without a root.
        const float dx = box.transform.m[12] - setup_.eye.x;
        const float dy = box.transform.m[13] - setup_.eye.y;
        const float dz = box.transform.m[14] - setup_.eye.z;
        return dx * dx + dy * dy + dz * dz;
    };
    // Drawing near boxes first lets the depth test reject hidden fragments behind them. Equal
    // distances keep the order given.
    std::stable_sort(setup_.boxes.begin(), setup_.boxes.end(),
                     [&](const Box& a, const Box& b) { return distance(a) < distance(b); });

    if (!makeProgram(depthProgram_, kVertex, kDepthFragment, "#define DEPTH_ONLY\n") ||
        !makeProgram(litProgram_, kVertex, kLitFragment, "#define SHADOWS 1\n") ||
        !makeProgram(unshadowedProgram_, kVertex, kLitFragment, "#define SHADOWS 0\n")) {
        return false;
    }
    // The shader wants the unit vector towards the sun, the reverse of the light's travel: light
    // going (0, -2, 0) gives (0, 1, 0).
    engine::Vec3 toSun(-setup_.lightDirection.x, -setup_.lightDirection.y, -setup_.lightDirection.z);
    toSun.normalize();
    for (Program* program : {&litProgram_, &unshadowedProgram_}) {
        // glUniform calls write to the program in use, and the values stay with it, so these are
        // set once and not per frame.
        glUseProgram(program->id);
        glUniform3f(glGetUniformLocation(program->id, "u_toSun"), toSun.x, toSun.y, toSun.z);
        glUniform3f(glGetUniformLocation(program->id, "u_sunColour"), setup_.sunColour.x, setup_.sunColour.y,
                    setup_.sunColour.z);
        glUniform3f(glGetUniformLocation(program->id, "u_ambient"), setup_.ambient.x, setup_.ambient.y,
                    setup_.ambient.z);
    }
    glUseProgram(litProgram_.id);
    // A sampler takes the number of a texture unit, not a texture's id; draw binds the depth map
    // to that same unit.
    glUniform1i(glGetUniformLocation(litProgram_.id, "u_shadowMap"), static_cast<GLint>(kShadowUnit));
    glUniformMatrix4fv(glGetUniformLocation(litProgram_.id, "u_lightViewProjection"), 1, GL_FALSE,
                       setup_.lightViewProjection.m);
    // Scales how much a shadow takes from the sun: with 6 of 9 taps lit and an intensity of 0.5,
    // the factor is 1 - (1/3) * 0.5, about 0.83.
    glUniform1f(glGetUniformLocation(litProgram_.id, "u_shadowIntensity"), setup_.shadowIntensity);
    glUseProgram(0);

    std::vector<float> cubeVertices;
    std::vector<std::uint16_t> cubeIndices;
    cube(cubeVertices, cubeIndices);
    const float s = setup_.groundHalfSize;
    // Two triangles without indices, counter-clockwise seen from above, so the ground is culled
    // when viewed from below.
    const float groundVertices[] = {
        -s, 0, -s, 0, 1, 0, 0, 0, -s, 0, s, 0, 1, 0, 0, 1, s, 0, s,  0, 1, 0, 1, 1,
        -s, 0, -s, 0, 1, 0, 0, 0, s,  0, s, 0, 1, 0, 1, 1, s, 0, -s, 0, 1, 0, 1, 0,
    };
    glGenVertexArrays(2, vertexArrays_);
    glGenBuffers(3, buffers_);
    // Position, normal and texture coordinate take 32 bytes. The last two floats are stepped over,
    // as no attribute reads them.
    const GLsizei stride = 8 * sizeof(float);
    for (int mesh = 0; mesh < 2; ++mesh) {
        glBindVertexArray(vertexArrays_[mesh]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[mesh == 0 ? 0 : 2]);
        if (mesh == 0) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cubeVertices.size() * sizeof(float)),
                         cubeVertices.data(), GL_STATIC_DRAW);
            // The vertex array records this binding, so it must be bound already; drawScene then
            // binds only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cubeIndices.size() * sizeof(std::uint16_t)),
                         cubeIndices.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ARRAY_BUFFER, sizeof groundVertices, groundVertices, GL_STATIC_DRAW);
        }
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    glBindVertexArray(0);

    // The depth map: 16 bits, compared by the sampler with linear filtering.
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A tap counts as lit when its depth is at most the stored one, that is, when nothing nearer
    // the sun covers it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    // A new frame buffer draws to its first colour attachment. There is none here, so both buffers
    // are turned off before the completeness check.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The window's frame buffer is bound again before the status is tested, so a failure does not
    // leave this one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "raw pass: the depth map's frame buffer is incomplete";
        return false;
    }
    return true;
}

// Draws the boxes, then the ground, with the given program and view. It leaves its program and
// vertex array bound; draw unbinds them at the end.
void VxRawScene::drawScene(const Program& program, const engine::Mat4& viewProjection)
{
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(vertexArrays_[0]);
    for (const Box& box : setup_.boxes) {
        glUniformMatrix4fv(program.model, 1, GL_FALSE, box.transform.m);
        if (program.colour >= 0) {
            glUniform4f(program.colour, box.colour.x, box.colour.y, box.colour.z, box.colour.w);
        }
        // Six faces of two triangles make 36 indices; the null pointer is offset 0 in the recorded
        // index buffer.
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    glUniformMatrix4fv(program.model, 1, GL_FALSE, setup_.groundTransform.m);
    if (program.colour >= 0) {
        const engine::Vec4& colour = setup_.groundColour;
        glUniform4f(program.colour, colour.x, colour.y, colour.z, colour.w);
    }
    glBindVertexArray(vertexArrays_[1]);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
}

void VxRawScene::draw(bool shadows)
{
    // Counts both passes of a frame: 100 boxes and the ground give 101 calls, or 202 with shadows.
    drawCalls_ = 0;
    glDisable(GL_BLEND);
    // The scissor test and the write masks also limit glClear, so they are set before the clears
    // below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // This must precede the lit pass, which samples the map it fills. The lit shader subtracts
        // 0.0015 from its depth before comparing, to keep surfaces from shadowing themselves.
        drawScene(depthProgram_, setup_.lightViewProjection);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The shadow pass left the viewport at the map's size, so it is set to the window's again.
    glViewport(0, 0, setup_.width, setup_.height);
    const engine::Vec4& background = setup_.background;
    glClearColor(background.x, background.y, background.z, background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Texture binding acts on the active unit, hence the switch to the shadow unit and back to
    // unit 0. Without shadows the unit is emptied, as that program has no sampler.
    glBindTexture(GL_TEXTURE_2D, shadows ? depthTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    drawScene(shadows ? litProgram_ : unshadowedProgram_, setup_.viewProjection);
    glBindVertexArray(0);
    glUseProgram(0);
}
