// PNG writing off the main thread (and, as in a build without threads, piece by piece in
// poll()), with real files decoded afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/files.h"
#include "platform/device/png_writer.h"
#include "temp_folder.h"

namespace pl {
namespace {

using namespace std::chrono_literals;

// Writes generated pictures through PngWriter and decodes the files to check size, row order,
// colour type and pixels. The parameterised tests run in both modes, with a worker thread and
// without one. The usual path is that submit() queues a picture, waitUntilIdle() lets the file get
// finished, and poll() then runs the callback on the calling thread. The last test compares the
// files of the two modes byte for byte. Pixel values come from the position, so a flipped or
// shifted picture shows up.
Picture gradient(int width, int height, int channels) {
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * width + x) * channels];
            // The casts keep the low eight bits: at x = 300 red is 44, so values repeat every 256
            // pixels.
            px[0] = static_cast<std::uint8_t>(x);
            px[1] = static_cast<std::uint8_t>(y);
            px[2] = static_cast<std::uint8_t>(x ^ y);
            // Within the first 256 columns alpha is 255 only at x = 0, so a dropped alpha channel
            // can be told from a kept one.
            if (channels == 4) px[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return p;
}

// The parameter: the writer is polled (works inside poll()) instead of having a worker.
class PngWriterTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { log.setStderr(false); }
    Log log;
    // Built from log, so it must stay declared after it: members are initialised in declaration
    // order.
    LogCapture capture{log};
    test::TempFolder dir;
};

TEST_P(PngWriterTest, WritesTheFileAndReportsOnlyInsidePoll) {
    PngWriter writer(log, GetParam());
    const std::string path = dir / "shared img.png";
    bool called = false, ok = false;
    std::thread::id calledOn;
    PngOptions bottomUp;
    bottomUp.flipRows = true;
    writer.submit(
        gradient(108, 234, 3), path,
        [&](bool success, const std::string& error) {
            called = true;
            ok = success;
            calledOn = std::this_thread::get_id();
            EXPECT_TRUE(error.empty()) << error;
        },
        bottomUp);
    EXPECT_EQ(writer.pending(), 1);
    // Idle means the file is done, not that its callback has run: the result waits for poll(),
    // which returns how many jobs it reported.
    ASSERT_TRUE(writer.waitUntilIdle(60s));
    EXPECT_FALSE(called) << "the callback ran outside poll()";
    EXPECT_EQ(writer.poll(), 1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(writer.pending(), 0);
    EXPECT_EQ(writer.poll(), 0);

    std::vector<std::uint8_t> file;
    ASSERT_TRUE(readFile(path, file));
    ASSERT_GT(file.size(), 26u);
    // Byte 25 is the colour type: 8 signature bytes, 4 of length, 4 of chunk type, 4 each for
    // width and height, then 1 for bit depth. The size check above keeps the index in range.
    EXPECT_EQ(file[25], 2) << "colour type: RGB without alpha";
    std::string error;
    const Picture decoded = decodePicture(file, {}, &error);
    ASSERT_TRUE(decoded.valid()) << error;
    EXPECT_EQ(decoded.width, 108);
    EXPECT_EQ(decoded.height, 234);
    // Rows were handed over bottom-up: the file's first row is the picture's last.
    EXPECT_EQ(decoded.pixels[1], 233);
    // The picture must be the only entry, so a leftover temporary file would fail here.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"shared img.png"});
}

TEST_P(PngWriterTest, AScreenReadBackIsWrittenAsRgbTopDownInOneJob) {
    PngWriter writer(log, GetParam());
    const std::string path = dir / "screen.png";
    PngOptions bottomUp;
    bottomUp.flipRows = true;
    // The last argument asks for the alpha to be dropped; a job without a callback still counts in
    // poll()'s result.
    writer.submit(gradient(40, 30, 4), path, nullptr, bottomUp, true);
    ASSERT_TRUE(writer.waitUntilIdle(10s));
    EXPECT_EQ(writer.poll(), 1);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(readFile(path, file));
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(file[25], 2) << "colour type: RGB, the alpha dropped";
    const Picture decoded = decodePicture(file);
    ASSERT_TRUE(decoded.valid());
    ASSERT_EQ(decoded.width, 40);
    ASSERT_EQ(decoded.height, 30);
    for (int y : {0, 29})
        for (int x : {0, 7, 39}) {
            const std::uint8_t* px = &decoded.pixels[(static_cast<std::size_t>(y) * 40 + x) * 4];
            const int row = 29 - y;  // the file's first row is the read-back's last
            EXPECT_EQ(px[0], x);
            EXPECT_EQ(px[1], row);
            EXPECT_EQ(px[2], x ^ row);
            EXPECT_EQ(px[3], 255) << "opaque, whatever the read-back's alpha was";
        }
}

TEST_P(PngWriterTest, FailuresComeBackAsErrors) {
    PngWriter writer(log, GetParam());
    std::vector<std::string> errors;
    auto record = [&](bool ok, const std::string& error) {
        EXPECT_FALSE(ok);
        errors.push_back(error);
    };
    // A picture with no pixels still counts as a job: its error arrives through poll() like the
    // other one, in submission order.
    writer.submit(Picture{}, dir / "empty.png", record);
    writer.submit(gradient(4, 4, 4), dir / "no such folder/0.png", record);
    ASSERT_TRUE(writer.waitUntilIdle(60s));
    EXPECT_EQ(writer.poll(), 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "invalid picture");
    EXPECT_FALSE(errors[1].empty());
    EXPECT_TRUE(capture.contains("png: not writing " + (dir / "empty.png")));
    EXPECT_TRUE(capture.contains("files: cannot write " + (dir / "no such folder/0.png")));
    EXPECT_TRUE(dir.entries().empty());
}

TEST_P(PngWriterTest, ClosingFinishesTheSubmittedFiles) {
    // Declared outside the block because the callbacks hold a reference to it and it is read after
    // the writer is gone.
    int callbacks = 0;
    {
        // Destroyed at the end of the block without a poll(), so its destructor has to finish the
        // four jobs.
        PngWriter writer(log, GetParam());
        for (int i = 0; i < 4; ++i) {
            writer.submit(gradient(300, 200, 4), dir / (std::to_string(i) + ".png"),
                          [&](bool, const std::string&) { ++callbacks; });
        }
    }
    EXPECT_EQ(callbacks, 0) << "callbacks run only in poll()";
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"0.png", "1.png", "2.png", "3.png"}));
    for (const std::string& name : dir.entries()) {
        Picture p;
        std::string error;
        EXPECT_TRUE(loadPictureFile(dir / name, p, &error)) << name << ": " << error;
    }
}

// What submit costs the main thread is BM_PhotoMainThread's goal; here, that it hands the
// pixels over and the file comes from the worker, reported only by a later poll.
TEST_P(PngWriterTest, SubmittingHandsThePixelsOver) {
    PngWriter writer(log, GetParam());
    Picture big = gradient(1080, 2340, 3);
    writer.submit(std::move(big), dir / "big.png", nullptr);
    EXPECT_TRUE(big.pixels.empty()) << "the pixels moved, not copied";
    EXPECT_EQ(writer.pending(), 1);
    ASSERT_TRUE(writer.waitUntilIdle(60s));
    EXPECT_EQ(writer.poll(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "big.png"));
}

// Polled, a big photo is made over many polls, each a few milliseconds' work, as frames would
// call them; the file is the one the worker would have written.
TEST(PolledPngWriter, APhotoIsMadeOverManyPollsAndIsTheWorkersFile) {
    Log log;
    log.setStderr(false);
    test::TempFolder dir;
    PngOptions bottomUp;
    bottomUp.flipRows = true;
    {
        // Makes the reference file; the flip and alpha options must match the polled job below, or
        // the bytes would differ for that reason alone.
        PngWriter worker(log, false);
        worker.submit(gradient(1080, 2340, 4), dir / "worker.png", nullptr, bottomUp, true);
        ASSERT_TRUE(worker.waitUntilIdle(60s));
    }
    PngWriter writer(log, true);
    bool done = false;
    writer.submit(
        gradient(1080, 2340, 4), dir / "polled.png",
        [&](bool ok, const std::string& error) {
            EXPECT_TRUE(ok) << error;
            done = true;
        },
        bottomUp, true);
    int polls = 0;
    // The cap turns a writer that does not finish into a failed assertion instead of an endless
    // loop.
    while (!done && polls < 100000) {
        writer.poll();
        ++polls;
    }
    ASSERT_TRUE(done);
    EXPECT_GT(polls, 2) << "the work was not spread over polls";
    std::vector<std::uint8_t> polled, byWorker;
    ASSERT_TRUE(readFile(dir / "polled.png", polled));
    ASSERT_TRUE(readFile(dir / "worker.png", byWorker));
    EXPECT_TRUE(polled == byWorker) << "the polled file differs from the worker's";
}

// Bool() yields false and true, so each TEST_P runs once with a worker and once polled; the lambda
// turns the parameter into the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(WorkerAndPolled, PngWriterTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Polled" : "Worker"; });

}  // namespace
}  // namespace pl
