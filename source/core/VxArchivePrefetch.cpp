/*
 * Runs a producer thread that reads package entries into a queue, from which the loader takes them
 * in the same order. The mutex guards the queue, its byte count and the two flags, and one
 * condition variable wakes both sides: the thread when room appears, the loader when an entry or
 * the end arrives. A failed read travels in the queue as its exception and is thrown in take.
 * start, take and stop belong to one thread, since stop joins m_thread outside the lock.
 */
#include "core/VxArchivePrefetch.h"

#include "core/VxArchiveReader.h"
#include "core/VxModelLoadState.h"
#include "core/VxThreadPriority.h"

#include <system_error>
#include <unordered_set>
#include <utility>

VxArchivePrefetch::~VxArchivePrefetch()
{
    stop();
}

void VxArchivePrefetch::start(const std::string& path, const std::string& scrambledPassword, Read read)
{
    stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = scrambledPassword;
    m_finished = false;
    try {
        m_thread = std::thread([this, path, read = std::move(read)] { run(path, read); });
    } catch (const std::system_error&) {
        // No thread to spare: every entry is read when it is needed.
        m_finished = true;
    }
}

void VxArchivePrefetch::run(const std::string& path, const Read& read)
{
    VxThreadPriority::lowerCallingThread();
    try {
        VxArchiveReader reader(path);
        for (const bool connections : {false, true}) {
            const char* const kind = connections ? ".connections." : ".attributes.";
            std::unordered_set<std::string> finished;
            std::string name = VxModelLoadState::modelFileName(VxModelLoadState::kFirstClassName, 0, connections);
            bool firstEntry = true;
            while (!name.empty()) {
                if (!readInto(reader, name, read)) {
                    // m_finished is not set on this way out; stop, which asked for the end, sets
                    // it after the join.
                    return;
                }
                finished.insert(name);
                std::string next;
                do {
                    // The scan begins at the first entry only after the settings file is read,
                    // because reading by name moves the reader's position. The finished set then
                    // keeps that file from being read twice.
                    next = firstEntry ? reader.firstFileName() : reader.nextFileName();
                    firstEntry = false;
                } while (!next.empty() && (next.find(kind) == std::string::npos || finished.count(next) != 0));
                name = std::move(next);
            }
        }
    } catch (...) {
        // The package or its directory cannot be read here: the loader meets
        // the same failure with its own reader.
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

bool VxArchivePrefetch::readInto(VxArchiveReader& reader, const std::string& name, const Read& read)
{
    Item item;
    item.name = name;
    try {
        // m_password is read without the lock: it is written before the thread starts and cleared
        // after it is joined.
        item.entry = read(reader, name, m_password);
    } catch (...) {
        item.error = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // The sum is tested before the new entry is added: with 1.5 MB waiting, a 1 MB entry still
    // goes in, and the next one waits until takes bring the 2.5 MB below 2 MB.
    m_changed.wait(lock, [this] { return m_quit || m_items.empty() || m_bytesAhead < kMaxBytesAhead; });
    if (m_quit) {
        return false;
    }
    m_bytesAhead += item.entry.size;
    m_items.push_back(std::move(item));
    m_changed.notify_all();
    return true;
}

bool VxArchivePrefetch::take(const std::string& name, const std::string& scrambledPassword, Entry& entry)
{
    Item item;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A thread that has finished stays joinable until stop joins it, so entries still queued
        // can be taken.
        if (!m_thread.joinable()) {
            return false;
        }
        m_changed.wait(lock, [this] { return !m_items.empty() || m_finished; });
        const bool next = !m_items.empty() && m_items.front().name == name && scrambledPassword == m_password;
        if (next) {
            item = std::move(m_items.front());
            m_items.pop_front();
            m_bytesAhead -= item.entry.size;
            m_changed.notify_all();
        }
        if (!next) {
            // stop locks the same mutex and joins a thread that may need it, so calling it with
            // the lock held would deadlock.
            lock.unlock();
            // The loader went elsewhere: what was read ahead is of no use.
            stop();
            return false;
        }
    }
    // The failed item has already left the queue, so a later take goes on with the entry after it.
    if (item.error) {
        std::rethrow_exception(item.error);
    }
    entry = std::move(item.entry);
    return true;
}

bool VxArchivePrefetch::peekNext(std::string& name, const char*& bytes, std::uint32_t& size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty entry has no bytes and so counts as nothing to peek at, though take hands it over.
    if (m_items.empty() || m_items.front().error || !m_items.front().entry.found || !m_items.front().entry.bytes) {
        return false;
    }
    const Item& next = m_items.front();
    name = next.name;
    bytes = next.entry.bytes.get();
    size = next.entry.size;
    return true;
}

bool VxArchivePrefetch::holdsNext(const std::string& name, const std::string& scrambledPassword)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable() && !m_items.empty() && m_items.front().name == name && scrambledPassword == m_password;
}

void VxArchivePrefetch::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so the thread cannot miss the wake-up between testing its condition
        // and going to sleep.
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        // A read in progress is not cut short: this waits until that entry is through.
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the thread gone the flags return to idle, so that start can be called again.
    m_quit = false;
    m_finished = true;
    m_items.clear();
    m_bytesAhead = 0;
    m_password.clear();
}
