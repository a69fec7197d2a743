#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class VxArchiveReader;

// Reads ahead, on a thread and with a package reader of its own, the entries
// that the loading of a package reads, in the order it reads them: per pass,
// the general settings' first file, then every entry of the directory whose
// name holds the pass's kind (".attributes.", then ".connections.") and that
// the pass has not read yet. Decrypting and inflating the entries then
// overlaps the making of the models. At most kMaxBytesAhead bytes (and one
// entry) wait to be taken. The thread runs below the main thread's priority.
//
// The loader's own reader and scan stay as they are: it takes each entry it
// is about to read from here when that is the next one read ahead, and reads
// it itself otherwise (the reading ahead then ends).
class VxArchivePrefetch {
public:
    static constexpr std::size_t kMaxBytesAhead = 2u * 1024u * 1024u;

    // One entry read whole: found is false when the package has no such entry.
    struct Entry {
        bool found = false;
        std::unique_ptr<char[]> bytes;
        std::uint32_t size = 0;
    };
    // Reads the named entry with the reader and the (scrambled) password.
    using Read =
        std::function<Entry(VxArchiveReader& reader, const std::string& name, const std::string& scrambledPassword)>;

    VxArchivePrefetch() = default;
    ~VxArchivePrefetch();
    VxArchivePrefetch(const VxArchivePrefetch&) = delete;
    VxArchivePrefetch& operator=(const VxArchivePrefetch&) = delete;

    // Ends any reading ahead, then starts one over the package at the path.
    // When no thread can be started, nothing is read ahead.
    void start(const std::string& path, const std::string& scrambledPassword, Read read);
    // When the next entry read ahead is the named one, read with that
    // password: waits for it, hands it over (or throws what its read threw)
    // and returns true. Otherwise false: the caller reads the entry itself.
    bool take(const std::string& name, const std::string& scrambledPassword, Entry& entry);
    // The next entry read ahead, when it is read already, found and whole:
    // its name and bytes, which stay where they are until the entry is
    // taken or dropped (stop, start, or a take of another entry drops it).
    // Never waits.
    bool peekNext(std::string& name, const char*& bytes, std::uint32_t& size);
    // True when take(name, scrambledPassword) would hand over the next entry
    // read ahead, without waiting and without dropping anything.
    bool holdsNext(const std::string& name, const std::string& scrambledPassword);
    // Ends the reading ahead and drops what it read.
    void stop();

private:
    struct Item {
        std::string name;
        Entry entry;
        std::exception_ptr error;
    };
    void run(const std::string& path, const Read& read);
    // Reads one entry and queues it; false when the reading is to end.
    bool readInto(VxArchiveReader& reader, const std::string& name, const Read& read);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    std::string m_password;
    std::deque<Item> m_items;
    std::size_t m_bytesAhead = 0;
    // The thread has read all it will.
    bool m_finished = true;
    // The thread is to end.
    bool m_quit = false;
};
