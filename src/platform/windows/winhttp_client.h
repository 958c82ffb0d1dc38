#pragma once
// The HTTP client on WinHTTP: http and https only, no redirects followed, TLS by the system, a
// total time limit per request and a cap on the body it reads.
#include "platform/http_client.h"

namespace twl {

HttpClientResult make_winhttp_client(HttpClientLimits limits = {});

}  // namespace twl
