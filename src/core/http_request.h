#pragma once
// One outgoing HTTP request as plain data: what the cover searches ask of an HTTP client.
#include <string>
#include <utility>
#include <vector>

namespace twl {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;  // already in its wire form
  std::vector<std::pair<std::string, std::string>> headers;
  std::string form_body;  // Post: application/x-www-form-urlencoded
};

// Only a 2xx answer is an answer: an error page or a redirect's body is no search result, even
// when it happens to hold one.
constexpr bool is_success_status(long status) {
  return status >= 200 && status <= 299;
}

}  // namespace twl
