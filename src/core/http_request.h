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

}  // namespace twl
