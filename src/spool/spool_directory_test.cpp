/*
 * Runs SpoolDirectory against a real maildir in a scratch directory: single and repeated saves of
 * one run, many forked runs saving at once, a hang-up mid-save, spools that Open refuses, and
 * saves that fail on a removed spool or a full tmpfs. After each save, tmp/ must be empty.
 */
#include "spool/spool_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "spool/delivery_name.h"
#include "testing/pc/scratch_directory.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using testing::ReadFile;
using ::testing::SizeIs;
using testing::WriteFile;

// A maildir-style spool (tmp/, new/, cur/) in a scratch directory.
class SpoolTest : public ::testing::Test {
 protected:
  // cur/ is made so tests can move a taken file there as the group would; Open itself needs only
  // tmp/ and new/.
  SpoolTest() { MakeSpool(root()); }

  static void MakeSpool(const fs::path& root) {
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directory(root / sub);
  }
  const fs::path& root() const { return scratch_.path(); }
  std::vector<std::string> Names(const char* sub) const { return NamesIn(root() / sub); }
  // The set sorts the names, since directory_iterator keeps no order.
  static std::vector<std::string> NamesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.insert(entry.path().filename().string());
    }
    return {names.begin(), names.end()};
  }
  // A failed Open becomes a test failure and a null result.
  static std::unique_ptr<SpoolDirectory> OpenSpool(const fs::path& root) {
    auto opened = SpoolDirectory::Open(root.string());
    if (auto* error = std::get_if<FileError>(&opened)) {
      ADD_FAILURE() << error->reason;
      return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SpoolDirectory>>(opened));
  }

 private:
  testing::ScratchDirectory scratch_;
};

TEST_F(SpoolTest, DeliversIntoNewUnderAUniqueNameEndingInTheApplicationsName) {
  // Under umask 077 an open mode of 0640 would come out as 0600; the spool's fchmod restores the
  // group read bit that is checked below.
  const mode_t umask_before = ::umask(077);  // the mode is the spool's, whatever the umask
  const auto spool = OpenSpool(root());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "the application\r\n"), std::nullopt);
  ::umask(umask_before);

  const auto names = Names("new");
  ASSERT_THAT(names, SizeIs(1));
  // Seconds, M and six microsecond digits, P and the pid, R and sixteen hex digits, then the host
  // and the application's name.
  EXPECT_THAT(names[0],
              MatchesRegex("[0-9]+\\.M[0-9]{6}P[0-9]+R[0-9a-f]{16}\\..+\\.AB-OMNI\\.APP"));
  EXPECT_EQ(names[0], spool->delivered());
  EXPECT_EQ(ReadFile(root() / "new" / names[0]), "the application\r\n");
  EXPECT_EQ(fs::status(root() / "new" / names[0]).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(Names("tmp"), IsEmpty());
  EXPECT_EQ(spool->SavedMessage("AB-OMNi.APP"), "I have sent AB-OMNi.APP to the group.");
}

TEST(DeliveryNameTest, EscapesWhatAMaildirNameCannotHold) {
  EXPECT_EQ(EscapedForMaildir("A:-OMNI.APP"), "A\\072-OMNI.APP");
  EXPECT_EQ(EscapedForMaildir("a/b"), "a\\057b");
  EXPECT_EQ(EscapedForMaildir("!!-OMNI.APP"), "!!-OMNI.APP");
  EXPECT_NE(UniqueDeliveryStem(), UniqueDeliveryStem());
}

TEST_F(SpoolTest, ALaterSaveReplacesTheRunsOwnFileInOneStep) {
  const auto spool = OpenSpool(root());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "first"), std::nullopt);
  const fs::path first = root() / "new" / spool->delivered();
  // A reader that has the first file open goes on reading it whole: the save renames a new
  // file over it rather than writing into it.
  std::ifstream reader(first, std::ios::binary);
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "second, longer"), std::nullopt);

  // The same stem and name give the same target, so the second file is renamed over the first
  // rather than linked beside it.
  EXPECT_THAT(Names("new"), ElementsAre(first.filename().string()));
  EXPECT_EQ(ReadFile(first), "second, longer");
  std::string seen;
  std::getline(reader, seen);
  EXPECT_EQ(seen, "first");
  EXPECT_THAT(Names("tmp"), IsEmpty());
}

TEST_F(SpoolTest, ALaterSaveUnderAnotherNameMovesTheRunsFile) {
  const auto spool = OpenSpool(root());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "first"), std::nullopt);
  // Deliver renames the AB file to the CD name first, then renames the temporary over it.
  ASSERT_EQ(spool->Save("CD-OMNI.APP", "second"), std::nullopt);

  const auto names = Names("new");
  ASSERT_THAT(names, SizeIs(1));
  EXPECT_THAT(names[0], ::testing::EndsWith(".CD-OMNI.APP"));
  EXPECT_EQ(ReadFile(root() / "new" / names[0]), "second");
}

TEST_F(SpoolTest, ASaveAfterTheGroupTookTheFileDeliversAfreshAndLeavesTheTakenOne) {
  const auto spool = OpenSpool(root());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "first"), std::nullopt);
  const std::string taken = spool->delivered();
  // A maildir reader's flag suffix in cur/; the next save's rename of the old name fails with
  // ENOENT, which Deliver lets pass before linking afresh.
  fs::rename(root() / "new" / taken, root() / "cur" / (taken + ":2,S"));
  ASSERT_EQ(spool->Save("XY-OMNI.APP", "second"), std::nullopt);

  EXPECT_EQ(ReadFile(root() / "cur" / (taken + ":2,S")), "first");
  ASSERT_THAT(Names("new"), SizeIs(1));
  EXPECT_EQ(ReadFile(root() / "new" / Names("new")[0]), "second");
}

TEST_F(SpoolTest, RunsSavingTheSameNameAtOnceEachDeliverTheirOwnFile) {
  // Separate processes differ in pid and random bits, so each run gets its own stem even though
  // all save under one name.
  constexpr int kRuns = 32;
  std::vector<pid_t> runs;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto opened = SpoolDirectory::Open(root().string());
      auto* spool = std::get_if<std::unique_ptr<SpoolDirectory>>(&opened);
      // Both saves must succeed; _exit then ends the child without running the fixture's
      // destructors.
      const bool saved = spool != nullptr &&
                         !(*spool)->Save("!!-OMNI.APP", "run " + std::to_string(run)) &&
                         !(*spool)->Save("!!-OMNI.APP", "run " + std::to_string(run) + " again");
      ::_exit(saved ? 0 : 1);
    }
    runs.push_back(pid);
  }
  for (const pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // kRuns files holding every run's second text mean that each second save replaced its own run's
  // file and that no run's file was lost or overwritten.
  std::set<std::string> texts;
  for (const auto& name : Names("new")) {
    EXPECT_THAT(name, ::testing::EndsWith(".!!-OMNI.APP"));
    texts.insert(ReadFile(root() / "new" / name));
  }
  std::set<std::string> expected;
  for (int run = 0; run < kRuns; ++run) expected.insert("run " + std::to_string(run) + " again");
  EXPECT_EQ(texts, expected);
  EXPECT_THAT(Names("new"), SizeIs(kRuns));
  EXPECT_THAT(Names("tmp"), IsEmpty());
}

TEST_F(SpoolTest, AHangUpDuringASaveLeavesNoHalfWrittenFile) {
  // Big enough that a save takes a while; the run saves again and again until it is hung up.
  const std::string text(8 << 20, 'x');
  for (int round = 0; round < 8; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // SIGHUP's default action is restored so that the hang-up ends the child even if the runner
    // ignores it.
    if (pid == 0) {
      ::signal(SIGHUP, SIG_DFL);
      const auto spool = OpenSpool(root());
      // The loop ends only on a failed save; the parent expects death by SIGHUP, which Save's held
      // signals let in only between saves.
      while (spool != nullptr && !spool->Save("AB-OMNI.APP", text)) {
      }
      ::_exit(1);
    }
    ::usleep(static_cast<useconds_t>(30'000 + round * 7'000));
    ::kill(pid, SIGHUP);
    // The delay grows from 30 ms in round 0 to 79 ms in round 7, so the hang-up lands at different
    // points of a save.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
    EXPECT_THAT(Names("tmp"), IsEmpty()) << "round " << round;
  }
  // Whatever reached new/ is whole: all 8 MiB (8 << 20 bytes).
  for (const auto& name : Names("new")) {
    EXPECT_EQ(fs::file_size(root() / "new" / name), text.size()) << name;
  }
}

TEST_F(SpoolTest, ASpoolThatCannotTakeFilesIsRefusedAtOpening) {
  WriteFile(root() / "file", "");
  fs::create_directory(root() / "only-tmp");
  fs::create_directory(root() / "only-tmp" / "tmp");
  const struct {
    fs::path path;
    int code;
    const char* reason;
  } kCases[] = {
      {root() / "missing", ENOENT, "/missing/tmp: No such file or directory"},
      {root() / "only-tmp", ENOENT, "/only-tmp/new: No such file or directory"},
      {root() / "file", ENOTDIR, "/file/tmp: Not a directory"},
  };
  // Open tries tmp/ before new/, so a missing spool names tmp/; the scratch root varies, so only
  // the reason's tail is matched.
  for (const auto& c : kCases) {
    auto opened = SpoolDirectory::Open(c.path.string());
    const auto* error = std::get_if<FileError>(&opened);
    ASSERT_NE(error, nullptr) << c.path;
    EXPECT_EQ(error->code, c.code);
    EXPECT_THAT(error->reason, ::testing::HasSubstr(c.reason));
  }
}

TEST_F(SpoolTest, ASpoolTakenAwayFailsTheSaveAndKeepsWhatWasDelivered) {
  const auto spool = OpenSpool(root());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "first"), std::nullopt);
  const std::string delivered = spool->delivered();
  // tmp/ is empty after the first save, so it can be removed; the open descriptor still refers to
  // it, and Linux refuses new entries in a removed directory, giving ENOENT.
  fs::rename(root() / "new", root() / "kept");
  fs::remove(root() / "tmp");

  const std::optional<FileError> error = spool->Save("AB-OMNI.APP", "second");
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->code, ENOENT);
  EXPECT_EQ(ReadFile(root() / "kept" / delivered), "first");
}

// A tmpfs of `kilobytes` at `where`, seen through /proc by this process only: a child process
// holds it in a mount namespace of its own (with a user namespace when not root) until the
// object ends.
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& where, int kilobytes) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    child_ = ::fork();
    // The mount tree is made private first so the tmpfs stays out of the parent's namespace; the
    // child then reports y or n and waits to be killed.
    if (child_ == 0) {
      ::close(ready[0]);
      const bool mounted = EnterNamespaces(uid, gid) &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                           ::mount("tmpfs", where.c_str(), "tmpfs", 0,
                                   ("size=" + std::to_string(kilobytes) + "k").c_str()) == 0;
      const char byte = mounted ? 'y' : 'n';
      [[maybe_unused]] const ssize_t ignored = ::write(ready[1], &byte, 1);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 'n';
    // A child that dies before writing closes the pipe, so read gives 0 and mounted_ stays false.
    mounted_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    // The child's root seen through /proc shows its mounts, so the parent reaches the tmpfs by
    // this path.
    path_ = "/proc/" + std::to_string(child_) + "/root" + where.string();
  }
  ~SmallFileSystem() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  bool mounted() const { return mounted_; }
  const fs::path& path() const { return path_; }

 private:
  static bool EnterNamespaces(uid_t uid, gid_t gid) {
    if (uid == 0) return ::unshare(CLONE_NEWNS) == 0;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Unprivileged, the process maps its uid and gid to 0 in the new user namespace so it may
    // mount; setgroups must be denied before gid_map is written.
    WriteFile("/proc/self/setgroups", "deny");
    WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return true;
  }

  pid_t child_ = -1;
  bool mounted_ = false;
  fs::path path_;
};

TEST_F(SpoolTest, AFullDiskFailsTheSaveAndKeepsWhatWasDelivered) {
  fs::create_directory(root() / "small");
  const SmallFileSystem disk(root() / "small", 64);
  ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs in a mount namespace of our own";
  MakeSpool(disk.path());
  const auto spool = OpenSpool(disk.path());
  ASSERT_EQ(spool->Save("AB-OMNI.APP", "first"), std::nullopt);
  const std::string delivered = spool->delivered();
  // Beside the 60 KiB filler and the first file, a 16 KiB save cannot fit in 64 KiB; ENOSPC is
  // reported as kDiskWriteError, with the reason keeping the system's text.
  WriteFile(disk.path() / "filler", std::string(60 * 1024, 'x'));

  const std::optional<FileError> error = spool->Save("AB-OMNI.APP", std::string(16 * 1024, 'y'));
  ASSERT_NE(error, std::nullopt);
  EXPECT_EQ(error->code, kDiskWriteError);
  EXPECT_THAT(error->reason, ::testing::HasSubstr("No space left on device"));
  // The failed save leaves the earlier delivery in place and its temporary file gone.
  EXPECT_THAT(NamesIn(disk.path() / "new"), ElementsAre(delivered));
  EXPECT_EQ(ReadFile(disk.path() / "new" / delivered), "first");
  EXPECT_THAT(NamesIn(disk.path() / "tmp"), IsEmpty());
}

}  // namespace
}  // namespace omni
