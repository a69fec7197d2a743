/*
 * Builds shader programs in an offscreen GL context and checks how program, program state and
 * cache work together. A program is compiled and linked from two sources plus optional defines, a
 * state collects values by uniform name, and apply() sends them to GL. Uniform values are read
 * back from GL itself rather than from the engine's objects, so conversions and clipping show as
 * the shader would see them. Failed builds are expected to return null.
 */
#include "engine/base/Log.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "support/OffscreenGLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every uniform feeds the output, and the arrays are summed in full, so that the GLSL compiler has
// no reason to drop one or shorten an array.
const char* const kVertex = R"(#version 330 core
in vec4 a_position;
in vec3 a_normal;
in vec4 a_blendWeight;
uniform mat4 CC_MVPMatrix;
uniform float scale;
uniform int count;
uniform bool enabled;
uniform float weights[4];
uniform vec3 lights[3];
out vec4 v_colour;
void main()
{
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) sum += weights[i];
    vec3 light = lights[0] + lights[1] + lights[2];
    v_colour = vec4(light * sum * scale * float(count) * (enabled ? 1.0 : 0.5), 1.0) + a_blendWeight;
    gl_Position = CC_MVPMatrix * a_position * scale + vec4(a_normal, 0.0);
}
)";

// All three samplers are multiplied into the result to keep them active. tint exists only with
// WITH_TINT, so one source gives a program with that uniform or one without it.
const char* const kFragment = R"(#version 330 core
in vec4 v_colour;
uniform sampler2D CC_Texture0;
uniform sampler2D shadowMap;
uniform sampler2D detail;
#ifdef WITH_TINT
uniform vec4 tint;
#endif
out vec4 fragColor;
void main()
{
    fragColor = v_colour * texture(CC_Texture0, vec2(0.5)) * texture(shadowMap, vec2(0.5)) * texture(detail, vec2(0.5));
#ifdef WITH_TINT
    fragColor *= tint;
#endif
}
)";

// Asks GL for the value stored in the program, which need not be in use. The name may be an array
// element such as weights[3]. For a name GL does not know the location is -1, the query fails and
// the -1 set beforehand is returned.
float floatUniform(const GLProgram* program, const char* name)
{
    float value = -1.0f;
    glGetUniformfv(program->getProgram(), glGetUniformLocation(program->getProgram(), name), &value);
    return value;
}

// Serves int, bool and sampler uniforms; a sampler's value is the number of its texture unit.
int intUniform(const GLProgram* program, const char* name)
{
    int value = -1;
    glGetUniformiv(program->getProgram(), glGetUniformLocation(program->getProgram(), name), &value);
    return value;
}

class ProgramGLTest : public testsupport::OffscreenGLTest {};

// Filled by keepLine(), which as a plain function can capture nothing. It outlives a single test,
// so a test empties it before use.
std::vector<std::string> s_lines;

void keepLine(const char* text)
{
    s_lines.push_back(text);
}

} // namespace

TEST_F(ProgramGLTest, ProgramsGetTheEngineAttributeSlotsAndTheCompileTimeHeader)
{
    GLProgram* plain = GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(plain, nullptr);
    // The shader gives no layout, so slots 0, 6 and 7 come from the engine and not from the
    // linker's choice.
    EXPECT_EQ(plain->getAttribLocation("a_position"), 0);
    EXPECT_EQ(plain->getAttribLocation("a_normal"), 6);
    EXPECT_EQ(plain->getAttribLocation("a_blendWeight"), 7);
    EXPECT_EQ(plain->getUniformLocation("tint"), -1);
    EXPECT_NE(plain->getUniformLocation("scale"), -1);
    // An array is found under its bare name, with its length and element type: 3 and GL_FLOAT_VEC3
    // for lights.
    ASSERT_NE(plain->getUniform("lights"), nullptr);
    EXPECT_EQ(plain->getUniform("lights")->size, 3);
    EXPECT_EQ(plain->getUniform("lights")->type, static_cast<unsigned int>(GL_FLOAT_VEC3));

    GLProgram* tinted = GLProgram::createWithByteArrays(kVertex, kFragment, "#define WITH_TINT\n");
    ASSERT_NE(tinted, nullptr);
    EXPECT_NE(tinted->getUniformLocation("tint"), -1);

    // A source that does not compile and a null source both end in nullptr, not in a half-built
    // program.
    EXPECT_EQ(GLProgram::createWithByteArrays(kVertex, "#version 330 core\nvoid main() { nonsense; }"), nullptr);
    EXPECT_EQ(GLProgram::createWithByteArrays(nullptr, kFragment), nullptr);
}

TEST_F(ProgramGLTest, ASourceThatDoesNotCompileOrAProgramThatDoesNotLinkIsAnError)
{
    s_lines.clear();
    setLogSink(keepLine);
    EXPECT_EQ(GLProgram::createWithByteArrays(kVertex, "void main() { nonsense; }"), nullptr);
    // A function declared and called, defined nowhere.
    EXPECT_EQ(GLProgram::createWithByteArrays(
                  kVertex, "vec4 helper();\nout vec4 fragColor;\nvoid main() { fragColor = helper(); }"),
              nullptr);
    // Taken off before the assertions, since a failing ASSERT_EQ returns at once and would leave
    // the sink in place for later tests.
    setLogSink(nullptr);
    ASSERT_EQ(s_lines.size(), 2u);
    // rfind with position 0 matches only at the start; the text after the prefix is left
    // unchecked, as the wording of GL messages differs between drivers.
    EXPECT_EQ(s_lines[0].rfind("E: [GLProgram] fragment shader does not compile: ", 0), 0u) << s_lines[0];
    EXPECT_EQ(s_lines[1].rfind("E: [GLProgram] program does not link: ", 0), 0u) << s_lines[1];
}

// Values are converted to the declared type: int 3 arrives as 3.0 and 2.9 is cut to 2. Of the five
// weights the four declared ones are used, so weights[3] is 3.5 and 4.5 is dropped.
TEST_F(ProgramGLTest, StatesSendValuesAsTheUniformsAreDeclared)
{
    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    state->setUniformInt("scale", 3);        // float uniform, int value
    state->setUniformFloat("count", 2.9f);   // int uniform, float value
    state->setUniformInt("enabled", 1);      // bool uniform
    state->setUniformFloat("unknown", 1.0f); // not in the program: ignored
    const float weights[5] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
    state->setUniformFloatv("weights", 5, weights); // one more than declared
    const Vec3 lights[2] = {Vec3(1, 2, 3), Vec3(4, 5, 6)};
    state->setUniformVec3v("lights", 2, lights);
    int calls = 0;
    state->setUniformCallback("tint", [&calls](GLProgram*, const GLProgram::Uniform*) { ++calls; }); // optimised away
    // A callback takes the place of a value: it runs at each apply and sets the uniform itself,
    // here to unit 6.
    state->setUniformCallback("detail", [&calls](GLProgram* p, const GLProgram::Uniform* uniform) {
        ++calls;
        p->setUniformLocationWith1i(uniform->location, 6);
    });
    state->apply(Mat4::IDENTITY, Mat4::IDENTITY);
    state->apply(Mat4::IDENTITY, Mat4::IDENTITY);

    EXPECT_FLOAT_EQ(floatUniform(program, "scale"), 3.0f);
    EXPECT_EQ(intUniform(program, "count"), 2);
    EXPECT_EQ(intUniform(program, "enabled"), 1);
    EXPECT_FLOAT_EQ(floatUniform(program, "weights[3]"), 3.5f);
    float light[3] = {};
    glGetUniformfv(program->getProgram(), glGetUniformLocation(program->getProgram(), "lights[1]"), light);
    EXPECT_FLOAT_EQ(light[2], 6.0f);
    // Two applies call the detail callback once each; the one for tint adds nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(intUniform(program, "detail"), 6);
}

TEST_F(ProgramGLTest, TexturesGoOnUnitsOfTheirOwn)
{
    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(program, nullptr);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    GLProgramState* state = GLProgramState::create(program);
    // CC_Texture0 takes unit 0, shadowMap is given 1, and detail skips that one and takes 2.
    // Moving shadowMap to 4 afterwards leaves detail on 2.
    state->setUniformTexture("CC_Texture0", texture);
    state->setUniformTexture("shadowMap", texture->getName(), 1); // a given unit …
    state->setUniformTexture("detail", texture);                  // … is not handed out again
    state->setUniformTexture("shadowMap", texture->getName(), 4); // and may change
    texture->release();                                           // the state holds it
    state->apply(Mat4::IDENTITY, Mat4::IDENTITY);

    EXPECT_EQ(intUniform(program, "CC_Texture0"), 0);
    EXPECT_EQ(intUniform(program, "shadowMap"), 4);
    EXPECT_EQ(intUniform(program, "detail"), 2);
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE4}) {
        GLint bound = -1;
        // GL keeps a texture binding per unit and answers for the active one, so the unit is
        // selected before asking.
        glActiveTexture(unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned int>(bound), texture->getName()) << unit - GL_TEXTURE0;
    }
    // The active unit stays set in the context, so unit 0 is selected again for whatever runs
    // next.
    glActiveTexture(GL_TEXTURE0);
}

// A thousand meshes drawn alike hold their values once: states whose values are equal share one list, a
// callback counting as equal only when set with the same identity; a change to one state leaves the others.
TEST_F(ProgramGLTest, StatesOfEqualValuesShareThemUntilOneChanges)
{
    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(program, nullptr);
    int calls = 0;
    const auto detail = [&calls](GLProgram*, const GLProgram::Uniform*) { ++calls; };
    // Callbacks cannot be compared by content, so the identity stands for them: two states made
    // with &calls match, while one made with nullptr does not match them.
    const auto made = [&](const void* identity) {
        GLProgramState* state = GLProgramState::create(program);
        state->setUniformFloat("scale", 3.0f);
        state->setUniformInt("count", 2);
        state->setUniformCallback("detail", detail, identity);
        return state;
    };
    GLProgramState* first = made(&calls);
    GLProgramState* second = made(&calls);
    GLProgramState* unnamed = made(nullptr);
    // Held here so that the list stays alive and its address cannot be reused, which keeps the
    // pointer comparisons below meaningful.
    const std::shared_ptr<const GLProgramState::Values> shared = first->getSnapshot();
    EXPECT_EQ(second->getSnapshot(), shared);
    EXPECT_NE(unnamed->getSnapshot(), shared);

    second->setUniformFloat("scale", 4.0f);
    EXPECT_NE(second->getSnapshot(), shared);
    EXPECT_EQ(first->getSnapshot(), shared);
    // Both states drive the same program, so each apply overwrites what the other sent: first 4.0,
    // then 3.0.
    second->apply(Mat4::IDENTITY, Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(floatUniform(program, "scale"), 4.0f);
    first->apply(Mat4::IDENTITY, Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(floatUniform(program, "scale"), 3.0f);
    EXPECT_EQ(calls, 2);
    // Equal again: shared again.
    second->setUniformFloat("scale", 3.0f);
    // With equal values again, second returns to the very same list and not merely to a copy with
    // equal contents.
    EXPECT_EQ(second->getSnapshot(), shared);
}

TEST_F(ProgramGLTest, TheCacheMakesTheBuiltInProgramsOnce)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const char* name : {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
                             GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, GLProgram::SHADER_NAME_POSITION_COLOR}) {
        GLProgram* program = cache->getGLProgram(name);
        ASSERT_NE(program, nullptr) << name;
        // The same pointer the second time shows that the program is kept and not built again.
        EXPECT_EQ(cache->getGLProgram(name), program);
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2) << name;
    }
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR)->getUniformLocation("u_color"), -1);
    // This name is unknown until a program is added under it.
    EXPECT_EQ(cache->getGLProgram("MaterialDefault"), nullptr);

    GLProgram* own = GLProgram::createWithByteArrays(kVertex, kFragment);
    cache->addGLProgram(own, "MaterialDefault");
    EXPECT_EQ(cache->getGLProgram("MaterialDefault"), own);
    // getOrCreateWithGLProgram() gives the same state for the same program, so its callers share
    // one set of values; create() makes a separate state.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(own), GLProgramState::getOrCreateWithGLProgram(own));
    EXPECT_NE(GLProgramState::create(own), GLProgramState::getOrCreateWithGLProgram(own));
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("nothing"), nullptr);
}

TEST_F(ProgramGLTest, AShaderFileWithoutVersionTakesItsHeaderAndLightArrays)
{
    // As shader files are written: no version line; the header decides what is compiled.
    const char* const vertex = R"(in vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform int lightCount;
uniform vec3 lightPosition[7];
out vec3 v_light;
void main()
{
    v_light = vec3(0.0);
    for (int i = 0; i < lightCount; ++i) v_light += lightPosition[i];
    gl_Position = CC_MVPMatrix * a_position;
}
)";
    // shadowMapTexture exists only if VX_PCF_SHADOWS reaches the compiler, so finding it proves
    // that the defines were put into a source without a version line.
    const char* const fragment = R"(in vec3 v_light;
out vec4 fragColor;
#ifdef VX_PCF_SHADOWS
uniform sampler2DShadow shadowMapTexture;
#endif
void main()
{
    fragColor = vec4(v_light, 1.0);
#ifdef VX_PCF_SHADOWS
    fragColor *= texture(shadowMapTexture, vec3(0.5));
#endif
}
)";
    GLProgram* program = GLProgram::createWithByteArrays(vertex, fragment, "#define VX_PCF_SHADOWS\n");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program->getUniform("shadowMapTexture"), nullptr);
    EXPECT_EQ(program->getUniform("lightPosition")->size, 7);

    GLProgramState* state = GLProgramState::create(program);
    state->setUniformFloat("lightCount", 7.0f);     // a float into an int uniform
    state->setUniformFloat("lightIntensity", 2.0f); // not used by this program
    Vec3 positions[7];
    for (int i = 0; i < 7; ++i) {
        // Every element gets its own x and y, element 3 being (3, 30, -1), so a shifted or
        // shortened upload shows.
        positions[i] = Vec3(static_cast<float>(i), 10.0f * i, -1.0f);
    }
    state->setUniformVec3v("lightPosition", 7, positions);
    // glGetError returns one recorded error per call, so earlier ones are drained first; an error
    // found after apply() was then caused by it.
    while (glGetError() != GL_NO_ERROR) {
    }
    state->apply(Mat4::IDENTITY, Mat4::IDENTITY);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(intUniform(program, "lightCount"), 7);
    // First, middle and last element, to catch an upload that sends just the head of the array.
    for (int i : {0, 3, 6}) {
        const std::string name = "lightPosition[" + std::to_string(i) + "]";
        float value[3] = {};
        glGetUniformfv(program->getProgram(), glGetUniformLocation(program->getProgram(), name.c_str()), value);
        EXPECT_FLOAT_EQ(value[0], static_cast<float>(i)) << name;
        EXPECT_FLOAT_EQ(value[1], 10.0f * i) << name;
        EXPECT_FLOAT_EQ(value[2], -1.0f) << name;
    }
}
