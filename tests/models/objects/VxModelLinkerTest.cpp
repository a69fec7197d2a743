/*
 * Tests linkers, models that join two objects, and the search linkersOf, which lists the linkers
 * attached to an object either directly or along the whole chain. The fixture builds small graphs
 * of named objects, and results are compared as sets of linker names, so their order does not
 * matter. The graphs include a chain, a closed ring, a linker with an empty end and a chain long
 * enough to strain a recursive walk.
 */
#include "models/objects/VxModelLinker.h"
#include "core/VxModelController.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/objects/VxModelObject.h"
#include "support/VxAttributeDescription.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Object = std::shared_ptr<VxModelObject>;
using Linker = std::shared_ptr<VxModelLinker>;

class VxModelLinkerTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }

    Object object(const std::string& name)
    {
        auto made = std::static_pointer_cast<VxModelObject>(createVxModelObject());
        made->setName(name);
        // The tables below refer to objects by name, so a second object with the same name would
        // replace the first in this map.
        objects[name] = made;
        return made;
    }
    Linker link(const std::string& name, const Object& a, const Object& b)
    {
        auto made = std::static_pointer_cast<VxModelLinker>(createVxModelLinker());
        made->setName(name);
        static_cast<VxAttributeObject*>(made->attribute("Object A"))->setValue(a, true);
        static_cast<VxAttributeObject*>(made->attribute("Object B"))->setValue(b, true);
        // Callers may drop the returned pointer, so the fixture holds one for each linker to keep
        // it alive until the test ends.
        linkers.push_back(made);
        return made;
    }
    static std::set<std::string> names(const std::vector<Linker>& found)
    {
        std::set<std::string> listed;
        for (const Linker& linker : found) {
            // A set alone would hide a linker reported twice, so a failed insert is reported. It
            // follows that the linkers in one result need distinct names.
            EXPECT_TRUE(listed.insert(linker->name()).second) << linker->name() << " listed twice";
        }
        return listed;
    }

    std::map<std::string, Object> objects;
    std::vector<Linker> linkers;
};

} // namespace

TEST_F(VxModelLinkerTest, FreshLinker)
{
    auto linker = std::static_pointer_cast<VxModelLinker>(createVxModelLinker());
    EXPECT_EQ(describeAttributes(*linker), (std::vector<std::string>{
                                               "Name: VxAttributeString = \"\"",
                                               "Object A: VxAttributeObject",
                                               "Object B: VxAttributeObject",
                                               "Speed: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
                                               "Torque: VxAttributeFloat = 200 in [-3.40282e+38, 3.40282e+38]",
                                               "Button Activated: VxAttributeBool = false",
                                           }));
    EXPECT_EQ(linker->objectA(), nullptr);
    EXPECT_EQ(linker->objectB(), nullptr);
    EXPECT_EQ(linker->torque(), 200.0f);
    EXPECT_TRUE(linker->isKindOf(VxModel::staticTypeHash()));
    EXPECT_FALSE(linker->isKindOf(VxModelCompound::staticTypeHash()));
}

TEST_F(VxModelLinkerTest, LinkersOfAnObjectDirectlyAndThroughTheChain)
{
    Object p = object("P"), q = object("Q"), r = object("R"), s = object("S"), alone = object("Alone");
    link("L1", p, q);
    link("L2", q, r);
    // A reference that is no linker's is skipped.
    auto other = VxTestModel::create("Other");
    new VxAttributeObject("Target", other.get());
    // P is now referred to by a model that is not a linker. That model has to stay in scope while
    // the tables run, or the reference would be gone before the search.
    static_cast<VxAttributeObject*>(other->attribute("Target"))->setValue(p, true);

    struct Case {
        const char* object;
        bool recursive;
        std::set<std::string> expected;
    };
    // The graph is P -L1- Q -L2- R. R reaches L1 although it is the B end of L2, so the walk
    // crosses linkers from either end.
    const Case chain[] = {
        {"P", false, {"L1"}},      {"P", true, {"L1", "L2"}}, {"Q", false, {"L1", "L2"}},
        {"R", true, {"L1", "L2"}}, {"Alone", false, {}},      {"Alone", true, {}},
    };
    for (const Case& entry : chain) {
        SCOPED_TRACE(std::string(entry.object) + (entry.recursive ? " recursive" : " direct"));
        // operator[] creates a null entry for an unknown name, and linkersOf answers null with an
        // empty list, so a misspelt name would pass unnoticed in a row that expects nothing.
        EXPECT_EQ(names(VxModelLinker::linkersOf(objects[entry.object], entry.recursive)), entry.expected);
    }

    // Closing the ring ends the walk with every linker once; a linker with an
    // empty end is listed and leads nowhere from it.
    link("L3", r, p);
    link("L4", s, nullptr);
    const Case ring[] = {
        {"P", true, {"L1", "L2", "L3"}},
        {"R", false, {"L2", "L3"}},
        {"S", true, {"L4"}},
    };
    for (const Case& entry : ring) {
        SCOPED_TRACE(std::string(entry.object) + (entry.recursive ? " recursive" : " direct"));
        EXPECT_EQ(names(VxModelLinker::linkersOf(objects[entry.object], entry.recursive)), entry.expected);
    }
    EXPECT_TRUE(VxModelLinker::linkersOf(nullptr, true).empty());
}

TEST_F(VxModelLinkerTest, LongChainsNeedNoDeepCalls)
{
    const int count = 20000;
    Object previous = object("0");
    Object first = previous;
    for (int i = 1; i < count; ++i) {
        Object next = object(std::to_string(i));
        link("L" + std::to_string(i), previous, next);
        previous = next;
    }
    // 20000 objects in a row have 19999 linkers between them, and the walk has to collect them all
    // from one end. Nesting one call per link would go about that deep on the stack.
    EXPECT_EQ(VxModelLinker::linkersOf(first, true).size(), static_cast<std::size_t>(count - 1));
    EXPECT_EQ(VxModelLinker::linkersOf(previous, false).size(), 1u);
}

TEST_F(VxModelLinkerTest, CopiesReferToTheSameObjects)
{
    Object p = object("P"), q = object("Q");
    Linker original = link("L1", p, q);
    auto copy = std::static_pointer_cast<VxModelLinker>(original->clone(false, false));
    // Without the new name both linkers would be called L1 and names would report a duplicate.
    copy->setName("L1 copy");
    EXPECT_EQ(copy->objectA(), p);
    EXPECT_EQ(copy->objectB(), q);
    EXPECT_EQ(copy->torque(), 200.0f);
    // The copy's own attributes refer to Q as well, so a search from Q finds it beside the
    // original.
    EXPECT_EQ(names(VxModelLinker::linkersOf(q, false)), (std::set<std::string>{"L1", "L1 copy"}));
}
