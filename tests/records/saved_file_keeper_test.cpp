// A host that keeps files elsewhere (the browser's storage) is told of each
// saved progress file once the new bytes are in place, and a save fails when
// the host could not keep them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/saved_files.h"
#include "records/progress_file.h"

namespace tess {
namespace {

std::string ReadKept(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SavedFileKeeperTest : public ::testing::Test {
 protected:
  SavedFileKeeperTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tess-keeper-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ProgressTable = ProgressTableRecord{};
  }
  ~SavedFileKeeperTest() override {
    SetSavedFileKeeper(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, previous_;
};

TEST_F(SavedFileKeeperTest, KeeperSeesEachSavedFileWhole) {
  std::vector<std::string> seen;
  SetSavedFileKeeper([&seen](const std::string& name) {
    seen.push_back(ReadKept(name));
    return true;
  });
  for (int score : {3, 9}) {
    ProgressTable[2].PreTestScore = static_cast<uint8_t>(score);
    SaveProgress();
  }
  ASSERT_EQ(seen.size(), 2u);
  for (size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i].size(), static_cast<size_t>(kProgressFileSize)) << i;
    EXPECT_EQ(DecodeTopicRecord(std::string_view(seen[i]).substr(kTopicRecordSize)).PreTestScore,
              i == 0 ? 3 : 9);
  }
  EXPECT_EQ(seen.back(), ReadKept("tessarin.dat"));
}

TEST_F(SavedFileKeeperTest, SaveFailsWhenTheHostCannotKeepTheFile) {
  SetSavedFileKeeper([](const std::string&) { return false; });
  ProgressTable[1].PostTestScore = 8;
  int error = 0;
  try {
    SaveProgress();
  } catch (const RuntimeError& e) {
    error = e.Number;
  }
  EXPECT_EQ(error, kErrorWriteFailed);

  SetSavedFileKeeper(nullptr);  // without a keeper the file system is enough
  EXPECT_NO_THROW(SaveProgress());
}

}  // namespace
}  // namespace tess
