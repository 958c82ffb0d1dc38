/*
 * Answers page requests on a custom URI scheme from embedded resources or, when a folder is
 * configured, from disk. A request must belong to the pages' origin and its path must map to a
 * bundle file; the loaded bytes then go back with a content type chosen from the file name.
 * Whatever fails on that path ends in the same plain 404.
 */
#include "platform/linux/gui/page_scheme.h"

#include <cstring>
#include <string>

#include "core/page_routes.h"

namespace twl {
namespace {

constexpr const char* resource_prefix = "/app/tidewell/ui/";

// Does not take over the body: the stream holds its own reference, and the caller still releases
// the one it has. The response and stream are released here because the request keeps what it
// needs.
void finish(WebKitURISchemeRequest* request, GBytes* body, int status, const char* reason,
            std::string_view content_type) {
  gsize size = g_bytes_get_size(body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  std::string type(content_type);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Returns a reference the caller must release, or null when the file or resource is missing. With
// a folder configured, a missing file does not fall back to the embedded copy.
GBytes* load_file(const std::string& file, const std::string& ui_dir) {
  if (!ui_dir.empty()) {
    // Development override: the same routes, read from a folder.
    std::string path = ui_dir + "/" + file;
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR) ||
        !g_file_get_contents(path.c_str(), &contents, &length, nullptr))
      return nullptr;
    // The bytes object takes over the buffer, so it must not be freed here.
    return g_bytes_new_take(contents, length);
  }
  std::string name = resource_prefix + file;
  return g_resources_lookup_data(name.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
}

void on_page_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& ui_dir = *static_cast<const std::string*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  GBytes* body = nullptr;
  std::string file;
  if (is_page_uri(uri) && path) {
    if (auto name = bundle_file_for(path)) {
      file = *name;
      body = load_file(file, ui_dir);
    }
  }
  if (!body) {
    GBytes* text = g_bytes_new_static("Not Found", 9);
    finish(request, text, 404, "Not Found", "text/plain; charset=utf-8");
    g_bytes_unref(text);
    return;
  }
  finish(request, body, 200, "OK", content_type_for(file));
  g_bytes_unref(body);
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const std::string& ui_dir) {
  // The handler runs long after this call, so it gets a heap copy of the folder name, deleted by
  // the callback given as the last argument.
  webkit_web_context_register_uri_scheme(
      context, page_scheme, on_page_request, new std::string(ui_dir),
      [](gpointer data) { delete static_cast<std::string*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, page_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, page_scheme);
}

bool is_page_uri(const char* uri) {
  if (!uri) return false;
  std::size_t n = std::strlen(page_origin);
  // The character after the origin must be a slash or the end; otherwise a longer host such as
  // localhost2 would match by its prefix.
  return std::strncmp(uri, page_origin, n) == 0 && (uri[n] == '/' || uri[n] == '\0');
}

}  // namespace twl
