/*
 * Builds a zip archive through libzip: the constructor opens it, addFile() and addDirectory()
 * queue entries, and close() has libzip write them out. The archive pointer carries the state: it
 * is set from a successful construction to a successful close(), and an add or a close() after
 * that ends in fail(). The password is held for the same span, since each encrypted entry needs
 * it, and is erased at its end.
 */
#include "core/VxArchiveWriter.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/VxArchiveReader.h"

VxArchiveWriter::VxArchiveWriter(const std::string& path_, Encryption encryption_, Compression compression_,
                                 const std::string& password_)
    : archive(nullptr), path(path_), encryption(encryption_), compression(compression_), password(password_)
{
    if (encryption != Encryption::None && password.empty()) {
        // The destructor does not run for a constructor that throws, so each throwing path here
        // erases the password itself.
        eraseArchiveString(password);
        throw std::runtime_error("Unable to create the archive " + path + ": an encrypted archive needs a password");
    }
    int code = 0;
    archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // Copied before zip_error_fini(), which releases the text that zip_error_strerror()
        // returned.
        std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        eraseArchiveString(password);
        throw std::runtime_error("Unable to create the archive " + path + ": " + message);
    }
}

VxArchiveWriter::~VxArchiveWriter()
{
    if (archive) {
        zip_discard(archive);
    }
    eraseArchiveString(password);
}

void VxArchiveWriter::fail(const std::string& what)
{
    std::string message = archive ? zip_strerror(archive) : "archive already closed";
    throw std::runtime_error("Unable to " + what + " in the archive " + path + ": " + message);
}

void VxArchiveWriter::addFile(const std::string& name, const void* data, std::size_t size)
{
    if (!archive) {
        fail("add " + name);
    }
    // libzip reads the data when the archive is closed: it gets its own copy,
    // which it frees.
    void* copy = nullptr;
    if (size > 0) {
        copy = std::malloc(size);
        if (!copy) {
            throw std::bad_alloc();
        }
        std::memcpy(copy, data, size);
    }
    zip_source_t* source = zip_source_buffer(archive, copy, size, copy ? 1 : 0);
    if (!source) {
        // Without a source nothing else owns the copy yet.
        std::free(copy);
        fail("add " + name);
    }
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds; freeing it here frees the copy
        // with it.
        zip_source_free(source);
        fail("add " + name);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = compression == Compression::Deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, entry, method, 0) < 0) {
        fail("set the compression of " + name);
    }
    if (encryption != Encryption::None) {
        const zip_uint16_t cipher = encryption == Encryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
        if (zip_file_set_encryption(archive, entry, cipher, password.c_str()) < 0) {
            fail("set the encryption of " + name);
        }
    }
}

void VxArchiveWriter::addDirectory(const std::string& name)
{
    if (!archive || zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_GUESS) < 0) {
        fail("add the directory " + name);
    }
}

void VxArchiveWriter::close()
{
    if (!archive) {
        fail("write");
    }
    // A failed zip_close() leaves the archive open, so the pointer is kept: fail() reads the error
    // from it and the destructor discards it.
    if (zip_close(archive) < 0) {
        fail("write");
    }
    archive = nullptr;
    eraseArchiveString(password);
}
