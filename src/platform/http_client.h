#pragma once
// An HTTP client for the cover searches: one request at a time per call, any number of calls
// from different threads at once.
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/http_request.h"

namespace twl {

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The whole body whatever the status, or nothing on any failure (connection, timeout, a body
  // over the client's size cap).
  virtual std::optional<std::string> fetch(const HttpRequest& request) const = 0;
};

// A new client, or the text of why it could not be made.
using HttpClientResult = std::variant<std::shared_ptr<const HttpClient>, std::string>;

}  // namespace twl
