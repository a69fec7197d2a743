#pragma once

#include "core/VxArchiveWriter.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class VxModel;

// Writes models as an exported game: the key table Keys.pack and the model
// files, each model packed by its own packing operations, either as loose
// files in a data folder or as the entries of a game package. For the
// project's tools and tests; the player never writes a game.
//
// The key table holds every name the models write, "id", "Class Name",
// "value" and "User ID" on their fixed lines (so that the general settings
// can be read before the table is known); it is scrambled with the general
// settings' "User ID". Building installs that table in the process: packing
// needs it.
class VxGameWriter {
public:
    struct File {
        std::string name;
        std::string bytes;
    };

    // Adds a model to the files of its class with that index (records in the
    // order the models are added).
    void addModel(const std::shared_ptr<VxModel>& model, std::int32_t fileIndex = 0);
    // A name the key table must hold besides those the models write.
    void addKeyName(const std::string& name);

    // Keys.pack, then the attributes files, then the connections files, each
    // kind with the general settings first and the other classes in the order
    // their first model was added, by rising index. Throws
    // std::runtime_error when a name cannot be a line of the key table.
    std::vector<File> build();

    // Every name the models write (their collectKeys).
    static std::set<std::string> keyNamesOf(const std::vector<std::shared_ptr<VxModel>>& models);
    // Installs a key table of every name the models write, numbered in name
    // order: enough to pack them.
    static void installKeyNamesOf(const std::vector<std::shared_ptr<VxModel>>& models);

    // The key text's lines: line i holds the name of key id i.
    static std::vector<std::string> keyLines(std::vector<std::string> names);
    // Keys.pack's bytes: the lines joined by line feeds, scrambled for the
    // "User ID" text.
    static std::string scrambleKeys(const std::vector<std::string>& lines, const std::string& userId);

    // Writes each file into the folder (made when missing).
    static void writeLoose(const std::vector<File>& files, const std::string& folder);
    // Writes the files into a package: first the names of `order`, in that
    // order, then the others in their own order. A name of `order` that is
    // no file throws std::runtime_error.
    static void writePackage(const std::vector<File>& files, const std::string& path,
                             const std::vector<std::string>& order, VxArchiveWriter::Encryption encryption,
                             VxArchiveWriter::Compression compression, const std::string& password);

private:
    struct Group {
        std::string className;
        std::int32_t fileIndex;
        std::vector<std::shared_ptr<VxModel>> models;
    };

    std::string userId() const;

    std::vector<Group> m_groups;
    std::vector<std::string> m_extraKeyNames;
};
