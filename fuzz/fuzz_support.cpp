/*
 * Gives a fuzz target its input files, its input events and a started program. The scratch folder
 * has to be entered first, because files are written by relative name into the current directory;
 * the parts of the input can then be written and the program started on them. EventScript and
 * EventBytes share one event table, the first indexing it by byte and the second searching it by
 * name, so stored inputs change meaning when the table's order or length changes. The folder's
 * path and the host live in function-local statics that outlast a single input, but each start
 * replaces the host.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <memory>

#include "records/progress_file.h"
#include "screen/screen.h"
#include "shell/program_state.h"

namespace tess::fuzz {

namespace {

// Enter, Esc and mouse moves twice: the events that move a lesson on.
constexpr std::array<std::string_view, 50> kEvents = {
    "key Enter",     "key Esc",     "key Space",   "key Tab",       "key Backspace", "key Up",
    "key Down",      "key Left",    "key Right",   "key Home",      "key End",       "key PgUp",
    "key PgDn",      "key Ins",     "key Del",     "key Shift-Tab", "key F1",        "key F2",
    "key F3",        "key F4",      "key F5",      "key F6",        "key F7",        "key F8",
    "key F9",        "key F10",     "key Shift-F1", "key Alt-F2",   "key y",         "key n",
    "key Y",         "key N",       "key 1",       "key 2",         "key 3",         "key 4",
    "key 0",         "key a",       "key x",       "text 3/4",      "mouse left",    "mouse right",
    "mouse move",    "mouse move",  "wait 200",    "wait 3000",     "key Enter",     "key Esc",
    "click",         "mouse at",
};

// Keeps the host alive after StartProgram returns, since the toolkit stays bound to it. The next
// start destroys it, and with it the target of any reference handed out before.
std::unique_ptr<HeadlessPlatform>& Host() {
  static std::unique_ptr<HeadlessPlatform> host;
  return host;
}

std::string& ScratchDirectory() {
  static std::string path;
  return path;
}

// Runs from atexit, where an escaping exception would end in std::terminate, so errors go into a
// code that is dropped.
void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}

}  // namespace

const std::string_view kWalkingKeys =
    "key Enter\nkey Space\nkey y\nkey 1\nmouse left\nkey Esc\nkey 2\nkey n\nkey Down\n"
    "key Enter\nkey F1\nkey Up\nkey a\nkey Backspace\nkey Enter\nwait 3000\nkey Enter\n";

// The parts are views into bytes, so that buffer has to outlive them. With count 2, the input a,
// b, c gives a, then b and c with their separator still between them.
std::vector<std::string_view> SplitParts(std::string_view bytes, size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    size_t at = bytes.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(bytes);
  parts.resize(count);
  return parts;
}

// Empty parts still get their separators, so a part keeps its position when the text is split
// again.
std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kPartSeparator;
    out += parts[i];
  }
  return out;
}

std::string EventScript(std::string_view bytes) {
  std::string script;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The cast keeps bytes from 128 up from turning negative where char is signed: 133 % 50 picks
    // entry 33, "key 2".
    std::string_view event = kEvents[static_cast<uint8_t>(bytes[i]) % kEvents.size()];
    script += event;
    // Moves the loop's own index, so an argument byte is not read again as an event. Past the end
    // it gives 0: a final mouse move becomes -8 -8, a final click 1 1.
    auto next = [&] { return i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[++i]) : 0; };
    if (event == "mouse move") {
      int distance = next();
      script += " " + std::to_string((distance & 15) - 8) + " " + std::to_string((distance >> 4) - 8);
    } else if (event == "click" || event == "mouse at") {
      int col = next() % 80 + 1;
      int row = next() % 25 + 1;
      script += " " + std::to_string(col) + " " + std::to_string(row);
    }
    script += '\n';
  }
  return script;
}

std::string EventBytes(const std::vector<std::string_view>& events) {
  std::string bytes;
  for (std::string_view e : events) {
    auto found = std::find(kEvents.begin(), kEvents.end(), e);
    if (found == kEvents.end()) throw std::invalid_argument(std::string(e));
    bytes += static_cast<char>(found - kEvents.begin());
    // 0x88 holds 8 in each half, and 8 - 8 makes both distances 0.
    if (e == "mouse move") bytes += static_cast<char>(0x88);  // no distance
    // 0x27 is 39 and 0x0b is 11, which EventScript turns into column 40 and row 12.
    if (e == "click" || e == "mouse at") bytes += "\x27\x0b";     // the middle of the screen
  }
  return bytes;
}

// In memory where the system has such a folder: the program flushes the
// progress file to the disk after every save, which would otherwise cost
// more than the run itself.
std::filesystem::path ScratchParent() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

void EnterScratchDirectory() {
  if (!ScratchDirectory().empty()) return;
  std::string pattern = (ScratchParent() / "tess-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  std::filesystem::current_path(pattern);
  ScratchDirectory() = pattern;
  // The path's static was constructed before this registration, so the handler runs before that
  // string is destroyed.
  std::atexit(RemoveScratchDirectory);
}

void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteInitialProgress() {
  std::string progress;
  for (int t = 1; t <= kTopicCount; ++t) {
    progress += EncodeTopicRecord(InitialTopicRecord("Topic " + std::to_string(t)));
  }
  WriteFile(std::string(ProgressFileName).c_str(), progress);
}

HeadlessPlatform& StartProgram(std::string_view keys, bool mono, bool mouse) {
  HeadlessPlatform::Options options;
  options.Mono = mono;
  options.Mouse = mouse;
  options.RunPrograms = false;  // never start what a fuzzed #U names
  Host() = std::make_unique<HeadlessPlatform>(options);
  Host()->AddScript(keys);
  InitToolkit(*Host());
  ResetProgramState();
  return *Host();
}

void RefillKeys(HeadlessPlatform& host, std::string_view keys) {
  if (!host.InputLeft()) host.AddScript(keys);
}

bool Debugging() {
  // Looked up once per process; the variable counts as set even when its value is empty.
  static const bool debugging = std::getenv("FUZZ_DEBUG") != nullptr;
  return debugging;
}

}  // namespace tess::fuzz
