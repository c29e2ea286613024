// The browser's HttpClient: the same interface, time-outs, byte caps, status/transport split and
// scheme rules as the desktop's libcurl client, on emscripten_fetch (the page's XMLHttpRequest).
// The browser follows redirects itself and hides where they went; a cross-origin answer without
// CORS headers, like an unreachable host, arrives as status 0: a transport failure (Connect).

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"

namespace pl {
namespace {

// One request on its way through the browser. Callbacks reach it through the fetch's userData, so
// it must stay at one address; they record what happened here and poll() passes it on.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    std::size_t maxBytes = 0;
    double startedMs = 0;
    double lastProgressMs = 0;
    bool headers = false;  // an answer has begun
    // Once set, result is final: later callbacks return at once and the next poll() hands it over.
    bool finished = false;
    HttpResult result;
};

HttpResult failed(TransportFailure failure, std::string error) {
    HttpResult r;
    r.outcome = HttpOutcome::TransportError;
    r.failure = failure;
    r.error = std::move(error);
    return r;
}

std::string schemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool word = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    return word ? s : std::string();
}

// "file:content/ads/x" or "file:///content/ads/x" -> the path in the page's file system.
std::string filePath(const std::string& url) {
    std::string rest = url.substr(url.find(':') + 1);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    return rest;
}

Transfer* transferOf(emscripten_fetch_t* f) {
    return static_cast<Transfer*>(f->userData);
}

// Restarts the stall clock and catches an oversized body early. It records the verdict and leaves
// the closing to poll(), so a fetch is not closed inside its own callback.
void onProgress(emscripten_fetch_t* f) {
    Transfer* t = transferOf(f);
    if (!t || t->finished) return;
    t->lastProgressMs = emscripten_get_now();
    // From readyState 2 on, the response headers are in. The flag stays set and moves the request
    // from the connect time-out to the stall check.
    t->headers = t->headers || f->readyState >= 2;
    // The total is 0 when the length is unknown, so the bytes received so far are checked as well.
    // A body of exactly maxBytes passes.
    const std::uint64_t announced = f->totalBytes;
    const std::uint64_t got = f->dataOffset + f->numBytes;
    if (announced > t->maxBytes || got > t->maxBytes) {
        t->finished = true;
        t->result = failed(TransportFailure::TooLarge,
                           "body larger than " + std::to_string(t->maxBytes) + " bytes");
    }
}

// Serves as both success and error callback, because a status such as 404 is delivered as an error
// although it is an answer. The status tells the cases apart.
void onDone(emscripten_fetch_t* f) {
    Transfer* t = transferOf(f);
    if (!t || t->finished) return;
    t->finished = true;
    if (f->status == 0) {
        t->result = failed(TransportFailure::Connect,
                           "no answer (unreachable, or blocked by the browser's CORS rules)");
        return;
    }
    // Progress events need not have covered the final size, so the cap is checked again before the
    // copy.
    if (f->numBytes > t->maxBytes) {
        t->result = failed(TransportFailure::TooLarge,
                           "body larger than " + std::to_string(t->maxBytes) + " bytes");
        return;
    }
    // An HTTP error status is an answer: its body is kept.
    t->result.outcome = HttpOutcome::Ok;
    t->result.status = f->status;
    // Copied because closing the fetch frees its buffer; the empty literal keeps a null pointer
    // out of assign.
    t->result.body.assign(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
}

}  // namespace

struct HttpClient::Impl {
    std::vector<std::unique_ptr<Transfer>> transfers;

    // userData is cleared before the close because closing an unfinished fetch can itself call
    // onerror; transferOf() then yields null and the callback returns.
    static void release(Transfer& t) {
        if (!t.fetch) return;
        t.fetch->userData = nullptr;  // a late callback finds nothing to touch
        emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
    }
};

HttpClient::HttpClient(Log& log, HttpLimits limits)
    : log_(log), limits_(limits), impl_(std::make_unique<Impl>()) {
    assert(limits_.connectTimeoutMs >= 0 && limits_.totalTimeoutMs >= 0 &&
           limits_.stallSeconds >= 0 && limits_.maxRedirects >= 0 &&
           "HttpLimits: time-outs and counts are 0 or more");
}

// Fetches are closed before impl_ frees the Transfers they point to. cancel() completes the
// requests still pending, as no poll() will follow.
HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) {
        Impl::release(*t);
        t->request->cancel();
    }
}

std::shared_ptr<HttpRequest> HttpClient::start(const std::string& url, std::size_t maxBytes) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;
    t->startedMs = t->lastProgressMs = emscripten_get_now();
    // Every result, a refusal to start included, is reported by poll().
    const std::string scheme = schemeOf(url);
    if (url.find('\0') != std::string::npos || scheme.empty()) {
        t->finished = true;
        t->result = failed(TransportFailure::Protocol, "malformed URL");
    } else if (scheme == "file" && limits_.allowFile) {
        // The sample files shipped with the page.
        t->finished = true;
        // Read in one piece: a character at a time took 20-60 ms for a picture in wasm.
        std::ifstream in(filePath(url), std::ios::binary | std::ios::ate);
        // The file is opened at its end, so the read position is its size; -1 stands for a file
        // that did not open.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        std::string body;
        // The cap is tested before memory is taken, so a file that is too large is refused unread.
        if (size >= 0 && static_cast<std::uint64_t>(size) <= maxBytes) {
            body.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            in.read(body.data(), size);
        }
        // Covers a file that did not open and a read that came up short. An empty file passes both
        // tests and gives status 200 with an empty body.
        if (size < 0 || !in) {
            t->result = failed(TransportFailure::Other, "cannot read " + filePath(url));
        } else if (static_cast<std::uint64_t>(size) > maxBytes) {
            t->result = failed(TransportFailure::TooLarge,
                               "body larger than " + std::to_string(maxBytes) + " bytes");
        } else {
            t->result.outcome = HttpOutcome::Ok;
            t->result.status = 200;
            t->result.body = std::move(body);
        }
    } else if (scheme != "http" && scheme != "https") {
        t->finished = true;
        // A file URL ends here too when allowFile is off.
        t->result = failed(TransportFailure::Protocol, "scheme " + scheme + " not allowed");
    } else {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
        // This raw pointer stays valid when the unique_ptr moves into transfers below, since the
        // Transfer itself does not move.
        attr.userData = t.get();
        attr.onsuccess = onDone;
        attr.onerror = onDone;
        attr.onprogress = onProgress;
        t->fetch = emscripten_fetch(&attr, url.c_str());
        if (!t->fetch) {
            t->finished = true;
            t->result = failed(TransportFailure::Other, "cannot create a transfer");
        }
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

// The browser moves the fetches by itself, so one pass is enough: it applies the time limits and
// hands over results recorded by start() or the callbacks.
void HttpClient::poll() {
    const double now = emscripten_get_now();
    std::erase_if(impl_->transfers, [&](const std::unique_ptr<Transfer>& t) {
        // Tested first so that a cancelled request keeps its "cancelled" result even if an answer
        // has arrived since.
        if (t->request->done() || t->request.use_count() == 1) {  // cancelled, or nobody waits
            Impl::release(*t);
            return true;
        }
        if (!t->finished) {
            const double age = now - t->startedMs;
            const double quiet = now - t->lastProgressMs;
            // With the default limits, a request without headers ends once its age passes 10000
            // ms, while one with headers may go on to 30000 ms.
            if (age > static_cast<double>(limits_.totalTimeoutMs) ||
                (!t->headers && age > static_cast<double>(limits_.connectTimeoutMs))) {
                t->finished = true;
                t->result = failed(TransportFailure::Timeout, "timed out");
            } else if (limits_.stallSeconds > 0 && t->headers &&
                       quiet > static_cast<double>(limits_.stallSeconds) * 1000.0) {
                // With stallSeconds at 10 and the last progress at 5000 ms, this is reached once
                // now passes 15000 ms.
                t->finished = true;
                t->result = failed(TransportFailure::Stalled, "stalled");
            } else {
                return false;
            }
        }
        const std::string shownUrl = urlForLog(t->request->url());
        HttpResult& r = t->result;
        if (r.outcome == HttpOutcome::TransportError)
            log_.write("net: GET " + shownUrl + " failed (" + transportFailureName(r.failure) +
                       "): " + r.error);
        else if (!r.ok())
            log_.write("net: GET " + shownUrl + " answered " + std::to_string(r.status));
        // Closing also aborts a fetch that timed out or passed the cap. r lives in the Transfer,
        // so it stays valid until the lambda returns true and the entry is erased.
        Impl::release(*t);
        t->request->finish(std::move(r));
        return true;
    });
}

// Cancelled requests remain listed until the next poll(), so done() is checked to leave them out.
std::size_t HttpClient::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                      [](const std::unique_ptr<Transfer>& t) { return !t->request->done(); }));
}

}  // namespace pl
