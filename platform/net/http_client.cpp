/*
 * Runs HTTP GETs through one libcurl multi handle that advances each time it is polled. start()
 * configures a curl handle for a new Transfer and queues it even when setup failed, so results
 * come out of poll() alone. poll() first drops transfers that need no network work, then lets
 * libcurl move the rest, during which onBody() gathers bodies, and last turns finished ones into
 * an HttpResult on the shared HttpRequest. A curl handle points into its Transfer, so release()
 * has to come before the Transfer is erased.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/internal/curl_failure.h"
#include "platform/net/url.h"

namespace pl {
namespace {

// One transfer in flight. Its address is handed to curl (write data, private pointer), so it
// lives in a unique_ptr and never moves.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    // Set by onBody() just before it aborts, so that poll() can tell the cap from other write
    // errors, which share the same curl code.
    bool overCap = false;
    std::string startError;  // set when the transfer could not even be started
    TransportFailure startFailure = TransportFailure::Other;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Counts the body against the cap here: curl does not enforce CURLOPT_MAXFILESIZE on chunked
// bodies. Returning less than it was given makes curl abort with CURLE_WRITE_ERROR.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body never exceeds maxBytes, so the subtraction cannot wrap, whereas a sum of sizes
    // might overflow. With a cap of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 is
    // refused whole.
    if (bytes > t->maxBytes - t->body.size()) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, bytes);
    return bytes;
}

HttpResult failed(TransportFailure failure, std::string error) {
    HttpResult r;
    r.outcome = HttpOutcome::TransportError;
    r.failure = failure;
    r.error = std::move(error);
    return r;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    // Takes the handle out of the multi before freeing it, the order libcurl requires. Clearing
    // easy makes a second call, or one for a transfer that never started, do nothing.
    void release(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
};

HttpClient::HttpClient(Log& log, HttpLimits limits)
    : log_(log), limits_(limits), impl_(std::make_unique<Impl>()) {
    assert(limits_.connectTimeoutMs >= 0 && limits_.totalTimeoutMs >= 0 &&
           limits_.stallSeconds >= 0 && limits_.maxRedirects >= 0 &&
           "HttpLimits: time-outs and counts are 0 or more");
    curl_global_init(CURL_GLOBAL_DEFAULT);  // reference-counted and thread-safe in libcurl 7.84+
    impl_->multi = curl_multi_init();
    // The client still accepts requests without a multi handle: start() records an error for them
    // and poll() reports it.
    if (!impl_->multi) log_.write("net: cannot start libcurl; every request will fail");
}

// Handles leave the multi before it is cleaned up, and the global cleanup comes last to pair with
// the constructor's init. cancel() gives waiters a final result, since no poll() will follow.
HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) {
        impl_->release(*t);
        t->request->cancel();
    }
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

std::shared_ptr<HttpRequest> HttpClient::start(const std::string& url, std::size_t maxBytes) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;

    // Even a failure to start is reported by poll(), like every other result.
    if (url.find('\0') != std::string::npos) {  // c_str() would cut it short: another URL
        t->startError = "malformed URL";
        t->startFailure = TransportFailure::Protocol;
    } else if (!impl_->multi || !(t->easy = curl_easy_init())) {
        t->startError = "cannot create a transfer";
    }
    if (t->easy) {
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "pellora/1.0");
        // http and https only (and file for a local base); a redirect never reaches a file.
        [[maybe_unused]] CURLcode protocols = curl_easy_setopt(
            e, CURLOPT_PROTOCOLS_STR, limits_.allowFile ? "http,https,file" : "http,https");
        [[maybe_unused]] CURLcode redirects =
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        assert(protocols == CURLE_OK && redirects == CURLE_OK &&
               "libcurl lacks CURLOPT_PROTOCOLS_STR: it needs 7.85 or later");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        // A stall is less than 1 byte/s for stallSeconds; with stallSeconds at 0 both options are
        // 0 and the check is off.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.stallSeconds > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.stallSeconds);
        // Refuses early when the server announces a length over the cap.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        const CURLMcode added = curl_multi_add_handle(impl_->multi, e);
        // The handle never joined the multi, so it is freed directly rather than through
        // release(). With easy null, the next poll() has just startError to report.
        if (added != CURLM_OK) {
            t->startError = curl_multi_strerror(added);
            curl_easy_cleanup(e);
            t->easy = nullptr;
        }
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

void HttpClient::poll() {
    auto& transfers = impl_->transfers;

    // Transfers that could not start, were cancelled, or that nobody waits for any more.
    std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& t) {
        if (!t->startError.empty()) {
            log_.write("net: GET " + urlForLog(t->request->url()) + " failed (" +
                       transportFailureName(t->startFailure) + "): " + t->startError);
            t->request->finish(failed(t->startFailure, t->startError));
            return true;
        }
        // A count of 1 means the Transfer holds the last reference, so nobody can read the result
        // any more. The transfer is then aborted without a log line.
        if (t->request->done() || t->request.use_count() == 1) {
            impl_->release(*t);
            return true;
        }
        return false;
    });
    if (transfers.empty() || !impl_->multi) return;

    int running = 0;
    const CURLMcode performed = curl_multi_perform(impl_->multi, &running);
    if (performed != CURLM_OK) {
        log_.write(std::string("net: curl_multi_perform failed: ") +
                   curl_multi_strerror(performed));
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        assert(t && "a curl transfer without its Transfer");
        // Copied now because msg stops being valid once release() removes the handle from the
        // multi.
        const CURLcode code = msg->data.result;
        const std::string shownUrl = urlForLog(t->request->url());

        HttpResult r;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // A file read has no status; redirects never lead to one, so the URL tells.
            if (status == 0 && isFileUrl(t->request->url())) status = 200;
            // A 404 also lands here: it is logged because ok() is false, yet its status and body
            // reach the caller.
            r.outcome = HttpOutcome::Ok;
            r.status = static_cast<int>(status);
            r.body = std::move(t->body);
            if (!r.ok()) log_.write("net: GET " + shownUrl + " answered " + std::to_string(status));
        } else {
            const TransportFailure failure = classifyCurlError(code, t->overCap, t->errorText);
            // The most specific text wins: the cap, then curl's own message, then the generic text
            // for the code.
            std::string error = t->overCap
                                    ? "body larger than " + std::to_string(t->maxBytes) + " bytes"
                                : t->errorText[0] ? std::string(t->errorText)
                                                  : std::string(curl_easy_strerror(code));
            log_.write("net: GET " + shownUrl + " failed (" + transportFailureName(failure) +
                       "): " + error);
            r = failed(failure, std::move(error));
        }
        // The handle goes first because it still points into the Transfer. The erase below
        // destroys the Transfer, so t must not be used after it; the HttpRequest lives on with
        // those who hold it.
        impl_->release(*t);
        t->request->finish(std::move(r));
        std::erase_if(transfers, [t](const std::unique_ptr<Transfer>& x) { return x.get() == t; });
    }
}

// cancel() marks a request done while its Transfer stays listed until the next poll(), so the size
// of the list could be too high.
std::size_t HttpClient::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                      [](const std::unique_ptr<Transfer>& t) { return !t->request->done(); }));
}

}  // namespace pl
