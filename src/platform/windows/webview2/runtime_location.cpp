/*
 * Turns the folder strings an updater left in the registry into full library paths, and picks the
 * engine's override names out of an environment block. runtime_library_candidates asks the
 * caller's reader for each hive and sends what it gets through runtime_library_in, which applies
 * is_absolute and plausible_runtime_version before it builds a path. The code looks only at text
 * and never at the disk, so a returned path may not exist.
 */
#include "platform/windows/webview2/runtime_location.h"

#include <cwctype>

namespace twl::wv2 {
namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool is_absolute(std::wstring_view path) {
  // "C:rt" fails for want of the separator: Windows resolves such a path against the drive's
  // current folder.
  bool drive =
      path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && is_separator(path[2]);
  bool share = path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]);
  return drive || share;
}

}  // namespace

bool plausible_runtime_version(std::wstring_view version) {
  unsigned long parts[4] = {};
  int count = 0;
  std::size_t digits = 0;
  for (wchar_t c : version) {
    if (c == L'.') {
      // The fourth dot is refused here, before a digit could be stored past the end of parts.
      if (digits == 0 || ++count == 4) return false;
      digits = 0;
    } else if (c >= L'0' && c <= L'9') {
      // Six digits cap a part at 999999, which a 32-bit unsigned long holds.
      if (++digits > 6) return false;
      parts[count] = parts[count] * 10 + static_cast<unsigned long>(c - L'0');
    } else {
      return false;
    }
  }
  return count == 3 && digits > 0 && parts[2] >= minimum_runtime_build;
}

std::optional<std::wstring> runtime_library_in(std::wstring_view folder, std::wstring_view arch) {
  while (!folder.empty() && is_separator(folder.back())) folder.remove_suffix(1);
  if (!is_absolute(folder)) return std::nullopt;
  // An absolute path has a separator, so cut is never npos.
  std::size_t cut = folder.find_last_of(L"\\/");
  if (!plausible_runtime_version(folder.substr(cut + 1))) return std::nullopt;
  std::wstring library(folder);
  library += L"\\EBWebView\\";
  library += arch;
  library += L"\\EmbeddedBrowserWebView.dll";
  return library;
}

std::vector<std::wstring> runtime_library_candidates(const RuntimeRegistryRead& read,
                                                     std::wstring_view arch) {
  std::vector<std::wstring> found;
  for (RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
    std::optional<std::wstring> folder = read(hive);
    if (!folder) continue;
    std::optional<std::wstring> library = runtime_library_in(*folder, arch);
    // The comparison is exact, so paths differing only in case both stay.
    if (library && (found.empty() || found.front() != *library)) found.push_back(*library);
  }
  return found;
}

std::vector<std::wstring> engine_override_variables(const wchar_t* block) {
  static constexpr std::wstring_view prefix = L"WEBVIEW2_";
  std::vector<std::wstring> names;
  if (!block) return names;
  for (const wchar_t* entry = block; *entry; entry += std::wstring_view(entry).size() + 1) {
    std::wstring_view text(entry);
    // Entries such as "=C:=C:\\dir" are the shell's per-drive folders, not variables.
    std::size_t equals = text.find(L'=', 1);
    std::wstring_view name = text.substr(0, equals);
    if (name.size() < prefix.size()) continue;
    bool match = true;
    for (std::size_t i = 0; i < prefix.size() && match; ++i)
      match = std::towupper(name[i]) == prefix[i];
    if (match) names.emplace_back(name);
  }
  return names;
}

}  // namespace twl::wv2
