#pragma once
// HTTP GET of text and of pictures for servers we do not control, on libcurl's multi interface.
// Nothing here blocks: requests start at once, HttpClient::poll() (once per frame, main thread)
// moves every transfer along and completes the finished ones, and routines wait with
// `co_await until_done(request)`.
//
// Safe defaults: connect and overall time-outs, an abort when a transfer stalls, a few
// redirects, http and https only (file only when asked for, and never through a redirect), and
// a byte cap per request. An HTTP error status is an answer, not a transport failure: its body
// is kept.

#include <cstddef>
#include <memory>
#include <string>

namespace pl {

class Log;

enum class HttpOutcome {
    Pending,        // still under way
    Ok,             // an HTTP answer arrived, whatever its status
    TransportError  // no answer: see HttpResult::failure
};

enum class TransportFailure {
    None,
    Connect,           // refused or unreachable
    Resolve,           // host name not found
    Timeout,           // connect or overall time-out
    Stalled,           // less than 1 byte/s for HttpLimits::stallSeconds
    TooLarge,          // the body passed the request's byte cap
    Protocol,          // scheme not allowed (also after a redirect), malformed URL
    TooManyRedirects,  // more than HttpLimits::maxRedirects
    Other              // TLS, a broken connection, a cancelled request, ...
};

// A short lower-case name for log lines ("connect", "timeout", ...).
const char* transportFailureName(TransportFailure failure);

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Pending;
    int status = 0;    // HTTP status when outcome is Ok (200 for a file read), else 0
    std::string body;  // the body when outcome is Ok (also for error statuses), else empty
    TransportFailure failure = TransportFailure::None;
    std::string error;  // one line saying what went wrong, for TransportError

    // An answer with a 2xx status.
    bool ok() const { return outcome == HttpOutcome::Ok && status >= 200 && status <= 299; }
};

// One GET, shared between the client and whoever waits for it. When only the client still holds
// it, the transfer is dropped at the next poll().
class HttpRequest {
  public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // True once the result is final. Cheap: made for a per-frame check.
    bool done() const { return result_.outcome != HttpOutcome::Pending; }
    // The result; outcome Pending until done().
    const HttpResult& result() const { return result_; }
    // The URL as requested (before redirects).
    const std::string& url() const { return url_; }
    // Stops the transfer: the request is done at once with a TransportError (Other,
    // "cancelled"); the client lets go of the connection at its next poll(). No effect once done.
    void cancel();

  private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    void finish(HttpResult result) { result_ = std::move(result); }

    std::string url_;
    HttpResult result_;
};

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;  // the whole transfer, redirects included
    long stallSeconds = 10;       // abort below 1 byte/s for this long; 0 turns it off
    long maxRedirects = 5;
    std::size_t maxTextBytes = 1 << 20;      // getText
    std::size_t maxPictureBytes = 16 << 20;  // getBytes without a cap of its own
    bool allowFile = false;  // file URLs too; set when the configured base is itself a file URL
};

class HttpClient {
  public:
    explicit HttpClient(Log& log, HttpLimits limits = {});
    // Transfers still under way end as TransportError (Other, "cancelled").
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of a text document (capped at maxTextBytes).
    std::shared_ptr<HttpRequest> getText(const std::string& url);
    // Starts a GET of raw bytes, a picture (capped at maxPictureBytes).
    std::shared_ptr<HttpRequest> getBytes(const std::string& url);
    // Starts a GET of raw bytes capped at `maxBytes`.
    std::shared_ptr<HttpRequest> getBytes(const std::string& url, std::size_t maxBytes);

    // Moves every transfer along and completes the finished ones. Never blocks; call it once
    // per frame on the thread that reads the results.
    void poll();

    // Transfers started and not yet completed, cancelled or dropped by poll().
    std::size_t activeCount() const;

    const HttpLimits& limits() const { return limits_; }

  private:
    struct Impl;
    std::shared_ptr<HttpRequest> start(const std::string& url, std::size_t maxBytes);

    Log& log_;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pl
