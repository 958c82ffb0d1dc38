#pragma once
// The user's folders, one rule for all: an XDG variable when it holds an absolute path, else the
// usual place under the home folder, which is $HOME when absolute and otherwise the password
// database's home. So an unset or relative HOME never puts files at the filesystem root or
// below the working folder, and every folder of the program agrees with the others.
#include <functional>
#include <optional>
#include <string>

#include "core/lookup_variable.h"

namespace twl {

struct UserFolderSources {
  LookupVariable variable;
  // This user's home in the password database, when it has one.
  std::function<std::optional<std::string>()> database_home;
};

// The process's environment and the password database.
UserFolderSources system_user_folder_sources();

// Empty when neither HOME nor the database gives an absolute path.
std::string user_home_dir(const UserFolderSources& sources = system_user_folder_sources());
// $XDG_CONFIG_HOME, else <home>/.config; empty without a home.
std::string user_config_dir(const UserFolderSources& sources = system_user_folder_sources());
// $XDG_DATA_HOME, else <home>/.local/share; empty without a home.
std::string user_data_dir(const UserFolderSources& sources = system_user_folder_sources());
// $XDG_CACHE_HOME, else <home>/.cache; empty without a home.
std::string user_cache_dir(const UserFolderSources& sources = system_user_folder_sources());

}  // namespace twl
