// Memory that fits a phone: the player's peak resident set in the runs a phone meets, each run
// as a child process of its own (peak_MB, from wait4), and the in-house feed attack (a feed of
// 150 pictures of 8192 x 2048, a few kB each on the wire, served from 127.0.0.1): the windowed
// player's peak with the attack over its peak with the sample feed (over_plain_MB), and the
// longest frame of the app while the attack is read (longest_frame_ms).
//
// The window runs need an X display: $DISPLAY when set, else an Xvfb started for the benchmark.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/png_encode.h"
#include "tests/proof/app_harness.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAttackPictures = 150;
constexpr int kAttackWidth = 8192, kAttackHeight = 2048;

// Runs `args` (args[0] the program) with `env` added to the environment, its output discarded.
// Its peak resident set in MB, or nothing when it could not run or did not exit with 0.
std::optional<double> childPeakMB(const std::vector<std::string>& args,
                                  const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB
}

fs::path freshDir(const std::string& what) {
    fs::path dir = fs::temp_directory_path() /
                   ("pellora_memory_bench_" + what + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The X display for the window runs: $DISPLAY, else an Xvfb of our own while the program runs.
class Display {
  public:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name_ = d;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1300x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;  // "57\n" once ready
        close(fds[0]);
        if (n > 0) name_ = std::string(":").append(std::to_string(std::atoi(buf)));
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

Display& display() {
    static Display d;
    return d;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A feed server on 127.0.0.1: the sample feed with its pictures, or the attack.
class FeedServer {
  public:
    explicit FeedServer(bool attack) {
        const fs::path sample = fs::path(PELLORA_SOURCE_DIR) / "content/ads";
        if (attack) {
            pl::Picture p;
            p.width = kAttackWidth;
            p.height = kAttackHeight;
            p.channels = 3;
            p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * 3, 0);
            for (std::size_t i = 0; i < p.pixels.size(); i += 3)
                p.pixels[i] = static_cast<std::uint8_t>((i / 3) % p.width / 32);
            const std::vector<std::uint8_t> png = pl::encodePng(p, {false, 9, 0});
            picture_.assign(png.begin(), png.end());
            std::string list;
            for (int i = 0; i < kAttackPictures; ++i)
                list += (i ? ",\"" : "\"") + std::string("big/") + std::to_string(i) + ".png\"";
            feed_ = "{\"com.pellora.animals3d\":{\"bannerImg\":[" + list +
                    "],\"bannerRefreshSecond\":[1],\"gecisImg\":[" + list +
                    "],\"gecisRefreshSayisi\":[1]}}";
            server_.Get(R"(/big/\d+\.png)", [this](const httplib::Request&, httplib::Response& r) {
                r.set_content(picture_, "image/png");
            });
        } else {
            feed_ = readText(sample / "quelvoAd.txt");
            for (const auto& f : fs::directory_iterator(sample))
                if (f.path().extension() == ".png")
                    files_[f.path().filename()] = readText(f.path());
            server_.Get(R"(/([a-z_]+\.png))",
                        [this](const httplib::Request& q, httplib::Response& r) {
                            auto it = files_.find(q.matches[1].str());
                            if (it == files_.end())
                                r.status = 404;
                            else
                                r.set_content(it->second, "image/png");
                        });
        }
        server_.Get("/quelvoAd.txt", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(feed_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~FeedServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string feed_, picture_;
    std::map<std::string, std::string> files_;
};

struct Run {
    const char* name;
    std::vector<std::string> args;  // after the program; "@TOUR": a folder for the pictures
    bool window;
};

void peakOfRun(benchmark::State& state, const Run& run, const std::vector<std::string>& extra) {
    if (run.window && display().name().empty()) {
        state.SkipWithError("no X display and no Xvfb");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const fs::path dir = freshDir(run.name);
        std::vector<std::string> args{PELLORA_PLAYER};
        for (const std::string& a : run.args)
            args.push_back(a == "@TOUR" ? (dir / "tour").string() : a);
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--data-dir");
        args.push_back(dir.string());
        const std::optional<double> mb =
            childPeakMB(args, run.window ? std::vector<std::string>{"DISPLAY=" + display().name()}
                                         : std::vector<std::string>{});
        fs::remove_all(dir);
        if (!mb) {
            state.SkipWithError("the player failed");
            return;
        }
        peak = *mb;
    }
    state.counters["peak_MB"] = peak;
}

const Run kRuns[] = {
    {"window_540x1170", {"--frames", "600", "--screen", "540x1170"}, true},
    {"tour_1080x2340", {"--headless", "--tour", "@TOUR"}, false},
    {"tour_540x1170", {"--headless", "--tour", "@TOUR", "--screen", "540x1170"}, false},
    {"null_10s", {"--headless", "--frames", "600"}, false},
};

// The windowed player reading the attack against the same player reading the sample feed, both
// from 127.0.0.1.
void BM_HostileFeedRss(benchmark::State& state) {
    const Run& window = kRuns[0];
    if (display().name().empty()) {
        state.SkipWithError("no X display and no Xvfb");
        return;
    }
    FeedServer plain(false), attack(true);
    double withAttack = 0, without = 0;
    for (auto _ : state) {
        for (auto [server, out] : {std::pair{&plain, &without}, std::pair{&attack, &withAttack}}) {
            const fs::path dir = freshDir("hostile");
            std::vector<std::string> args{PELLORA_PLAYER};
            args.insert(args.end(), window.args.begin(), window.args.end());
            args.insert(args.end(),
                        {"--data-dir", dir.string(), "--set", "adFeedHost=" + server->base()});
            const std::optional<double> mb = childPeakMB(args, {"DISPLAY=" + display().name()});
            fs::remove_all(dir);
            if (!mb) {
                state.SkipWithError("the player failed");
                return;
            }
            *out = *mb;
        }
    }
    state.counters["peak_MB"] = withAttack;
    state.counters["plain_MB"] = without;
    state.counters["over_plain_MB"] = withAttack - without;
}

// The app (headless, null renderer) on a 60 Hz clock for ten seconds while it reads the attack:
// its longest frame. The decoding happens off the main thread, so no frame waits for it.
void BM_HostileFeedFrame(benchmark::State& state) {
    FeedServer attack(true);
    double longest = 0;
    for (auto _ : state) {
        const fs::path dir = freshDir("frames");
        {
            pellora::proof::AppOptions options;
            options.sets = {"adFeedHost=" + attack.base()};
            pellora::proof::AppHarness app(dir, std::move(options));
            app.run(10.0, true);
            longest = app.maxFrameMs();
        }
        fs::remove_all(dir);
    }
    state.counters["longest_frame_ms"] = longest;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Run& run : kRuns)
        benchmark::RegisterBenchmark((std::string("BM_PeakRss/") + run.name).c_str(),
                                     [&run](benchmark::State& s) { peakOfRun(s, run, {}); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_HostileFeedRss/window_540x1170", BM_HostileFeedRss)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_HostileFeedFrame", BM_HostileFeedFrame)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
