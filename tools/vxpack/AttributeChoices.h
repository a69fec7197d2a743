#pragma once

#include <string>
#include <vector>

class VxModel;

// The texts a choice attribute of a model takes where the player acts on
// them (a button's "Action", a linker's "Type", ...), in the order the tools'
// page lists them; empty for an attribute whose text the player reads as it
// is (a name, an id) or that is no such choice.
const std::vector<std::string>& attributeChoices(const VxModel& model, const std::string& attribute);

// One warning line for every choice attribute of the model whose text is
// neither empty nor one of its choices, naming the model (its id and class),
// the attribute and the text; empty when there is none.
std::string unknownChoices(const VxModel& model);

// The texts, each in double quotes, separated by commas.
std::string choiceList(const std::vector<std::string>& texts);
