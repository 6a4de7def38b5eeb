#pragma once
// Copies of the good fixture in a temporary folder, to be broken one way at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::filesystem::path GoodFixture() {
  return std::filesystem::path(BURGER_SOURCE_DIR) / "tests/data/fixtures/good";
}

class FixtureCopy {
 public:
  FixtureCopy() {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("burger-data-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(root_);
    std::filesystem::copy(GoodFixture(), root_, std::filesystem::copy_options::recursive);
  }
  ~FixtureCopy() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }
  std::string Read(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  // Replaces the first occurrence; fails the test when it is not there.
  void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
    std::string text = Read(rel);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << rel << ": " << from;
    text.replace(at, from.size(), to);
    Write(rel, text);
  }

 private:
  std::filesystem::path root_;
};
