#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "appfile/application_file_format.h"
#include "appfile/application_file_test_support.h"
#include "form/record/application_record.h"
#include "platform/dos_files.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::SaveApplication;
using testing::SplitCrLfLines;
using ::testing::StartsWith;
using testing::WriteFile;

constexpr std::string_view kEarlierContent = "the application saved earlier\r\n";

class ApplicationFileWriterTest : public testing::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    Application().abbreviation = "AB";
    Application().handle = "Moth";
  }

  std::string ExpectedText() const { return ApplicationFileText(Application()); }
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

  Application().handle = "Red Lantern";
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
  Application().abbreviation = GetParam().typed;
  ASSERT_EQ(SaveApplication(), std::nullopt);
  const std::string stored = GetParam().stored;
  EXPECT_EQ(Application().abbreviation.view(), stored);
  // Exactly one new entry, in the current directory, whatever the abbreviation held.
  EXPECT_EQ(Entries(), std::set<std::string>{stored + "-OMNI.APP"});
  const auto lines = SplitCrLfLines(ReadFile(stored + "-OMNI.APP"));
  ASSERT_GT(lines.size(), 15u);
  EXPECT_THAT(lines[15], StartsWith("Abbreviation  : " + stored + " "));
}

INSTANTIATE_TEST_SUITE_P(
    Abbreviations, AbbreviationTest,
    ::testing::Values(AbbreviationCase{"AB", "AB"}, AbbreviationCase{"A ", "A"},
                      AbbreviationCase{"  ", "!!"}, AbbreviationCase{"", "!!"},
                      AbbreviationCase{" A", " A"},
                      // Characters that would make the name a path, or a name no one can type.
                      AbbreviationCase{"A/", "A_"}, AbbreviationCase{"../", ".._"},
                      AbbreviationCase{"/", "_"}, AbbreviationCase{"\\B", "_B"},
                      AbbreviationCase{std::string("A\0", 2), "A_"},
                      AbbreviationCase{"\x01\x7F", "__"}, AbbreviationCase{"A\t ", "A_"},
                      // Whole-name dots are harmless once the suffix follows.
                      AbbreviationCase{"..", ".."}));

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

TEST_F(FailedSaveTest, ReadOnlyFileOfThatName) {
  WriteFile("AB-OMNI.APP", kEarlierContent);
  ASSERT_EQ(::chmod("AB-OMNI.APP", 0444), 0);
  // The directory itself is writable: only the file's own protection may stop the save.
  fs::permissions(scratch(), fs::perms::all);
  {
    const WithoutRootRights user;
    if (!user.permissions_apply()) GTEST_SKIP() << "root rights cannot be given up here";
    ExpectStopWith(EACCES, ReportFor(EACCES, EACCES));
  }
  ExpectEarlierFileIntact();
}

TEST_F(FailedSaveTest, UnwritableDirectory) {
  WriteFile("AB-OMNI.APP", kEarlierContent);
  ASSERT_EQ(::chmod("AB-OMNI.APP", 0666), 0);
  fs::permissions(scratch(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
  {
    const WithoutRootRights user;
    if (!user.permissions_apply()) GTEST_SKIP() << "root rights cannot be given up here";
    ExpectStopWith(EACCES, ReportFor(EACCES, EACCES));
  }
  ExpectEarlierFileIntact();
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
