#pragma once
// The pictures and characters the code names itself, outside the tables and the
// scene: the weekday pictures, the outing faces and places, the end cards, the
// starting hand, the characters of the counters. Each is declared where the code
// uses it, as an object at namespace scope, so that one spelling serves the code
// and the content check (`--check-content` asks All() for every one declared).
//
//   const CodePictures kYoubiPictures("Stat/", {"you_sun", "you_mon", ...});
//   image->Sprite = kYoubiPictures[day];          // "Stat/you_mon"
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CodePictures {
 public:
  // The pictures "<prefix><name>", in order.
  CodePictures(std::string_view prefix, std::initializer_list<std::string_view> names,
               const char* file = __builtin_FILE(), int line = __builtin_LINE());
  CodePictures(std::string_view prefix, const std::vector<std::string>& names,
               const char* file = __builtin_FILE(), int line = __builtin_LINE());
  const std::string& operator[](size_t i) const { return pictures_.at(i); }
  size_t size() const { return pictures_.size(); }

  // Every picture declared so far in the program, in declaration order, each
  // once, with where it was first declared ("hud/stat_game_controller.cpp:21").
  struct Declared {
    std::string picture, where;
  };
  static const std::vector<Declared>& All();

 private:
  void Declare(const char* file, int line);
  std::vector<std::string> pictures_;
};

class CodeCharacters {
 public:
  explicit CodeCharacters(std::string_view utf8, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE());
  // Every text declared so far in the program, with where it was declared.
  struct Declared {
    std::string text, where;
  };
  static const std::vector<Declared>& All();
};

// "<folder>/<file>:<line>" of a declaration: the source path's last two parts.
// (The call site's file and line come from the compiler's __builtin_FILE and
// __builtin_LINE, which every compiler of the game has, unlike <source_location>.)
std::string DeclaredAt(const char* file, int line);
