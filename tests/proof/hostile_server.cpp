/*
 * An HTTP server on the loopback address that picks its behaviour from the first part of the
 * request path: stored pages, slow or endless bodies, redirects, or broken and oversized data.
 * handle() enters a request in hits_ on arrival and then updates that entry by its index as bytes
 * go out and the answer ends. Requests run on the server's threads while a test changes pages or
 * reads hits, so both are reached only under mutex_. The helpers at the top build the PNG and JSON
 * bodies.
 */
#include "tests/proof/hostile_server.h"

#include "platform/image/png_encode.h"

namespace pellora::proof {

namespace {

// The CRC-32 that PNG chunks carry, one bit at a time. 0u - (crc & 1u) is all ones when the low
// bit is set and zero otherwise, so the constant is mixed in without a branch. "123456789" gives
// 0xCBF43926.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data, so IEND has length 0
// but still a checksum over its four letters.
std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    putBigEndian(out, crc32(body));
    return out;
}

// Bytes that are neither JSON nor text: a fixed pseudo-random run with NULs and high bytes.
std::string garbage(std::size_t n) {
    std::string out(n, '\0');
    // The start value is fixed, so every run gives the same bytes. It must not be 0, because
    // shifts and XORs would then yield only zeros.
    std::uint32_t s = 2463534242u;
    for (char& c : out) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        c = static_cast<char>(s);
    }
    return out;
}

}  // namespace

std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    // The length is given because the literal contains NULs, where a plain conversion to
    // std::string would stop.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    png += chunk("IHDR", ihdr);
    png += chunk("IDAT", std::string("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11));
    png += chunk("IEND", "");
    return png;
}

std::string smallPng(int width, int height) {
    pl::Picture p;
    p.width = width;
    p.height = height;
    p.channels = 3;
    p.pixels.assign(static_cast<std::size_t>(width) * height * 3, 180);
    const auto bytes = pl::encodePng(p);
    return std::string(bytes.begin(), bytes.end());
}

std::string nestedJson(const std::string& member, int depth) {
    return "{\"" + member + "\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

HostileServer::HostileServer() {
    server_.Get(".*",
                [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    // Short timeouts keep an idle or unread connection from holding a server thread for long,
    // which would delay the shutdown.
    server_.set_keep_alive_timeout(1);
    server_.set_write_timeout(2, 0);
    // Binding comes before the thread starts, so the port is known by the time base() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listen loop, so that a stop() soon after construction finds a running server.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HostileServer::~HostileServer() {
    // Set before stop(), because the drip and endless bodies end by themselves only when they see
    // this flag or lose their client; join() would otherwise wait for them.
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string HostileServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void HostileServer::page(const std::string& name, std::string body) {
    std::lock_guard lock(mutex_);
    // The key is the full request path: "adManager.txt" is stored as "/good/adManager.txt". A
    // later call replaces the body for the requests that follow.
    pages_["/good/" + name] = std::move(body);
}

std::vector<HostileServer::Hit> HostileServer::hits(const std::string& suffix) const {
    // Matches are copied out under the lock, so the caller can read them while requests go on. The
    // length is compared first, since the unsigned subtraction would wrap for a path shorter than
    // the suffix.
    std::lock_guard lock(mutex_);
    std::vector<Hit> out;
    for (const Hit& h : hits_)
        if (h.path.size() >= suffix.size() &&
            h.path.compare(h.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(h);
    return out;
}

int HostileServer::open() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Hit& h : hits_)
        if (!h.finished) ++n;
    return n;
}

std::size_t HostileServer::record(const std::string& path) {
    std::lock_guard lock(mutex_);
    Hit h;
    h.path = path;
    h.arrived = Clock::now();
    hits_.push_back(h);
    // The index serves as the id because it stays right when hits_ grows, where a reference might
    // not.
    return hits_.size() - 1;
}

void HostileServer::sent(std::size_t id, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    hits_[id].bytesSent += bytes;
}

void HostileServer::finish(std::size_t id) {
    std::lock_guard lock(mutex_);
    // A streamed answer can get here twice, from its provider and from its release callback; the
    // first end time is kept.
    if (hits_[id].finished) return;
    hits_[id].finished = true;
    hits_[id].ended = Clock::now();
}

void HostileServer::handle(const httplib::Request& req, httplib::Response& res) {
    const std::size_t id = record(req.path);
    // For "/good/adManager.txt" the second slash is at 5, so four characters from 1 give "good".
    // Without a second slash the length is huge and substr takes the rest.
    const std::string mode = req.path.substr(1, req.path.find('/', 1) - 1);
    const bool picture = req.path.ends_with(".png");

    if (mode == "good") {
        std::string body;
        {
            // The lock covers only the copy, because sent() and finish() take the same mutex. A
            // page stored with an empty body is answered 404, like one that was not stored.
            std::lock_guard lock(mutex_);
            auto it = pages_.find(req.path);
            if (it != pages_.end()) body = it->second;
        }
        if (body.empty()) res.status = 404;
        sent(id, body.size());
        res.set_content(body, "application/octet-stream");
        finish(id);
    } else if (mode == "drip") {
        // One byte every 200 ms, for ever: fast enough never to count as stalled.
        res.set_chunked_content_provider(
            "text/plain",
            [this, id](std::size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (stopping_ || !sink.is_writable() || !sink.write("{", 1)) {
                    finish(id);
                    return false;
                }
                sent(id, 1);
                return true;
            },
            [this, id](bool) { finish(id); });
    } else if (mode == "endless") {
        // Pictures get noise and other paths an endless run of "[", which a JSON reader sees as
        // ever deeper nesting. The block is captured by value, since the provider runs after
        // handle() has returned.
        const std::string block = picture ? garbage(16384) : std::string(16384, '[');
        res.set_chunked_content_provider(
            "text/plain",
            [this, id, block](std::size_t, httplib::DataSink& sink) {
                if (stopping_ || !sink.is_writable() || !sink.write(block.data(), block.size())) {
                    finish(id);
                    return false;
                }
                sent(id, block.size());
                return true;
            },
            [this, id](bool) { finish(id); });
    } else if (mode == "loop") {
        res.status = 302;
        // Redirects to the same path, so each hop the client follows arrives as a new hit.
        res.set_header("Location", req.path);
        finish(id);
    } else if (mode == "file") {
        res.status = 302;
        res.set_header("Location", fileTarget_);
        finish(id);
    } else if (mode == "garbage") {
        res.status = 500;
        const std::string body = garbage(4096);
        sent(id, body.size());
        res.set_content(body, "application/json");
        finish(id);
    } else if (mode == "huge") {
        // The header claims about 4.3 billion pixels, while the body is well under a hundred
        // bytes.
        const std::string body = pngClaiming(65535, 65535);
        sent(id, body.size());
        res.set_content(body, "image/png");
        finish(id);
    } else if (mode == "deep") {
        const std::string body = nestedJson("com.pellora.animals3d", 100000);
        sent(id, body.size());
        res.set_content(body, "application/json");
        finish(id);
    } else {
        res.status = 404;
        finish(id);
    }
}

}  // namespace pellora::proof
