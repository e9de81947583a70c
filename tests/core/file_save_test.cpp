/*
 * Checks that saving a file either puts the whole new content in place or fails and leaves what
 * was there as it was. The tests set up files, links, pipes and owners by names relative to the
 * working folder, save over them, then look at content, mode, owner, inode and the names left in
 * the folder. A hook that sees a temporary file as it is created fills a list shared by the tests,
 * so it has to be cleared before the saves to be counted. Umask, size limit and user belong to the
 * whole process: the first two are put back after use, and the user is changed only in a child
 * process.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_save.h"
#include "temp_folder.h"

namespace kelpwise {
namespace {

namespace fs = std::filesystem;

class SaveFile : public testing::TempFolderTest {
protected:
    void TearDown() override {
        // The hook is not tied to one test object, so without this the saves of a later test would
        // go on recording.
        file_save_detail::setTemporaryCreatedHook(nullptr);
        testing::TempFolderTest::TearDown();
    }

    // Uses lstat, so a link is reported as itself and not as the file it names. If the call fails,
    // the test is marked failed and a zeroed status comes back.
    static struct stat statusOf(const std::string& name) {
        struct stat status {};
        EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
        return status;
    }
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    static mode_t modeOf(const std::string& name) { return statusOf(name).st_mode & 07777; }
    // The names in a folder, so that a left temporary file shows.
    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator{folder}) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no set order, and the tests compare with lists written in
        // sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveFile, ReplacesOrCreatesAndLeavesNoTemporaryFileBehind) {
    writeFile("report.csv", "old\r\n");
    ASSERT_TRUE(saveFile("report.csv", "new\r\n"));
    EXPECT_EQ(readFile("report.csv"), "new\r\n");
    ASSERT_TRUE(saveFile("fresh.csv", "x"));
    EXPECT_EQ(readFile("fresh.csv"), "x");
    // Two entries are report.csv and fresh.csv; a third would be a temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{"."},
                            std::filesystem::directory_iterator{}),
              2);
}

TEST_F(SaveFile, AFullDiskIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_FALSE(saveFile("/dev/full", std::string(1 << 16, 'x')));
    // A save that renamed a new file over its target would have turned the device into a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(SaveFile, AFailedSaveLeavesTheOldFileAsItWas) {
    // A name so long that nothing can be written beside it.
    const std::string name(250, 'n');
    // With the usual limit of 255 bytes to a name, 250 leave only five for anything added to it.
    writeFile(name, "precious\r\n");
    EXPECT_FALSE(saveFile(name, "replacement\r\n"));
    EXPECT_EQ(readFile(name), "precious\r\n");
    EXPECT_FALSE(saveFile("no-such-folder/report.csv", "x"));
    EXPECT_FALSE(saveFile(".", "x"));
}

TEST_F(SaveFile, ThroughASymbolicLinkTheLinkedFileIsWritten) {
    fs::create_directories("data");
    fs::create_directories("links/deeper");
    struct Case {
        std::string link;
        std::string pointsTo;
    };
    const std::vector<Case> cases{
        {"same-folder", "data/report.csv"},
        {"links/deeper/relative", "../../data/report.csv"},
        {"links/absolute", (fs::current_path() / "data/report.csv").string()},
        {"links/chain", "../same-folder"},  // a link to a link
    };
    for (const Case& c : cases) {
        // A relative target counts from the folder of the link, not from the working folder:
        // ../../data/report.csv in links/deeper leads to data/report.csv. A resolver that took it
        // from the working folder would miss the file.
        fs::create_symlink(c.pointsTo, c.link);
    }
    for (const Case& c : cases) {
        // Put back for each link, so that content saved through the previous link cannot pass for
        // this one's.
        writeFile("data/report.csv", "old\r\n");
        ASSERT_TRUE(saveFile(c.link, "new\r\n")) << c.link;
        ASSERT_TRUE(saveFile(c.link, "new\r\nmore\r\n")) << c.link;  // now it exists
        EXPECT_EQ(readFile("data/report.csv"), "new\r\nmore\r\n") << c.link;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
    }
    // Nothing left beside the file or the links.
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"report.csv"});
    EXPECT_EQ(namesIn("links"), (std::vector<std::string>{"absolute", "chain", "deeper"}));
    EXPECT_EQ(namesIn("links/deeper"), std::vector<std::string>{"relative"});
}

TEST_F(SaveFile, ADanglingLinkGetsItsFileCreated) {
    fs::create_directories("data");
    fs::create_directories("links");
    fs::create_symlink("../data/new.csv", "links/report");
    fs::create_symlink("report", "links/to-report");
    // Two steps: to-report names report beside it, and that names ../data/new.csv, which from
    // links is data/new.csv. Both links must survive and only the last missing name be created.
    ASSERT_TRUE(saveFile("links/to-report", "first\r\n"));
    EXPECT_EQ(readFile("data/new.csv"), "first\r\n");
    EXPECT_TRUE(fs::is_symlink("links/report"));
    EXPECT_TRUE(fs::is_symlink("links/to-report"));
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"new.csv"});

    // A link into a missing folder, and links in a loop, save nothing and stay as they are.
    fs::create_symlink("missing/new.csv", "nowhere");
    // A link may name something that does not exist yet, so the first half of the loop can be made
    // before the second.
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    for (const char* link : {"nowhere", "loop-a"}) {
        EXPECT_FALSE(saveFile(link, "x")) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    }
    EXPECT_EQ(fs::read_symlink("loop-a"), "loop-b");
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(SaveFile, HardLinkedNamesStayOneFile) {
    writeFile("a.csv", "the old content, longer than the new\r\n");
    fs::create_hard_link("a.csv", "b.csv");
    // The first content is shorter than the old one, so a missing truncation would show as a
    // leftover tail; the second has to grow the file far beyond its old size.
    for (const std::string& content : {std::string{"short\r\n"}, std::string(100000, 'L')}) {
        ASSERT_TRUE(saveFile("b.csv", content));
        EXPECT_EQ(readFile("a.csv"), content);
        // True only while both names lead to the same inode. Renaming a new file over b.csv would
        // leave a.csv with the old content.
        EXPECT_TRUE(fs::equivalent("a.csv", "b.csv"));
    }
    ASSERT_TRUE(saveFile("a.csv", std::string(100000, 'L') + "tail"));  // through the other name
    EXPECT_EQ(readFile("b.csv"), std::string(100000, 'L') + "tail");
    EXPECT_EQ(fs::hard_link_count("a.csv"), 2U);
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"a.csv", "b.csv"}));
}

// Saves into files that may not grow past `limit` bytes, as if the disk were that full.
bool saveWithSizeLimit(rlim_t limit, const std::string& name, const std::string& content) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // back afterwards without privileges.
    limited.rlim_cur = limit;
    // By default SIGXFSZ ends the process. It is ignored before the limit drops and handled as
    // before only once the limit is back.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    ::setrlimit(RLIMIT_FSIZE, &limited);
    const bool saved = saveFile(name, content);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    return saved;
}

TEST_F(SaveFile, WithoutRoomForTheNewContentTheOldFileStaysWhole) {
    const std::string old = "the old content\r\n";
    writeFile("single.csv", old);
    writeFile("linked.csv", old);
    fs::create_hard_link("linked.csv", "other-name.csv");
    for (const char* name : {"single.csv", "linked.csv"}) {
        // The limit falls halfway through the 8192 bytes, so a save that simply overwrote the file
        // would leave it cut or mixed. The linked name matters separately, as its file cannot be
        // replaced by a rename without parting the two names.
        EXPECT_FALSE(saveWithSizeLimit(4096, name, std::string(8192, 'x'))) << name;
        EXPECT_EQ(readFile(name), old) << name;
        EXPECT_EQ(fs::file_size(name), old.size()) << name;
    }
    EXPECT_EQ(namesIn("."),
              (std::vector<std::string>{"linked.csv", "other-name.csv", "single.csv"}));
}

TEST_F(SaveFile, ATargetThatIsNotARegularFileIsRefusedAtOnce) {
    // Before, a pipe blocked the save until a reader came: the test's time limit ends that.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_directories("folder");
    fs::create_symlink("pipe", "link-to-pipe");
    fs::create_symlink("folder", "link-to-folder");
    // The trailing slash is a second spelling of the same folder, and the links check that the
    // kind of the final target counts.
    std::vector<std::string> targets{"pipe", "folder", "folder/", "link-to-pipe", "link-to-folder"};
    if (fs::is_character_file("/dev/null")) {
        targets.emplace_back("/dev/null");
    }
    // Taken after the setup, so that the comparison at the end shows both a lost entry and an
    // added temporary file.
    const std::vector<std::string> before = namesIn(".");
    for (const std::string& target : targets) {
        EXPECT_FALSE(saveFile(target, "x")) << target;
    }
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_TRUE(fs::is_empty("folder"));
    EXPECT_EQ(namesIn("."), before);
}

// What the hook saw of each temporary file the moment it was created.
struct Created {
    mode_t mode;
    uid_t owner;
    // Set when a program started during the save would not inherit the descriptor.
    bool closedOnExec;
};
// Filled by the hook, one entry per temporary file. The tests empty it first, so its size is the
// number of temporary files made since.
std::vector<Created> created;

void recordCreated(int descriptor) {
    // Read from the open descriptor at creation, so it shows the mode and owner the file started
    // with, before any later change to them.
    struct stat status {};
    ::fstat(descriptor, &status);
    created.push_back({static_cast<mode_t>(status.st_mode & 07777), status.st_uid,
                       (::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0});
}

TEST_F(SaveFile, TheOldModeIsKeptAndTheNewFileIsNeverMoreOpen) {
    file_save_detail::setTemporaryCreatedHook(recordCreated);
    // The umask can only be read by setting it, so this call also fetches the value to restore at
    // the end.
    const mode_t umaskBefore = ::umask(0);
    for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}, mode_t{0755}}) {
            ::umask(umask);
            writeFile("report.csv", "old");
            // Creating a file is subject to the umask, chmod is not; this gives the old file
            // exactly the mode under test.
            ASSERT_EQ(::chmod("report.csv", mode), 0);
            created.clear();
            ASSERT_TRUE(saveFile("report.csv", "new"));
            ASSERT_TRUE(saveFile("report.csv", "new+"));  // over the file the first save made
            EXPECT_EQ(readFile("report.csv"), "new+");
            EXPECT_EQ(modeOf("report.csv"), mode) << std::oct << mode << " umask " << umask;
            ASSERT_EQ(created.size(), 2U);
            for (const Created& c : created) {
                EXPECT_EQ(c.mode & ~mode, 0U) << std::oct << c.mode << " for " << mode;
                // The start may be narrower than the end: for mode 0644 under umask 077 the
                // temporary file begins as 0600, yet the saved file must be 0644.
                EXPECT_EQ(c.mode, mode & ~umask) << std::oct << mode << " umask " << umask;
                EXPECT_TRUE(c.closedOnExec);
            }
        }
        // A new file is made as any new file is.
        fs::remove("fresh.csv");
        created.clear();
        ASSERT_TRUE(saveFile("fresh.csv", "x"));
        // With no old file to copy a mode from, the umask decides: 022 gives 0644 and 077 gives
        // 0600.
        EXPECT_EQ(modeOf("fresh.csv"), 0666 & ~umask);
        ASSERT_EQ(created.size(), 1U);
        EXPECT_EQ(created[0].mode, 0666 & ~umask);
    }
    ::umask(umaskBefore);
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"fresh.csv", "report.csv"}));
}

TEST_F(SaveFile, TheTemporaryFileIsNeverWrittenThroughWhatIsAtItsName) {
    // Something already at the first temporary names: a link to another file and a file.
    writeFile("victim.csv", "not to be touched");
    // Opening this name without insisting on a new file would follow the link and write into
    // victim.csv.
    fs::create_symlink("victim.csv", file_save_detail::temporaryName("report.csv", 0));
    writeFile(file_save_detail::temporaryName("report.csv", 1), "left by a crash");
    writeFile("report.csv", "old");
    ASSERT_TRUE(saveFile("report.csv", "new"));
    EXPECT_EQ(readFile("report.csv"), "new");
    EXPECT_EQ(readFile("victim.csv"), "not to be touched");
    EXPECT_TRUE(fs::is_symlink(file_save_detail::temporaryName("report.csv", 0)));
    EXPECT_EQ(readFile(file_save_detail::temporaryName("report.csv", 1)), "left by a crash");
    // With numbers 0 and 1 taken, nothing may remain at the next number once the save is done.
    EXPECT_FALSE(fs::exists(file_save_detail::temporaryName("report.csv", 2)));
}

constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

TEST_F(SaveFile, AsRootAnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    file_save_detail::setTemporaryCreatedHook(recordCreated);
    writeFile("theirs.csv", "old");
    ASSERT_EQ(::chown("theirs.csv", kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod("theirs.csv", 0640), 0);
    created.clear();
    ASSERT_TRUE(saveFile("theirs.csv", "new"));
    // Saves over the result of the first save, so an owner or mode lost there would carry over and
    // show.
    ASSERT_TRUE(saveFile("theirs.csv", "new+"));
    EXPECT_EQ(readFile("theirs.csv"), "new+");
    const struct stat status = statusOf("theirs.csv");
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    ASSERT_EQ(created.size(), 2U);
    for (const Created& c : created) {
        // The file starts as root's and ends as the other user's. Until it is handed over, group
        // bits would apply to root's group, which had no right to the old content, hence at most
        // 0600.
        EXPECT_EQ(c.owner, 0U);
        EXPECT_EQ(c.mode & ~0600U, 0U) << std::oct << c.mode;  // only its maker could read it
    }
}

// Runs `save` in a child process as another user; true when it returned true.
template <typename Save>
bool savesAsOtherUser(Save save) {
    // Giving up root cannot be undone, so it happens in a child, and the parent keeps the rights
    // it needs for the next case.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: after setuid the process may no longer change its groups. Dropping
        // the extra groups keeps root's memberships from granting access. The child leaves by
        // _exit, so it never runs the rest of the tests.
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
        ::_exit(dropped && save() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a child ended by a signal and a nonzero exit all count as not saved.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(SaveFile, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to set up files of two users";
    }
    // A shared folder, and a file of root's that the other user's group may write.
    fs::create_directories("shared");
    ASSERT_EQ(::chmod("shared", 0777), 0);
    // The other user must be able to pass through this folder to reach the files, but not write in
    // it.
    ASSERT_EQ(::chmod(".", 0755), 0);
    writeFile("shared/group.csv", "old");
    // The other user gets in only through the group. A replacement they made would belong to them,
    // and they could not give it to root.
    ASSERT_EQ(::chown("shared/group.csv", 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod("shared/group.csv", 0660), 0);
    // A file the other user may write in a folder where they may add nothing.
    fs::create_directories("closed");
    writeFile("closed/open.csv", "old");
    ASSERT_EQ(::chmod("closed/open.csv", 0666), 0);

    for (const char* name : {"shared/group.csv", "closed/open.csv"}) {
        const struct stat before = statusOf(name);
        EXPECT_TRUE(savesAsOtherUser([&] {
            return saveFile(name, "new") && saveFile(name, "new+");
        })) << name;
        EXPECT_EQ(readFile(name), "new+") << name;
        const struct stat after = statusOf(name);
        // The same inode shows the content was written into the existing file, not into a new one
        // renamed over it.
        EXPECT_EQ(after.st_ino, before.st_ino) << name;
        EXPECT_EQ(after.st_uid, before.st_uid) << name;
        EXPECT_EQ(after.st_gid, before.st_gid) << name;
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
    }
    EXPECT_EQ(namesIn("shared"), std::vector<std::string>{"group.csv"});
    EXPECT_EQ(namesIn("closed"), std::vector<std::string>{"open.csv"});
}

// A batch of saves may leave the folder to one flush after the last; the saves are whole all
// the same, and a folder that cannot be flushed says why.
TEST_F(SaveFile, ABatchOfSavesFlushesItsFolderOnce) {
    fs::create_directory("batch");
    for (const char* name : {"batch/a.csv", "batch/b.csv"}) {
        // The name serves as the content too, so each file proves it got its own. An empty result
        // means the save did not fail.
        EXPECT_EQ(saveFileFailure(name, name, SaveOptions{.syncFolder = false}), std::nullopt);
        EXPECT_EQ(readFile(name), name);
    }
    EXPECT_EQ(namesIn("batch"), (std::vector<std::string>{"a.csv", "b.csv"}));
    EXPECT_EQ(syncFolder("batch"), std::nullopt);
    EXPECT_EQ(syncFolder("missing"), std::optional<std::string>{"No such file or directory"});
}

// The file a save writes is the one its links name, a dangling link's missing one too.
TEST_F(SaveFile, TheFileSavedToFollowsLinks) {
    fs::create_symlink("target.csv", "link.csv");
    // The target does not exist here, and the answer is still its name.
    EXPECT_EQ(fileSavedTo("link.csv"), std::optional<std::string>{"target.csv"});
    EXPECT_EQ(fileSavedTo("plain.csv"), std::optional<std::string>{"plain.csv"});
    // A link that names itself never reaches a file, so there is no name to give.
    fs::create_symlink("loop.csv", "loop.csv");
    EXPECT_EQ(fileSavedTo("loop.csv"), std::nullopt);
}

}  // namespace
}  // namespace kelpwise
