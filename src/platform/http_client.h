#pragma once
// An HTTP client for the cover searches: one request at a time per call, any number of calls
// from different threads at once.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/http_request.h"
#include "core/result.h"

namespace twl {

// What every client holds a request to: a total time for the whole exchange and a cap on the
// body it reads.
struct HttpClientLimits {
  std::chrono::milliseconds total_time{3000};
  std::size_t max_body = 1 << 20;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The whole body of a 2xx answer, or nothing on any failure (connection, timeout, a body
  // over the client's size cap, any other status). Redirects are never followed.
  virtual std::optional<std::string> fetch(const HttpRequest& request) const = 0;
};

// A new client, or why it could not be made.
using HttpClientResult = Result<std::shared_ptr<const HttpClient>>;

}  // namespace twl
