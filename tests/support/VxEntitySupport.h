#pragma once

#include "support/KeyTableSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class VxModel;
class VxModelEntityAsset;

// The attributes every entity model has after "Name", in their order.
const std::vector<std::string>& entityAttributeNames();

// Those names followed by the names given (key tables of entity tests).
std::vector<std::string> withEntityAttributeNames(std::vector<std::string> names);

// The golden lines (describeAttributes) of an entity model named name whose
// own attributes give the lines own: "Name", the entity attributes, own.
std::vector<std::string> entityLines(const std::string& name, const std::vector<std::string>& own);

// One entry of a model record built by hand: under an attribute's name a
// map {"value": what write packs}; with field set, what write packs stands
// directly under the key (a model's own field such as "childrenPosMap").
struct VxRecordEntry {
    std::string key;
    VxPackWriter write;
    bool field = false;
};

// Gives the entity model override attributes, each (name, attribute class
// name), as a model file declares them (installs a key table for them).
void declareOverrides(const std::shared_ptr<VxModelEntityAsset>& entity,
                      const std::vector<std::pair<std::string, std::string>>& overrides);

// The record of the entries (key ids of the installed table), read by the
// model's unpackAttributes or, with connections set, unpackConnections.
void unpackRecord(VxModel& model, const std::vector<VxRecordEntry>& entries, bool connections = false);
