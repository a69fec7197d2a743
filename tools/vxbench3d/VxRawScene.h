#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <cstdint>
#include <string>
#include <vector>

// The benchmark's frame drawn by a minimal OpenGL program of its own, beside
// the player's in the same run: the yardstick of what the software
// rasterizer allows for the same pictures. It draws, in the current context's
// window, the same boxes (the poses and colours the player's scene ended
// with), a ground quad, and with shadows a 2048 x 2048 depth map of the sun
// (a depth-only program; the ground in it too) read at 3 x 3 compared taps
// by one lit program (the sun's Lambert light plus the ambient colour), one
// draw and one colour change per box, nearest boxes first, the ground last.
class VxRawScene {
public:
    struct Box {
        engine::Mat4 transform; // node to world, a cube of side 1 at the origin
        engine::Vec4 colour;    // 0..1
    };
    struct Setup {
        std::vector<Box> boxes;
        engine::Mat4 groundTransform; // node to world of the ground's quad
        float groundHalfSize = 20.0f; // the quad's plane y = 0, ±this around its origin
        engine::Vec4 groundColour;
        engine::Vec4 background;
        engine::Mat4 viewProjection;      // the camera's
        engine::Vec3 eye;                 // the camera's position (the boxes' order)
        engine::Mat4 lightViewProjection; // the sun's shadow camera
        engine::Vec3 lightDirection;      // where the sunlight travels
        engine::Vec3 sunColour;
        engine::Vec3 ambient;
        float shadowIntensity = 1.0f;
        int width = 1136;
        int height = 640;
    };

    VxRawScene() = default;
    VxRawScene(const VxRawScene&) = delete;
    VxRawScene& operator=(const VxRawScene&) = delete;
    ~VxRawScene();

    // Makes the programs, buffers and the depth map in the current context;
    // false (with the reason in error()) when one cannot be made.
    bool init(const Setup& setup);
    // Draws one frame into the window's frame buffer (not presented).
    void draw(bool shadows);
    // The draw calls of the last frame.
    unsigned drawCalls() const { return drawCalls_; }
    const std::string& error() const { return error_; }

    // A cube of side 1 centred on the origin: per face four vertices of
    // position, normal and texture coordinate (8 floats), two triangles
    // facing out (counter-clockwise).
    static void cube(std::vector<float>& vertices, std::vector<std::uint16_t>& indices);

private:
    struct Program {
        unsigned id = 0;
        int model = -1;
        int viewProjection = -1;
        int colour = -1;
    };
    bool makeProgram(Program& program, const char* vertex, const char* fragment, const std::string& header);
    void drawScene(const Program& program, const engine::Mat4& viewProjection);

    Setup setup_;
    Program depthProgram_;
    Program litProgram_;
    Program unshadowedProgram_;
    unsigned vertexArrays_[2] = {0, 0}; // cube, ground
    unsigned buffers_[3] = {0, 0, 0};   // cube vertices, cube indices, ground vertices
    unsigned depthTexture_ = 0;
    unsigned frameBuffer_ = 0;
    unsigned drawCalls_ = 0;
    std::string error_;
};
