/*
 * Checks the digest that a program file carries about itself: how it is stamped into an image, how
 * it is verified, and what the user sees when it does not match. The first tests work on strings
 * in memory with a marker of their own. The later ones check the running test program, then start
 * the probe and the stamp tool as child processes. Damaged copies are written to the fixture's
 * scratch directory, and the headless host's clock shows whether a warning held up the run.
 */
#include "shell/self_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "shell/check_value.h"
#include "shell_fixture.h"

namespace tess::testing {
namespace {

namespace fs = std::filesystem;

// A marker of the tests' own, so that this program file keeps one real marker.
const std::string kTestMarker("TEST-CHECK-AREA", 16);

// The marker is 16 bytes because it includes the zero that ends its text. The digest bytes start
// as 0x5A rather than zero, so a stamp that hashed them as they stand would give a different value
// from one that takes them as zero.
std::string ImageWithArea(const std::string& before, const std::string& after) {
  return before + kTestMarker + std::string(kCheckDigestSize, '\x5A') + after;
}

TEST(CheckValue, StampedImagesAreIntactUntilAnyByteChanges) {
  std::string image = ImageWithArea(std::string(1000, 'a'), "tail of the file");
  std::string error;
  ASSERT_TRUE(StampImage(image, kTestMarker, error)) << error;
  EXPECT_TRUE(ImageIntact(image, kTestMarker));
  // The value is that of the file with its digest bytes taken as zero.
  size_t digestAt = 1000 + kTestMarker.size();
  std::string zeroed = image;
  // With 1000 bytes before the marker, the digest starts at 1000 + 16 = 1016.
  zeroed.replace(digestAt, kCheckDigestSize, std::string(kCheckDigestSize, '\0'));
  EXPECT_EQ(CheckValueOf(image, digestAt), Sha256Of(zeroed));
  // Stamping again changes nothing.
  std::string again = image;
  // The old digest counts as zero in the hash, so the value does not depend on an earlier stamp.
  ASSERT_TRUE(StampImage(again, kTestMarker, error));
  EXPECT_EQ(again, image);

  // These are the edges of each part: the first byte, the last before the marker (999), the last
  // of the marker (1015), the first and last of the digest (1016 and 1047), and the last of the
  // file (1063).
  for (size_t at :
       {size_t(0), size_t(999), digestAt - 1, digestAt, digestAt + 31, image.size() - 1}) {
    std::string damaged = image;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    EXPECT_FALSE(ImageIntact(damaged, kTestMarker)) << "byte " << at;
  }
  // Nothing inside the area changes here. An added byte at the end or a lost one at the start must
  // still fail, so the hash has to cover the whole length.
  EXPECT_FALSE(ImageIntact(image + "x", kTestMarker));
  EXPECT_FALSE(ImageIntact(image.substr(1), kTestMarker));
}

TEST(CheckValue, AnImageNeedsExactlyOneWholeArea) {
  struct Row {
    std::string image;
    const char* why;
  };
  // The last row has 31 digest bytes after its marker, one fewer than a whole area needs.
  const Row rows[] = {
      {"no area at all", "none"},
      {ImageWithArea("x", "") + ImageWithArea("y", ""), "two"},
      {"head" + kTestMarker + std::string(31, '\0'), "area cut short"},
  };
  for (const Row& r : rows) {
    // StampImage changes the string it is given, so it works on a copy; the row stays as the
    // reference showing that a refused image is left untouched.
    std::string image = r.image;
    std::string error;
    EXPECT_FALSE(StampImage(image, kTestMarker, error)) << r.why;
    EXPECT_FALSE(error.empty()) << r.why;
    EXPECT_EQ(image, r.image) << r.why;
    EXPECT_FALSE(ImageIntact(image, kTestMarker)) << r.why;
  }
  std::string exact = ImageWithArea("", "");  // the area at the very end
  std::string error;
  EXPECT_TRUE(StampImage(exact, kTestMarker, error)) << error;
  EXPECT_TRUE(ImageIntact(exact, kTestMarker));
}

// A copy of a program file with one byte changed, in the scratch directory.
std::string DamagedCopy(const std::string& program, const std::string& name,
                        const std::string& near = "") {
  std::string bytes = ReadFileBytes(program);
  // Without near, the middle byte changes, which is enough for a copy that is only read. A copy
  // that will be run needs near, so that the change falls on text the program does not depend on.
  size_t at = near.empty() ? bytes.size() / 2 : bytes.find(near);
  EXPECT_NE(at, std::string::npos);
  // Flipping this bit turns the "s" (0x73) of the probe's padding into "S" (0x53). It is still not
  // zero, so the probe goes on to print "done".
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  WriteFile(name, bytes);
  // RunCommand can start the copy only if it has execute permission.
  fs::permissions(name, fs::perms::owner_all);
  // The full path matters to the shell, which looks up a bare name in PATH and not in the current
  // directory.
  return (fs::current_path() / name).string();
}

// Status stays -1 when the command could not be started or did not exit normally, so it never
// equals an expected exit code.
struct Output {
  int Status = -1;
  std::string Text;
};

Output RunCommand(const std::string& command) {
  Output out;
  // Error output joins the same pipe, so tests can search Text for messages from either stream.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.Text.append(buffer, n);
  int status = pclose(pipe);
  out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class SelfCheckTest : public ShellTest {};

TEST_F(SelfCheckTest, TheTestProgramItselfIsIntact) {
  // This holds only if the test program was stamped after its last link, since any later change to
  // the file breaks the digest.
  EXPECT_TRUE(ProgramFileIntact(ProgramFilePath("")));
  EXPECT_FALSE(ProgramFileIntact(DamagedCopy(ProgramFilePath(""), "damaged")));
  EXPECT_FALSE(ProgramFileIntact("no-such-program"));
}

TEST_F(SelfCheckTest, AnIntactProgramShowsNothing) {
  FillWithPattern();
  ScreenCells before = VisibleCells();
  RunSelfCheck(ProgramFilePath(""));
  EXPECT_EQ(VisibleCells(), before);
  // A clock still at 0 shows that the intact case adds no wait to start-up.
  EXPECT_EQ(host.NowMs(), 0);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(SelfCheckTest, ADamagedProgramWarnsForAFewSecondsThenGoesOn) {
  std::string damaged = DamagedCopy(ProgramFilePath(""), "damaged");
  FillWithPattern();
  ScreenCells before = VisibleCells();
  RunSelfCheck(damaged);
  const FrameHost::Shown* warning = host.FirstShowing("The program file appears to be damaged.");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->AtMs, 0);
  EXPECT_FALSE(warning->Cursor.Shape.Visible);
  // No key is scripted, so the warning stays for its full time; the next test cuts it to 100 ms.
  EXPECT_EQ(host.NowMs(), 7900);
  EXPECT_EQ(VisibleCells(), before);  // the window is gone
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(SelfCheckTest, AKeyEndsTheWarningAndIsUsedUp) {
  host.AddScript("key x\n");
  RunSelfCheck("no-such-program");  // a file that cannot be read fails the check too
  ASSERT_NE(host.FirstShowing("The program file appears to be damaged."), nullptr);
  EXPECT_EQ(host.NowMs(), 100);
  // The key must not reach whatever reads input after the check.
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(host.InputLeft());
}

// The probe checks its own file as start-up does: the stamped program shows
// nothing, and a copy of it with one byte changed shows the warning.
TEST_F(SelfCheckTest, AStampedProgramAndItsDamagedCopy) {
  Output intact = RunCommand(SELFCHECK_PROBE);
  EXPECT_EQ(intact.Status, 0) << intact.Text;
  EXPECT_NE(intact.Text.find("probe: done t=0"), std::string::npos) << intact.Text;
  EXPECT_EQ(intact.Text.find("damaged"), std::string::npos) << intact.Text;

  std::string copy = DamagedCopy(SELFCHECK_PROBE, "probe-copy", "selfcheck-probe-padding");
  Output damaged = RunCommand(copy);
  EXPECT_EQ(damaged.Status, 0) << damaged.Text;
  EXPECT_NE(damaged.Text.find("The program file appears to be damaged."), std::string::npos)
      << damaged.Text;
  // The probe has no input, so its warning runs the full time, as in the test on the damaged copy
  // above.
  EXPECT_NE(damaged.Text.find("probe: done t=7900"), std::string::npos) << damaged.Text;

  EXPECT_EQ(RunCommand(std::string(TESSARIN_STAMP) + " --verify " + SELFCHECK_PROBE).Status, 0);
  // The tool exits with 1 for a file that fails the check and, as the last test shows, with 2 when
  // no file is named.
  EXPECT_EQ(RunCommand(std::string(TESSARIN_STAMP) + " --verify " + copy).Status, 1);
  // Stamping the copy makes it intact again.
  EXPECT_EQ(RunCommand(std::string(TESSARIN_STAMP) + " " + copy).Status, 0);
  EXPECT_EQ(RunCommand(copy).Text.find("damaged"), std::string::npos);
}

TEST_F(SelfCheckTest, TheStampToolRefusesAFileWithoutACheckArea) {
  WriteFile("plain", "nothing to stamp here");
  Output out = RunCommand(std::string(TESSARIN_STAMP) + " plain");
  EXPECT_EQ(out.Status, 1);
  EXPECT_NE(out.Text.find("no check area"), std::string::npos) << out.Text;
  // A refused file must keep its contents.
  EXPECT_EQ(ReadFileBytes("plain"), "nothing to stamp here");
  EXPECT_EQ(RunCommand(std::string(TESSARIN_STAMP)).Status, 2);
}

}  // namespace
}  // namespace tess::testing
