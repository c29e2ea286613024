/*
 * Captures webcam frames through V4L2 memory-mapped streaming and hands over the newest one.
 * start() takes the first device that can be configured, mapped and set streaming, then launches a
 * worker thread that dequeues buffers, converts them to RGBA, turns them and stores the result
 * under a mutex. takeFrame() moves that result out, so a slow caller skips frames instead of
 * queueing them. The descriptor, buffers and format fields change only while no worker runs, which
 * is why stop() joins the thread before close() releases them.
 */
#include "platform/device/internal/v4l2_camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <span>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/internal/camera_feed_sources.h"
#include "platform/device/internal/v4l2_convert.h"

namespace pl {

// Sorts by number, not by text, so that video2 comes before video10; start() tries the devices in
// this order.
std::vector<std::string> listVideoDevices() {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        // Asks for at least one character after the prefix, because all_of accepts an empty string
        // and stoi would throw on it.
        if (name.size() <= 5 || name.compare(0, 5, "video") != 0) continue;
        const std::string digits = name.substr(5);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // Six digits always fit an int, so stoi cannot overflow.
        if (digits.size() > 6) continue;
        found.emplace_back(std::stoi(digits), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

// Returns an index into `sizes`, or -1 when the list is empty or holds no size with a positive
// area.
int pickFrameSize(const std::vector<FrameSize>& sizes, int wantWidth, int wantHeight) {
    const double cap = 1280.0 * 720.0;
    // A request above 1280 x 720 still aims at that area, and the lower bound of 1 keeps the
    // logarithm below defined.
    const double want = std::min(cap, std::max(1.0, static_cast<double>(wantWidth) * wantHeight));
    int best = -1;
    double bestScore = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double area = static_cast<double>(sizes[i].width) * sizes[i].height;
        if (area <= 0) continue;
        // The logarithm makes twice and half the area equally far away. Wanting 640 x 480, 320 x
        // 240 scores 1.39 and 800 x 600 scores 0.45, so the latter wins; on a tie the earlier
        // entry stays.
        const double score = std::abs(std::log(area / want));
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

namespace {

// A signal can interrupt the call, which is no failure of the device, so it is simply repeated.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

std::string errorText() {
    return std::strerror(errno);
}

class V4l2CameraSource : public CameraSource {
  public:
    V4l2CameraSource(std::string device, Log& log) : device_(std::move(device)), log_(log) {}
    ~V4l2CameraSource() override { stop(); }

    bool start(int width, int height) override {
        // A restart must end the old worker first: assigning to a std::thread that is still
        // joinable terminates the program.
        stop();
        std::vector<std::string> candidates;
        if (device_.empty())
            candidates = listVideoDevices();
        else
            candidates.push_back(device_);
        for (const std::string& path : candidates)
            if (open(path, width, height)) break;
        // open() leaves fd_ at -1 when a candidate fails, so this tells whether any of them
        // worked.
        if (fd_ < 0) return false;
        // Cleared before the thread starts; after an earlier stop() the new worker would otherwise
        // leave its loop at once.
        stopping_ = false;
        worker_ = std::thread([this] { run(); });
        return true;
    }

    void stop() override {
        // A worker that already returned on a device error is still joinable and is joined here
        // too.
        if (worker_.joinable()) {
            stopping_ = true;
            worker_.join();
        }
        close();
    }

    bool takeFrame(CameraFrame& out) override {
        // Guards newest_ and fresh_, which the worker writes from its own thread.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return false;
        out = std::move(newest_);
        fresh_ = false;
        return true;
    }

    std::string describe() const override {
        return "webcam " +
               (opened_.empty() ? (device_.empty() ? std::string("(any)") : device_) : opened_);
    }

  private:
    struct Buffer {
        // MAP_FAILED marks a buffer that is not mapped, which close() then skips.
        void* start = MAP_FAILED;
        std::size_t length = 0;
    };

    bool open(const std::string& path, int width, int height) {
        // O_NONBLOCK makes dequeuing return EAGAIN instead of blocking, so the worker waits only
        // in poll, where a timeout lets it notice stopping_.
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            log_.write("camera: cannot open " + path + ": " + errorText());
            return false;
        }
        // Each step needs the one before it, and close() undoes however much was done when one
        // fails.
        if (!configure(path, width, height) || !mapBuffers(path) || !streamOn(path)) {
            close();
            return false;
        }
        opened_ = path;
        log_.write("camera: " + path + " streams " + std::to_string(width_) + "x" +
                   std::to_string(height_) + (mjpeg_ ? " MJPEG" : " YUYV"));
        return true;
    }

    bool configure(const std::string& path, int width, int height) {
        v4l2_capability cap{};
        if (xioctl(fd_, VIDIOC_QUERYCAP, &cap) < 0) {
            log_.write("camera: " + path + " is not a video device: " + errorText());
            return false;
        }
        // `capabilities` covers the whole device, while `device_caps`, where present, describes
        // just the node that was opened.
        const std::uint32_t caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;

        // YUYV where offered (no decoding), else Motion-JPEG.
        bool hasYuyv = false, hasMjpeg = false;
        v4l2_fmtdesc desc{};
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver fails the call past its last format, which ends the loop; the size listing
        // below ends the same way.
        for (desc.index = 0; xioctl(fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
            hasYuyv |= desc.pixelformat == V4L2_PIX_FMT_YUYV;
            hasMjpeg |= desc.pixelformat == V4L2_PIX_FMT_MJPEG;
        }
        if (!hasYuyv && !hasMjpeg) {
            log_.write("camera: " + path + " offers neither YUYV nor MJPEG");
            return false;
        }
        const std::uint32_t format = hasYuyv ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;

        std::vector<FrameSize> sizes;
        v4l2_frmsizeenum fs{};
        fs.pixel_format = format;
        // A driver with a range of sizes contributes its maximum, each side capped separately:
        // 1920 x 1080 is entered as 1280 x 720.
        for (fs.index = 0; xioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &fs) == 0; ++fs.index) {
            if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE)
                sizes.push_back(
                    {static_cast<int>(fs.discrete.width), static_cast<int>(fs.discrete.height)});
            else
                sizes.push_back({static_cast<int>(std::min(fs.stepwise.max_width, 1280u)),
                                 static_cast<int>(std::min(fs.stepwise.max_height, 720u))});
        }
        // Used when the driver lists no usable sizes.
        FrameSize chosen{640, 480};
        if (int i = pickFrameSize(sizes, width, height); i >= 0) chosen = sizes[i];

        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = chosen.width;
        fmt.fmt.pix.height = chosen.height;
        fmt.fmt.pix.pixelformat = format;
        fmt.fmt.pix.field = V4L2_FIELD_NONE;
        if (xioctl(fd_, VIDIOC_S_FMT, &fmt) < 0) {
            log_.write("camera: " + path + " refused its format: " + errorText());
            return false;
        }
        // The driver may adjust the request and writes back what it will deliver, so size, stride
        // and format are read from its answer and not from `chosen`.
        width_ = static_cast<int>(fmt.fmt.pix.width);
        height_ = static_cast<int>(fmt.fmt.pix.height);
        stride_ = static_cast<int>(fmt.fmt.pix.bytesperline);
        mjpeg_ = fmt.fmt.pix.pixelformat == V4L2_PIX_FMT_MJPEG;
        if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV && !mjpeg_) return false;
        // YUYV takes two bytes per pixel, so a 640-pixel row needs at least 1280 bytes; a smaller
        // or zero stride is replaced by that minimum.
        if (stride_ < width_ * 2) stride_ = width_ * 2;
        return width_ > 0 && height_ > 0;
    }

    bool mapBuffers(const std::string& path) {
        v4l2_requestbuffers req{};
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        // The driver may grant another count than the four asked for. With at least two, it can
        // fill one while the worker reads the other.
        if (xioctl(fd_, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) {
            log_.write("camera: " + path + " has no capture buffers: " + errorText());
            return false;
        }
        buffers_.resize(req.count);
        for (std::uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &buf) < 0) return false;
            buffers_[i].length = buf.length;
            buffers_[i].start =
                mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
            if (buffers_[i].start == MAP_FAILED) {
                log_.write("camera: " + path + " buffer map failed: " + errorText());
                return false;
            }
            // Hands the buffer to the driver, which needs queued buffers to write into once
            // streaming starts.
            if (xioctl(fd_, VIDIOC_QBUF, &buf) < 0) return false;
        }
        return true;
    }

    bool streamOn(const std::string& path) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_STREAMON, &type) < 0) {
            log_.write("camera: " + path + " does not stream: " + errorText());
            return false;
        }
        streaming_ = true;
        return true;
    }

    void close() {
        // Makes a repeated stop() harmless, including the one from the destructor.
        if (fd_ < 0) return;
        if (streaming_) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_, VIDIOC_STREAMOFF, &type);
            streaming_ = false;
        }
        // Capture is already off here, so the driver no longer fills the memory being unmapped.
        for (Buffer& b : buffers_)
            if (b.start != MAP_FAILED) munmap(b.start, b.length);
        buffers_.clear();
        ::close(fd_);
        fd_ = -1;
        opened_.clear();
    }

    // The worker: wait for a frame, convert it, keep it as the newest, give the buffer back.
    void run() {
        // Counts failed conversions so that only the first is logged; a run of bad frames would
        // otherwise flood the log.
        int failures = 0;
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            // The 100 ms timeout bounds how long stop() waits in join() for an idle camera.
            const int ready = ::poll(&p, 1, 100);
            if (ready <= 0) continue;
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (xioctl(fd_, VIDIOC_DQBUF, &buf) < 0) {
                // No filled buffer was ready after all, so wait again; any other error ends the
                // worker.
                if (errno == EAGAIN) continue;
                log_.write("camera: " + opened_ + " stopped delivering: " + errorText());
                return;
            }
            if (buf.index < buffers_.size()) {
                const auto* data = static_cast<const std::uint8_t*>(buffers_[buf.index].start);
                // The driver's byte count is limited to the mapped length, so the converters never
                // get a span reaching past the mapping.
                const std::span<const std::uint8_t> bytes(
                    data, std::min<std::size_t>(buf.bytesused, buffers_[buf.index].length));
                Picture upright;
                std::string why;
                const bool ok = mjpeg_
                                    ? convertMjpegToRgba(bytes, upright, &why)
                                    : convertYuyvToRgba(bytes, width_, height_, stride_, upright);
                if (ok) {
                    CameraFrame frame;
                    frame.picture = turnQuarterCounterClockwise(upright);
                    frame.rotationAngle = 90;
                    // Taken only after converting and turning, so takeFrame() waits for a move at
                    // most and not for the decoding.
                    std::lock_guard<std::mutex> lock(mutex_);
                    newest_ = std::move(frame);
                    fresh_ = true;
                } else if (++failures == 1) {
                    log_.write("camera: dropped a frame from " + opened_ +
                               (why.empty() ? std::string() : ": " + why));
                }
            }
            // Done for failed conversions as well: each buffer kept back would leave the driver
            // one fewer, until capture stalls.
            xioctl(fd_, VIDIOC_QBUF, &buf);
        }
    }

    std::string device_;
    Log& log_;
    std::string opened_;
    int fd_ = -1;
    int width_ = 0, height_ = 0, stride_ = 0;
    bool mjpeg_ = false;
    bool streaming_ = false;
    std::vector<Buffer> buffers_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    CameraFrame newest_;
    bool fresh_ = false;
};

}  // namespace

// An empty `device` means the first one that works. Nothing is opened until start().
std::unique_ptr<CameraSource> makeV4l2Source(std::string device, Log& log) {
    return std::make_unique<V4l2CameraSource>(std::move(device), log);
}

}  // namespace pl
