#pragma once
// Opening links with the system's handler (browser or app store). Links come from a remote
// feed, so only plain web and store links pass, and they reach the handler as one argument of
// a program started without a shell.

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pl {

class Log;

enum class LinkVerdict {
    Allowed,
    Empty,
    TooLong,           // longer than kMaxLinkBytes
    ControlCharacter,  // bytes below 0x20 or 0x7F
    UnsafeCharacter,   // spaces, quotes, backslashes, "$(", non-ASCII, bad percent escapes, ...
    BadScheme,         // not http, https, market or itms-apps
    BadHost,           // missing or malformed host, user info, bad port
    BadStoreLink,      // a market link that is not details?id=<package>
};

inline constexpr std::size_t kMaxLinkBytes = 8 * 1024;

// Judges a link: http://, https://, market://details?id=... and itms-apps:// with a sane host.
LinkVerdict checkLink(std::string_view url);
// True when checkLink allows the link.
bool isAllowedLink(std::string_view url);
// A few words for logs ("bad scheme").
std::string_view linkVerdictText(LinkVerdict verdict);

// Opens links. open() checks every link first: a refused one is logged ("links: refused ...")
// and never reaches launch().
class LinkOpener {
  public:
    explicit LinkOpener(Log& log) : log_(log) {}
    virtual ~LinkOpener() = default;
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Opens an allowed link; false when it was refused or could not be handed on.
    bool open(std::string_view url);
    // How many links open() refused.
    int refusedCount() const { return refused_; }

  protected:
    // Hands an allowed link to the handler without waiting for it.
    virtual bool launch(const std::string& url) = 0;
    Log& log_;

  private:
    int refused_ = 0;
};

// Starts `xdg-open URL` (no shell; the URL is exactly one argument) and does not wait for it.
// A helper thread reaps the finished handlers with non-blocking waits, so none is left as a
// zombie; it sleeps while no handler is running.
class XdgLinkOpener final : public LinkOpener {
  public:
    explicit XdgLinkOpener(Log& log, std::string program = "xdg-open");
    ~XdgLinkOpener() override;

    // Handlers started and not yet reaped.
    int running() const;

  private:
    bool launch(const std::string& url) override;
    void reap();

    std::string program_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int> children_;  // pids
    bool stopping_ = false;
    std::thread reaper_;
};

// Keeps the links it was asked to open, for tests and headless runs.
class RecordingLinkOpener final : public LinkOpener {
  public:
    using LinkOpener::LinkOpener;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    std::vector<std::string> opened_;
};

}  // namespace pl
