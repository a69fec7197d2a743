#pragma once

#include <cstddef>
#include <string>

struct zip;

// Writes a zip archive in the form the game package reader opens: entries in
// the order they are added, each stored or deflated and encrypted with the
// archive's password (WinZip AES-256 or traditional zip encryption) or not at
// all. Nothing reaches the file before close(); an archive that is never
// closed is discarded. Errors are std::runtime_error.
class VxArchiveWriter {
public:
    enum class Encryption { None, Traditional, Aes256 };
    enum class Compression { Stored, Deflated };

    // Creates (or replaces) the archive at the path. The password must not be
    // empty unless the encryption is None.
    VxArchiveWriter(const std::string& path, Encryption encryption, Compression compression,
                    const std::string& password);
    ~VxArchiveWriter();
    VxArchiveWriter(const VxArchiveWriter&) = delete;
    VxArchiveWriter& operator=(const VxArchiveWriter&) = delete;

    // Adds a file entry holding a copy of the bytes.
    void addFile(const std::string& name, const void* data, std::size_t size);
    void addFile(const std::string& name, const std::string& data) { addFile(name, data.data(), data.size()); }
    // Adds a directory entry; the name gets a final "/" when it has none.
    void addDirectory(const std::string& name);

    // Writes the archive to its file.
    void close();

private:
    [[noreturn]] void fail(const std::string& what);

    zip* archive;
    std::string path;
    Encryption encryption;
    Compression compression;
    std::string password;
};
