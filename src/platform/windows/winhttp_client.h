#pragma once
// The HTTP client on WinHTTP: http and https only, no redirects followed, TLS by the system, a
// total time limit per request and a cap on the body it reads.
#include <chrono>
#include <cstddef>

#include "platform/http_client.h"

namespace twl {

struct WinHttpLimits {
  std::chrono::milliseconds total_time{3000};
  std::size_t max_body = 1 << 20;
};

HttpClientResult make_winhttp_client(WinHttpLimits limits = {});

}  // namespace twl
