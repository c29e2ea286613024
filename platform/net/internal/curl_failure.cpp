/*
 * Maps a curl result code to the failure kind used by callers and log lines, with the cap flag
 * taking precedence over the code.
 */
#include "platform/net/internal/curl_failure.h"

#include <cstring>

namespace pl {

TransportFailure classifyCurlError(CURLcode code, bool overCap, const char* errorText) {
    // An abort by the write callback arrives as CURLE_WRITE_ERROR, which the switch would sort as
    // Other.
    if (overCap) return TransportFailure::TooLarge;
    switch (code) {
        case CURLE_OK:
            return TransportFailure::None;
        case CURLE_COULDNT_CONNECT:
            return TransportFailure::Connect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TransportFailure::Resolve;
        case CURLE_OPERATION_TIMEDOUT:
            // The low-speed abort reports "Operation too slow. Less than 1 bytes/sec ...".
            if (errorText && std::strstr(errorText, "too slow")) return TransportFailure::Stalled;
            return TransportFailure::Timeout;
        // Here curl itself refused the body, for instance over its announced length, so the write
        // callback had no chance to set overCap.
        case CURLE_FILESIZE_EXCEEDED:
            return TransportFailure::TooLarge;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return TransportFailure::Protocol;
        case CURLE_TOO_MANY_REDIRECTS:
            return TransportFailure::TooManyRedirects;
        default:
            return TransportFailure::Other;
    }
}

}  // namespace pl
