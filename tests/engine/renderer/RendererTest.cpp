#include "engine/renderer/Renderer.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using engine::Camera;
using engine::CustomCommand;
using engine::Mat4;
using engine::Renderer;

TEST(Renderer, RunsTheQueueGroupsInOrder)
{
    // A camera at the origin looking down −z: the depth in view of a command at z is −z.
    Camera* camera = Camera::createPerspective(60, 1, 1, 1000);
    struct Queued {
        const char* name;
        float globalOrder;
        bool is3D;
        bool transparent;
        float z;
    };
    const Queued queued[] = {
        {"2d a", 0, false, true, 0},
        {"neg b", -1, false, true, 0},
        {"pos c", 2, false, true, 0},
        {"opaque 1", 0, true, false, -50},
        {"see-through near", 0, true, true, -10},
        {"2d d", 0, false, true, 0},
        {"see-through far", 0, true, true, -90},
        {"neg e", -1, false, true, 0},
        {"3d pos", 5, true, false, 0},
        {"opaque 2", 0, true, false, -5},
        {"pos f", 2, false, true, 0},
        {"3d neg", -5, true, false, 0},
        {"see-through middle", 0, true, true, -40},
    };
    std::vector<std::string> ran;
    std::vector<CustomCommand> commands(std::size(queued));
    Renderer renderer;
    Camera::setVisitingCamera(camera);
    for (size_t i = 0; i < commands.size(); ++i) {
        commands[i].init(queued[i].globalOrder, Mat4::createTranslation(0, 0, queued[i].z), 0);
        commands[i].set3D(queued[i].is3D);
        commands[i].setTransparent(queued[i].transparent);
        std::string name = queued[i].name;
        commands[i].func = [&ran, name] { ran.push_back(name); };
        renderer.addCommand(&commands[i]);
    }
    Camera::setVisitingCamera(nullptr);
    renderer.render();
    // Global Z < 0 by Z, opaque 3D in queue order, transparent 3D back to front, global Z 0, global Z > 0 by Z.
    EXPECT_EQ(ran, (std::vector<std::string>{"3d neg", "neg b", "neg e", "opaque 1", "opaque 2", "see-through far",
                                             "see-through middle", "see-through near", "2d a", "2d d", "pos c", "pos f",
                                             "3d pos"}));
    EXPECT_FLOAT_EQ(commands[4].getDepth(), 10.0f);

    // The queue is empty afterwards; commands queued while rendering wait for the next render.
    ran.clear();
    CustomCommand late;
    late.func = [&ran] { ran.push_back("late"); };
    commands[0].func = [&] {
        ran.push_back("a");
        renderer.addCommand(&late);
    };
    renderer.addCommand(&commands[0]);
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "late"}));
}

// Queues far longer than a few commands, with many equal keys, frame after
// frame (the second shorter than the first): back to front and by global Z,
// queue order among equals.
TEST(Renderer, OrdersLongQueuesStablyFrameAfterFrame)
{
    Camera* camera = Camera::createPerspective(60, 1, 1, 1000);
    Renderer renderer;
    for (const int count : {301, 77}) {
        std::vector<CustomCommand> commands(2 * static_cast<std::size_t>(count));
        std::vector<int> ran;
        // Expected: the transparent ones (odd) by falling depth, then those of global Z < 0 (even) by rising Z.
        std::vector<int> transparent;
        std::vector<int> negative;
        Camera::setVisitingCamera(camera);
        for (int i = 0; i < 2 * count; ++i) {
            CustomCommand& command = commands[static_cast<std::size_t>(i)];
            if (i % 2 == 1) {
                command.init(0.0f, Mat4::createTranslation(0, 0, -10.0f - static_cast<float>((i * 7) % 13)), 0);
                command.set3D(true);
                command.setTransparent(true);
                transparent.push_back(i);
            } else {
                command.init(-1.0f - static_cast<float>((i * 5) % 11));
                negative.push_back(i);
            }
            command.func = [&ran, i] { ran.push_back(i); };
            renderer.addCommand(&command);
        }
        Camera::setVisitingCamera(nullptr);
        renderer.render();
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](int a, int b) { return (a * 7) % 13 > (b * 7) % 13; });
        std::stable_sort(negative.begin(), negative.end(), [](int a, int b) { return (a * 5) % 11 > (b * 5) % 11; });
        std::vector<int> expected = negative;
        expected.insert(expected.end(), transparent.begin(), transparent.end());
        EXPECT_EQ(ran, expected) << count;
    }
}

TEST(Renderer, TwoDimensionalOnlyPutsEverythingInTheGlobalOrderQueue)
{
    std::vector<std::string> ran;
    CustomCommand flat;
    CustomCommand deep;
    CustomCommand deepQueuedLater;
    CustomCommand deepAtZero;
    CustomCommand flatAtZero;
    flat.init(1.0f);
    deepAtZero.init(0.0f);
    deepAtZero.set3D(true);
    flatAtZero.init(0.0f);
    deep.init(2.0f);
    deep.set3D(true);
    deepQueuedLater.init(-1.0f);
    deepQueuedLater.set3D(true);
    flat.func = [&ran] { ran.push_back("flat"); };
    deep.func = [&ran] { ran.push_back("deep"); };
    deepQueuedLater.func = [&ran] { ran.push_back("deep later"); };
    deepAtZero.func = [&ran] { ran.push_back("deep at zero"); };
    flatAtZero.func = [&ran] { ran.push_back("flat at zero"); };
    Renderer renderer;
    renderer.set2DOnly(true);
    renderer.addCommand(&deep);
    renderer.addCommand(&flat);
    renderer.addCommand(&flatAtZero);
    renderer.addCommand(&deepAtZero);
    renderer.set2DOnly(false);
    renderer.addCommand(&deepQueuedLater);
    renderer.render();
    // The 3D command at Z 0 queued while 2D only comes after the 2D one queued before it.
    EXPECT_EQ(ran, (std::vector<std::string>{"deep later", "flat at zero", "deep at zero", "flat", "deep"}));
}
