#include "engine/renderer/Renderer.h"
#include "engine/renderer/CustomCommand.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using engine::CustomCommand;
using engine::Renderer;

TEST(Renderer, RunsCommandsByGlobalOrderKeepingQueueOrderAmongEquals)
{
    struct Queued
    {
        const char* name;
        float globalOrder;
        bool is3D;
    };
    const Queued queued[] = {
        {"a", 0, false},  {"b", -1, false}, {"c", 2, false}, {"d", 0, false},
        {"e", -1, false}, {"m1", 5, true},  {"f", 2, false}, {"m2", -5, true},
    };
    std::vector<std::string> ran;
    std::vector<CustomCommand> commands(std::size(queued));
    Renderer renderer;
    for (size_t i = 0; i < commands.size(); ++i) {
        commands[i].init(queued[i].globalOrder);
        commands[i].set3D(queued[i].is3D);
        std::string name = queued[i].name;
        commands[i].func = [&ran, name] { ran.push_back(name); };
        renderer.addCommand(&commands[i]);
    }
    renderer.render();
    // Negative 2D first, then 3D in queue order, then the rest of the 2D queue.
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "e", "m1", "m2", "a", "d", "c", "f"}));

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

TEST(Renderer, TwoDimensionalOnlyPutsEverythingInTheGlobalOrderQueue)
{
    std::vector<std::string> ran;
    CustomCommand flat;
    CustomCommand deep;
    CustomCommand deepQueuedLater;
    flat.init(1.0f);
    deep.init(2.0f);
    deep.set3D(true);
    deepQueuedLater.init(-1.0f);
    deepQueuedLater.set3D(true);
    flat.func = [&ran] { ran.push_back("flat"); };
    deep.func = [&ran] { ran.push_back("deep"); };
    deepQueuedLater.func = [&ran] { ran.push_back("deep later"); };
    Renderer renderer;
    renderer.set2DOnly(true);
    renderer.addCommand(&deep);
    renderer.addCommand(&flat);
    renderer.set2DOnly(false);
    renderer.addCommand(&deepQueuedLater);
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"deep later", "flat", "deep"}));
}
