#pragma once
// The window's pace. With vsync (a swap interval of 1) the present itself waits for the display
// and nothing more is needed. Where the swap interval cannot be set, or vsync is set but does
// not hold (frames come far faster than the display refreshes, as under some compositors and
// software GL), the host sleeps between frames to 60 a second. Whether vsync holds is judged
// over each run of kCheckFrames frames against the display's rate, or 60 Hz when the display
// does not say.
//
// Pure arithmetic on the times it is given, so that it can be checked without a clock.

namespace pl {

class FramePacer {
  public:
    static constexpr double kFallbackHz = 60;
    static constexpr int kCheckFrames = 60;

    // `vsync`: the swap interval of 1 was accepted; `displayHz`: the display's refresh rate,
    // 0 when unknown.
    FramePacer(bool vsync, int displayHz);

    // After each frame, at `now` seconds on a monotonic clock: how long to sleep before the
    // next frame starts (0 while vsync paces).
    double afterFrame(double now);
    // True once the frames are paced by sleeping.
    bool sleeps() const { return sleeps_; }

  private:
    bool sleeps_;
    double expected_;   // seconds between frames the display should give with vsync
    double next_ = -1;  // when the next frame may start, while sleeping
    double checkStart_ = -1;
    int checkFrames_ = 0;
};

}  // namespace pl
