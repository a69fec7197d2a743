// The start-up tables are filled while a program starts, before its entry
// runs: this test program, like the player, calls nothing to fill them. The
// tools fill them once more from their entries, which must change nothing.

#include "bindings/VxStartUpTables.h"

#include "components/VxComponent.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFactory.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentScript.h"
#include "script/VxScriptClassTable.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// What the tables make, as far as a program can see it.
struct Filled {
    std::map<std::string, VxModelCreator> modelClasses;
    std::vector<std::string> componentKinds;
    std::vector<std::string> attributeClasses;
    std::vector<const JSClass*> scriptClasses;
    std::size_t globalFunctions = 0;

    bool operator==(const Filled& other) const
    {
        return modelClasses == other.modelClasses && componentKinds == other.componentKinds &&
               attributeClasses == other.attributeClasses && scriptClasses == other.scriptClasses &&
               globalFunctions == other.globalFunctions;
    }
};

// One behaviour kind of each folder that registers its own.
const char* const kKindModels[] = {"VxModelComponentMove", "VxModelComponentPhysics3D", "VxModelComponentKeyButton",
                                   "VxModelComponentSpawner"};

Filled filledTables()
{
    Filled filled;
    const auto& factory = VxModelController::getInstance()->classFactory;
    filled.modelClasses.insert(factory.begin(), factory.end());
    for (const char* className : kKindModels) {
        const auto creator = factory.find(className);
        if (creator == factory.end()) {
            filled.componentKinds.push_back(std::string("no model class ") + className);
            continue;
        }
        std::unique_ptr<VxComponent> component(createComponent(modelKindCast<VxModelComponent>(creator->second())));
        filled.componentKinds.push_back(component ? typeid(*component).name() : "none");
    }
    auto owner = makeModel<VxModelComponentScript>("Script");
    for (const char* className : {"VxAttributeMesh", "VxAttributeEntity", "VxAttributeSprite"}) {
        VxBaseAttribute* attribute = createAttribute(className, className, owner.get());
        filled.attributeClasses.push_back(attribute != nullptr ? attribute->className() : "none");
    }
    for (int kind = 0; kind < static_cast<int>(VxNativeKind::kCount); ++kind) {
        filled.scriptClasses.push_back(VxScriptClassTable::jsClass(static_cast<VxNativeKind>(kind)));
    }
    filled.globalFunctions = VxScriptClassTable::globalFunctions().size();
    return filled;
}

} // namespace

TEST(VxStartUpTables, AreFilledBeforeTheProgramsEntryAndFillingThemAgainChangesNothing)
{
    VxModelController::getInstance()->clearAllModels();
    const Filled atStart = filledTables();
    EXPECT_EQ(atStart.modelClasses.size(), 135u);
    for (const std::string& kind : atStart.componentKinds) {
        EXPECT_NE(kind, typeid(VxComponent).name());
        EXPECT_NE(kind, "none");
    }
    EXPECT_EQ(atStart.attributeClasses,
              (std::vector<std::string>{"VxAttributeMesh", "VxAttributeEntity", "VxAttributeSprite"}));
    for (std::size_t kind = 0; kind < atStart.scriptClasses.size(); ++kind) {
        // Any entity is a kind of its own only for the classes that count as it.
        if (static_cast<VxNativeKind>(kind) != VxNativeKind::kAnyEntity) {
            EXPECT_NE(atStart.scriptClasses[kind], nullptr) << "native kind " << kind;
        }
    }
    EXPECT_EQ(atStart.globalFunctions, 2u);

    VxStartUpTables::registerAll();
    VxStartUpTables::registerAll();
    EXPECT_TRUE(filledTables() == atStart);
    VxModelController::getInstance()->clearAllModels();
}
