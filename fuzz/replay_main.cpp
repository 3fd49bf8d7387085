// Replays every file of a corpus directory through the fuzz target, so that the
// seeds (and any crash found later and added to them) run as an ordinary test,
// also under the sanitizers.
//
//   fuzz_script_replay DIR                 replay DIR's files
//   fuzz_script_replay --write-seeds DIR   write the seed corpus into DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_script.h"
#include "fuzz_seeds.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
    int n = 0;
    for (const auto& [name, bytes] : tess::fuzz::SeedInputs()) {
      std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << bytes;
      ++n;
    }
    std::printf("%d seeds written\n", n);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR | --write-seeds DIR\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(argv[1], error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  if (error || files.empty()) {
    std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
    return 1;
  }
  std::sort(files.begin(), files.end());
  // The target changes the current directory; the paths must not depend on it.
  for (auto& f : files) f = fs::absolute(f);
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu corpus files replayed\n", files.size());
  return 0;
}
