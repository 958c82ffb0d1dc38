/*
 * Resolves each folder from its XDG variable or from the home folder, and reads both through
 * UserFolderSources, so a caller can replace the environment and the password database. An empty
 * string means that no absolute path was found.
 */
#include "platform/linux/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace twl {
namespace {

bool absolute(const char* path) {
  return path && *path == '/';
}

std::string xdg_folder(const UserFolderSources& sources, const char* variable,
                       const char* below_home) {
  if (const char* dir = sources.variable(variable); absolute(dir)) return dir;
  std::string home = user_home_dir(sources);
  // An empty home must stay empty: appending to it would give "/.config" at the filesystem root.
  return home.empty() ? std::string() : home + below_home;
}

}  // namespace

UserFolderSources system_user_folder_sources() {
  return {[](const char* name) -> const char* { return std::getenv(name); },
          []() -> std::optional<std::string> {
            long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
            // sysconf gives -1 when it has no size to suggest.
            std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
            passwd entry{};
            passwd* found = nullptr;
            // A user without an entry is no error: the call returns 0 and leaves `found` null.
            if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
                !found || !found->pw_dir)
              return std::nullopt;
            // Copied because pw_dir points into `buffer`, which ends with this call.
            return std::string(found->pw_dir);
          }};
}

std::string user_home_dir(const UserFolderSources& sources) {
  if (const char* home = sources.variable("HOME"); absolute(home)) return home;
  std::optional<std::string> database =
      sources.database_home ? sources.database_home() : std::nullopt;
  return database && absolute(database->c_str()) ? *database : std::string();
}

std::string user_config_dir(const UserFolderSources& sources) {
  return xdg_folder(sources, "XDG_CONFIG_HOME", "/.config");
}

std::string user_data_dir(const UserFolderSources& sources) {
  return xdg_folder(sources, "XDG_DATA_HOME", "/.local/share");
}

std::string user_cache_dir(const UserFolderSources& sources) {
  return xdg_folder(sources, "XDG_CACHE_HOME", "/.cache");
}

}  // namespace twl
