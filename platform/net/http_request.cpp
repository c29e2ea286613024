/*
 * Turns failures into words for the log and lets a waiter end a request early. cancel() changes
 * the shared result alone; the client notices done() at its next poll() and frees the transfer.
 */
#include "platform/net/http_client.h"

namespace pl {

const char* transportFailureName(TransportFailure failure) {
    switch (failure) {
        case TransportFailure::None:
            return "none";
        case TransportFailure::Connect:
            return "connect";
        case TransportFailure::Resolve:
            return "resolve";
        case TransportFailure::Timeout:
            return "timeout";
        case TransportFailure::Stalled:
            return "stalled";
        case TransportFailure::TooLarge:
            return "too large";
        case TransportFailure::Protocol:
            return "protocol";
        case TransportFailure::TooManyRedirects:
            return "too many redirects";
        case TransportFailure::Other:
            return "other";
    }
    // Reached for a value outside the enumerators; without a default case, compilers can warn when
    // a new one is left out.
    return "other";
}

void HttpRequest::cancel() {
    // An answer that has already arrived must not be replaced by "cancelled".
    if (done()) return;
    HttpResult cancelled;
    cancelled.outcome = HttpOutcome::TransportError;
    cancelled.failure = TransportFailure::Other;
    cancelled.error = "cancelled";
    finish(std::move(cancelled));
}

}  // namespace pl
