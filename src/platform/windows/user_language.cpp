/*
 * Asks Windows for the display language and for the roaming and local application data folders,
 * and builds the two file paths from them. Nothing is created or looked up on disk below those
 * folders; an empty path means the folder is unknown.
 */
#include "platform/windows/user_language.h"

#include <windows.h>
//
#include <shlobj.h>

#include "core/app_metadata.h"

namespace twl {

Language windows_user_language() {
  return language_from_windows_language_id(GetUserDefaultUILanguage());
}

std::filesystem::path windows_language_choice_file() {
  PWSTR roaming = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)) && roaming)
    folder = roaming;
  // Freed on failure too, as SHGetKnownFolderPath asks; CoTaskMemFree ignores null.
  CoTaskMemFree(roaming);
  if (folder.empty()) return folder;
  return folder / app_metadata::identifier / "language";
}

std::filesystem::path windows_kept_store_file() {
  PWSTR local = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)) && local)
    folder = local;
  CoTaskMemFree(local);
  if (folder.empty()) return folder;
  return folder / app_metadata::identifier / "kept-store.json";
}

}  // namespace twl
