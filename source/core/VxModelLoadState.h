#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

// Where the incremental loader stands: the pass, the file or package entry
// the next step reads, what the pass has finished and the progress value that
// the loading screen shows. Owned by the model store; only the loader thread
// changes it while loading runs, and the main thread reads only the progress.
class VxModelLoadState {
public:
    VxModelLoadState();

    // Back to the start of the attributes pass with progress 0.
    void reset();

    // "<class name>.<file index>.attributes.pack" in the attributes pass, the
    // same with ".connections.pack" in the connections pass, "" when done.
    std::string currentFileName() const;
    // "<class name>.<file index>.attributes.pack", or ".connections.pack":
    // the name of a model file, loose or in a package.
    static std::string modelFileName(const std::string& className, std::int32_t fileIndex, bool connections);

    // Leaves the current pass for the next one (storing 100 when the
    // connections pass ends) and returns the new phase; nothing once done.
    std::int32_t nextPhase();

    // Stores phase × 50 + finished ÷ classCount × 50 (truncated), kept within
    // the current pass's half and never below the value stored before in this
    // load; returns it.
    std::int32_t updateProgress(std::size_t classCount);

    // Loose files: the class being read. Package: the entry the previous
    // step found.
    std::string className;
    // Loose files: the index of the class's next file.
    std::int32_t fileIndex = 0;
    // Loose files: the classes finished in this pass. Package: the entries
    // read in this pass.
    std::unordered_set<std::string> finishedNames;
    // 0 attributes pass, 1 connections pass, 2 done.
    std::int32_t phase = 0;
    // The next step is the first of its pass.
    bool firstEntry = true;
    // Loading progress, 0 to 100.
    std::atomic<std::int32_t> progress{0};

    static constexpr const char* kFirstClassName = "VxModelGeneralSettings";
};
