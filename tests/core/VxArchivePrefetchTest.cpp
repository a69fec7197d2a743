/*
 * Tests reading a package ahead on another thread. After start(), take() hands over entries as
 * long as the caller asks for them in the expected order with the same password; a mismatch ends
 * the reading until the next start(). take() waits for its entry, while peekNext() and holdsNext()
 * report just what is ready, so the tests poll them. The fixture writes an encrypted package into
 * a temporary folder and supplies the read callback itself.
 */
#include "core/VxArchivePrefetch.h"

#include "VxFormatConstants.h"
#include "core/VxArchiveReader.h"
#include "core/VxGameWriter.h"
#include "core/VxThreadPriority.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Encryption = VxArchiveWriter::Encryption;
using Compression = VxArchiveWriter::Compression;

const char* const kSettings = "VxModelGeneralSettings.0.attributes.pack";

class VxArchivePrefetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no package is written to a
        // path without a folder.
        ASSERT_FALSE(folder.path().empty());
        path = folder.path() + "data.pkg";
    }

    void write(const std::vector<VxGameWriter::File>& files)
    {
        // The plain password exists in this local string, which is erased once the package is
        // written.
        std::string password = unscrambleArchiveString(vxformat::kPackagePasswordText);
        VxGameWriter::writePackage(files, path, {}, Encryption::Aes256, Compression::Deflated, password);
        eraseArchiveString(password);
    }

    void start() { prefetch.start(path, vxformat::kPackagePasswordText, read); }

    // The entry's text when it is the next one read ahead; "(not next)" when
    // it is not, "(absent)" when the package has no such entry.
    std::string take(const std::string& name, const std::string& scrambledPassword = vxformat::kPackagePasswordText)
    {
        VxArchivePrefetch::Entry entry;
        if (!prefetch.take(name, scrambledPassword, entry)) {
            return "(not next)";
        }
        // An entry the package lacks is still taken in its turn; found tells it from an empty one.
        // The text is built from the size, not from a terminator.
        return entry.found ? std::string(entry.bytes.get(), entry.size) : "(absent)";
    }

    // Runs on the reading thread, so it is static and works on its arguments alone.
    static VxArchivePrefetch::Entry read(VxArchiveReader& reader, const std::string& name,
                                         const std::string& scrambledPassword)
    {
        std::string password = unscrambleArchiveString(scrambledPassword);
        VxArchivePrefetch::Entry entry;
        // A missing entry is an ordinary result kept in found, whereas a wrong password makes the
        // read throw.
        entry.found = reader.readFile(name, entry.bytes, entry.size, password);
        eraseArchiveString(password);
        return entry;
    }

    // Members are destroyed in reverse order, so prefetch goes before the folder whose package it
    // reads.
    testsupport::TempFolder folder;
    std::string path;
    VxArchivePrefetch prefetch;
};

} // namespace

TEST_F(VxArchivePrefetchTest, EntriesComeInTheLoadersOrderPassByPass)
{
    // The settings are written near the end and a connections entry before its attributes, so the
    // expected order cannot come from the directory alone.
    write({{"Keys.pack", "keys"},
           {"VxModelSound.0.connections.pack", "sound links"},
           {"VxModelSound.0.attributes.pack", "sounds"},
           {"images/a.png", "image"},
           {kSettings, "settings"},
           {"VxModelFont.0.attributes.pack", "fonts"}});
    start();
    // Each pass: the settings' file first, then the directory's entries of
    // its kind not read yet.
    EXPECT_EQ(take(kSettings), "settings");
    EXPECT_EQ(take("VxModelSound.0.attributes.pack"), "sounds");
    EXPECT_EQ(take("VxModelFont.0.attributes.pack"), "fonts");
    // The settings' place at the head of the connections pass is kept even though the package has
    // no such file. The loader has to take this absent entry to reach the next one.
    EXPECT_EQ(take("VxModelGeneralSettings.0.connections.pack"), "(absent)");
    EXPECT_EQ(take("VxModelSound.0.connections.pack"), "sound links");
    // Nothing more is read ahead.
    EXPECT_EQ(take("images/a.png"), "(not next)");
}

TEST_F(VxArchivePrefetchTest, AnotherEntryOrPasswordEndsTheReadingAhead)
{
    write({{kSettings, "settings"},
           {"VxModelSound.0.attributes.pack", "sounds"},
           {"VxModelFont.0.attributes.pack", "fonts"}});
    start();
    // The right name with another password is a mismatch too, and nothing can be taken until
    // start() is called again.
    EXPECT_EQ(take(kSettings, "another"), "(not next)");
    EXPECT_EQ(take("VxModelSound.0.attributes.pack"), "(not next)");
    start();
    EXPECT_EQ(take(kSettings), "settings");
    EXPECT_EQ(take("VxModelFont.0.attributes.pack"), "(not next)");
    // This entry was next a moment ago, but asking for the font first ended the reading, so it is
    // refused as well.
    EXPECT_EQ(take("VxModelSound.0.attributes.pack"), "(not next)");
}

TEST_F(VxArchivePrefetchTest, TheNextEntryCanBeLookedAtBeforeItIsTakenWithoutMovingIt)
{
    write({{kSettings, "settings"}, {"VxModelSound.0.attributes.pack", "sounds"}});
    std::string name;
    const char* bytes = nullptr;
    std::uint32_t size = 0;
    EXPECT_FALSE(prefetch.peekNext(name, bytes, size)); // not started
    EXPECT_FALSE(prefetch.holdsNext(kSettings, vxformat::kPackagePasswordText));
    start();
    EXPECT_EQ(take(kSettings), "settings");
    // The other thread may not have read the entry yet, and peekNext() gives false until it has.
    while (!prefetch.peekNext(name, bytes, size)) {
        std::this_thread::yield();
    }
    EXPECT_EQ(name, "VxModelSound.0.attributes.pack");
    EXPECT_EQ(std::string(bytes, size), "sounds");
    EXPECT_TRUE(prefetch.holdsNext(name, vxformat::kPackagePasswordText));
    EXPECT_FALSE(prefetch.holdsNext(name, "another"));
    EXPECT_FALSE(prefetch.holdsNext(kSettings, vxformat::kPackagePasswordText));
    // Taken, its bytes are where they were looked at.
    VxArchivePrefetch::Entry entry;
    ASSERT_TRUE(prefetch.take(name, vxformat::kPackagePasswordText, entry));
    // The same address means the buffer was handed over rather than copied.
    EXPECT_EQ(entry.bytes.get(), bytes);
    // An entry the package lacks, or whose read failed, is not shown.
    while (!prefetch.holdsNext("VxModelGeneralSettings.0.connections.pack", vxformat::kPackagePasswordText)) {
        std::this_thread::yield();
    }
    // holdsNext() is already true for the absent entry while peekNext() stays false, so a false
    // peek does not mean that nothing is waiting.
    EXPECT_FALSE(prefetch.peekNext(name, bytes, size));
    prefetch.start(path, "not the password", read);
    // The failed read is held under its name like any other entry, so this loop ends.
    while (!prefetch.holdsNext(kSettings, "not the password")) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(prefetch.peekNext(name, bytes, size));
}

TEST_F(VxArchivePrefetchTest, AReadThatFailsThrowsWhenItsEntryIsTaken)
{
    write({{kSettings, "settings"}, {"VxModelSound.0.attributes.pack", "sounds"}});
    prefetch.start(path, "not the password", read);
    // The failure happens on the reading thread but is thrown here, in the caller's thread, when
    // the entry is taken.
    EXPECT_THROW(take(kSettings, "not the password"), std::exception);
    prefetch.start(folder.path() + "missing.pkg", vxformat::kPackagePasswordText, read);
    // A package that cannot be opened yields no entries, so take() refuses instead of throwing.
    EXPECT_EQ(take(kSettings), "(not next)");
}

TEST_F(VxArchivePrefetchTest, StoppingWhileTheLimitHoldsTheReadingBackEnds)
{
    // More than the bytes read ahead at most: the reading waits for takes.
    const std::string large(VxArchivePrefetch::kMaxBytesAhead / 2, 'x');
    std::vector<VxGameWriter::File> files = {{kSettings, "settings"}};
    // Four entries of half the limit make twice the limit. With one taken, three are left and they
    // cannot all be held at once.
    for (int i = 0; i < 4; ++i) {
        files.push_back({"VxModelSound." + std::to_string(i) + ".attributes.pack", large});
    }
    write(files);
    start();
    EXPECT_EQ(take(kSettings), "settings");
    EXPECT_EQ(take("VxModelSound.0.attributes.pack").size(), large.size());
    // The reader may be waiting for room that no further take will make. stop() has to wake it, or
    // the test would hang here.
    prefetch.stop();
    // Entries already read ahead are no longer handed out after stop().
    EXPECT_EQ(take("VxModelSound.1.attributes.pack"), "(not next)");
}

TEST_F(VxArchivePrefetchTest, TheReadingAheadRunsBelowTheMainThreadsPriority)
{
    write({{kSettings, "settings"}});
    // Set on the reading thread, which may go on reading while this one looks.
    std::atomic<int> nice{-100};
    prefetch.start(path, vxformat::kPackagePasswordText,
                   [&nice](VxArchiveReader& reader, const std::string& name, const std::string& scrambledPassword) {
                       // Recorded inside the callback because it runs on the thread whose priority
                       // is in question.
                       nice = VxThreadPriority::callingThreadNice();
                       return read(reader, name, scrambledPassword);
                   });
    // take() returns after the callback has run for this entry, so the value is set by now. The
    // initial -100 lies outside the range of nice values and would show a callback that never ran.
    EXPECT_EQ(take(kSettings), "settings");
    const int main = VxThreadPriority::mainThreadNice();
    // 19 is the lowest priority there is, so no thread could be seen to run below it.
    if (main >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    // The steps are added to the main thread's value and capped at 19, since a higher nice value
    // means a lower priority.
    EXPECT_EQ(nice.load(), std::min(main + VxThreadPriority::kBackgroundSteps, 19));
}
