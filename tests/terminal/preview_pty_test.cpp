// The lesson tool's preview on a real terminal: one page of a fixture course
// shown by the tutor, ended when the page ends, its scratch folder removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "pty_session.h"

namespace tess::pty {
namespace {

namespace fs = std::filesystem;

// A temporary folder of the test's own for the tool's scratch folders, so
// that tests running at the same time do not see each other's.
class OwnTemp {
 public:
  OwnTemp() : path_(TempPath("preview-tmp")) { fs::create_directories(path_); }
  ~OwnTemp() { fs::remove_all(path_); }
  const std::string& Path() const { return path_; }
  PtySession::Options Options() const {
    PtySession::Options o;
    o.Env.push_back("TMPDIR=" + path_);
    return o;
  }

 private:
  std::string path_;
};

std::set<std::string> PreviewFolders(const OwnTemp& temp) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp.Path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("tessarin-preview-", 0) == 0) names.insert(name);
  }
  return names;
}

bool ScreenShows(const PtySession& s, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (s.Screen().RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Preview, ShowsOnePageAndEndsWithIt) {
  const std::string fixture = std::string(TESSARIN_FIXTURES) + "/basic";
  OwnTemp temp;
  auto before = PreviewFolders(temp);
  PtySession s;
  ASSERT_TRUE(
      s.Start({TESSARIN_LESSONS_TOOL, "preview", fixture, "topic1:page:2"}, temp.Options()));
  ASSERT_TRUE(s.PumpUntil([&] { return ScreenShows(s, "Page two."); }, 10000))
      << s.Screen().RowText(4);
  EXPECT_FALSE(ScreenShows(s, "Page one."));
  EXPECT_EQ(PreviewFolders(temp).size(), before.size() + 1) << "the scratch folder is in TMPDIR";
  s.Send("\r");  // CONTINUE: the page ends
  EXPECT_EQ(s.Wait(10000), 0);
  s.Pump(0);
  EXPECT_FALSE(ScreenShows(s, "Page three")) << "the preview stops at the page's end";
  EXPECT_EQ(PreviewFolders(temp), before) << "the scratch folder is removed";
}

TEST(Preview, ATargetTheLessonsLackNamesTheRange) {
  const std::string fixture = std::string(TESSARIN_FIXTURES) + "/basic";
  OwnTemp temp;
  auto before = PreviewFolders(temp);
  PtySession s;
  ASSERT_TRUE(
      s.Start({TESSARIN_LESSONS_TOOL, "preview", fixture, "topic1:page:9"}, temp.Options()));
  EXPECT_EQ(s.Wait(10000), 2);
  EXPECT_NE(s.Output().find("topic1 has pages 1 to 3"), std::string::npos) << s.Output();
  EXPECT_EQ(PreviewFolders(temp), before);
}

}  // namespace
}  // namespace tess::pty
