/*
 * Collects models in groups, one per class name and file index, and turns them into the bytes of a
 * key table and of two files per group. build() runs in a fixed order: it gathers the names the
 * models would write, gives each a line, installs the resulting table and then packs, so that the
 * ids inside the records match the lines of Keys.pack. The collected names and the installed table
 * are process-wide state from VxKeyTable, which a build replaces. The files it returns go to
 * writeLoose() or writePackage(), which need no writer object.
 */
#include "core/VxGameWriter.h"

#include "core/VxKeyTable.h"
#include "core/VxModel.h"
#include "core/VxModelLoadState.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeString.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

constexpr const char* kSettingsClass = "VxModelGeneralSettings";

// Line numbers count from 0, as key ids do.
struct FixedLine {
    const char* name;
    std::size_t line;
};

// The names the reader finds on these lines before it knows the table.
constexpr FixedLine kFixedLines[] = {{"value", 10}, {"Class Name", 33}, {"id", 42}, {"User ID", 50}};

// Joins one record per model back to back, with no count or separator added. Each record gets its
// own zone, declared before the context that uses it so that it is destroyed after it.
template <typename Pack>
std::string packRecords(const std::vector<std::shared_ptr<VxModel>>& models, Pack pack)
{
    msgpack::sbuffer buffer;
    for (const std::shared_ptr<VxModel>& model : models) {
        msgpack::zone zone;
        VxPackContext record(&zone);
        pack(*model, record);
        msgpack::pack(buffer, record.toObject());
    }
    return std::string(buffer.data(), buffer.size());
}

} // namespace

// A null model is ignored. The place of a class's first group in m_groups later decides where its
// files come in build().
void VxGameWriter::addModel(const std::shared_ptr<VxModel>& model, std::int32_t fileIndex)
{
    if (!model) {
        return;
    }
    const std::string className = model->className();
    for (Group& group : m_groups) {
        if (group.className == className && group.fileIndex == fileIndex) {
            group.models.push_back(model);
            return;
        }
    }
    m_groups.push_back(Group{className, fileIndex, {model}});
}

void VxGameWriter::addKeyName(const std::string& name)
{
    m_extraKeyNames.push_back(name);
}

// Runs collectKeys() on each model with the process-wide collecting flag on and takes a copy of
// the names before clearing them. Names left from an earlier collection are dropped first.
std::set<std::string> VxGameWriter::keyNamesOf(const std::vector<std::shared_ptr<VxModel>>& models)
{
    clearCollectedKeyNames();
    setCollectingKeys(true);
    try {
        for (const std::shared_ptr<VxModel>& model : models) {
            model->collectKeys();
        }
    } catch (...) {
        // Left on, the flag would make later packing record names instead of values.
        setCollectingKeys(false);
        throw;
    }
    setCollectingKeys(false);
    std::set<std::string> names = collectedKeyNames();
    clearCollectedKeyNames();
    return names;
}

// Ids run from 0 without gaps, and the fixed lines are not kept here: the names "a" and "id" get 0
// and 1. The table therefore differs from the one build() installs.
void VxGameWriter::installKeyNamesOf(const std::vector<std::shared_ptr<VxModel>>& models)
{
    VxKeyMap table;
    for (const std::string& name : keyNamesOf(models)) {
        table.emplace(name, static_cast<std::int32_t>(table.size()));
    }
    installKeyTable(table);
}

std::vector<std::string> VxGameWriter::keyLines(std::vector<std::string> names)
{
    std::set<std::string> unique(names.begin(), names.end());
    for (const FixedLine& fixed : kFixedLines) {
        // A fixed name that a model also writes would otherwise get a second line.
        unique.erase(fixed.name);
    }
    for (const std::string& name : unique) {
        // A line feed inside a name would split it in two and shift the id of each name after it.
        if (name.find('\n') != std::string::npos) {
            throw std::runtime_error("A key name holds a line break: " + name);
        }
    }
    std::vector<std::string> lines;
    // Kept apart from the text, because an empty string in `lines` can be a gap or a placed empty
    // name.
    std::vector<bool> taken;
    auto place = [&](std::size_t line, const std::string& name) {
        if (lines.size() <= line) {
            lines.resize(line + 1);
            taken.resize(line + 1, false);
        }
        lines[line] = name;
        taken[line] = true;
    };
    for (const FixedLine& fixed : kFixedLines) {
        place(fixed.line, fixed.name);
    }
    std::size_t next = 0;
    for (const std::string& name : unique) {
        while (next < taken.size() && taken[next]) {
            ++next;
        }
        place(next, name);
    }
    // Lines left empty read as the empty name (the first one) and as nothing.
    return lines;
}

// No line feed follows the last line, as the reader would number one more, empty line after it.
// XOR with the same stream undoes itself, so loadKeyTable() gets the text back with the same user
// id; byte 70 uses stream byte 6.
std::string VxGameWriter::scrambleKeys(const std::vector<std::string>& lines, const std::string& userId)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += lines[i];
    }
    std::uint8_t stream[64];
    makeKeyStream(userId, stream);
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) ^ stream[i % 64]);
    }
    return text;
}

// Takes the first settings model, in the order added, whose "User ID" is a string attribute;
// without one the text is empty.
std::string VxGameWriter::userId() const
{
    for (const Group& group : m_groups) {
        if (group.className != kSettingsClass) {
            continue;
        }
        for (const std::shared_ptr<VxModel>& model : group.models) {
            if (auto* text = dynamic_cast<VxAttributeString*>(model->attribute("User ID"))) {
                return text->value();
            }
        }
    }
    return std::string();
}

std::vector<VxGameWriter::File> VxGameWriter::build()
{
    std::vector<std::shared_ptr<VxModel>> models;
    for (const Group& group : m_groups) {
        models.insert(models.end(), group.models.begin(), group.models.end());
    }
    const std::set<std::string> written = keyNamesOf(models);
    std::vector<std::string> names(written.begin(), written.end());
    names.insert(names.end(), m_extraKeyNames.begin(), m_extraKeyNames.end());

    const std::vector<std::string> lines = keyLines(names);
    VxKeyMap table;
    // As the reader numbers them: a name keeps its first line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        table.emplace(lines[i], static_cast<std::int32_t>(i));
    }
    // Must come before packRecords(), which needs the ids of these very lines.
    installKeyTable(table);

    // The general settings first, then the classes as they came, each by index.
    std::vector<const Group*> ordered;
    // Without a settings group this first entry matches nothing and adds no file.
    std::vector<std::string> classOrder{kSettingsClass};
    for (const Group& group : m_groups) {
        if (std::find(classOrder.begin(), classOrder.end(), group.className) == classOrder.end()) {
            classOrder.push_back(group.className);
        }
    }
    for (const std::string& className : classOrder) {
        // The map sorts by file index. addModel() keeps one group per class and index, so emplace
        // drops none.
        std::map<std::int32_t, const Group*> byIndex;
        for (const Group& group : m_groups) {
            if (group.className == className) {
                byIndex.emplace(group.fileIndex, &group);
            }
        }
        for (const auto& entry : byIndex) {
            ordered.push_back(entry.second);
        }
    }

    std::vector<File> files;
    files.push_back(File{"Keys.pack", scrambleKeys(lines, userId())});
    for (const Group* group : ordered) {
        files.push_back(File{VxModelLoadState::modelFileName(group->className, group->fileIndex, false),
                             packRecords(group->models, [](VxModel& m, VxPackContext& c) { m.packAttributes(c); })});
    }
    for (const Group* group : ordered) {
        files.push_back(File{VxModelLoadState::modelFileName(group->className, group->fileIndex, true),
                             packRecords(group->models, [](VxModel& m, VxPackContext& c) { m.packConnections(c); })});
    }
    return files;
}

// Existing files of the same name are overwritten; others in the folder stay.
void VxGameWriter::writeLoose(const std::vector<File>& files, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (const File& file : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // them as well.
        if (!out.flush()) {
            throw std::runtime_error("Unable to write " + path.string());
        }
    }
}

// Settles the whole entry order before the folder or the archive is made, so an unknown name in
// `order` throws with nothing written. Entries are pointers into `files` and are compared by
// address.
void VxGameWriter::writePackage(const std::vector<File>& files, const std::string& path,
                                const std::vector<std::string>& order, VxArchiveWriter::Encryption encryption,
                                VxArchiveWriter::Compression compression, const std::string& password)
{
    std::vector<const File*> entries;
    for (const std::string& name : order) {
        auto found = std::find_if(files.begin(), files.end(), [&](const File& f) { return f.name == name; });
        if (found == files.end()) {
            throw std::runtime_error("No file to put into the package: " + name);
        }
        // A name repeated in `order` is packed once, at its first place.
        if (std::find(entries.begin(), entries.end(), &*found) == entries.end()) {
            entries.push_back(&*found);
        }
    }
    for (const File& file : files) {
        if (std::find(entries.begin(), entries.end(), &file) == entries.end()) {
            entries.push_back(&file);
        }
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, and then there is no folder to make.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    VxArchiveWriter writer(path, encryption, compression, password);
    for (const File* file : entries) {
        writer.addFile(file->name, file->bytes);
    }
    writer.close();
}
