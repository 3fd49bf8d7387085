// The lesson tool's preview on a real terminal: one page of a fixture course
// shown by the tutor, ended when the page ends, its scratch folder removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pty_session.h"

namespace tess::pty {
namespace {

namespace fs = std::filesystem;

// A temporary folder of the test's own, given to the preview as TMPDIR, so
// that what it leaves there is its own alone.
class PreviewTemp {
 public:
  explicit PreviewTemp(const std::string& name)
      : path_(fs::temp_directory_path() / ("tessarin-preview-test-" + name + "-" +
                                           std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~PreviewTemp() { fs::remove_all(path_); }
  PtySession::Options Options() const {
    PtySession::Options o;
    o.Env.push_back("TMPDIR=" + path_.string());
    return o;
  }
  bool Empty() const { return fs::is_empty(path_); }

 private:
  fs::path path_;
};

bool ScreenShows(const PtySession& s, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (s.Screen().RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Preview, ShowsOnePageAndEndsWithIt) {
  const std::string fixture = std::string(TESSARIN_FIXTURES) + "/basic";
  PreviewTemp temp("page");
  PtySession s;
  ASSERT_TRUE(s.Start({TESSARIN_LESSONS_TOOL, "preview", fixture, "topic1:page:2"}, temp.Options()));
  ASSERT_TRUE(s.PumpUntil([&] { return ScreenShows(s, "Page two."); }, 10000))
      << s.Screen().RowText(4);
  EXPECT_FALSE(ScreenShows(s, "Page one."));
  s.Send("\r");  // CONTINUE: the page ends
  EXPECT_EQ(s.Wait(10000), 0);
  s.Pump(0);
  EXPECT_FALSE(ScreenShows(s, "Page three")) << "the preview stops at the page's end";
  EXPECT_TRUE(temp.Empty()) << "the scratch folder is removed";
}

TEST(Preview, ATargetTheLessonsLackNamesTheRange) {
  const std::string fixture = std::string(TESSARIN_FIXTURES) + "/basic";
  PreviewTemp temp("range");
  PtySession s;
  ASSERT_TRUE(s.Start({TESSARIN_LESSONS_TOOL, "preview", fixture, "topic1:page:9"}, temp.Options()));
  EXPECT_EQ(s.Wait(10000), 2);
  EXPECT_NE(s.Output().find("topic1 has pages 1 to 3"), std::string::npos) << s.Output();
  EXPECT_TRUE(temp.Empty());
}

}  // namespace
}  // namespace tess::pty
