// PNG writing off the main thread, with real files decoded afterwards.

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

Picture gradient(int width, int height, int channels) {
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * width + x) * channels];
            px[0] = static_cast<std::uint8_t>(x);
            px[1] = static_cast<std::uint8_t>(y);
            px[2] = static_cast<std::uint8_t>(x ^ y);
            if (channels == 4) px[3] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return p;
}

class PngWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { log.setStderr(false); }
    Log log;
    LogCapture capture{log};
    test::TempFolder dir;
};

TEST_F(PngWriterTest, WritesTheFileAndReportsOnlyInsidePoll) {
    PngWriter writer(log);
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
    EXPECT_EQ(file[25], 2) << "colour type: RGB without alpha";
    std::string error;
    const Picture decoded = decodePicture(file, {}, &error);
    ASSERT_TRUE(decoded.valid()) << error;
    EXPECT_EQ(decoded.width, 108);
    EXPECT_EQ(decoded.height, 234);
    // Rows were handed over bottom-up: the file's first row is the picture's last.
    EXPECT_EQ(decoded.pixels[1], 233);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"shared img.png"});
}

TEST_F(PngWriterTest, FailuresComeBackAsErrors) {
    PngWriter writer(log);
    std::vector<std::string> errors;
    auto record = [&](bool ok, const std::string& error) {
        EXPECT_FALSE(ok);
        errors.push_back(error);
    };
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

TEST_F(PngWriterTest, ClosingFinishesTheSubmittedFiles) {
    int callbacks = 0;
    {
        PngWriter writer(log);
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
TEST_F(PngWriterTest, SubmittingHandsThePixelsOver) {
    PngWriter writer(log);
    Picture big = gradient(1080, 2340, 3);
    writer.submit(std::move(big), dir / "big.png", nullptr);
    EXPECT_TRUE(big.pixels.empty()) << "the pixels moved, not copied";
    EXPECT_EQ(writer.pending(), 1);
    ASSERT_TRUE(writer.waitUntilIdle(60s));
    EXPECT_EQ(writer.poll(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "big.png"));
}

}  // namespace
}  // namespace pl
