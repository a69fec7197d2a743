#pragma once

#include "core/VxDetachedBuild.h"
#include "core/VxModel.h"
#include "core/VxModelIdMap.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VxArchivePrefetch;
class VxArchiveReader;
class VxLoadWorkers;
class VxBaseAttribute;
class VxModelLoadState;
class VxModelAnimation;
class VxModelComponentSpawner;
class VxModelObjectImage;
class VxModelPolygon;

// A creator of the class factory: a new model of its class with the class's
// default name, in a shared pointer with its self reference set, not
// registered.
using VxModelCreator = std::shared_ptr<VxModel> (*)();

// The model an attribute of one exact class refers to, or empty.
using VxReferenceReader = std::shared_ptr<VxModel> (*)(VxBaseAttribute* attribute);

// The single model store: owns every registered model through shared
// pointers, finds models by id, by exact class and by kind, hands out the ids
// that new models take and creates models of every class from its name. It
// takes no lock: one thread uses it at a time. The loading's helper threads
// make and read models apart from it (VxDetachedBuild): on those threads it
// answers nothing and changes nothing.
class VxModelController {
public:
    static VxModelController* getInstance();
    virtual ~VxModelController();
    VxModelController(const VxModelController&) = delete;
    VxModelController& operator=(const VxModelController&) = delete;

    // Adds a class to the class factory; a name that is present keeps its
    // first creator. The model classes register themselves when the program
    // starts (VxModelClasses::registerAll).
    void registerModelClass(const std::string& name, VxModelCreator creator);
    // A new model of the class with its defaults, not registered; empty for
    // a class the factory does not know.
    std::shared_ptr<VxModel> createModelOfClass(const std::string& name) const;
    // The references of the attributes of that exact class (read by `read`)
    // are followed: addModel registers the models they refer to as well and,
    // with onRemoval, removeModel forgets them too. The typed model
    // references register here when the program starts, before any model is
    // added; a class registered already keeps its first entry.
    static void followReferences(std::uint32_t attributeTypeHash, VxReferenceReader read, bool onRemoval);
    // Forgets every model (the general settings included) and restarts the
    // id counter. The class factory stays.
    void clearAllModels();
    // Registers a model and, through onModelAdded, its children and the
    // models its sprite, animation, shape and mesh attributes refer to.
    // Index -1 or any index not below its class list's length appends to
    // that list. A model whose id is registered already is not added.
    void addModel(const std::shared_ptr<VxModel>& model, int index);
    void removeModel(const std::shared_ptr<VxModel>& model);
    // The registered model of the id, or empty.
    std::shared_ptr<VxModel> getModel(std::uint32_t id) const;
    // What prefetchModel asks for: the start of the model, its attribute
    // list (found through the start, which should have arrived) or the
    // attributes it lists (found through the list).
    enum class ModelPart { Start, AttributeList, Attributes };
    // Asks the processor to begin fetching that part of the memory of the
    // id's model, which is about to be used; changes nothing, does nothing
    // for an id without a model.
    void prefetchModel(std::uint32_t id, ModelPart part = ModelPart::Start) const;
    // The models registered under exactly that type hash, in registration order.
    std::vector<std::shared_ptr<VxModel>> getModelsOfType(std::uint32_t typeHash) const;
    void notifyModelChanged(const std::shared_ptr<VxModel>& model);
    void notifyAttributeChanged(VxBaseAttribute* attribute, int kind);
    // Moves a registered model from its old id to its current one.
    void reindexModel(const std::shared_ptr<VxModel>& model, std::uint32_t oldId);
    // Called by VxModel::setId: when the old id holds this very model, moves it.
    void onModelIdChanged(VxModel* model, std::uint32_t oldId);

    // Typed queries over a model class T.
    // The registered model of the id, cast.
    template <typename T, VxModelCastMode Mode = kExactCast>
    std::shared_ptr<T> getModelAs(std::uint32_t id) const;
    // The models of exactly T, in registration order.
    template <typename T>
    std::vector<std::shared_ptr<T>> getModelsOfClass() const;
    // The models of T's kind, grouped by exact class.
    template <typename T>
    std::vector<std::shared_ptr<T>> getModelsKindOf() const;
    // The first registered model of exactly T, or empty.
    template <typename T>
    std::shared_ptr<T> firstModelOfClass() const;

    // Models of four model classes, made with the model classes' own
    // creators (defined with the class table, models/VxModelClasses.cpp).
    // A new polygon (its creator's default name, the next id), registered
    // at the end of its class list.
    std::shared_ptr<VxModelPolygon> createPolygon();
    // A new animation (its creator's default name), registered at the end
    // of its class list.
    std::shared_ptr<VxModelAnimation> addNewAnimation();
    // A new spawner component model (its creator's default name), registered
    // at the end of its class list.
    std::shared_ptr<VxModelComponentSpawner> createSpawnerModel();
    // A new image object with that name, registered at the end of its class
    // list.
    std::shared_ptr<VxModelObjectImage> addNewObjectImage(const std::string& name);

    // Where loading finishes: the id counter becomes the larger of the
    // general settings' "Last ID" and the largest registered id, so that a
    // model made afterwards never takes an id that is registered already.
    void settleLastId();

    // The directory of the loose model files and the resources.
    std::string dataPath() const { return m_dataPath; }
    // Every registered model, by rising id.
    std::vector<std::shared_ptr<VxModel>> allModels() const;

    // Loading. The game is read in two passes: the attributes files create
    // and fill every model, then the connections files link them. The
    // loader thread calls one step operation until it returns true; each
    // step reads one file. An error inside one model file (damaged data, a
    // wrong type, an unknown key id) is logged as "[VxModelController] load
    // data - error: <file>: <what>" and the rest of that file is skipped.
    // A package that cannot be opened, or whose entries refuse the password,
    // throws out of the operation: the loading has failed.
    //
    // A loose file that is there and cannot be read (one it may not read, a
    // folder in its place) ends its class in the pass as a missing one does,
    // with "[VxModelController] load data - fail" and then the line
    // "[VxModelController] cannot read <its full path>: <the system's
    // reason>"; so does a loose Keys.pack that cannot be read, missing too,
    // after "Failed to load keys". Each such file is kept in
    // unreadableFiles().
    //
    // Main thread, before the loader thread exists: reads the key table and
    // the models the loading screen needs (from the package at the path
    // when useArchive is set, else from the loose files).
    void preloadStartupModels(const std::string& packagePath, const std::string& scrambledPassword);
    // One step over the open package; true when both passes are done. With
    // no package open the loading has failed: std::runtime_error("No data
    // archive"). A step after completion starts over.
    bool loadNextArchiveEntry(const std::string& scrambledPassword);
    // One step over the loose files; true when both passes are done. A step
    // after completion logs "CLEANING " and starts over.
    bool loadNextPackFile();
    // One step from where useArchive says the models are: the package or the
    // loose files.
    bool loadNextStep(const std::string& scrambledPassword);
    // 0 to 100; any thread.
    std::int32_t loadingProgress() const;
    // Reads a package entry in the pass (0 attributes, 1 connections):
    // 0 read (or damaged and skipped), 1 no such entry, 2 no package open.
    int loadDataFromArchive(const std::string& entryName, int pass, const std::string& scrambledPassword);
    // Reads a loose file in the pass: 0 read, 1 no such file, 2 unreadable.
    // A file named next (the one the loading reads after this one) is read
    // ahead on a helper thread meanwhile.
    int loadData(const std::string& path, int pass, const std::string& next = std::string());
    // Reads the records of one file into the store. A record whose contents
    // are wrong costs its own model, with one log line naming the file, the
    // model and the error; damaged MessagePack throws.
    void readPackRecords(const char* bytes, std::uint64_t size, int pass, const std::string& file = "");
    // Replaces the open package by the one at the path (through the engine's
    // file search); throws when it cannot be opened.
    void openArchive(const std::string& path);
    void closeArchive();
    bool hasArchive() const { return m_archive != nullptr; }
    // A whole package entry, or nothing (size 0) when absent or without a
    // package.
    std::unique_ptr<char[]> readFileArchive(const std::string& entryName, std::uint64_t& size,
                                            const std::string& scrambledPassword);
    // A whole file, or nothing when it cannot be read or is empty.
    std::unique_ptr<char[]> readLooseFile(const std::string& path, std::uint64_t& size);
    const VxModelLoadState& loadState() const { return *m_loadState; }
    // How many helper threads read the records of an attributes file ahead
    // and make their models, while the loading thread registers them in
    // order (0: the loading thread reads alone). The same models,
    // log lines and errors come out either way. By default as many as the
    // machine runs at once besides the loading thread, at most 7 (none on
    // a machine of one or two).
    std::size_t loadThreadCount() const;
    void setLoadThreadCount(std::size_t count);

    // Class name -> creator, for the 135 model classes the files may name.
    std::unordered_map<std::string, VxModelCreator> classFactory;
    // The last loading error.
    std::string lastError;
    // The files of the loading since the start-up preload that could not be
    // read, each once, in the order met: "cannot read <full path>: <the
    // system's reason>". Written by the loading thread, read once it is done.
    const std::vector<std::string>& unreadableFiles() const { return m_unreadableFiles; }
    // The id counter: each model constructor increases it and takes the new
    // value (takeNextId), so ids start at 1 after a clear.
    std::uint32_t lastId = 0;
    // The id a new model takes: the counter's next value. Once the counter
    // would pass 4294967295 (one log line says so), it stays there and each
    // new model takes the lowest id above 0 that is neither registered nor
    // handed out since.
    std::uint32_t takeNextId();
    // Read the game from the package rather than from loose files.
    bool useArchive = false;
    // When set, the flag the loader thread is stopped with: reading a file
    // also looks at it every few thousand records and ends the file early.
    const std::atomic<bool>* loadStopFlag = nullptr;
    // True once the loading is to stop: loadStopFlag is set, or the process
    // is asked to end (SIGTERM, SIGINT). The long reads of a loading (the
    // key table, a package entry being inflated, a large record) look at it
    // as they go and end early; so does the start-up preload, which then
    // leaves the rest of its files unread.
    bool loadingStopped() const;
    // When set, VxModel::setId moves registered models to their new ids;
    // when clear, new ids go to the secondary id map instead.
    bool replaceOnLoad = true;

protected:
    VxModelController();
    virtual void onModelAdded(const std::shared_ptr<VxModel>& model);
    virtual void onModelRemoved(const std::shared_ptr<VxModel>& model);
    virtual void onModelChanged(const std::shared_ptr<VxModel>& model);
    virtual void onAttributeChanged(VxBaseAttribute* attribute, int kind);

private:
    friend class VxModel;
    // Of the models the store just forgot, and those they hold, unlinks the
    // ones that only hold each other (children and model references in a
    // cycle), so that they are freed with the rest.
    static void releaseCycles(const VxModelIdMap& forgotten);
    // VxModel::setId with replaceOnLoad clear: the model becomes findable
    // under the new id (an existing entry stays).
    void addSecondaryId(std::uint32_t id, const std::shared_ptr<VxModel>& model);
    // True when the id map holds this very model under its id.
    bool isRegistered(const VxModel& model) const;
    // addModel and removeModel without what the model brings along; true
    // when the model was registered or forgotten.
    bool enroll(const std::shared_ptr<VxModel>& model, int index);
    bool forget(const std::shared_ptr<VxModel>& model);
    // readPackRecords with the file's errors logged and the rest of it skipped.
    void readFileRecords(const std::string& file, const char* bytes, std::uint64_t size, int pass);
    // One record of readPackRecords; id and className say what it was as far
    // as it got.
    void readRecord(const VxPackContext& record, int pass, std::uint32_t& id, std::string& className);
    static void logRecordError(const std::string& file, std::uint32_t id, const std::string& className,
                               const std::exception& error);
    // The plainly sound records at the start of an attributes file, read
    // and made ahead on the helper threads and taken here in order; count
    // and className as in readPackRecords. Returns where the reading goes on
    // one record at a time, or kStoppedReading. A reading ahead started
    // already (started) is taken over when it is of these very bytes, and
    // finished unused when not.
    struct AheadRecord;
    struct AheadChunk;
    struct AheadFile;
    static constexpr std::size_t kStoppedReading = static_cast<std::size_t>(-1);
    std::size_t readRecordsAhead(const char* bytes, std::size_t size, const std::string& fileName, std::uint64_t& count,
                                 std::string& className, std::shared_ptr<AheadFile> started);
    // The scans of a file's reading ahead posted.
    std::shared_ptr<AheadFile> startReadingAhead(const char* bytes, std::size_t size);
    // On the loading thread: the helpers stopped on the file and done with
    // its bytes, and what they made of it freed.
    void finishReadingAhead(AheadFile& file);
    // The reading ahead of the next file, when started, finished unused.
    void finishNextFile();
    // On a helper thread: the file's chunks found and handed out.
    void scanAhead(AheadFile& file);
    // On another helper thread meanwhile: the chunks of the file's second
    // half found, for scanAhead to hand out.
    void scanSecondHalf(AheadFile& file);
    // The first chunk posted and not yet claimed read, on whichever thread
    // claims it; false when there is none.
    bool readUnclaimedChunk(AheadFile& file) const;
    // The chunk's records read, and their models made apart from the store.
    void readChunkAhead(AheadChunk& chunk, const AheadFile& file) const;
    // readRecord for a record whose model is made already.
    void registerBuiltModel(AheadRecord& record, std::uint32_t& id, std::string& className);
    // A chunk to fill: a spare one when there is one, so that the helpers
    // reuse its room instead of asking for more.
    struct SpareChunks;
    std::unique_ptr<AheadChunk> newChunk();
    // On the loading thread, once its records are taken: what the chunk
    // still holds of the models goes here, and the chunk is kept for reuse.
    void spareChunk(std::unique_ptr<AheadChunk> chunk);
    // The helper threads ended and the spare chunks freed, until the next
    // loading.
    void stopLoadHelpers();
    // Moves the load state to its next pass; true when loading is done.
    bool finishPass();
    // The loose file at the path could not be read: "load data - fail" and
    // the last error, then the reason's line and the file kept, when there
    // is a reason.
    void failLooseFile(const std::string& unreadable);
    // The reason's line logged and the file kept in m_unreadableFiles, once.
    void noteUnreadableFile(const std::string& unreadable);

    std::map<std::uint32_t, std::vector<std::shared_ptr<VxModel>>> m_typeIndex;
    VxModelIdMap m_idMap;
    std::unordered_map<std::uint32_t, std::shared_ptr<VxModel>> m_secondaryIdMap;
    std::string m_dataPath;
    std::vector<std::string> m_unreadableFiles;
    // The creator of the class the file being read named last, while the
    // file is read.
    std::string m_lastClassName;
    VxModelCreator m_lastCreator = nullptr;
    // Where the search for a free id starts once the counter has run out.
    std::uint32_t m_freeIdCursor = 1;
    std::unique_ptr<VxArchiveReader> m_archive;
    // Where m_archive was opened: the reading ahead opens it once more.
    std::string m_archivePath;
    std::unique_ptr<VxModelLoadState> m_loadState;
    // The package entries of the loading, read ahead on a thread of its own.
    std::unique_ptr<VxArchivePrefetch> m_prefetch;
    std::unique_ptr<VxLoadWorkers> m_workers;
    std::unique_ptr<SpareChunks> m_spareChunks;
    // The loose file read ahead, shared with the helper that reads it.
    struct LooseAhead;
    std::shared_ptr<LooseAhead> m_looseAhead;
    // The reading ahead of the next file's records (that loose file, or the
    // package's next entry once the prefetch holds it), started once it is
    // read and the file before it is handed out whole: its first chunks are
    // then read while the loading thread registers the last ones of the
    // file before. It points into the bytes m_looseAhead or the prefetch
    // holds (or the loading took from them), and is taken over or finished
    // before they go.
    std::shared_ptr<AheadFile> m_nextFile;
};

template <typename T, VxModelCastMode Mode>
std::shared_ptr<T> VxModelController::getModelAs(std::uint32_t id) const
{
    return modelCastAs<T, Mode>(getModel(id));
}

template <typename T>
std::vector<std::shared_ptr<T>> VxModelController::getModelsOfClass() const
{
    std::vector<std::shared_ptr<T>> models;
    if (VxDetachedBuild::refuse()) {
        return models;
    }
    auto found = m_typeIndex.find(T::staticTypeHash());
    if (found != m_typeIndex.end()) {
        models.reserve(found->second.size());
        for (const std::shared_ptr<VxModel>& model : found->second) {
            models.push_back(std::static_pointer_cast<T>(model));
        }
    }
    return models;
}

template <typename T>
std::vector<std::shared_ptr<T>> VxModelController::getModelsKindOf() const
{
    std::vector<std::shared_ptr<T>> models;
    if (VxDetachedBuild::refuse()) {
        return models;
    }
    for (const auto& entry : m_typeIndex) {
        // A list holds one exact class: its first model speaks for it.
        if (entry.second.empty() || !modelKindCast<T>(entry.second.front())) {
            continue;
        }
        for (const std::shared_ptr<VxModel>& model : entry.second) {
            models.push_back(std::static_pointer_cast<T>(model));
        }
    }
    return models;
}

template <typename T>
std::shared_ptr<T> VxModelController::firstModelOfClass() const
{
    if (VxDetachedBuild::refuse()) {
        return nullptr;
    }
    auto found = m_typeIndex.find(T::staticTypeHash());
    if (found == m_typeIndex.end() || found->second.empty()) {
        return nullptr;
    }
    return modelCast<T>(found->second.front());
}
