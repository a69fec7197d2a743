/*
 * A state component turns a list of names into pairs of flag ports, an input and an output, and
 * these tests check how the pairs follow the attribute list. They load names from a record, add
 * and detach single ports, and compare the result by name through pairsOf. A pair may lack a half
 * after ports are attached by hand, but clones and written records carry only complete ones. Ports
 * are passed as raw pointers: addAttribute takes ownership, and removeAttribute hands it back to
 * the test.
 */
#include "models/components/VxModelComponentState.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each test gets an empty model; load fills one from a record, pairsOf shows its pairs by name,
// and port makes single ports to attach.
class VxModelComponentStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        installStandardKeys({"states", "Self", "A", "B", "C", "D", "E", "O1", "O2"});
        model = std::static_pointer_cast<VxModelComponentState>(createVxModelComponentState());
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    void load(VxModelComponentState& target, const std::vector<std::string>& states)
    {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("states"));
            p.pack(states);
        });
        target.unpackAttributes(VxPackContext::fromObject(record.get()));
    }
    // The pairs by name; "-" for a missing half.
    static Pairs pairsOf(const VxModelComponentState& target)
    {
        Pairs pairs;
        // Either pointer of a pair can be null, so both are checked before the name is read.
        for (const VxModelComponentState::StatePorts& state : target.states()) {
            pairs.emplace_back(state.input ? state.input->name() : "-", state.output ? state.output->name() : "-");
        }
        return pairs;
    }
    // A detached flag port with that role.
    static std::unique_ptr<VxAttributeBool> port(const std::string& name, VxAttributeConnectionType role)
    {
        auto made = std::make_unique<VxAttributeBool>(name, nullptr);
        // The role is set before the port is handed over, so it is already known when addAttribute
        // looks for the port's place.
        made->setConnectionType(role, true);
        return made;
    }

    std::shared_ptr<VxModelComponentState> model;
};

// One row: the names to load, the pairs expected from them, and the whole attribute list in order,
// which would also reveal half a pair left behind by a refused name.
struct StatesCase {
    const char* what;
    std::vector<std::string> states;
    Pairs pairs;
    std::vector<std::string> attributes;
};

class VxModelComponentStateLoading : public VxModelComponentStateTest,
                                     public testing::WithParamInterface<StatesCase> {};

void PrintTo(const StatesCase& c, std::ostream* os)
{
    *os << c.what;
}

} // namespace

TEST_P(VxModelComponentStateLoading, AddsAPairPerFreeName)
{
    // Names that are taken are refused quietly; a throw here would mean that a duplicate is
    // treated as a malformed record.
    ASSERT_NO_THROW(load(*model, GetParam().states));
    EXPECT_EQ(pairsOf(*model), GetParam().pairs);
    EXPECT_EQ(attributeNames(*model), GetParam().attributes);
}

// Numbers come from the pairs present plus one. For "A", "A", "" the first makes A and O1, the
// second is refused and does not count, and the empty name becomes State2 with O2. A refusal
// covers the whole pair, so with "O2", "B" no input "B" remains even though only its output name
// is taken.
INSTANTIATE_TEST_SUITE_P(
    Rows, VxModelComponentStateLoading,
    testing::Values(StatesCase{"NamedAndNumbered",
                               {"A", ""},
                               {{"A", "O1"}, {"State2", "O2"}},
                               {"Name", "Self", "A", "O1", "State2", "O2"}},
                    StatesCase{"RepeatedName", {"A", "A"}, {{"A", "O1"}}, {"Name", "Self", "A", "O1"}},
                    StatesCase{"NumberingCountsOnlyAddedPairs",
                               {"A", "A", ""},
                               {{"A", "O1"}, {"State2", "O2"}},
                               {"Name", "Self", "A", "O1", "State2", "O2"}},
                    // "O1" as an input name would take the output's name.
                    StatesCase{"InputNamedLikeItsOutput", {"O1", "B"}, {{"B", "O1"}}, {"Name", "Self", "B", "O1"}},
                    // The second output would take the first input's name.
                    StatesCase{"OutputNameTaken", {"O2", "B"}, {{"O2", "O1"}}, {"Name", "Self", "O2", "O1"}},
                    StatesCase{"TakenByTheModel", {"Self", "Name"}, {}, {"Name", "Self"}}),
    [](const testing::TestParamInfo<StatesCase>& info) { return std::string(info.param.what); });

TEST_F(VxModelComponentStateTest, PortsAreFlagPairsAfterSelf)
{
    load(*model, {"A", ""});
    EXPECT_EQ(describeAttributes(*model), (std::vector<std::string>{
                                              "Name: VxAttributeString = \"State\"",
                                              "Self: VxAttribute role 2",
                                              "A: VxAttributeBool = false role 1",
                                              "O1: VxAttributeBool = false role 2",
                                              "State2: VxAttributeBool = false role 1",
                                              "O2: VxAttributeBool = false role 2",
                                          }));
    const VxModelComponentState::StatePorts added = model->addState("C");
    ASSERT_NE(added.input, nullptr);
    EXPECT_EQ(added.input, model->attribute("C"));
    // Two pairs exist already, so the third output is called "O3".
    EXPECT_EQ(added.output, model->attribute("O3"));
    // The name "C" is now taken, and a refusal is reported as a pair of null pointers.
    const VxModelComponentState::StatePorts refused = model->addState("C");
    EXPECT_EQ(refused.input, nullptr);
    EXPECT_EQ(refused.output, nullptr);
}

TEST_F(VxModelComponentStateTest, DetachingAHalfTakesItsPairOut)
{
    load(*model, {"A", "B"});
    // The test takes ownership before the port is detached, which works only because
    // removeAttribute does not delete it.
    std::unique_ptr<VxBaseAttribute> detached(model->attribute("O1"));
    model->removeAttribute(detached.get());
    // Losing the output removes the whole pair, while the input "A" stays behind as an ordinary
    // attribute.
    EXPECT_EQ(pairsOf(*model), (Pairs{{"B", "O2"}}));
    EXPECT_TRUE(model->hasAttribute("A"));
    // "A" belongs to no pair any more, so detaching it as well must leave the remaining pair
    // alone.
    std::unique_ptr<VxBaseAttribute> other(model->attribute("A"));
    model->removeAttribute(other.get());
    EXPECT_EQ(pairsOf(*model), (Pairs{{"B", "O2"}}));
}

TEST_F(VxModelComponentStateTest, AttachedPortsJoinByTheirPlaceInTheList)
{
    load(*model, {"A", "B"});
    // Name, Self, A, O1, B, O2: "C" goes in after O1, so after the pair of A.
    model->addAttribute(port("C", kConnectionInput).release(), 4);
    EXPECT_EQ(pairsOf(*model), (Pairs{{"A", "O1"}, {"C", "-"}, {"B", "O2"}}));
    // An output fills the first pair without one.
    model->addAttribute(port("OC", kConnectionOutput).release());
    EXPECT_EQ(pairsOf(*model), (Pairs{{"A", "O1"}, {"C", "OC"}, {"B", "O2"}}));
    // Before every input: a new first pair.
    model->addAttribute(port("Z", kConnectionInput).release(), 2);
    EXPECT_EQ(pairsOf(*model), (Pairs{{"Z", "-"}, {"A", "O1"}, {"C", "OC"}, {"B", "O2"}}));

    // Settings and ports of other classes are no states.
    model->addAttribute(port("Flag", kConnectionNone).release());
    // An input role alone is not enough: this port is a float, and only flag ports form states.
    // The model owns it once it is added.
    auto* number = new VxAttributeFloat("Number", nullptr);
    number->setConnectionType(kConnectionInput, true);
    model->addAttribute(number);
    EXPECT_EQ(pairsOf(*model), (Pairs{{"Z", "-"}, {"A", "O1"}, {"C", "OC"}, {"B", "O2"}}));
}

TEST_F(VxModelComponentStateTest, CopiesAndRecordsHoldOnlyCompletePairs)
{
    load(*model, {"A", "B"});
    model->addAttribute(port("C", kConnectionInput).release());
    model->addAttribute(port("D", kConnectionOutput).release());
    model->addAttribute(port("E", kConnectionOutput).release());
    // "C" opens a new pair and "D" fills it. "E" finds no pair without an output, so it stands
    // alone with a missing input.
    ASSERT_EQ(pairsOf(*model), (Pairs{{"A", "O1"}, {"B", "O2"}, {"C", "D"}, {"-", "E"}}));

    auto copy = std::static_pointer_cast<VxModelComponentState>(model->clone(false, false));
    EXPECT_EQ(pairsOf(*copy), (Pairs{{"A", "O1"}, {"B", "O2"}, {"C", "D"}}));
    // Both halves can be used without a null check, as the comparison above found only complete
    // pairs. The ports must belong to the copy and not point back to the source.
    for (const VxModelComponentState::StatePorts& state : copy->states()) {
        EXPECT_EQ(state.input->model(), copy.get());
        EXPECT_EQ(state.output->model(), copy.get());
    }

    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packAttributes(context);
    msgpack::object_handle written = reread(context.toObject());
    const VxPackContext record = VxPackContext::fromObject(written.get());
    std::vector<std::string> states;
    ASSERT_TRUE(record.get("states", states));
    // A record keeps just the input names, and the pair that has only "E" is left out.
    EXPECT_EQ(states, (std::vector<std::string>{"A", "B", "C"}));

    auto readBack = std::static_pointer_cast<VxModelComponentState>(createVxModelComponentState());
    readBack->unpackAttributes(record);
    // The output name "D" was not written, so reading numbers the third output afresh as "O3".
    EXPECT_EQ(pairsOf(*readBack), (Pairs{{"A", "O1"}, {"B", "O2"}, {"C", "O3"}}));
}

TEST_F(VxModelComponentStateTest, MalformedStatesAreTypeErrors)
{
    // The first case gives a string in place of the list, the second a list whose second element
    // is a number.
    const std::vector<VxPackWriter> cases = {
        [](auto& p) { p.pack(std::string("A")); },
        [](auto& p) {
            p.pack_array(2);
            p.pack(std::string("A"));
            p.pack(2);
        },
    };
    for (const VxPackWriter& writeStates : cases) {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("states"));
            writeStates(p);
        });
        EXPECT_THROW(model->unpackAttributes(VxPackContext::fromObject(record.get())), msgpack::type_error);
    }
    // The second case starts with the valid name "A", yet no state appears, so the whole list has
    // to be converted before the first pair is added.
    EXPECT_TRUE(model->states().empty());
}
