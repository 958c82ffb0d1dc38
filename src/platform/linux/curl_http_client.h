#pragma once
// The HTTP client on libcurl: http and https only, no redirects followed, a total time limit per
// request and a cap on the body it reads.
#include "platform/http_client.h"

namespace twl {

HttpClientResult make_curl_http_client(HttpClientLimits limits = {});

}  // namespace twl
