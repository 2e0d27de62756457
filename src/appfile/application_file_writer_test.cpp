#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "appfile/application_file_format.h"
#include "appfile/application_file_test_support.h"
#include "platform/dos_files.h"
#include "record/application_record.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::SplitCrLfLines;
using ::testing::StartsWith;
using testing::WriteFile;

constexpr std::string_view kEarlierContent = "the application saved earlier\r\n";

class ApplicationFileWriterTest : public testing::ApplicationFileTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    record.abbreviation = "AB";
    record.handle = "Moth";
  }

  std::string ExpectedText() const { return ApplicationFileText(record); }
};

// Permission bits do not stop root: for its lifetime this takes the tests down to an ordinary
// user's rights when they run as root.
class WithoutRootRights {
 public:
  WithoutRootRights() {
    if (::geteuid() == 0) dropped_ = ::seteuid(kUnprivilegedUser) == 0;
  }
  ~WithoutRootRights() {
    if (dropped_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  bool permissions_apply() const { return ::geteuid() != 0; }

 private:
  static constexpr uid_t kUnprivilegedUser = 65534;
  bool dropped_ = false;
};

// For its lifetime writes beyond `bytes` into any file fail (with EFBIG, not a signal).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
};

std::string ReportFor(int code, int error) {
  return "Runtime error " + std::to_string(code) +
         ": cannot write AB-OMNI.APP: " + std::strerror(error);
}

TEST_F(ApplicationFileWriterTest, CreatesTheFileNamedAfterTheAbbreviation) {
  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_EQ(Entries(), std::set<std::string>{"AB-OMNI.APP"});
  EXPECT_EQ(ReadFile("AB-OMNI.APP"), ExpectedText());
}

TEST_F(ApplicationFileWriterTest, ReplacesAnEarlierFileCompletelyOnEverySave) {
  WriteFile("AB-OMNI.APP", std::string(20000, 'x'));
  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_EQ(ReadFile("AB-OMNI.APP"), ExpectedText());

  record.handle = "Red Lantern";
  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_EQ(ReadFile("AB-OMNI.APP"), ExpectedText());
  EXPECT_THAT(ExpectedText(), HasSubstr("Red Lantern"));
  EXPECT_EQ(Entries(), std::set<std::string>{"AB-OMNI.APP"});
}

TEST_F(ApplicationFileWriterTest, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
  const mode_t previous_mask = ::umask(027);
  ASSERT_EQ(SaveApplication(), std::nullopt);
  struct stat created {};
  ASSERT_EQ(::stat("AB-OMNI.APP", &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0640u);

  ASSERT_EQ(::chmod("AB-OMNI.APP", 0604), 0);
  ASSERT_EQ(SaveApplication(), std::nullopt);
  struct stat replaced {};
  ASSERT_EQ(::stat("AB-OMNI.APP", &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0604u);
  ::umask(previous_mask);
}

TEST_F(ApplicationFileWriterTest, NameLinkedToAFileReplacesThatFileAndKeepsTheLink) {
  fs::create_directory("store");
  WriteFile("store/real.app", kEarlierContent);
  fs::create_symlink("store/real.app", "AB-OMNI.APP");

  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink("AB-OMNI.APP"));
  EXPECT_EQ(ReadFile("store/real.app"), ExpectedText());
  EXPECT_EQ(fs::directory_iterator("store")->path().filename(), "real.app");
  EXPECT_EQ(std::distance(fs::directory_iterator("store"), fs::directory_iterator()), 1);
}

struct AbbreviationCase {
  std::string typed;
  std::string stored;  // in the record, the file name and the file after the save
};

void PrintTo(const AbbreviationCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.typed) << " -> " << c.stored;
}

class AbbreviationTest : public ApplicationFileWriterTest,
                         public ::testing::WithParamInterface<AbbreviationCase> {};

TEST_P(AbbreviationTest, RecordFileNameAndFileAgree) {
  record.abbreviation = GetParam().typed;
  ASSERT_EQ(SaveApplication(), std::nullopt);
  const std::string stored = GetParam().stored;
  EXPECT_EQ(record.abbreviation.view(), stored);
  // The thank-you screen names the file the save wrote, in the program's own spelling.
  EXPECT_EQ(saved_message, "I have created " + stored + "-OMNi.APP in the current dir.");
  // Exactly one new entry, in the current directory, whatever the abbreviation held.
  EXPECT_EQ(Entries(), std::set<std::string>{stored + "-OMNI.APP"});
  const auto lines = SplitCrLfLines(ReadFile(stored + "-OMNI.APP"));
  ASSERT_GT(lines.size(), 15u);
  EXPECT_THAT(lines[15], StartsWith("Abbreviation  : " + stored + " "));
}

INSTANTIATE_TEST_SUITE_P(
    Abbreviations, AbbreviationTest,
    ::testing::Values(AbbreviationCase{"AB", "AB"}, AbbreviationCase{"A ", "A"},
                      AbbreviationCase{"AB   ", "AB"}, AbbreviationCase{"A B ", "A B"},
                      AbbreviationCase{"  ", "!!"}, AbbreviationCase{"", "!!"},
                      AbbreviationCase{" A", " A"},
                      // Characters that would make the name a path, or a name no one can type.
                      AbbreviationCase{"A/", "A_"}, AbbreviationCase{"../", ".._"},
                      AbbreviationCase{"/", "_"}, AbbreviationCase{"\\B", "_B"},
                      AbbreviationCase{std::string("A\0", 2), "A_"},
                      AbbreviationCase{"\x01\x7F", "__"}, AbbreviationCase{"A\t ", "A_"},
                      // Whole-name dots are harmless once the suffix follows.
                      AbbreviationCase{"..", ".."}));

// The file holds the abbreviation in code page 437; its name shows the same characters as the
// system shows names, in UTF-8.
TEST_F(ApplicationFileWriterTest, FileNameShowsTheAbbreviationInUtf8) {
  const struct {
    std::string abbreviation;  // code page 437
    std::string shown;         // UTF-8
  } cases[] = {{"\x82", "é"}, {"\x80\xE1", "Çß"}, {"\xB0!", "░!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    record.abbreviation = c.abbreviation;
    ASSERT_EQ(SaveApplication(), std::nullopt);
    EXPECT_EQ(record.abbreviation.view(), c.abbreviation);
    EXPECT_EQ(Entries(), std::set<std::string>{c.shown + "-OMNI.APP"});
    const auto lines = SplitCrLfLines(ReadFile(c.shown + "-OMNI.APP"));
    ASSERT_GT(lines.size(), 15u);
    EXPECT_THAT(lines[15], StartsWith("Abbreviation  : " + c.abbreviation + " "));
    fs::remove(c.shown + "-OMNI.APP");
  }
}

// The stop path: exit code and report, and the earlier file as it was with nothing left beside it.
class FailedSaveTest : public ApplicationFileWriterTest {
 protected:
  void ExpectStopWith(int code, const std::string& report) {
    const std::optional<ProcessExit> exit = SaveApplication();
    ASSERT_TRUE(exit.has_value()) << "the save did not stop the program";
    EXPECT_EQ(exit->code, code);
    EXPECT_EQ(exit->report, report);
  }
  void ExpectEarlierFileIntact() {
    EXPECT_EQ(ReadFile("AB-OMNI.APP"), kEarlierContent);
    EXPECT_EQ(Entries(), std::set<std::string>{"AB-OMNI.APP"});
  }
};

// A file without write permission is read-only for everyone: root may open it, but a save must
// not replace it either.
TEST_F(FailedSaveTest, ReadOnlyFileOfThatNameForRootAndForAUser) {
  for (const bool as_root : {true, false}) {
    SCOPED_TRACE(as_root ? "as root" : "as a user");
    WriteFile("AB-OMNI.APP", kEarlierContent);
    ASSERT_EQ(::chmod("AB-OMNI.APP", 0444), 0);
    // The directory itself is writable: only the file's own protection may stop the save.
    fs::permissions(scratch(), fs::perms::all);
    {
      std::optional<WithoutRootRights> user;
      if (!as_root) user.emplace();
      ExpectStopWith(EACCES, ReportFor(EACCES, EACCES));
    }
    ExpectEarlierFileIntact();
    fs::remove("AB-OMNI.APP");
  }
}

// An ordinary user whose files stand in the scratch directory: nobody, of group nogroup.
constexpr uid_t kUser = 65534;
constexpr gid_t kUserGroup = 65534;

struct StatOfFile {
  ino_t inode;
  uid_t owner;
  gid_t group;
};

StatOfFile StatOf(const char* path) {
  struct stat st {};
  EXPECT_EQ(::stat(path, &st), 0) << path;
  return {st.st_ino, st.st_uid, st.st_gid};
}

// Replacing the file by a new one renamed over it keeps the earlier file whole until the new
// text is complete, but makes a new file: the saving user's, in a directory they may add to.
// Where that would change the file's owner or group, break a hard link, or cannot be done in the
// directory, the file is written over in place.
TEST_F(ApplicationFileWriterTest, EarlierFileIsReplacedOnlyWhereThatIsRight) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const struct {
    const char* what;
    uid_t owner;
    gid_t group;
    bool directory_writable;
    bool as_user;      // the save runs as kUser (egid 0), else as root
    bool second_link;  // "other.app" is a hard link to the file
    bool same_file;    // written in place, else replaced by a new file
  } cases[] = {
      {"the user's own file, with a group a new file would not get", 0, kUserGroup, true, false,
       false, false},
      {"another user's file", kUser, kUserGroup, true, false, false, true},
      {"a file with a second link", 0, 0, true, false, true, true},
      {"the user's own file in a directory they may not add to", kUser, 0, false, true, false,
       true},
      {"the user's own file of a group they cannot give", kUser, kUserGroup, true, true, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("AB-OMNI.APP", kEarlierContent);
    ASSERT_EQ(::chown("AB-OMNI.APP", c.owner, c.group), 0);
    ASSERT_EQ(::chmod("AB-OMNI.APP", 0664), 0);
    if (c.second_link) fs::create_hard_link("AB-OMNI.APP", "other.app");
    fs::permissions(scratch(), c.directory_writable
                                   ? fs::perms::all
                                   : fs::perms::all & ~fs::perms::owner_write &
                                         ~fs::perms::group_write & ~fs::perms::others_write);
    const StatOfFile before = StatOf("AB-OMNI.APP");
    {
      std::optional<WithoutRootRights> user;
      if (c.as_user) user.emplace();
      ASSERT_EQ(SaveApplication(), std::nullopt);
    }
    EXPECT_EQ(ReadFile("AB-OMNI.APP"), ExpectedText());
    const StatOfFile after = StatOf("AB-OMNI.APP");
    EXPECT_EQ(after.inode == before.inode, c.same_file);
    EXPECT_EQ(after.owner, c.owner);
    EXPECT_EQ(after.group, c.group);
    if (c.second_link) {
      EXPECT_EQ(ReadFile("other.app"), ExpectedText());
    }
    EXPECT_EQ(Entries().size(), c.second_link ? 2u : 1u);  // no temporary file left behind

    fs::permissions(scratch(), fs::perms::all);
    fs::remove("AB-OMNI.APP");
    fs::remove("other.app");
  }
}

// Written in place, a file cannot be kept whole by a rename: a new text that is known not to fit
// must be refused before the earlier one is touched.
TEST_F(FailedSaveTest, InPlaceSaveThatCannotFitLeavesTheEarlierFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  WriteFile("AB-OMNI.APP", kEarlierContent);
  ASSERT_EQ(::chown("AB-OMNI.APP", kUser, kUserGroup), 0);  // another user's: written in place
  {
    const FileSizeLimit limit(1000);
    ASSERT_GT(ExpectedText().size(), 1000u);
    ExpectStopWith(EFBIG, ReportFor(EFBIG, EFBIG));
  }
  ExpectEarlierFileIntact();
}

// Makes a call that waits (for a pipe's reader, say) fail with EINTR after a few seconds, rather
// than hang the tests.
class Deadline {
 public:
  explicit Deadline(unsigned seconds) {
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};  // no SA_RESTART: the waiting call returns
    ::sigaction(SIGALRM, &interrupt, &previous_);
    ::alarm(seconds);
  }
  ~Deadline() {
    ::alarm(0);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

TEST_F(FailedSaveTest, PipeOrSocketOfThatNameIsRefusedWithoutWaiting) {
  const std::string report = "Runtime error " + std::to_string(ENXIO) +
                             ": cannot write AB-OMNI.APP: a pipe or socket, not a file";
  {
    SCOPED_TRACE("a pipe without a reader");
    ASSERT_EQ(::mkfifo("AB-OMNI.APP", 0666), 0);
    const Deadline deadline(3);
    ExpectStopWith(ENXIO, report);
  }
  {
    SCOPED_TRACE("a pipe with a reader");
    const int reader = ::open("AB-OMNI.APP", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ExpectStopWith(ENXIO, report);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing was written into it
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo("AB-OMNI.APP"));
    fs::remove("AB-OMNI.APP");
  }
  {
    SCOPED_TRACE("a socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = "AB-OMNI.APP"};
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ExpectStopWith(ENXIO, report);
    EXPECT_TRUE(fs::is_socket("AB-OMNI.APP"));
    ::close(listener);
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"AB-OMNI.APP"});
}

TEST_F(FailedSaveTest, CurrentDirectoryRemoved) {
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(scratch() / "gone");
  ExpectStopWith(ENOENT, ReportFor(ENOENT, ENOENT));
}

TEST_F(FailedSaveTest, FullDiskThroughANameLinkedToDevFull) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", "AB-OMNI.APP");
  fs::permissions(scratch(), fs::perms::all);
  {
    // Without root rights a faulty writer cannot replace the device node itself.
    const WithoutRootRights user;
    if (!user.permissions_apply()) GTEST_SKIP() << "root rights cannot be given up here";
    ExpectStopWith(kDiskWriteError, ReportFor(kDiskWriteError, ENOSPC));
  }
  EXPECT_EQ(fs::read_symlink("AB-OMNI.APP"), "/dev/full");
  EXPECT_EQ(Entries(), std::set<std::string>{"AB-OMNI.APP"});
}

TEST_F(FailedSaveTest, WriteFailingPartWay) {
  WriteFile("AB-OMNI.APP", kEarlierContent);
  {
    const FileSizeLimit limit(1000);
    ASSERT_GT(ExpectedText().size(), 1000u);
    ExpectStopWith(EFBIG, ReportFor(EFBIG, EFBIG));
  }
  ExpectEarlierFileIntact();
}

}  // namespace
}  // namespace omni
