#pragma once
// A throwaway directory tree for tests: standing in for /sys or /proc, or a folder of files.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace twl::test_support {

class FixtureTree {
 public:
  // A new folder of its own under the temporary folder; root() is empty when none was made.
  FixtureTree() {
    std::random_device random;
    std::error_code error;
    const auto parent = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < 16; ++attempt) {
      auto candidate = parent / ("twl-fixture-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate, error)) {
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        root_ = candidate.string();
        return;
      }
    }
  }
  ~FixtureTree() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const std::string& root() const { return root_; }
  std::filesystem::path path(const std::string& relative) const {
    return std::filesystem::path(root_) / relative;
  }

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

}  // namespace twl::test_support
