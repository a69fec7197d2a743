#include "core/VxModelController.h"
#include "core/VxFieldKeys.h"

#include "core/VxArchivePrefetch.h"
#include "core/VxArchiveReader.h"
#include "core/VxDetachedBuild.h"
#include "core/VxKeyTable.h"
#include "core/VxLoadWorkers.h"
#include "core/VxLoadingStopped.h"
#include "core/VxLog.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxModelIdentity.h"
#include "core/VxModelLoadState.h"
#include "core/VxPackContext.h"
#include "core/VxPackRecordReader.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace {

// Which references a store change follows, by the referring attribute's
// exact class.
enum class VxFollowedReferences { kAdded, kRemoved };

// The attribute classes whose references the store follows, in the order
// they were registered.
struct VxFollowedAttribute {
    std::uint32_t typeHash;
    VxReferenceReader read;
    bool onRemoval;
};

std::vector<VxFollowedAttribute>& followedAttributes()
{
    static std::vector<VxFollowedAttribute> followed;
    return followed;
}

// The model the attribute refers to when the store follows its class's
// references on that change; empty for any other attribute.
std::shared_ptr<VxModel> followedReference(VxBaseAttribute* attribute, VxFollowedReferences change)
{
    const std::uint32_t hash = attribute->typeHash();
    for (const VxFollowedAttribute& followed : followedAttributes()) {
        if (followed.typeHash == hash) {
            return change == VxFollowedReferences::kAdded || followed.onRemoval ? followed.read(attribute) : nullptr;
        }
    }
    return nullptr;
}

} // namespace

VxModelController* VxModelController::getInstance()
{
    static VxModelController* instance = new VxModelController();
    return instance;
}

// Chunks whose records are taken, kept while loading for the next ones.
struct VxModelController::SpareChunks {
    ~SpareChunks();
    std::mutex mutex;
    std::vector<std::unique_ptr<AheadChunk>> chunks;
    // What the records read ahead hold at once for the loading thread (their
    // objects in the chunks' zones, the models whose making was refused), by
    // the estimate of AheadChunk::hold; at most kHeldAheadBytes.
    std::atomic<std::size_t> heldBytes{0};
};

VxModelController::VxModelController()
    : m_dataPath("data"), m_loadState(std::make_unique<VxModelLoadState>()),
      m_prefetch(std::make_unique<VxArchivePrefetch>()), m_workers(std::make_unique<VxLoadWorkers>()),
      m_spareChunks(std::make_unique<SpareChunks>())
{
}

VxModelController::~VxModelController()
{
    finishNextFile();
    m_workers->stop();
    m_prefetch->stop();
    m_archive.reset();
    clearAllModels();
}

void VxModelController::followReferences(std::uint32_t attributeTypeHash, VxReferenceReader read, bool onRemoval)
{
    for (const VxFollowedAttribute& followed : followedAttributes()) {
        if (followed.typeHash == attributeTypeHash) {
            return;
        }
    }
    followedAttributes().push_back(VxFollowedAttribute{attributeTypeHash, read, onRemoval});
}

void VxModelController::registerModelClass(const std::string& name, VxModelCreator creator)
{
    // A name that is present keeps its first creator.
    classFactory.emplace(name, creator);
}

std::shared_ptr<VxModel> VxModelController::createModelOfClass(const std::string& name) const
{
    const auto creator = classFactory.find(name);
    return creator != classFactory.end() ? creator->second() : nullptr;
}

void VxModelController::clearAllModels()
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    m_typeIndex.clear();
    m_secondaryIdMap.clear();
    VxModelIdMap models;
    models.swap(m_idMap);
    VxModelGeneralSettings::resetShared();
    lastError.clear();
    lastId = 0;
    m_freeIdCursor = 1;
    m_loadState->reset();
    releaseCycles(models);
    // Models nobody else holds die here, with the store already empty.
    models.clear();
    // The emptied slots serve the next loading, as the models' memory does:
    // grown again from nothing, they would be copied at every doubling, into
    // fresh pages each time.
    if (m_idMap.empty()) {
        m_idMap.swap(models);
    }
}

std::uint32_t VxModelController::takeNextId()
{
    if (VxDetachedBuild* build = VxDetachedBuild::current()) {
        return build->takeId();
    }
    constexpr std::uint32_t kLastId = 0xFFFFFFFFu;
    if (lastId != kLastId) {
        return ++lastId;
    }
    if (m_freeIdCursor == 1) {
        log("[VxModelController] the id counter is at 4294967295: new models take the lowest free ids");
    }
    // The ids below the cursor were taken when it passed them.
    while (m_freeIdCursor < kLastId && m_idMap.contains(m_freeIdCursor)) {
        ++m_freeIdCursor;
    }
    if (m_freeIdCursor == kLastId) {
        throw std::runtime_error("No free model id");
    }
    return m_freeIdCursor++;
}

void VxModelController::releaseCycles(const VxModelIdMap& forgotten)
{
    // The models reachable from the forgotten ones, each with the holds on
    // it that come from outside that set: its owners less the forgotten map
    // and less the children lists and attributes of the set.
    std::unordered_map<VxModel*, long> outsideHolds;
    std::vector<VxModel*> pending;
    auto reach = [&](VxModel* model) {
        if (outsideHolds.emplace(model, model->ownerCount()).second) {
            pending.push_back(model);
        }
    };
    forgotten.forEach([&](std::uint32_t, const std::shared_ptr<VxModel>& model) { reach(model.get()); });
    std::vector<VxModel*> held;
    auto heldBy = [&](const VxModel* model) {
        held.clear();
        for (const std::shared_ptr<VxModel>& child : model->children()) {
            held.push_back(child.get());
        }
        for (VxBaseAttribute* attribute : model->storedAttributes()) {
            attribute->collectHeldModels(held);
        }
        model->collectFurtherHeldModels(held);
        return held;
    };
    std::vector<VxModel*> all;
    while (!pending.empty()) {
        VxModel* model = pending.back();
        pending.pop_back();
        all.push_back(model);
        for (VxModel* other : heldBy(model)) {
            reach(other);
        }
    }
    forgotten.forEach([&](std::uint32_t, const std::shared_ptr<VxModel>& model) { --outsideHolds[model.get()]; });
    for (VxModel* model : all) {
        for (VxModel* other : heldBy(model)) {
            --outsideHolds[other];
        }
    }
    // Whatever a model held from outside holds stays; the rest only holds
    // itself.
    std::unordered_set<VxModel*> live;
    for (VxModel* model : all) {
        if (outsideHolds[model] > 0 && live.insert(model).second) {
            pending.push_back(model);
        }
    }
    while (!pending.empty()) {
        VxModel* model = pending.back();
        pending.pop_back();
        for (VxModel* other : heldBy(model)) {
            if (live.insert(other).second) {
                pending.push_back(other);
            }
        }
    }
    std::vector<std::shared_ptr<VxModel>> cyclic;
    for (VxModel* model : all) {
        if (live.count(model) == 0) {
            cyclic.push_back(model->sharedFromThis());
        }
    }
    for (const std::shared_ptr<VxModel>& model : cyclic) {
        model->removeAllChildren(true);
        for (VxBaseAttribute* attribute : model->storedAttributes()) {
            attribute->releaseHeldModels();
        }
    }
}

bool VxModelController::isRegistered(const VxModel& model) const
{
    const std::shared_ptr<VxModel>* found = m_idMap.find(model.id());
    return found && found->get() == &model;
}

void VxModelController::addModel(const std::shared_ptr<VxModel>& model, int index)
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    if (enroll(model, index)) {
        onModelAdded(model);
    }
}

bool VxModelController::enroll(const std::shared_ptr<VxModel>& model, int index)
{
    if (!model || !m_idMap.insert(model->id(), model)) {
        return false;
    }
    std::vector<std::shared_ptr<VxModel>>& list = m_typeIndex[model->typeHash()];
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        list.insert(list.begin() + index, model);
    } else {
        list.push_back(model);
    }
    return true;
}

void VxModelController::removeModel(const std::shared_ptr<VxModel>& model)
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    if (forget(model)) {
        onModelRemoved(model);
    }
}

bool VxModelController::forget(const std::shared_ptr<VxModel>& model)
{
    // A model that only shares the id of a registered one is not registered:
    // removing it leaves the registered one alone.
    if (!model || !isRegistered(*model)) {
        return false;
    }
    m_idMap.erase(model->id());
    auto list = m_typeIndex.find(model->typeHash());
    if (list != m_typeIndex.end()) {
        auto entry = std::find(list->second.begin(), list->second.end(), model);
        if (entry != list->second.end()) {
            list->second.erase(entry);
        }
    }
    return true;
}

std::shared_ptr<VxModel> VxModelController::getModel(std::uint32_t id) const
{
    if (VxDetachedBuild::refuse()) {
        return nullptr;
    }
    if (!replaceOnLoad) {
        auto secondary = m_secondaryIdMap.find(id);
        if (secondary != m_secondaryIdMap.end()) {
            return secondary->second;
        }
    }
    const std::shared_ptr<VxModel>* found = m_idMap.find(id);
    return found ? *found : nullptr;
}

void VxModelController::prefetchModel(std::uint32_t id, ModelPart part) const
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    const std::shared_ptr<VxModel>* found = m_idMap.find(id);
    if (!found) {
        return;
    }
    if (part == ModelPart::AttributeList) {
        (*found)->prefetchAttributeList();
        return;
    }
    if (part == ModelPart::Attributes) {
        (*found)->prefetchAttributes();
        return;
    }
    // The start of the model, where the fields linking it are.
    constexpr std::size_t kLines = 4;
    constexpr std::size_t kLineBytes = 64;
    static_assert((kLines - 1) * kLineBytes < sizeof(VxModel), "every line asked for lies within the model");
    const char* start = reinterpret_cast<const char*>(found->get());
    for (std::size_t line = 0; line < kLines; ++line) {
        __builtin_prefetch(start + line * kLineBytes, 1);
    }
    // And the count of its owners, which a copy of the pointer writes. The
    // GNU and LLVM standard libraries keep its address in the pointer's
    // second word; with another library the word is only a wrong hint, as
    // a prefetch never faults.
    static_assert(sizeof(std::shared_ptr<VxModel>) == 2 * sizeof(void*), "a shared pointer is two words");
    const void* words[2];
    std::memcpy(static_cast<void*>(words), static_cast<const void*>(found), sizeof words);
    __builtin_prefetch(words[1], 1);
}

std::vector<std::shared_ptr<VxModel>> VxModelController::getModelsOfType(std::uint32_t typeHash) const
{
    if (VxDetachedBuild::refuse()) {
        return {};
    }
    auto found = m_typeIndex.find(typeHash);
    return found == m_typeIndex.end() ? std::vector<std::shared_ptr<VxModel>>() : found->second;
}

void VxModelController::notifyModelChanged(const std::shared_ptr<VxModel>& model)
{
    if (VxDetachedBuild::current()) {
        return; // a model made apart is registered nowhere
    }
    if (model && isRegistered(*model)) {
        onModelChanged(model);
    }
}

void VxModelController::notifyAttributeChanged(VxBaseAttribute* attribute, int kind)
{
    if (VxDetachedBuild::current()) {
        return; // a model made apart is registered nowhere
    }
    if (attribute && kind != 2 && attribute->model() && isRegistered(*attribute->model())) {
        onAttributeChanged(attribute, kind);
    }
}

void VxModelController::reindexModel(const std::shared_ptr<VxModel>& model, std::uint32_t oldId)
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    const std::shared_ptr<VxModel>* found = m_idMap.find(oldId);
    if (!model || !found || *found != model) {
        return;
    }
    std::shared_ptr<VxModel> moved = model; // the caller's pointer may be the erased entry
    m_idMap.erase(oldId);
    m_idMap.insert(moved->id(), moved);
    onModelChanged(moved);
}

void VxModelController::onModelIdChanged(VxModel* model, std::uint32_t oldId)
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    const std::shared_ptr<VxModel>* found = m_idMap.find(oldId);
    if (found && found->get() == model) {
        std::shared_ptr<VxModel> moved = *found; // the entry is erased on the way
        reindexModel(moved, oldId);
    }
}

void VxModelController::addSecondaryId(std::uint32_t id, const std::shared_ptr<VxModel>& model)
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    if (model) {
        m_secondaryIdMap.emplace(id, model);
    }
}

void VxModelController::settleLastId()
{
    if (VxDetachedBuild::refuse()) {
        return;
    }
    std::uint32_t last = 0;
    if (std::shared_ptr<VxModelGeneralSettings> settings = firstModelOfClass<VxModelGeneralSettings>()) {
        last = settings->lastId();
    }
    m_idMap.forEach([&](std::uint32_t id, const std::shared_ptr<VxModel>&) { last = std::max(last, id); });
    lastId = last;
}

namespace {

// One model of a walk over what registered models bring along: its children
// (a copy taken when the walk reaches it), then its attributes.
struct BroughtModels {
    explicit BroughtModels(const std::shared_ptr<VxModel>& owner)
        : model(owner), children(owner->children()), attributes(owner->storedAttributes())
    {
    }
    std::shared_ptr<VxModel> model;
    VxModelList children;
    std::size_t nextChild = 0;
    VxModel::AttributeList attributes;
    std::size_t nextAttribute = 0;
};

// Visits depth first, in order, the children and then the followed
// references of the model, and of each model that `enter` takes in turn, as
// far as `enter` takes them; `follows` says which children to offer. An
// explicit stack rather than recursion: trees of children may be thousands
// of levels deep.
template <typename FollowsChild, typename Enter>
void walkBroughtModels(const std::shared_ptr<VxModel>& model, VxFollowedReferences change, FollowsChild follows,
                       Enter enter)
{
    std::vector<BroughtModels> stack;
    stack.emplace_back(model);
    while (!stack.empty()) {
        BroughtModels& top = stack.back();
        std::shared_ptr<VxModel> next;
        if (top.nextChild < top.children.size()) {
            const std::shared_ptr<VxModel>& child = top.children[top.nextChild++];
            if (follows(top.model, child)) {
                next = child;
            }
        } else if (top.nextAttribute < top.attributes.size()) {
            next = followedReference(top.attributes[top.nextAttribute++], change);
        } else {
            stack.pop_back();
            continue;
        }
        if (next && enter(next)) {
            stack.emplace_back(next);
        }
    }
}

} // namespace

void VxModelController::onModelAdded(const std::shared_ptr<VxModel>& model)
{
    walkBroughtModels(
        model, VxFollowedReferences::kAdded, [](const auto&, const auto&) { return true; },
        [this](const std::shared_ptr<VxModel>& brought) { return enroll(brought, -1); });
}

void VxModelController::onModelRemoved(const std::shared_ptr<VxModel>& model)
{
    // A child another registered parent holds stays. Animations and shapes
    // leave with their model, whoever else refers to them; sprites and
    // meshes stay.
    walkBroughtModels(
        model, VxFollowedReferences::kRemoved,
        [this](const std::shared_ptr<VxModel>& owner, const std::shared_ptr<VxModel>& child) {
            for (const std::shared_ptr<VxModel>& parent : child->parents()) {
                if (parent != owner && isRegistered(*parent)) {
                    return false;
                }
            }
            return true;
        },
        [this](const std::shared_ptr<VxModel>& brought) { return forget(brought); });
}

void VxModelController::onModelChanged(const std::shared_ptr<VxModel>&) {}

void VxModelController::onAttributeChanged(VxBaseAttribute*, int) {}

// ---------------------------------------------------------------------------
// Loading

namespace {

// Clears a password text however the scope is left.
class ErasedOnExit {
public:
    explicit ErasedOnExit(std::string& text) : m_text(text) {}
    ~ErasedOnExit() { eraseArchiveString(m_text); }
    ErasedOnExit(const ErasedOnExit&) = delete;
    ErasedOnExit& operator=(const ErasedOnExit&) = delete;

private:
    std::string& m_text;
};

// What a model file of a package may inflate to: MessagePack packs many
// elements into few bytes, and a deflated run of them into fewer still.
constexpr VxArchiveReader::InflationBound kModelFileBound = {256u * 1024u * 1024u, 1000u};

// Reads a whole package entry with the password unscrambled for this read
// only; false when there is no such entry. A model file (`bounded`) is
// refused when it would inflate beyond kModelFileBound.
bool readArchiveEntry(VxArchiveReader& archive, const std::string& entryName, std::unique_ptr<char[]>& bytes,
                      std::uint32_t& size, const std::string& scrambledPassword, bool bounded = false)
{
    std::string password = unscrambleArchiveString(scrambledPassword);
    ErasedOnExit erase(password);
    return archive.readFile(entryName, bytes, size, password, bounded ? &kModelFileBound : nullptr);
}

// How many records a file's reading goes through between two looks at the
// stop flag.
constexpr std::uint64_t kRecordsBetweenStopChecks = 4096;

void logFileError(const std::string& file, const char* what)
{
    log("[VxModelController] load data - error: %s: %s", file.c_str(), what);
}

// Why the loose file at the path, taken as the engine's file search takes it
// (under its first search path, the working folder), cannot be read:
// "cannot read <full path>: <the system's reason>", or empty when it can
// be, and, unless missingCounts, when nothing is there.
std::string whyLooseFileUnreadable(const std::string& path, bool missingCounts)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        const std::vector<std::string> searched = files->getSearchPaths();
        fullPath = path.empty() || path[0] == '/' || searched.empty() ? path : searched.front() + path;
        struct stat status;
        if (!missingCounts && ::stat(fullPath.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            return std::string();
        }
    }
    return engine::FileUtils::whyUnreadable(fullPath);
}

} // namespace

void VxModelController::failLooseFile(const std::string& unreadable)
{
    log("[VxModelController] load data - fail");
    lastError = "Unable to load data";
    if (!unreadable.empty()) {
        noteUnreadableFile(unreadable);
    }
}

void VxModelController::noteUnreadableFile(const std::string& unreadable)
{
    log("[VxModelController] %s", unreadable.c_str());
    if (std::find(m_unreadableFiles.begin(), m_unreadableFiles.end(), unreadable) == m_unreadableFiles.end()) {
        m_unreadableFiles.push_back(unreadable);
    }
}

bool VxModelController::loadingStopped() const
{
    return (loadStopFlag && loadStopFlag->load(std::memory_order_relaxed)) || engine::Application::endRequested();
}

std::size_t VxModelController::loadThreadCount() const
{
    return m_workers->threadCount();
}

void VxModelController::setLoadThreadCount(std::size_t count)
{
    finishNextFile();
    m_workers->setThreadCount(count);
}

std::int32_t VxModelController::loadingProgress() const
{
    return m_loadState->progress.load();
}

void VxModelController::openArchive(const std::string& path)
{
    // The next entry's records may be read ahead from the prefetch's bytes.
    finishNextFile();
    m_prefetch->stop();
    m_archive.reset();
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(path);
    m_archivePath = fullPath.empty() ? path : fullPath;
    m_archive = std::make_unique<VxArchiveReader>(m_archivePath);
    m_archive->setStopCheck([this] { return loadingStopped(); });
}

void VxModelController::stopLoadHelpers()
{
    finishNextFile();
    m_workers->stop();
    m_spareChunks->chunks.clear();
    m_looseAhead.reset();
}

void VxModelController::closeArchive()
{
    stopLoadHelpers();
    m_prefetch->stop();
    m_archive.reset();
}

std::vector<std::shared_ptr<VxModel>> VxModelController::allModels() const
{
    if (VxDetachedBuild::refuse()) {
        return {};
    }
    std::vector<std::shared_ptr<VxModel>> models;
    models.reserve(m_idMap.size());
    m_idMap.forEach([&](std::uint32_t, const std::shared_ptr<VxModel>& model) { models.push_back(model); });
    std::sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
    return models;
}

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file at the full path, open for reading when it is a regular file, and
// its size; null for anything else (or nothing there).
FileHandle openRegularFile(const std::string& fullPath, std::uint64_t& size)
{
    FileHandle file(fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), "rb"), &std::fclose);
    struct stat status;
    if (!file || ::fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileHandle(nullptr, &std::fclose);
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

} // namespace

// A loose file read whole on a helper thread, while the loading thread reads
// the file before it; or by the loading thread itself, when it needs the file
// before a helper has started on it.
struct VxModelController::LooseAhead {
    // The most read ahead: larger files are read in slices by the loading
    // thread, which looks for a stop between them.
    static constexpr std::size_t kMaxSize = std::size_t{8} << 20;

    explicit LooseAhead(std::string path) : fullPath(std::move(path)) {}

    // Reads the file unless another thread has claimed it; once done, bytes
    // hold it when it was a regular file read whole.
    void read()
    {
        int expected = kQueued;
        if (!state.compare_exchange_strong(expected, kReading, std::memory_order_acq_rel)) {
            return;
        }
        struct Done {
            std::atomic<int>& state;
            ~Done() { state.store(kDone, std::memory_order_release); }
        } done{state};
        std::uint64_t fileSize = 0;
        const FileHandle file = openRegularFile(fullPath, fileSize);
        if (!file || fileSize == 0 || fileSize > kMaxSize) {
            return;
        }
        const auto expectedSize = static_cast<std::size_t>(fileSize);
        std::unique_ptr<char[]> whole(new (std::nothrow) char[expectedSize]);
        if (whole && std::fread(whole.get(), 1, expectedSize, file.get()) == expectedSize) {
            bytes = std::move(whole);
            size = expectedSize;
        }
    }

    static constexpr int kQueued = 0;
    static constexpr int kReading = 1;
    static constexpr int kDone = 2;
    const std::string fullPath;
    std::atomic<int> state{kQueued};
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

std::unique_ptr<char[]> VxModelController::readLooseFile(const std::string& path, std::uint64_t& size)
{
    size = 0;
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(path);
    const std::shared_ptr<LooseAhead> ahead = std::move(m_looseAhead);
    if (ahead && ahead->fullPath != fullPath) {
        // Its bytes go with it.
        finishNextFile();
    } else if (ahead) {
        // Read here when no helper has started on it yet.
        ahead->read();
        m_workers->waitUntil([&] { return ahead->state.load(std::memory_order_acquire) == LooseAhead::kDone; });
        if (ahead->bytes) {
            size = ahead->size;
            return std::move(ahead->bytes);
        }
        // Anything unusual is read as below.
    }
    std::uint64_t fileSize = 0;
    const FileHandle file = openRegularFile(fullPath, fileSize);
    if (!file) {
        // Not a regular file (or gone): read as the engine reads any file.
        const engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(path);
        if (data.isNull()) {
            return nullptr;
        }
        std::unique_ptr<char[]> bytes(new char[data.getSize()]);
        std::memcpy(bytes.get(), data.getBytes(), data.getSize());
        size = data.getSize();
        return bytes;
    }
    // A regular file is read straight into its buffer, in slices between
    // which a stop asked for meanwhile ends the reading: a file of hundreds
    // of megabytes takes seconds to come in on a busy machine.
    constexpr std::size_t kSlice = std::size_t{8} << 20;
    const auto expected = static_cast<std::size_t>(fileSize);
    if (expected == 0) {
        return nullptr;
    }
    std::unique_ptr<char[]> bytes(new char[expected]);
    std::size_t done = 0;
    while (done < expected) {
        if (loadingStopped()) {
            return nullptr;
        }
        const std::size_t n = std::fread(bytes.get() + done, 1, std::min(kSlice, expected - done), file.get());
        done += n;
        if (n == 0) {
            break;
        }
    }
    if (done == 0 || std::ferror(file.get())) {
        return nullptr;
    }
    // A file that shrank meanwhile is read as far as it goes.
    size = done;
    return bytes;
}

std::unique_ptr<char[]> VxModelController::readFileArchive(const std::string& entryName, std::uint64_t& size,
                                                           const std::string& scrambledPassword)
{
    size = 0;
    if (!m_archive) {
        log("[VxModelController] readFileArchive error - dataArchive is empty");
        return nullptr;
    }
    std::unique_ptr<char[]> bytes;
    std::uint32_t entrySize = 0;
    if (!readArchiveEntry(*m_archive, entryName, bytes, entrySize, scrambledPassword)) {
        return nullptr;
    }
    size = entrySize;
    return bytes;
}

int VxModelController::loadData(const std::string& path, int pass, const std::string& next)
{
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        // Nothing there ends the class quietly; something there that is no
        // file to read (a folder) is a file that cannot be read.
        const std::string unreadable = whyLooseFileUnreadable(path, false);
        if (unreadable.empty()) {
            return 1;
        }
        log("[VxModelController] load data(%d) for class from file: %s", pass, path.c_str());
        failLooseFile(unreadable);
        return 2;
    }
    log("[VxModelController] load data(%d) for class from file: %s", pass, path.c_str());
    std::uint64_t size = 0;
    std::unique_ptr<char[]> bytes = readLooseFile(path, size);
    if (!bytes && loadingStopped()) {
        return 0;
    }
    if (!bytes) {
        // An empty file has nothing to read and no reason to name.
        failLooseFile(whyLooseFileUnreadable(path, true));
        return 2;
    }
    if (!next.empty() && m_workers->threadCount() > 0) {
        const std::string nextPath = engine::FileUtils::getInstance()->fullPathForFilename(next);
        if (!nextPath.empty()) {
            m_looseAhead = std::make_shared<LooseAhead>(nextPath);
            m_workers->post([ahead = m_looseAhead] { ahead->read(); });
        }
    }
    readFileRecords(path, bytes.get(), size, pass);
    return 0;
}

int VxModelController::loadDataFromArchive(const std::string& entryName, int pass, const std::string& scrambledPassword)
{
    if (!m_archive) {
        log("[VxModelController] load data - fail");
        lastError = "No data archive";
        return 2;
    }
    log("[VxModelController] load data(%d) for class from archive file: %s", pass, entryName.c_str());
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    // The records read ahead are those of the next entry read ahead: any
    // other take drops its bytes.
    if (!m_prefetch->holdsNext(entryName, scrambledPassword)) {
        finishNextFile();
    }
    try {
        VxArchivePrefetch::Entry entry;
        if (m_prefetch->take(entryName, scrambledPassword, entry)) {
            if (!entry.found) {
                return 1;
            }
            bytes = std::move(entry.bytes);
            size = entry.size;
        } else if (!readArchiveEntry(*m_archive, entryName, bytes, size, scrambledPassword, true)) {
            return 1;
        }
    } catch (const VxArchiveReader::BadArchive& error) {
        // A damaged entry costs its own models only; a refused password or a
        // failing system ends the loading.
        logFileError(entryName, error.what());
        return 0;
    } catch (const VxLoadingStopped&) {
        return 0;
    }
    readFileRecords(entryName, bytes.get(), size, pass);
    return 0;
}

void VxModelController::readFileRecords(const std::string& file, const char* bytes, std::uint64_t size, int pass)
{
    try {
        readPackRecords(bytes, size, pass, file);
    } catch (const VxLoadingStopped&) {
        // The rest of the file is of no use to a loading that ends.
    } catch (const std::exception& error) {
        // Damage in the file's MessagePack itself: the models read before it
        // stay; the rest of the file cannot be found.
        logFileError(file, error.what());
    }
}

namespace {

// Where the first key of the map that starts at the offset lies; 0 when no
// map starts there or its first key would lie past the bytes.
std::size_t firstKeyAt(const char* bytes, std::size_t size, std::size_t offset)
{
    if (offset >= size) {
        return 0;
    }
    const auto type = static_cast<std::uint8_t>(bytes[offset]);
    const std::size_t header = (type & 0xf0) == 0x80 ? 1 : type == 0xde ? 3 : type == 0xdf ? 5 : 0;
    const std::size_t key = offset + header;
    return header == 0 || key >= size ? 0 : key;
}

// The id a record at the offset starts with, when it is a map whose first
// key is the id's one-byte key id and whose id is a plain whole number;
// false for anything else.
bool leadingId(const char* bytes, std::size_t size, std::size_t offset, std::uint8_t idKey, std::uint32_t& id)
{
    const auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    std::size_t at = firstKeyAt(bytes, size, offset);
    if (at == 0 || at + 1 >= size || byteAt(at) != idKey) {
        return false;
    }
    const std::uint8_t value = byteAt(++at);
    std::size_t length = value < 0x80 ? 0 : value == 0xcc ? 1 : value == 0xcd ? 2 : value == 0xce ? 4 : 5;
    if (length == 5 || at + length >= size) {
        return false;
    }
    id = length == 0 ? value : 0;
    for (std::size_t i = 1; i <= length; ++i) {
        id = (id << 8) | byteAt(at + i);
    }
    return true;
}

// The records that follow the one being read, as far as their ids and
// whether they hold anything besides the id: the connections pass asks for
// the memory of their models in steps, each a record nearer than the one
// before, as each step reads what the one before asked for. Only plainly
// sound records that start within a few kilobytes are looked at; any other
// record ends the view until the reading has passed it.
class UpcomingRecords {
public:
    static constexpr std::size_t kDepth = 3;

    struct Record {
        std::size_t offset = 0;
        std::uint32_t id = 0;
        bool hasId = false;
        // More than the id (children or attributes' links).
        bool linking = false;
    };

    UpcomingRecords(const char* bytes, std::size_t size, std::uint8_t idKey)
        : m_bytes(bytes), m_size(size), m_idKey(idKey)
    {
    }

    // The reading has read the record that started at `start` and goes on
    // at `next`.
    void passed(std::size_t start, std::size_t next)
    {
        if (m_count != 0 && m_records[m_first].offset == start) {
            m_first = (m_first + 1) % kDepth;
            --m_count;
        } else {
            m_count = 0;
            m_scan = next;
        }
        while (m_count < kDepth && m_scan < m_size) {
            const std::size_t end =
                VxPackRecordReader::plainRecordEnd(m_bytes, std::min(m_size, m_scan + kViewBytes), m_scan);
            if (end == 0) {
                m_scan = m_size;
                break;
            }
            Record& record = m_records[(m_first + m_count) % kDepth];
            record.offset = m_scan;
            record.hasId = leadingId(m_bytes, m_size, m_scan, m_idKey, record.id);
            record.linking = static_cast<std::uint8_t>(m_bytes[m_scan]) != 0x81; // not a map of one entry
            ++m_count;
            m_scan = end;
        }
    }

    // The record `ahead` records after the next (0: the next), when known.
    const Record* at(std::size_t ahead) const
    {
        return ahead < m_count ? &m_records[(m_first + ahead) % kDepth] : nullptr;
    }

private:
    // How far past a record's start its end is looked for.
    static constexpr std::size_t kViewBytes = 4096;

    const char* m_bytes;
    std::size_t m_size;
    std::uint8_t m_idKey;
    Record m_records[kDepth];
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    std::size_t m_scan = 0;
};

} // namespace

void VxModelController::readPackRecords(const char* bytes, std::uint64_t size, int pass, const std::string& file)
{
    if (!bytes || size == 0 || VxDetachedBuild::refuse()) {
        finishNextFile();
        return;
    }
    // Kept across the records: a class name's text is made once per file.
    std::string className;
    m_lastCreator = nullptr;
    std::uint64_t count = 1;
    std::size_t offset = 0;
    std::shared_ptr<AheadFile> started = std::move(m_nextFile);
    // The connections pass links models the loading thread reads anyway:
    // records read on other threads would only reach it later.
    if (replaceOnLoad && pass == 0 && m_workers->threadCount() > 0) {
        offset = readRecordsAhead(bytes, static_cast<std::size_t>(size), file, count, className, std::move(started));
        if (offset == kStoppedReading) {
            return;
        }
    } else if (started) {
        finishReadingAhead(*started);
    }
    VxPackRecordReader reader(bytes, static_cast<std::size_t>(size), offset);
    reader.setStopCheck([this] { return loadingStopped(); });
    // Key ids of one byte: the form the game's tool writes its records in.
    const std::int32_t idKey = vxfield::id.id();
    const bool peekIds = pass != 0 && idKey >= 0 && idKey < 0x80;
    UpcomingRecords upcoming(bytes, static_cast<std::size_t>(size), static_cast<std::uint8_t>(idKey));
    for (std::size_t start = reader.offset(); reader.next(); ++count, start = reader.offset()) {
        if (count % kRecordsBetweenStopChecks == 0 && loadingStopped()) {
            return;
        }
        // The connections pass links models made long before, whose memory
        // has left the caches: while this record is linked, the models of
        // the next ones are asked for, the start of the third one's, the
        // attribute list of the second one's and the attributes of the
        // next one's (those two only where the record links something).
        if (peekIds) {
            upcoming.passed(start, reader.offset());
            const ModelPart parts[UpcomingRecords::kDepth] = {ModelPart::Attributes, ModelPart::AttributeList,
                                                              ModelPart::Start};
            for (std::size_t ahead = 0; ahead < UpcomingRecords::kDepth; ++ahead) {
                const UpcomingRecords::Record* record = upcoming.at(ahead);
                if (record && record->hasId && (record->linking || parts[ahead] == ModelPart::Start)) {
                    prefetchModel(record->id, parts[ahead]);
                }
            }
        }
        const VxPackContext record = VxPackContext::fromObject(reader.record());
        std::uint32_t id = 0;
        className.clear();
        try {
            readRecord(record, pass, id, className);
        } catch (const std::exception& error) {
            logRecordError(file, id, className, error);
        }
    }
}

void VxModelController::logRecordError(const std::string& file, std::uint32_t id, const std::string& className,
                                       const std::exception& error)
{
    // One bad record costs its own model: not registered in the attributes
    // pass, kept with what it read in the connections pass.
    log("[VxModelController] load data - error: %s: model %u (%s): %s", file.c_str(), id, className.c_str(),
        error.what());
}

// Records of the attributes pass read ahead on the helper threads: each one's
// context and, mostly, its model made and read apart from the store.
struct VxModelController::AheadRecord {
    enum State : std::uint8_t {
        kUnread, // not read whole: the reading goes on from here one record at a time
        kRead,   // the context is read; the record is taken as usual
        kBuilt,  // the model is made and read: it only needs registering
        kLeft,   // too large to hold ahead: the loading thread reads it in its turn
    };
    std::size_t offset = 0;
    VxPackContext context;
    std::shared_ptr<VxModel> model;
    // A built model's second owner, for the store's index by type, and the
    // id and type hash it is registered under: made and read where the
    // model was made, so that registering it touches neither the model nor
    // its owner count, both last written on another core.
    std::shared_ptr<VxModel> indexed;
    std::uint32_t modelId = 0;
    std::uint32_t typeHash = 0;
    std::vector<std::string> logLines;
    std::string className;
    std::uint32_t id = 0;
    State state = kUnread;
    // A built model without children or followed references: registering it
    // brings no other model along.
    bool bringsNothing = false;
};

// Records per task of the helper threads.
constexpr std::size_t kRecordsPerChunk = 32;
// A record of more elements than this (1.5 MiB once read) is never read
// ahead: the loading thread reads it in its turn, so that the helpers hold at
// most this much each while they make a model.
constexpr std::uint64_t kLargeRecordElements = 64 * 1024;
// Records of more elements than this count, while they are read ahead,
// against kHeldAheadBytes; smaller ones cost too little to be worth it.
constexpr std::uint64_t kCountedRecordElements = 256;
// The most that records read ahead and not yet taken may hold at once: a
// record whose model is refused waits, read, for the loading thread, and
// so does its model. Past it, records are left to the loading thread.
constexpr std::size_t kHeldAheadBytes = std::size_t{64} << 20;
// The room a chunk's records left to the loading thread are read into to
// begin with (a file's first record, records of an unusual form).
constexpr std::size_t kChunkZoneSize = 8 * 1024;
// The room a thread reads one record into to begin with: enough for the
// usual records, so that it seldom asks for more.
constexpr std::size_t kScratchZoneSize = 16 * 1024;

// What the helper that finds the records hands out: where they start. The
// helper that reads them makes the rest.
struct VxModelController::AheadChunk {
    explicit AheadChunk(std::atomic<std::size_t>& heldTotal) : heldTotal(heldTotal) {}
    ~AheadChunk() { release(); }
    AheadChunk(const AheadChunk&) = delete;
    AheadChunk& operator=(const AheadChunk&) = delete;

    // Adds the plainly sound record at the offset and moves the offset past
    // it; false when there is none there.
    bool add(const char* bytes, std::size_t size, std::size_t& offset)
    {
        const std::size_t end = VxPackRecordReader::plainRecordEnd(bytes, size, offset, &elements[count]);
        if (end == 0) {
            return false;
        }
        offsets[count++] = offset;
        offset = end;
        return true;
    }

    // What a record of that many elements may hold until the loading thread
    // takes it (its objects and a refused model), as it counts against
    // kHeldAheadBytes; 0 for a small one.
    static std::size_t cost(std::uint64_t recordElements)
    {
        return recordElements <= kCountedRecordElements
                   ? 0
                   : 2 * (static_cast<std::size_t>(recordElements) + 1) * VxPackRecordReader::kObjectBytes;
    }
    // Counts that much more against kHeldAheadBytes, when there is room for
    // it; false when there is not.
    bool hold(std::size_t bytes)
    {
        if (bytes == 0) {
            return true;
        }
        std::size_t total = heldTotal.load(std::memory_order_relaxed);
        do {
            if (total + bytes > kHeldAheadBytes) {
                return false;
            }
        } while (!heldTotal.compare_exchange_weak(total, total + bytes, std::memory_order_relaxed));
        held += bytes;
        return true;
    }
    // Gives back that much of what the chunk counts.
    void unhold(std::size_t bytes)
    {
        if (bytes != 0) {
            held -= bytes;
            heldTotal.fetch_sub(bytes, std::memory_order_relaxed);
        }
    }
    // Gives back all the chunk's records counted.
    void release()
    {
        if (held != 0) {
            heldTotal.fetch_sub(held, std::memory_order_relaxed);
            held = 0;
        }
    }

    std::size_t offsets[kRecordsPerChunk];
    // The elements of each record, at all its levels.
    std::uint64_t elements[kRecordsPerChunk];
    std::size_t count = 0;
    std::vector<AheadRecord> records;
    std::unique_ptr<msgpack::zone> zone;
    std::atomic<bool> done{false};
    std::atomic<std::size_t>& heldTotal;
    // What its records count against heldTotal.
    std::size_t held = 0;
};

// One file's records read ahead: a helper finds where the plainly sound
// records at its start begin and end and hands them out in chunks; others
// read the chunks.
struct VxModelController::AheadFile : std::enable_shared_from_this<AheadFile> {
    const char* bytes = nullptr;
    std::size_t size = 0;
    // The chunks handed out and not yet taken, at most kChunksAhead: chunk n
    // in slot n % kChunksAhead. Reading ahead waits for the loading thread
    // beyond that, so that a file of countless records costs no more memory
    // than a small one.
    static constexpr std::size_t kChunksAhead = 64;
    std::unique_ptr<AheadChunk> slots[kChunksAhead];
    std::atomic<std::size_t> posted{0};
    std::atomic<std::size_t> taken{0};
    // The chunks taken for reading, in order: by the helpers' read tasks
    // (one posted per chunk) and by the loading thread while it waits.
    // kClosed once the loading thread needs no more: a read task that runs
    // later then does nothing. The tasks share the file, so that the loading
    // thread need not wait for them.
    std::atomic<std::size_t> claimed{0};
    static constexpr std::size_t kClosed = static_cast<std::size_t>(-1);
    // Set once every chunk is posted; then `end` is where the reading goes
    // on one record at a time.
    std::atomic<bool> scanned{false};
    std::size_t end = 0;
    // Set when the loading thread needs no more chunks.
    std::atomic<bool> cancelled{false};
    // The scan of the file's second half, made at the same time by another
    // helper from a place near the middle where records seem to start; the
    // first half's scan takes its chunks if it lands on that very place.
    struct Half {
        // 0 queued, 1 running, 2 finished.
        std::atomic<int> state{0};
        // Set when its chunks will not be taken (it then stops, or does
        // nothing when it has not started).
        std::atomic<bool> notNeeded{false};
        // Where its first record starts: 0 while it looks, kNoStart when it
        // found no place.
        std::atomic<std::size_t> start{0};
        // Once finished: its chunks, and where its scan stopped.
        std::vector<std::unique_ptr<AheadChunk>> chunks;
        std::size_t end = 0;
    } half;
    static constexpr std::size_t kNoStart = static_cast<std::size_t>(-1);
};

namespace {

// True when registering the model brings no other model along.
bool bringsNothing(const VxModel& model)
{
    if (!model.children().empty()) {
        return false;
    }
    for (VxBaseAttribute* attribute : model.storedAttributes()) {
        if (followedReference(attribute, VxFollowedReferences::kAdded)) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// Files from this size on are scanned in two halves at once.
constexpr std::size_t kSplitFileSize = 64 * 1024;
// How far past the middle the second half's scan looks for a record start.
constexpr std::size_t kSplitSearch = 64 * 1024;
// The most chunks the second half's scan finds.
constexpr std::size_t kSplitChunks = 64;

// True when a record that is a map seems to start at the offset: it and the
// next few (up to the end of the bytes) are plainly sound maps.
bool seemsRecordStart(const char* bytes, std::size_t size, std::size_t offset, std::uint8_t idKey)
{
    for (int records = 0; records < 4 && offset < size; ++records) {
        // A record is a map whose first key is the id's.
        const std::size_t key = firstKeyAt(bytes, size, offset);
        if (key == 0 || static_cast<std::uint8_t>(bytes[key]) != idKey) {
            return false;
        }
        offset = VxPackRecordReader::plainRecordEnd(bytes, size, offset);
        if (offset == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void VxModelController::scanSecondHalf(AheadFile& file)
{
    AheadFile::Half& half = file.half;
    half.state.store(1, std::memory_order_release);
    std::size_t start = AheadFile::kNoStart;
    // Records written by the game's tool begin with the id, under a key id
    // of one byte.
    const std::int32_t id = vxfield::id.id();
    const std::uint8_t idKey = static_cast<std::uint8_t>(id);
    if (id >= 0 && id < 0x80 && !half.notNeeded.load(std::memory_order_acquire)) {
        const std::size_t last = std::min(file.size, file.size / 2 + kSplitSearch);
        for (std::size_t offset = file.size / 2; offset < last; ++offset) {
            if (seemsRecordStart(file.bytes, file.size, offset, idKey)) {
                start = offset;
                break;
            }
        }
    }
    half.start.store(start, std::memory_order_release);
    std::size_t offset = start;
    if (start != AheadFile::kNoStart) {
        auto chunk = newChunk();
        while (half.chunks.size() < kSplitChunks && !half.notNeeded.load(std::memory_order_relaxed) &&
               !file.cancelled.load(std::memory_order_relaxed)) {
            if (!chunk->add(file.bytes, file.size, offset)) {
                break;
            }
            if (chunk->count == kRecordsPerChunk) {
                half.chunks.push_back(std::move(chunk));
                chunk = newChunk();
            }
        }
        if (chunk->count != 0) {
            half.chunks.push_back(std::move(chunk));
        }
    }
    half.end = offset;
    half.state.store(2, std::memory_order_release);
}

void VxModelController::scanAhead(AheadFile& file)
{
    // False when the loading thread needs no more chunks.
    auto post = [&](std::unique_ptr<AheadChunk> chunk) {
        const std::size_t number = file.posted.load(std::memory_order_relaxed);
        auto hasRoom = [&] {
            return number - file.taken.load(std::memory_order_acquire) < AheadFile::kChunksAhead ||
                   file.cancelled.load(std::memory_order_relaxed);
        };
        while (!hasRoom()) {
            // Queued chunks are read here while there is no room: with a
            // single helper, nobody else would.
            if (!m_workers->runQueuedTask()) {
                m_workers->waitUntil([&] { return hasRoom() || m_workers->hasQueuedTasks(); });
            }
        }
        if (file.cancelled.load(std::memory_order_relaxed)) {
            return false;
        }
        file.slots[number % AheadFile::kChunksAhead] = std::move(chunk);
        file.posted.store(number + 1, std::memory_order_release);
        m_workers->post([this, shared = file.shared_from_this()] { readUnclaimedChunk(*shared); });
        return true;
    };
    AheadFile::Half& half = file.half;
    // Where the second half's scan starts, once known; kNoStart when its
    // chunks are not taken.
    std::size_t halfStart = file.size >= kSplitFileSize ? 0 : AheadFile::kNoStart;
    std::size_t offset = 0;
    auto chunk = newChunk();
    while (!file.cancelled.load(std::memory_order_relaxed)) {
        if (halfStart == 0 && offset >= file.size / 2) {
            if (half.state.load(std::memory_order_acquire) == 0) {
                // Not started yet: this scan goes on alone.
                half.notNeeded.store(true, std::memory_order_release);
                halfStart = AheadFile::kNoStart;
            } else {
                while ((halfStart = half.start.load(std::memory_order_acquire)) == 0) {
                    std::this_thread::yield();
                }
            }
        }
        if (halfStart != 0 && halfStart != AheadFile::kNoStart && offset >= halfStart) {
            if (offset != halfStart) {
                // It started inside a record: its chunks are wrong.
                half.notNeeded.store(true, std::memory_order_release);
            } else {
                // Both scans meet here: the second half's chunks follow.
                while (half.state.load(std::memory_order_acquire) != 2) {
                    std::this_thread::yield();
                }
                bool posting = chunk->count == 0 || post(std::move(chunk));
                for (std::unique_ptr<AheadChunk>& found : half.chunks) {
                    posting = posting && post(std::move(found));
                }
                if (!posting) {
                    break;
                }
                chunk = newChunk();
                offset = half.end;
            }
            halfStart = AheadFile::kNoStart;
            continue;
        }
        if (!chunk->add(file.bytes, file.size, offset)) {
            break;
        }
        if (chunk->count == kRecordsPerChunk) {
            if (!post(std::move(chunk))) {
                break;
            }
            chunk = newChunk();
        }
    }
    if (chunk && chunk->count != 0) {
        post(std::move(chunk));
    }
    // The second half's scan may still run: it is no longer needed.
    half.notNeeded.store(true, std::memory_order_release);
    file.end = offset;
    file.scanned.store(true, std::memory_order_release);
}

VxModelController::SpareChunks::~SpareChunks() = default;

std::unique_ptr<VxModelController::AheadChunk> VxModelController::newChunk()
{
    {
        std::lock_guard<std::mutex> lock(m_spareChunks->mutex);
        if (!m_spareChunks->chunks.empty()) {
            std::unique_ptr<AheadChunk> chunk = std::move(m_spareChunks->chunks.back());
            m_spareChunks->chunks.pop_back();
            chunk->count = 0;
            chunk->done.store(false, std::memory_order_relaxed);
            return chunk;
        }
    }
    return std::make_unique<AheadChunk>(m_spareChunks->heldBytes);
}

void VxModelController::spareChunk(std::unique_ptr<AheadChunk> chunk)
{
    // A model left in a record (one whose making was refused) is freed here,
    // on the loading thread; the rest is cleared by the helper that reuses
    // the chunk.
    for (AheadRecord& record : chunk->records) {
        record.model.reset();
        record.indexed.reset();
    }
    // What its records held counts no longer once it is freed.
    if (chunk->held != 0 && chunk->zone) {
        chunk->zone->clear();
    }
    chunk->release();
    std::lock_guard<std::mutex> lock(m_spareChunks->mutex);
    m_spareChunks->chunks.push_back(std::move(chunk));
}

bool VxModelController::readUnclaimedChunk(AheadFile& file) const
{
    std::size_t number = file.claimed.load(std::memory_order_relaxed);
    do {
        if (number >= file.posted.load(std::memory_order_acquire)) {
            return false;
        }
    } while (!file.claimed.compare_exchange_weak(number, number + 1, std::memory_order_acq_rel));
    // The chunk stays in its slot until it is done and taken. It is done
    // however its reading ends: the loading thread, which may read it
    // itself, waits for every chunk claimed before the file goes.
    AheadChunk& chunk = *file.slots[number % AheadFile::kChunksAhead];
    struct Done {
        AheadChunk& chunk;
        ~Done() { chunk.done.store(true, std::memory_order_release); }
    } done{chunk};
    readChunkAhead(chunk, file);
    return true;
}

namespace {

// The room each thread reads a record into while its model is made: the
// record's objects are needed only until the model has read them, so the
// next record reuses it, and it stays in the thread's caches instead of
// asking the system for fresh pages record after record.
msgpack::zone& scratchZone()
{
    thread_local msgpack::zone zone(kScratchZoneSize);
    return zone;
}

// The record at the offset read into the zone, its texts pointing into the
// bytes; throws what msgpack throws for a damaged record.
VxPackContext readRecordInto(msgpack::zone& zone, const char* bytes, std::size_t size, std::size_t offset)
{
    const std::size_t remaining = size - offset;
    const msgpack::unpack_limit limit(remaining, remaining, remaining, remaining, remaining,
                                      VxPackRecordReader::kMaxDepth);
    const msgpack::object object =
        msgpack::unpack(zone, bytes, size, offset, &VxPackRecordReader::referToBytes, nullptr, limit);
    return VxPackContext::fromObject(object);
}

} // namespace

void VxModelController::readChunkAhead(AheadChunk& chunk, const AheadFile& file) const
{
    if (chunk.zone) {
        chunk.zone->clear();
    }
    chunk.records.resize(chunk.count);
    for (std::size_t i = 0; i < chunk.count; ++i) {
        AheadRecord& record = chunk.records[i];
        record.offset = chunk.offsets[i];
        record.state = AheadRecord::kUnread;
        record.id = 0;
        record.bringsNothing = false;
        record.className.clear();
        record.logLines.clear();
    }
    // A record the loading thread takes as it is keeps its objects in the
    // chunk's own zone, until the chunk is reused; the record read into the
    // scratch zone is read there again. False when that fails (it read
    // once already, so it does not).
    const auto keepForLoading = [&](AheadRecord& record) {
        if (!chunk.zone) {
            chunk.zone = std::make_unique<msgpack::zone>(kChunkZoneSize);
        }
        try {
            record.context = readRecordInto(*chunk.zone, file.bytes, file.size, record.offset);
        } catch (...) {
            record.context = VxPackContext();
            return false;
        }
        record.state = AheadRecord::kRead;
        return true;
    };
    // The record's model made here, from its context in the scratch zone;
    // false when it is left to the loading thread.
    const auto buildHere = [&](AheadRecord& record) {
        // The first model of a file is made on the loading thread: the
        // classes a file's models use are then first met there, in the
        // order of the files.
        if (record.offset == 0) {
            return false;
        }
        // What readRecord would find before it makes the model; anything
        // unusual is left to it.
        const msgpack::object* idEntry = record.context.find(vxfield::id);
        const msgpack::object* classEntry = record.context.find(vxfield::className);
        if (!idEntry || !classEntry || classEntry->type != msgpack::type::STR ||
            idEntry->type != msgpack::type::POSITIVE_INTEGER || idEntry->via.u64 > 0xFFFFFFFFu) {
            return false;
        }
        record.className.assign(classEntry->via.str.ptr, classEntry->via.str.size);
        const auto creator = classFactory.find(record.className);
        // The general settings' creator hands out the one shared instance.
        if (creator == classFactory.end() || record.className == "VxModelGeneralSettings") {
            return false;
        }
        record.id = static_cast<std::uint32_t>(idEntry->via.u64);
        VxDetachedBuild build;
        try {
            record.model = creator->second();
            if (!record.model) {
                VxDetachedBuild::refuse();
            } else {
                record.model->unpackAttributes(record.context);
            }
        } catch (...) {
            VxDetachedBuild::refuse();
        }
        // A refused model is made again on the loading thread, which reports
        // what fails; the one made here is freed there with the chunk.
        if (build.refused()) {
            return false;
        }
        // The model holds nothing of the record's objects.
        record.context = VxPackContext();
        record.logLines = std::move(build.logLines());
        record.bringsNothing = bringsNothing(*record.model);
        if (record.bringsNothing) {
            record.indexed = record.model;
            record.modelId = record.model->id();
            record.typeHash = record.model->typeHash();
        }
        record.state = AheadRecord::kBuilt;
        return true;
    };
    // Room for all its records at once, as there mostly is: counted once
    // for the chunk, and what its built models need no longer given back
    // once, at the end. Otherwise each record is counted as it comes.
    std::size_t chunkCost = 0;
    for (std::size_t i = 0; i < chunk.count; ++i) {
        chunkCost += chunk.elements[i] > kLargeRecordElements ? 0 : AheadChunk::cost(chunk.elements[i]);
    }
    const bool heldWhole = chunk.hold(chunkCost);
    std::size_t built = 0;
    struct GiveBack {
        AheadChunk& chunk;
        std::size_t& bytes;
        ~GiveBack() { chunk.unhold(bytes); }
    } giveBack{chunk, built};
    msgpack::zone& scratch = scratchZone();
    for (std::size_t i = 0; i < chunk.count; ++i) {
        AheadRecord& record = chunk.records[i];
        if (file.cancelled.load(std::memory_order_relaxed)) {
            return;
        }
        const std::size_t cost = AheadChunk::cost(chunk.elements[i]);
        if (chunk.elements[i] > kLargeRecordElements || (!heldWhole && !chunk.hold(cost))) {
            record.state = AheadRecord::kLeft;
            continue;
        }
        scratch.clear();
        try {
            // The record's texts point into the file's bytes, which outlive
            // every use of the record.
            record.context = readRecordInto(scratch, file.bytes, file.size, record.offset);
        } catch (...) {
            record.context = VxPackContext();
            return; // this record and the rest stay unread
        }
        if (buildHere(record)) {
            // The model is the game's: it holds nothing for the loading.
            built += cost;
        } else if (!keepForLoading(record)) {
            return;
        }
    }
    // A large record read last leaves no more in the thread's room than the
    // usual ones.
    scratch.clear();
}

std::shared_ptr<VxModelController::AheadFile> VxModelController::startReadingAhead(const char* bytes, std::size_t size)
{
    const auto shared = std::make_shared<AheadFile>();
    shared->bytes = bytes;
    shared->size = size;
    if (size < kSplitFileSize) {
        shared->half.state.store(2, std::memory_order_relaxed);
    }
    m_workers->post([this, shared] { scanAhead(*shared); });
    if (size >= kSplitFileSize) {
        try {
            m_workers->post([this, shared] { scanSecondHalf(*shared); });
        } catch (...) {
            // The first half's scan goes on alone; it is done with the
            // bytes before they go.
            shared->half.notNeeded.store(true, std::memory_order_release);
            shared->half.start.store(AheadFile::kNoStart, std::memory_order_release);
            shared->half.state.store(2, std::memory_order_release);
            finishReadingAhead(*shared);
            throw;
        }
    }
    return shared;
}

void VxModelController::finishReadingAhead(AheadFile& file)
{
    file.cancelled.store(true, std::memory_order_relaxed);
    // No chunk is claimed from here on: the chunks claimed already are the
    // only ones waited for.
    const std::size_t claimed = file.claimed.exchange(AheadFile::kClosed, std::memory_order_acq_rel);
    m_workers->notifyWaiters();
    m_workers->waitUntil([&] {
        if (!file.scanned.load(std::memory_order_acquire) || file.half.state.load(std::memory_order_acquire) != 2) {
            return false;
        }
        for (std::size_t n = file.taken.load(std::memory_order_relaxed); n < claimed; ++n) {
            if (!file.slots[n % AheadFile::kChunksAhead]->done.load(std::memory_order_acquire)) {
                return false;
            }
        }
        return true;
    });
    // What is left of the chunks, and the models they hold, goes here, on
    // the loading thread; a read task that runs later finds nothing to claim.
    for (std::unique_ptr<AheadChunk>& slot : file.slots) {
        slot.reset();
    }
    file.half.chunks.clear();
}

void VxModelController::finishNextFile()
{
    if (const std::shared_ptr<AheadFile> next = std::move(m_nextFile)) {
        finishReadingAhead(*next);
    }
}

std::size_t VxModelController::readRecordsAhead(const char* bytes, std::size_t size, const std::string& fileName,
                                                std::uint64_t& count, std::string& className,
                                                std::shared_ptr<AheadFile> started)
{
    if (started && (started->bytes != bytes || started->size != size)) {
        finishReadingAhead(*started);
        started.reset();
    }
    const std::shared_ptr<AheadFile> shared = started ? std::move(started) : startReadingAhead(bytes, size);
    AheadFile& file = *shared;
    // However this ends, the helpers are done with the bytes and the models
    // before they go; a read task that runs later shares the file and finds
    // nothing to claim in it.
    struct Finish {
        VxModelController& store;
        AheadFile& file;
        ~Finish() { store.finishReadingAhead(file); }
    } finish{*this, file};

    // Takes the records in order, as the reading one at a time would.
    for (std::size_t next = 0;; ++next) {
        auto arrived = [&] {
            return (file.posted.load(std::memory_order_acquire) > next &&
                    file.slots[next % AheadFile::kChunksAhead]->done.load(std::memory_order_acquire)) ||
                   (file.scanned.load(std::memory_order_acquire) &&
                    file.posted.load(std::memory_order_acquire) <= next);
        };
        // While it waits, this thread reads the chunks no helper has taken
        // yet: on a busy machine the helpers, below the other processes'
        // priority, get fewer cores than they number.
        while (!arrived()) {
            if (loadingStopped()) {
                return kStoppedReading;
            }
            if (!readUnclaimedChunk(file)) {
                m_workers->waitUntil([&] {
                    return arrived() ||
                           file.claimed.load(std::memory_order_relaxed) < file.posted.load(std::memory_order_acquire) ||
                           loadingStopped();
                });
            }
        }
        if (file.posted.load(std::memory_order_acquire) <= next) {
            return file.end;
        }
        for (AheadRecord& record : file.slots[next % AheadFile::kChunksAhead]->records) {
            if (record.state == AheadRecord::kUnread) {
                return record.offset;
            }
            if ((count % kRecordsBetweenStopChecks == 0 || record.state == AheadRecord::kLeft) && loadingStopped()) {
                return kStoppedReading;
            }
            // A record left to this thread is read here, and freed before
            // the next one.
            std::optional<VxPackRecordReader> reader;
            VxPackContext left;
            if (record.state == AheadRecord::kLeft) {
                try {
                    reader.emplace(file.bytes, file.size, record.offset);
                    reader->setStopCheck([this] { return loadingStopped(); });
                    reader->next();
                    left = VxPackContext::fromObject(reader->record());
                } catch (const VxLoadingStopped&) {
                    return kStoppedReading;
                } catch (...) {
                    // No record at all: read from here one at a time, which
                    // says so as the loading thread alone does.
                    return record.offset;
                }
            }
            ++count;
            std::uint32_t id = 0;
            className.clear();
            try {
                if (record.state == AheadRecord::kBuilt) {
                    registerBuiltModel(record, id, className);
                } else {
                    readRecord(record.state == AheadRecord::kLeft ? left : record.context, 0, id, className);
                }
            } catch (const std::exception& error) {
                logRecordError(fileName, id, className, error);
            }
        }
        spareChunk(std::move(file.slots[next % AheadFile::kChunksAhead]));
        file.taken.store(next + 1, std::memory_order_release);
        m_workers->notifyWaiters();
        // Once this file's chunks are all handed out, the helpers go on with
        // the next file, when it is read already.
        if (!m_nextFile && file.scanned.load(std::memory_order_acquire)) {
            if (m_looseAhead) {
                if (m_looseAhead->state.load(std::memory_order_acquire) == LooseAhead::kDone && m_looseAhead->bytes) {
                    m_nextFile = startReadingAhead(m_looseAhead->bytes.get(), m_looseAhead->size);
                }
            } else if (useArchive) {
                std::string entry;
                const char* nextBytes = nullptr;
                std::uint32_t nextSize = 0;
                if (m_prefetch->peekNext(entry, nextBytes, nextSize) &&
                    entry.find(".attributes.") != std::string::npos) {
                    m_nextFile = startReadingAhead(nextBytes, nextSize);
                }
            }
        }
    }
}

void VxModelController::registerBuiltModel(AheadRecord& record, std::uint32_t& id, std::string& className)
{
    // readRecord's steps around the making of the model, in its order.
    id = record.id;
    className = record.className;
    if (std::shared_ptr<VxModel> replaced = getModel(id)) {
        if (replaced->typeHash() == VxModelGeneralSettings::staticTypeHash()) {
            VxModelGeneralSettings::resetShared();
        } else {
            removeModel(replaced);
        }
    }
    // The id the model's constructor took, had it been made here.
    takeNextId();
    writeLogLines(record.logLines);
    if (record.bringsNothing) {
        // enroll(model, -1) with the two owners the store keeps moved in.
        if (m_idMap.insert(record.modelId, std::move(record.model))) {
            m_typeIndex[record.typeHash].push_back(std::move(record.indexed));
        }
    } else {
        const std::shared_ptr<VxModel> model = std::move(record.model);
        addModel(model, -1);
    }
}

void VxModelController::readRecord(const VxPackContext& record, int pass, std::uint32_t& id, std::string& className)
{
    const msgpack::object* idEntry = record.find(vxfield::id);
    if (!idEntry) {
        return;
    }
    id = idEntry->as<std::uint32_t>();
    if (pass != 0) {
        if (std::shared_ptr<VxModel> model = getModel(id)) {
            try {
                model->unpackConnections(record);
            } catch (...) {
                // The class is named only when the record fails.
                className = model->className();
                throw;
            }
        }
        return;
    }
    const msgpack::object* classEntry = record.find(vxfield::className);
    if (!classEntry) {
        return;
    }
    if (classEntry->type == msgpack::type::STR) {
        // Into the text kept across records, without a new one each time.
        className.assign(classEntry->via.str.ptr, classEntry->via.str.size);
    } else {
        className = classEntry->as<std::string>();
    }
    if (replaceOnLoad) {
        if (std::shared_ptr<VxModel> replaced = getModel(id)) {
            if (replaced->typeHash() == VxModelGeneralSettings::staticTypeHash()) {
                VxModelGeneralSettings::resetShared();
            } else {
                removeModel(replaced);
            }
        }
    }
    // The records of a file are mostly of one class: its creator is looked
    // up once.
    if (!m_lastCreator || className != m_lastClassName) {
        auto creator = classFactory.find(className);
        if (creator == classFactory.end()) {
            return;
        }
        m_lastClassName = className;
        m_lastCreator = creator->second;
    }
    std::shared_ptr<VxModel> model = m_lastCreator();
    model->unpackAttributes(record);
    addModel(model, -1);
}

bool VxModelController::finishPass()
{
    if (m_loadState->nextPhase() != 2) {
        return false;
    }
    // The helpers are not needed until the next loading.
    stopLoadHelpers();
    settleLastId();
    return true;
}

bool VxModelController::loadNextStep(const std::string& scrambledPassword)
{
    return useArchive ? loadNextArchiveEntry(scrambledPassword) : loadNextPackFile();
}

bool VxModelController::loadNextPackFile()
{
    VxModelLoadState& state = *m_loadState;
    if (state.phase == 2) {
        log("CLEANING ");
        clearAllModels();
    }
    state.updateProgress(classFactory.size());
    // The class's next file, when there is one, is read meanwhile.
    const std::string next =
        state.phase == 0 || state.phase == 1
            ? m_dataPath + "/" + VxModelLoadState::modelFileName(state.className, state.fileIndex + 1, state.phase == 1)
            : std::string();
    if (loadData(m_dataPath + "/" + state.currentFileName(), state.phase != 0, next) == 0) {
        ++state.fileIndex;
        return false;
    }
    state.finishedNames.insert(state.className);
    for (const auto& entry : classFactory) {
        if (state.finishedNames.count(entry.first) == 0) {
            state.className = entry.first;
            state.fileIndex = 0;
            return false;
        }
    }
    return finishPass();
}

bool VxModelController::loadNextArchiveEntry(const std::string& scrambledPassword)
{
    if (!m_archive) {
        // Nothing could ever be read: the loading has failed.
        lastError = "No data archive";
        throw std::runtime_error(lastError);
    }
    VxModelLoadState& state = *m_loadState;
    if (state.phase == 2) {
        clearAllModels();
    }
    state.updateProgress(classFactory.size());
    if (state.phase == 0 && state.firstEntry) {
        // The loading's entries are read ahead from here on.
        finishNextFile();
        m_prefetch->start(m_archivePath, scrambledPassword,
                          [this](VxArchiveReader& reader, const std::string& name, const std::string& password) {
                              reader.setStopCheck([this] { return loadingStopped(); });
                              VxArchivePrefetch::Entry entry;
                              entry.found = readArchiveEntry(reader, name, entry.bytes, entry.size, password, true);
                              return entry;
                          });
    }
    const std::string name = state.firstEntry ? state.currentFileName() : state.className;
    loadDataFromArchive(name, state.phase != 0, scrambledPassword);
    state.finishedNames.insert(name);

    // The scan decides from the directory's names alone: only the entries
    // that are read are opened (and cost a key derivation).
    const char* const kind = state.phase == 0 ? ".attributes." : ".connections.";
    for (;;) {
        std::string entry;
        if (state.firstEntry) {
            state.firstEntry = false;
            entry = m_archive->firstFileName();
        } else {
            entry = m_archive->nextFileName();
        }
        if (entry.empty()) {
            if (state.phase == 1) {
                finishNextFile();
                m_prefetch->stop();
            }
            return finishPass();
        }
        if (entry.find(kind) != std::string::npos && state.finishedNames.count(entry) == 0) {
            state.className = entry;
            return false;
        }
    }
}

void VxModelController::preloadStartupModels(const std::string& packagePath, const std::string& scrambledPassword)
{
    m_unreadableFiles.clear();
    std::uint64_t keySize = 0;
    std::unique_ptr<char[]> keys;
    try {
        if (useArchive) {
            openArchive(packagePath);
            keys = readFileArchive("Keys.pack", keySize, scrambledPassword);
        } else {
            keys = readLooseFile(m_dataPath + "/Keys.pack", keySize);
        }
    } catch (const VxLoadingStopped&) {
        return;
    }
    if (loadingStopped()) {
        return;
    }
    if (!keys || keySize == 0) {
        log("Failed to load keys");
        if (!useArchive) {
            const std::string unreadable = whyLooseFileUnreadable(m_dataPath + "/Keys.pack", true);
            if (!unreadable.empty()) {
                noteUnreadableFile(unreadable);
            }
        }
        return;
    }
    // False once the preload is asked to stop: the files left are not read.
    auto read = [&](const char* name, int pass) {
        if (useArchive) {
            loadDataFromArchive(name, pass, scrambledPassword);
        } else {
            loadData(m_dataPath + "/" + name, pass);
        }
        return !loadingStopped();
    };
    // Only the fixed key ids resolve yet: enough for the "User ID" that
    // unscrambles the key table.
    if (!read("VxModelGeneralSettings.0.attributes.pack", 0)) {
        return;
    }
    try {
        installKeyTable(loadKeyTable(reinterpret_cast<const std::uint8_t*>(keys.get()), keySize,
                                     VxModelGeneralSettings::shared()->userId(), [this] { return loadingStopped(); }));
    } catch (const VxLoadingStopped&) {
        return;
    }
    keys.reset();
    for (const char* name : {"VxModelGeneralSettings.0.attributes.pack", "VxModelFont.0.attributes.pack",
                             "VxModelScreenStart.0.attributes.pack", "VxModelObjectLabel.0.attributes.pack",
                             "VxModelSound.0.attributes.pack", "VxModelObjectLoadingBar.0.attributes.pack"}) {
        if (!read(name, 0)) {
            return;
        }
    }
    if (read("VxModelScreenStart.0.connections.pack", 1)) {
        settleLastId();
    }
}
