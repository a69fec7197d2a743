#pragma once

// Behaviour graphs for the tests of the graph nodes: node models under a
// scene model, their outputs linked to recording components (whose lines
// the record keeps, e.g. "Timeout receiveBool 1 In"), run in the scene's own
// container of a test owner with 1/60 s steps.

#include "ComponentFixture.h"
#include "components/VxComponent.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "models/screens/VxModelScene.h"
#include "support/VxModelSupport.h"
#include "support/VxTestSceneOwner.h"

#include <memory>
#include <string>
#include <vector>

class GraphTest : public ComponentTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override
    {
        ComponentTest::SetUp();
        scene = makeModel<VxModelScene>("Level");
    }
    void TearDown() override
    {
        owner.reset();
        ComponentTest::TearDown();
    }

    // A node model of class T in the scene.
    template <typename T>
    std::shared_ptr<T> node(const std::string& name)
    {
        std::shared_ptr<T> model = makeModel<T>(name);
        scene->addChild(model, true);
        return model;
    }

    // A recording component named name whose input ("In", or "F" for
    // numbers) the output of the model leads to.
    std::shared_ptr<VxTestComponentModel> listen(const std::shared_ptr<VxModel>& model, const std::string& output,
                                                 const std::string& name, bool number = false)
    {
        std::shared_ptr<VxTestComponentModel> recorder = child(scene, name);
        link(model, output, recorder, number ? "F" : "In");
        return recorder;
    }
    static void link(const std::shared_ptr<VxModel>& from, const std::string& output,
                     const std::shared_ptr<VxModel>& to, const std::string& input)
    {
        ASSERT_NE(from->attribute(output), nullptr) << output;
        ASSERT_NE(to->attribute(input), nullptr) << input;
        from->attribute(output)->connect(to->attribute(input), true);
    }

    template <typename Attribute, typename Value>
    static void set(const std::shared_ptr<VxModel>& model, const std::string& name, Value value)
    {
        auto* attribute = dynamic_cast<Attribute*>(model->attribute(name));
        ASSERT_NE(attribute, nullptr) << name;
        attribute->setValue(value, true);
    }
    static void setText(const std::shared_ptr<VxModel>& model, const std::string& name, const std::string& text)
    {
        set<VxAttributeString>(model, name, text);
    }

    // The running container of the scene; initialised and started when
    // asked; the record is emptied.
    VxTestSceneOwner& run(bool initialise = true)
    {
        owner = std::make_unique<VxTestSceneOwner>(scene);
        if (initialise) {
            owner->initComponents();
            owner->startComponents();
        }
        takeRecord();
        return *owner;
    }
    VxComponent* component(const std::shared_ptr<VxModel>& model) const { return owner->componentForModel(model); }

    // Sends a signal to a node's input as a linked node would.
    template <typename Value>
    void signal(const std::shared_ptr<VxModel>& model, const std::string& input, Value value)
    {
        VxComponent* target = component(model);
        ASSERT_NE(target, nullptr);
        deliver(target, model->attribute(input), value);
    }
    static void deliver(VxComponent* target, VxBaseAttribute* port, bool value)
    {
        target->receiveBool(nullptr, port, value);
    }
    static void deliver(VxComponent* target, VxBaseAttribute* port, float value)
    {
        target->receiveFloat(nullptr, port, value);
    }
    static void deliver(VxComponent* target, VxBaseAttribute* port, VxEntityCc* value)
    {
        target->receiveEntity(nullptr, port, value);
    }

    // Runs steps updates; the record of each, one line list per update.
    std::vector<std::vector<std::string>> steps(int count, float dt = kStep)
    {
        std::vector<std::vector<std::string>> updates;
        for (int index = 0; index < count; ++index) {
            owner->update(dt);
            updates.push_back(signals());
        }
        return updates;
    }
    // The record so far without the recorders' own update lines, emptied.
    static std::vector<std::string> signals()
    {
        std::vector<std::string> lines;
        for (const std::string& line : takeRecord()) {
            if (line.find(" update ") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // The 1-based numbers of the updates whose record is not empty.
    static std::vector<int> busyUpdates(const std::vector<std::vector<std::string>>& updates)
    {
        std::vector<int> numbers;
        for (std::size_t index = 0; index < updates.size(); ++index) {
            if (!updates[index].empty()) {
                numbers.push_back(static_cast<int>(index) + 1);
            }
        }
        return numbers;
    }

    std::shared_ptr<VxModelScene> scene;
    std::unique_ptr<VxTestSceneOwner> owner;
};
