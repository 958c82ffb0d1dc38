/*
 * Answers requests for the pages' origin. The address is cut to its path, bundle_file_for() maps
 * the path to a file, and the file is read from the embedded table or the development folder. When
 * a step yields nothing the default 404 is returned, so a foreign address and a missing file look
 * alike.
 */
#include "platform/windows/webview2/page_bundle.h"

#include <windows.h>

#include "core/page_routes.h"
#include "platform/windows/webview2/embedded_pages.h"
#include "platform/windows/wide_text.h"

namespace twl::wv2 {
namespace {

// Reads a regular file of the folder; a folder, a device name ("CON") or an alternate stream
// ("a:b") is not a bundle file.
std::optional<std::string> read_from_folder(const std::string& ui_dir, const std::string& file) {
  if (file.find(':') != std::string::npos) return std::nullopt;
  std::wstring path = wide_from_utf8(ui_dir + "/" + file);
  // Without FILE_FLAG_BACKUP_SEMANTICS this does not open folders, so "/assets" ends here.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> body;
  LARGE_INTEGER size{};
  // Devices are not of the disk type, and the limit of 1 GiB keeps the size within ReadFile's
  // DWORD.
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) &&
      size.QuadPart < (1LL << 30)) {
    std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file gives an empty body, which is not the same as none; a short read gives none.
    if (data.empty() ||
        (ReadFile(handle, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) &&
         read == data.size()))
      body = std::move(data);
  }
  CloseHandle(handle);
  return body;
}

std::optional<std::string> read_embedded(const std::string& file) {
  for (const EmbeddedFile& entry : embedded_pages())
    if (entry.name == file)
      return std::string(reinterpret_cast<const char*>(entry.bytes), entry.size);
  return std::nullopt;
}

}  // namespace

bool is_app_uri(std::string_view uri) {
  // The origin must be the whole text or be followed by a slash, or a longer host name with the
  // same beginning would pass.
  return uri.starts_with(app_origin) &&
         (uri.size() == app_origin.size() || uri[app_origin.size()] == '/');
}

std::optional<std::string_view> app_path_of(std::string_view uri) {
  if (!is_app_uri(uri)) return std::nullopt;
  std::string_view path = uri.substr(app_origin.size());
  // With neither mark found, npos keeps the whole path. The view points into the caller's text and
  // lasts no longer than it.
  return path.substr(0, path.find_first_of("?#"));
}

BundleAnswer answer_page_request(std::string_view uri, const std::string& ui_dir) {
  std::optional<std::string_view> path = app_path_of(uri);
  std::optional<std::string> file = path ? bundle_file_for(*path) : std::nullopt;
  if (!file) return {};
  std::optional<std::string> body =
      ui_dir.empty() ? read_embedded(*file) : read_from_folder(ui_dir, *file);
  if (!body) return {};
  return {200, "OK", content_type_for(*file), std::move(*body)};
}

}  // namespace twl::wv2
