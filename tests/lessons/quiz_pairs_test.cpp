// The matching quizzes of the course, worked out: every question on the left
// must have its right partner (the right line of the same number), no two
// right answers may be equal in value, and a fraction shown as an answer is in
// its simplest form. A quiz line the reader below cannot work out fails the
// test, so that a new kind of question gets taught to it rather than skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lessons_test_support.h"

namespace tess::lessons::testing {
namespace {

struct Rational {
  int64_t Num = 0;
  int64_t Den = 1;
};

// Keeps the normal form the rest relies on: the denominator is positive and shares no factor with
// the numerator. Make(6, -8) turns into -6 and 8, is divided by 2 and gives -3/4; Make(0, 5) gives
// 0/1, so zero has one form too.
Rational Make(int64_t num, int64_t den) {
  if (den == 0) throw std::runtime_error("division by zero");
  if (den < 0) num = -num, den = -den;
  int64_t g = std::gcd(num, den);
  return {num / g, den / g};
}
Rational operator+(Rational a, Rational b) {
  return Make(a.Num * b.Den + b.Num * a.Den, a.Den * b.Den);
}
Rational operator-(Rational a) { return {-a.Num, a.Den}; }
Rational operator-(Rational a, Rational b) { return a + -b; }
Rational operator*(Rational a, Rational b) { return Make(a.Num * b.Num, a.Den * b.Den); }
// A zero divisor puts 0 in the denominator, and Make throws; a negative one has its sign moved to
// the numerator there.
Rational operator/(Rational a, Rational b) { return Make(a.Num * b.Den, a.Den * b.Num); }
// Comparing the fields is enough because equal values have equal normal forms; a hand-written
// Rational{2, 4} would break this.
bool operator==(Rational a, Rational b) { return a.Num == b.Num && a.Den == b.Den; }
// Cross-multiplying keeps the order only because both denominators are positive.
bool operator<(Rational a, Rational b) { return a.Num * b.Den < b.Num * a.Den; }

// A value of the form Coef · letter + Const: the quizzes hold no higher powers.
struct Linear {
  Rational Coef;
  Rational Const;
  bool IsConstant() const { return Coef.Num == 0; }
};
bool operator==(const Linear& a, const Linear& b) { return a.Coef == b.Coef && a.Const == b.Const; }

std::string Describe(const Linear& v) {
  std::ostringstream s;
  s << v.Coef.Num << "/" << v.Coef.Den << "·x + " << v.Const.Num << "/" << v.Const.Den;
  return s.str();
}

// The screen's signs in ASCII: · * , ÷ : , ² ^2 , │ |.
std::string Ascii(std::string text) {
  const std::pair<const char*, const char*> signs[] = {
      {"\xC2\xB7", "*"}, {"\xC3\xB7", ":"}, {"\xC2\xB2", "^2"}, {"\xE2\x94\x82", "|"}};
  for (const auto& [from, to] : signs) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, std::string(from).size(), to);
    }
  }
  return text;
}

// Arithmetic with one letter, in the order of operations the course teaches:
// brackets and bars, powers, a minus sign in front (-2^2 is -4), · ÷ / and
// a number written before a letter or bracket, then + and -. A fraction
// written with digits (3/4) is a single number.
class Reader {
 public:
  explicit Reader(std::string text) : text_(Ascii(std::move(text))) {}

  // Text left over after the sum is an error, so "2 1/3" fails here at the second number instead
  // of being read as 2.
  Linear Whole() {
    Linear v = Sum();
    Skip();
    if (at_ != text_.size()) Fail("unexpected text");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(why + " at column " + std::to_string(at_ + 1) + " of \"" + text_ +
                             "\"");
  }
  void Skip() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  char Peek() {
    Skip();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }

  Linear Sum() {
    Linear v = Product();
    for (;;) {
      if (Take('+')) {
        Linear w = Product();
        v = {v.Coef + w.Coef, v.Const + w.Const};
      } else if (Take('-')) {
        Linear w = Product();
        v = {v.Coef - w.Coef, v.Const - w.Const};
      } else {
        return v;
      }
    }
  }

  // A slash reaches this loop when Number has not taken it, as in x/5, where it divides x by 5 and
  // gives the coefficient 1/5. Explicit operators take a Signed operand, so 6 : -3 is -2.
  Linear Product() {
    Linear v = Signed();
    for (;;) {
      char c = Peek();
      if (c == '*') {
        ++at_;
        v = Times(v, Signed());
      } else if (c == ':' || c == '/') {
        ++at_;
        v = Divided(v, Signed());
      } else if (c == '(' || std::isalpha(static_cast<unsigned char>(c))) {
        v = Times(v, Power());  // 3x, 2(x + 1); a bar here closes |...|
      } else {
        return v;
      }
    }
  }

  // The minus applies to the finished power: for -2^2, Power returns 4 first and the sign makes it
  // -4. The call to itself lets signs repeat, so --3 is 3.
  Linear Signed() {
    if (Take('-')) {
      Linear v = Signed();
      return {-v.Coef, -v.Const};
    }
    return Power();
  }

  Linear Power() {
    Linear base = Primary();
    if (!Take('^')) return base;
    Linear exponent = Primary();
    if (!base.IsConstant() || !exponent.IsConstant() || exponent.Const.Den != 1 ||
        exponent.Const.Num < 0)
      Fail("a power this reader does not work out");
    Rational r{1, 1};
    for (int64_t i = 0; i < exponent.Const.Num; ++i) r = r * base.Const;
    return {{0, 1}, r};
  }

  Linear Primary() {
    char c = Peek();
    if (Take('(')) {
      Linear v = Sum();
      if (!Take(')')) Fail("a bracket that is not closed");
      return v;
    }
    if (Take('|')) {
      // The inner sum stops at the closing bar because Product does not take a bar as the start of
      // a factor. |x| is refused, since its value depends on the sign of x.
      Linear v = Sum();
      if (!Take('|') || !v.IsConstant()) Fail("bars that do not hold a number");
      return {{0, 1}, v.Const < Rational{0, 1} ? -v.Const : v.Const};
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return {{0, 1}, Number()};
    // The letter itself is not kept: any letter becomes 1·x + 0, and two letters side by side are
    // a product that Times refuses.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ++at_;
      return {{1, 1}, {0, 1}};
    }
    Fail("a number, letter or bracket expected");
  }

  // Digits are added place by place in exact fractions: 0.75 is 0 + 7/10 + 5/100 = 3/4, with no
  // rounding. Spaces are not skipped inside a number, and a dot or slash without a digit right
  // after it is left for the caller.
  Rational Number() {
    Rational r{0, 1};
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
      r = r * Rational{10, 1} + Rational{text_[at_++] - '0', 1};
    if (at_ + 1 < text_.size() && text_[at_] == '.' &&
        std::isdigit(static_cast<unsigned char>(text_[at_ + 1]))) {
      ++at_;
      Rational place{1, 10};
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        r = r + place * Rational{text_[at_++] - '0', 1};
        place = place * Rational{1, 10};
      }
    }
    // A written fraction is one number: 1/3 ÷ 1/6 is (1/3) ÷ (1/6).
    if (at_ + 1 < text_.size() && text_[at_] == '/' &&
        std::isdigit(static_cast<unsigned char>(text_[at_ + 1]))) {
      ++at_;
      return r / Number();
    }
    return r;
  }

  Linear Times(const Linear& a, const Linear& b) {
    if (!a.IsConstant() && !b.IsConstant()) Fail("a square of the letter");
    const Linear& k = a.IsConstant() ? a : b;
    const Linear& v = a.IsConstant() ? b : a;
    return {k.Const * v.Coef, k.Const * v.Const};
  }
  Linear Divided(const Linear& a, const Linear& b) {
    if (!b.IsConstant()) Fail("a division by the letter");
    return {a.Coef / b.Const, a.Const / b.Const};
  }

  std::string text_;
  size_t at_ = 0;
};

Linear Read(const std::string& text) { return Reader(text).Whole(); }
Linear Constant(Rational r) { return {{0, 1}, r}; }

int64_t WholeNumber(const std::string& text) {
  Linear v = Read(text);
  if (!v.IsConstant() || v.Const.Den != 1 || v.Const.Num <= 0)
    throw std::runtime_error("not a natural number: " + text);
  return v.Const.Num;
}

// An equation in one letter, solved: a1·x + b1 = a2·x + b2.
Linear Solve(const std::string& left, const std::string& right) {
  Linear l = Read(left), r = Read(right);
  // Equal coefficients leave either no solution or endless ones, and would divide by zero below.
  // For 6x + 1 = 4x + 9 the result is (9 - 1) / (6 - 4) = 4.
  if (l.Coef == r.Coef) throw std::runtime_error("no single solution: " + left + " = " + right);
  return Constant((r.Const - l.Const) / (l.Coef - r.Coef));
}

// What a question on the left of a quiz comes to.
Linear WorkOut(const std::string& question) {
  std::smatch m;
  // A successful match leaves its groups in m for the return statement beside it, so a branch must
  // use them before the next call.
  auto is = [&](const char* pattern) {
    static std::map<const char*, std::regex> compiled;  // std::regex is slow to build
    // The key is the address of the pattern, not its text, so this must be given string literals,
    // which live as long as the map.
    auto found = compiled.try_emplace(pattern, pattern).first;
    return std::regex_match(question, m, found->second);
  };
  // The order of the branches counts. The general " of " pattern near the end also fits "HCF of 12
  // and 18", and would hand "HCF" to the reader as a product of letters, which throws. A question
  // that fits no pattern is read as a plain expression.
  if (is(R"((?:Solve )?(.+?) = (.+))")) return Solve(m[1], m[2]);
  if (is(R"((?:Simplify|Multiply out) (.+))")) return Read(m[1]);
  if (is(R"(HCF of (\d+) and (\d+))"))
    return Constant({std::gcd(WholeNumber(m[1]), WholeNumber(m[2])), 1});
  if (is(R"(LCM of (\d+) and (\d+))"))
    return Constant({std::lcm(WholeNumber(m[1]), WholeNumber(m[2])), 1});
  // Reader does not accept a whole number beside a fraction, so the two are read apart and added:
  // 2 1/3 is 2 + 1/3 = 7/3.
  if (is(R"((\d+) (\d+/\d+) as an improper fraction)"))
    return Constant(Read(m[1]).Const + Read(m[2]).Const);
  if (is(R"(The bigger of (.+) and (.+))"))
    return Constant(std::max(Read(m[1]).Const, Read(m[2]).Const));
  if (is(R"((.+) as a (?:fraction|decimal))")) return Read(m[1]);
  if (is(R"((.+) of (.+))")) return Constant(Read(m[1]).Const * Read(m[2]).Const);
  return Read(question);
}

// What an answer on the right says: "x = 4" or an expression.
Linear AnswerValue(const std::string& answer) {
  std::smatch m;
  static const std::regex letterIs(R"([a-z] = (.+))");
  if (std::regex_match(answer, m, letterIs)) return Read(m[1]);
  return Read(answer);
}

struct Quiz {
  std::string Where;  // file and line of the #QP command
  size_t Count = 0;   // the pairs the command announces
  std::vector<std::string> Left, Right;
};

std::vector<Quiz> CourseQuizzes() {
  std::vector<Quiz> quizzes;
  for (const char* name : {"topic1.lesson", "topic2.lesson", "topic3.lesson"}) {
    std::istringstream in(ReadBytes(std::filesystem::path(TESSARIN_SOURCE_DIR) / "lessons" / name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::smatch m;
      static const std::regex matching(R"(#QP,(\d+),.*)");
      if (!std::regex_match(lines[i], m, matching)) continue;
      size_t count = std::stoul(m[1]);
      Quiz q{std::string(name) + ":" + std::to_string(i + 1), count, {}, {}};
      // After the command come count left lines, then count right lines. With a count of 4 at
      // index i, the first pair is lines i + 1 and i + 5. The bound is on the right line, the
      // later of the two, so a file that ends early leaves fewer pairs than Count.
      for (size_t k = 0; k < count && i + 1 + count + k < lines.size(); ++k) {
        q.Left.push_back(lines[i + 1 + k]);
        q.Right.push_back(lines[i + 1 + count + k]);
      }
      quizzes.push_back(q);
    }
  }
  return quizzes;
}

// Guards the reading itself: with no quiz found, the tests below would pass
// on nothing.
TEST(CourseQuizzes, EveryTopicHasQuizzesAndEachIsReadWhole) {
  std::vector<Quiz> quizzes = CourseQuizzes();
  for (const char* name : {"topic1.lesson", "topic2.lesson", "topic3.lesson"}) {
    EXPECT_TRUE(std::any_of(quizzes.begin(), quizzes.end(), [&](const Quiz& q) {
      return q.Where.rfind(name, 0) == 0;
    })) << name;
  }
  for (const Quiz& q : quizzes) {
    EXPECT_GT(q.Count, 0u) << q.Where;
    // Fewer pairs mean the file ended inside the quiz; the tests below loop over Left and Right
    // and would pass over the lost pairs.
    EXPECT_EQ(q.Left.size(), q.Count) << q.Where;
  }
}

TEST(CourseQuizzes, EveryQuestionComesToItsOwnAnswer) {
  for (const Quiz& q : CourseQuizzes()) {
    for (size_t k = 0; k < q.Left.size(); ++k) {
      // The catch sits inside the loop, so a line that cannot be worked out is reported with its
      // place and the remaining pairs are still checked.
      try {
        Linear question = WorkOut(q.Left[k]), answer = AnswerValue(q.Right[k]);
        EXPECT_EQ(question, answer)
            << q.Where << " pair " << k + 1 << ": \"" << q.Left[k] << "\" is " << Describe(question)
            << ", \"" << q.Right[k] << "\" is " << Describe(answer);
      } catch (const std::exception& e) {
        ADD_FAILURE() << q.Where << " pair " << k + 1 << ": " << e.what();
      }
    }
  }
}

TEST(CourseQuizzes, NoTwoAnswersOfAQuizAreEqual) {
  for (const Quiz& q : CourseQuizzes()) {
    for (size_t a = 0; a < q.Right.size(); ++a) {
      for (size_t b = a + 1; b < q.Right.size(); ++b) {
        try {
          // Values are compared, not texts, so 1/2 and 0.5 count as equal and would give one
          // question two right partners.
          EXPECT_FALSE(AnswerValue(q.Right[a]) == AnswerValue(q.Right[b]))
              << q.Where << ": \"" << q.Right[a] << "\" and \"" << q.Right[b] << "\" are equal";
        } catch (const std::exception& e) {
          ADD_FAILURE() << q.Where << ": " << e.what();
        }
      }
    }
  }
}

TEST(CourseQuizzes, FractionsInTheAnswersAreInTheirSimplestForm) {
  const std::regex fraction(R"((\d+)/(\d+))");
  for (const Quiz& q : CourseQuizzes()) {
    for (const std::string& answer : q.Right) {
      for (std::sregex_iterator it(answer.begin(), answer.end(), fraction), end; it != end; ++it) {
        int64_t top = std::stoll((*it)[1]), bottom = std::stoll((*it)[2]);
        // 2/4 fails on its common factor 2, and 4/1 on its bottom, as it is simply 4. A minus sign
        // stays outside the match, so -3/4 is tested as 3 and 4.
        EXPECT_TRUE(std::gcd(top, bottom) == 1 && bottom != 1)
            << q.Where << ": \"" << answer << "\"";
      }
    }
  }
}

// The reader itself, on the cases where a slip would hide a fault.
TEST(CourseQuizzes, TheReaderKeepsTheOrderOfOperations) {
  struct Case {
    const char* Question;
    Linear Value;
  };
  // The rows pin the rules on examples that a wrong order would change. Read as four separate
  // numbers, 1/3 ÷ 1/6 would come to 1/18 instead of 2; with the subtraction done first, 18 - 6 ÷
  // (-3) would be -4 instead of 20.
  const Case cases[] = {
      {"-2\xC2\xB2", Constant({-4, 1})},
      {"(-3)\xC2\xB2", Constant({9, 1})},
      {"18 - 6 \xC3\xB7 (-3)", Constant({20, 1})},
      {"2 + 3 \xC2\xB7 5", Constant({17, 1})},
      {"\xE2\x94\x82-12\xE2\x94\x82", Constant({12, 1})},
      {"3/5 \xC2\xB7 1/2", Constant({3, 10})},
      {"1/3 \xC3\xB7 1/6", Constant({2, 1})},
      {"x/5 = 2", Constant({10, 1})},
      {"Solve 6x + 1 = 4x + 9", Constant({4, 1})},
      {"-3(x - 1)", {{-3, 1}, {3, 1}}},
      {"2 1/3 as an improper fraction", Constant({7, 3})},
      {"0.75 as a fraction", Constant({3, 4})},
      {"2/3 of 12", Constant({8, 1})},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkOut(c.Question), c.Value) << c.Question;
  EXPECT_THROW(WorkOut("x \xC2\xB7 x"), std::runtime_error);
  EXPECT_THROW(WorkOut("2 + ?"), std::runtime_error);
}

}  // namespace
}  // namespace tess::lessons::testing
