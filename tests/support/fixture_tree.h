#pragma once
// A throwaway directory tree standing in for /sys or /proc in tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace twl::testing {

class FixtureTree {
 public:
  FixtureTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twl-fixture-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~FixtureTree() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const std::string& root() const { return root_; }
  std::filesystem::path path(const std::string& relative) const { return root_ + "/" + relative; }

  void write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(path(relative).parent_path());
    std::ofstream(path(relative), std::ios::binary) << content;
  }
  void link(const std::string& relative, const std::string& target) const {
    std::filesystem::create_directories(path(relative).parent_path());
    std::filesystem::create_directory_symlink(target, path(relative));
  }
  void remove(const std::string& relative) const { std::filesystem::remove_all(path(relative)); }

 private:
  std::string root_;
};

}  // namespace twl::testing
