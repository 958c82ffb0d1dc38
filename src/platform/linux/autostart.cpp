/*
 * Start at logon is on exactly when one regular file exists, at a path the constructor fixes. No
 * state is cached, so is_enabled, enable and disable each ask the file system afresh. enable makes
 * the folder, fills a temporary file and renames it into place; a failed step ends it with an
 * Error naming the path concerned.
 */
#include "platform/linux/autostart.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/app_metadata.h"
#include "core/desktop_entry.h"

namespace twl {

namespace fs = std::filesystem;

// The order of the fields matters: has_config_dir_ is read before config_dir is moved from, and
// path_ builds on dir_. "/home/u/.config" and "app.test" give
// "/home/u/.config/autostart/app.test.desktop".
AutostartEntry::AutostartEntry(std::string config_dir, std::string app_id, std::string executable)
    : has_config_dir_(!config_dir.empty()),
      dir_(std::move(config_dir) + "/autostart"),
      path_(dir_ + "/" + app_id + ".desktop"),
      executable_(std::move(executable)) {}

bool AutostartEntry::is_enabled() const {
  std::error_code ec;
  return fs::is_regular_file(path_, ec);
}

Result<void> AutostartEntry::enable() const {
  // No home folder to put it in: never a folder at the filesystem root instead.
  if (!has_config_dir_) return Error{"no home folder for the start-at-logon entry"};
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return Error{dir_ + ": " + ec.message()};
  // Written beside and renamed over, so a reader never sees half an entry.
  std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << autostart_desktop_entry(executable_, app_metadata::product_name);
    // Closing flushes the buffer, so a full disk shows in the stream state before the check.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return Error{temp + ": cannot write"};
    }
  }
  fs::rename(temp, path_, ec);
  if (ec) {
    // A second code keeps the rename's own error in ec for the message.
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Error{path_ + ": " + ec.message()};
  }
  return {};
}

Result<void> AutostartEntry::disable() const {
  std::error_code ec;
  // A missing file sets no error, so disabling twice succeeds.
  fs::remove(path_, ec);
  if (ec) return Error{path_ + ": " + ec.message()};
  return {};
}

std::string own_executable() {
  std::error_code ec;
  auto path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace twl
