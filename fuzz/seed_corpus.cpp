// Writes the seed corpus of every fuzz target from the bundled lessons: their
// sources and the files the lesson compiler built from them, plus the small
// hand-made inputs of the script target.
//
//   fuzz_seed_corpus LESSON_SOURCES BUILT_LESSONS CORPUS_ROOT
// writes CORPUS_ROOT/<target>/<seed>; e.g.
//   build/fuzz/fuzz_seed_corpus lessons build/lessons fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "records/topic_record.h"

namespace {

namespace fs = std::filesystem;
using tess::fuzz::EventBytes;
using tess::fuzz::JoinParts;
using tess::fuzz::ScriptInput;

// Returns the whole file unchanged, in binary. A file that cannot be opened throws, which main
// turns into a message and exit status 1.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes each seed to its target's folder and counts the writes. A seed of the same name is
// overwritten, while other files already in the folder stay, so an existing corpus can be
// refreshed in place.
class Corpus {
 public:
  explicit Corpus(fs::path root) : root_(std::move(root)) {}
  void Add(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root_ / target);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(root_ / target / name, std::ios::binary) << bytes;
    ++count_;
  }
  int Count() const { return count_; }

 private:
  fs::path root_;
  int count_ = 0;
};

// Builds the control bytes that stand in front of a target's parts. Zeros are kept as real bytes,
// which a string literal passed as a C string would lose.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Through the main menu into the topics, the tutor and the companion course.
std::string MenuWalk() {
  // These 25 events make 26 bytes, because the mouse move brings its own distance byte.
  return EventBytes({"key Enter", "key Enter", "key Down", "key Down", "key Enter", "key Enter",
                     "key 1", "key y", "key Enter", "key Esc", "key Down", "key Down",
                     "key Down", "key Enter", "key Enter", "key Down", "key Enter", "key Esc",
                     "key F1", "mouse move", "mouse left", "key Enter", "key Esc", "key Up",
                     "key Enter"});
}

// A tutorial page's buttons: forwards, back, help, a branch and the end.
std::string PageWalk() {
  // The click carries its cell with it, column 40 and row 12, so the key after it is still read as
  // an event.
  return EventBytes({"key Enter", "key Enter", "key Right", "key Right", "key Left", "key F1", "click",
                     "key Enter", "key Enter", "key Esc", "key PgDn", "key PgUp", "key 2",
                     "key Enter", "key End", "key Enter", "wait 3000", "key Esc"});
}

// The leading bytes and the order of the parts have to match what each target reads. Inputs are
// read as they are needed, so a missing file can stop the run after some seeds have been written.
void AddLessonSeeds(Corpus& c, const fs::path& sources, const fs::path& built) {
  std::string course = Read(built / "tessarin.bin");
  std::string help = Read(built / "help.bin");
  std::string sample = Read(built / "kvreview.tst");
  std::string progress = Read(built / "tessarin.dat");
  for (int t = 1; t <= 3; ++t) {
    std::string topic = Read(built / ("tessarin.00" + std::to_string(t)));
    std::string n = std::to_string(t);
    c.Add("fuzz_script", "lessons-topic" + n + "-walk",
          ScriptInput(static_cast<uint8_t>(t), 1, 0, 0, {course, topic, help, sample, ""}));
    c.Add("fuzz_script", "lessons-topic" + n + "-menus",
          ScriptInput(static_cast<uint8_t>(10 + t), 2, 1, 0,
                      {course, topic, help, sample, MenuWalk()}));
    // Page 1, counter 0 and no record bits: a topic not yet begun. The empty second part makes the
    // topic target fall back on the walking keys.
    c.Add("fuzz_topic", "topic" + n + "-new", Bytes({1, 0, 0}) + JoinParts({topic, ""}));
    // Page 2, counter 1 and record bits 3, which is 1 + 2: the Pre-Test is taken and the tutorial
    // done, but the Post-Test is still open.
    c.Add("fuzz_topic", "topic" + n + "-pages",
          Bytes({2, 1, 3}) + JoinParts({topic, PageWalk()}));
    // The first byte is an index into LessonFiles(), so t has to be the place of this topic's file
    // there. The course, help, sample and progress seeds below use 0, 4, 5 and 6 in the same way;
    // if that list is reordered, these numbers must follow or the bytes are unpacked as another
    // kind of file.
    c.Add("fuzz_unpack", "topic" + n, Bytes({t}) + topic);
  }
  // The one lesson seed here with flags other than 0; 3 sets the two lowest bits.
  c.Add("fuzz_script", "lessons-mono-nomouse",
        ScriptInput(1, 1, 0, 3, {course, Read(built / "tessarin.002"), help, sample, MenuWalk()}));
  for (int section : {0, 1, 2, 5, 21}) {
    c.Add("fuzz_course", "section" + std::to_string(section), Bytes({section}) + course);
  }
  c.Add("fuzz_help", "help", JoinParts({help, ""}));
  c.Add("fuzz_help", "help-pick", JoinParts({help, EventBytes({"key Down", "key Down", "key Enter",
                                                              "key Enter", "key Esc"})}));
  c.Add("fuzz_sample", "sample", JoinParts({sample, ""}));
  c.Add("fuzz_sample", "sample-answers",
        JoinParts({sample, EventBytes({"key Enter", "key 1", "key Enter", "key 2", "key Enter",
                                       "text 3/4", "key Enter", "key y", "key Enter"})}));
  c.Add("fuzz_progress", "initial", JoinParts({progress, ""}));
  c.Add("fuzz_progress", "initial-menus", JoinParts({progress, MenuWalk()}));
  c.Add("fuzz_unpack", "course", Bytes({0}) + course);
  c.Add("fuzz_unpack", "help", Bytes({4}) + help);
  c.Add("fuzz_unpack", "sample", Bytes({5}) + sample);
  c.Add("fuzz_unpack", "progress", Bytes({6}) + progress);

  // The order is the order of the parts in the target's input, not just a list of files to read.
  const char* names[] = {"course.lesson", "topic1.lesson", "topic2.lesson", "topic3.lesson",
                         "help.lesson", "sample-test.lesson", "topics.lesson"};
  std::vector<std::string> all;
  for (const char* name : names) all.push_back(Read(sources / name));
  c.Add("fuzz_lesson_source", "all", JoinParts(all));
  for (size_t i = 0; i < all.size(); ++i) {
    // The other six parts stay empty but keep their separators. For help.lesson, at index 4, four
    // separators come before the text and two after it.
    std::vector<std::string> one(all.size());
    one[i] = all[i];
    c.Add("fuzz_lesson_source", std::string("only-") + names[i], JoinParts(one));
  }
}

// Records far from the initial state: scores, quizzes, pages, flags.
void AddProgressSeeds(Corpus& c, const std::string& initial) {
  std::string worked;
  for (int t = 0; t < tess::kTopicCount; ++t) {
    // Records lie 78 bytes apart, so the third starts at offset 156. The substring runs on to the
    // end of the file, and the decoder is given more than one record except for the last. An
    // offset beyond the end throws std::out_of_range, which main reports.
    tess::TopicRecord r = tess::DecodeTopicRecord(initial.substr(static_cast<size_t>(t) * 78));
    // The values differ from topic to topic, so a mix-up of records shows. For t = 2 the scores
    // are 5 and 10, the quiz count 5 and the resume page 6; only odd t has its tutorial done.
    r.PreTestScore = static_cast<uint8_t>(3 + t);
    r.PostTestScore = static_cast<uint8_t>(8 + t);
    r.QuizCount = static_cast<uint8_t>(2 * t + 1);
    // Quiz scores are filled from index 1, and for all kMaxQuizzes places, even those above
    // QuizCount.
    for (int q = 1; q <= tess::kMaxQuizzes; ++q) r.QuizScore[static_cast<size_t>(q)] = static_cast<uint8_t>(q + t);
    r.ResumePage = static_cast<uint8_t>(4 + t);
    r.TutorialDone = static_cast<uint8_t>(t % 2);
    worked += tess::EncodeTopicRecord(r);
  }
  c.Add("fuzz_progress", "worked", JoinParts({worked, ""}));
  c.Add("fuzz_progress", "worked-tutor", JoinParts({worked, EventBytes({"key Enter", "key 2",
                                                                     "key Enter", "key Esc"})}));
  // Cuts inside the third record: 200 - 156 leaves 44 of its 78 bytes.
  c.Add("fuzz_progress", "short", JoinParts({initial.substr(0, 200), ""}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s LESSON_SOURCES BUILT_LESSONS CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  // Failures from reading, creating folders and unknown event names all derive from std::exception
  // and end here. Seeds written before the failure remain.
  try {
    Corpus corpus{fs::path(argv[3])};
    AddLessonSeeds(corpus, argv[1], argv[2]);
    AddProgressSeeds(corpus, Read(fs::path(argv[2]) / "tessarin.dat"));
    for (const auto& [name, bytes] : tess::fuzz::ScriptSeeds()) corpus.Add("fuzz_script", name, bytes);
    std::printf("%d seeds written\n", corpus.Count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
