#pragma once
// Sorting libcurl's error codes into the few transport failures callers tell apart.

#include <curl/curl.h>

#include "platform/net/http_client.h"

namespace pl {

// `overCap`: the write callback refused the body because it passed the byte cap.
// `errorText`: curl's error buffer, which tells a stall from a time-out (both are
// CURLE_OPERATION_TIMEDOUT).
TransportFailure classifyCurlError(CURLcode code, bool overCap, const char* errorText);

}  // namespace pl
