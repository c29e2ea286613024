// The kinds of request, each with its byte cap: the same for the desktop client (libcurl) and
// the browser's (fetch); each host's file has start().

#include "platform/net/http_client.h"

namespace pl {

std::shared_ptr<HttpRequest> HttpClient::getText(const std::string& url) {
    return start(url, limits_.maxTextBytes);
}

std::shared_ptr<HttpRequest> HttpClient::getBytes(const std::string& url) {
    return start(url, limits_.maxPictureBytes);
}

std::shared_ptr<HttpRequest> HttpClient::getBytes(const std::string& url, std::size_t maxBytes) {
    return start(url, maxBytes);
}

}  // namespace pl
