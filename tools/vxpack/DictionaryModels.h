#pragma once

#include "GameModels.h"

#include <string>
#include <vector>

// The models of a game in the dictionary form (what vxdump --dictionary
// prints): one JSON object per line, or one JSON array of such objects, each
// a model's dictionary merged with its connections dictionary. Every model
// is made through the class registry from its "className", read by its
// initWithDictionary and registered with the model store; then every model
// reads its connections by initConnectionsWithDictionary. As on loading, a
// model replaces one registered under its id that an earlier model made for
// itself. Throws
// std::runtime_error with a readable text (naming the model by its place in
// the file) for a file it cannot use: a JSON error, a value that is no
// object, array or string, dictionaries nested deeper than
// engine::__Dictionary::kMaxNestingDepth levels, an array of more than
// engine::__Array::kMaxCount elements, an unknown class, an "id" text that is
// no number from 1 to 4294967295, two models with one id, or two general
// settings models.
std::vector<GameModel> buildDictionaryModels(const std::string& path);
