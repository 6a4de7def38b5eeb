// Button action texts parsed ("Type.Method", "Type.Method(3)", several by ";").
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/scene_loader_impl.h"

namespace scene_load {
namespace {

// A recursive descent parser with one cursor, i_, that only moves forward: Run loops over the
// actions, One reads a single action and Arg its argument. It keeps a view of the text, which must
// outlive it, and an object is good for one Run because the cursor is not reset.
class ActionParser {
 public:
  explicit ActionParser(std::string_view s) : s_(s) {}

  // Empty or blank text succeeds with no actions. On failure, out still holds the actions read
  // before the bad one, so the caller must look at the result first.
  bool Run(std::vector<Action>& out, std::string* error) {
    out.clear();
    while (true) {
      Skip();
      if (i_ >= s_.size()) return true;
      // Separators are skipped one by one, so a trailing ";" or a doubled ";;" is accepted.
      if (s_[i_] == ';') {
        ++i_;
        continue;
      }
      size_t start = i_;
      Action a;
      if (!One(a)) {
        if (error) *error = problem_ + " in " + Quote(s_);
        return false;
      }
      // One has already moved past spaces while looking for ";", so the slice may end in them:
      // "A.B(1) ; C.D" gives "A.B(1) ", trimmed to "A.B(1)".
      std::string_view text = s_.substr(start, i_ - start);
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
      a.text = std::string(text);
      out.push_back(std::move(a));
    }
  }

 private:
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Returns false so that a caller can record the problem and give up in one statement.
  bool Fail(std::string what) {
    problem_ = std::move(what);
    return false;
  }
  // Skips spaces first, so "A . B" reads like "A.B". On failure out is unchanged.
  bool Ident(std::string& out) {
    Skip();
    size_t b = i_;
    auto head = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    auto body = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (i_ >= s_.size() || !head(s_[i_])) return false;
    while (i_ < s_.size() && body(s_[i_])) ++i_;
    out = std::string(s_.substr(b, i_ - b));
    return true;
  }
  // Consumes the character only on a match; otherwise just the spaces before it are passed.
  bool Expect(char c) {
    Skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool One(Action& a) {
    if (!Ident(a.component)) return Fail("expected Component.Action");
    if (!Expect('.') || !Ident(a.method)) return Fail("expected Component.Action");
    Skip();
    if (i_ < s_.size() && s_[i_] == '(') {
      ++i_;
      // Arg has already recorded its own problem, so it is not overwritten here.
      if (!Arg(a.arg)) return false;
      if (!Expect(')')) return Fail("expected ')'");
    }
    Skip();
    // Only ";" or the end may follow an action: "A.B(1) C.D" fails at the "C". The ";" itself is
    // left for Run.
    if (i_ < s_.size() && s_[i_] != ';') return Fail("unexpected " + Quote(s_.substr(i_, 1)));
    return true;
  }
  // Reads up to the closing parenthesis but leaves it for One to check.
  bool Arg(ActionArg& arg) {
    Skip();
    if (i_ >= s_.size()) return Fail("unfinished argument");
    char c = s_[i_];
    if (c == ')') return true;  // "A.B()" takes no argument
    if (c == '"') {
      ++i_;
      std::string v;
      while (i_ < s_.size() && s_[i_] != '"') {
        // A backslash makes the next character literal: \" gives a quote and \n gives the letter
        // n, not a line break.
        if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
        v += s_[i_++];
      }
      if (i_ >= s_.size()) return Fail("unfinished string argument");
      ++i_;
      arg.kind = ActionArg::Kind::String;
      arg.s = std::move(v);
      return true;
    }
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = i_;
      if (c == '-' || c == '+') ++i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      std::string_view digits = s_.substr(b, i_ - b);
      // std::from_chars takes a leading minus but not a plus, so "+5" is parsed as "5".
      if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
      int v = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      // Catches a sign without digits and a number too large for int. "3.5" passes here as 3, then
      // One fails on the missing ")".
      if (ec != std::errc() || p != digits.data() + digits.size())
        return Fail("bad int argument " + Quote(s_.substr(b, i_ - b)));
      arg.kind = ActionArg::Kind::Int;
      arg.i = v;
      return true;
    }
    std::string self, what;
    size_t b = i_;
    if (Ident(self) && self == "self" && Expect('.') && Ident(what)) {
      if (what == "tag") {
        arg.kind = ActionArg::Kind::SelfTag;
        return true;
      }
      if (what == "name") {
        arg.kind = ActionArg::Kind::SelfName;
        return true;
      }
    }
    // A failed match may have moved the cursor, so the message quotes what was read, such as
    // "self.foo", and at least one character if nothing was.
    return Fail("unknown argument " + Quote(s_.substr(b, std::max<size_t>(1, i_ - b))) +
                " (an int, a \"string\", self.tag or self.name)");
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string problem_;
};

}  // namespace

const char* KindName(ActionArg::Kind k) {
  switch (k) {
    case ActionArg::Kind::None:
      return "no argument";
    case ActionArg::Kind::Int:
      return "an int";
    case ActionArg::Kind::String:
      return "a string";
    case ActionArg::Kind::SelfTag:
      return "self.tag (a string)";
    case ActionArg::Kind::SelfName:
      return "self.name (a string)";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

const char* KindName(ComponentRegistry::ArgKind k) {
  switch (k) {
    case ComponentRegistry::ArgKind::None:
      return "no argument";
    case ComponentRegistry::ArgKind::Int:
      return "an int";
    case ComponentRegistry::ArgKind::String:
      return "a string";
  }
  return "?";
}

// There is no conversion between kinds: "3" in quotes does not fit an int operation, and an
// operation that wants an argument does not accept none. The two self kinds count as strings.
bool ArgFits(ComponentRegistry::ArgKind want, ActionArg::Kind got) {
  using K = ActionArg::Kind;
  switch (want) {
    case ComponentRegistry::ArgKind::None:
      return got == K::None;
    case ComponentRegistry::ArgKind::Int:
      return got == K::Int;
    case ComponentRegistry::ArgKind::String:
      return got == K::String || got == K::SelfTag || got == K::SelfName;
  }
  return false;
}

}  // namespace scene_load

// The results are copied into strings, so text need only live for this call; error may be null.
bool ParseActions(std::string_view text, std::vector<Action>& out, std::string* error) {
  return scene_load::ActionParser(text).Run(out, error);
}
