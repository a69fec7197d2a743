#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxModel;

// The models of a game description, made through the class registry and
// filled by their own reading operations from records built out of the
// description, then registered with the model store.
struct GameModel {
    std::shared_ptr<VxModel> model;
    std::int32_t fileIndex = 0;
};

// Builds every model of the description's "models" list: the attributes
// first (every model), then children and connections. Throws
// std::runtime_error with a readable text for a description it cannot use.
std::vector<GameModel> buildGameModels(const nlohmann::json& description);

// The model classes a description may name, sorted, one a line.
std::string modelClassList();

// The attributes a model of the class has when made, in its order, one a line:
// the name, its class and what a value is written as ("Position
// (VxAttributePoint): a list of two numbers"). Throws std::runtime_error for a class there is no model of.
std::string modelAttributeList(const std::string& className);
