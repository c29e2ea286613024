// PNG encoding of a 1080 x 2340 photo of a rendered scene (the photo button's picture).
// Goal: median at most 40 ms for RGB. libpng at level 1 with the Sub filter is measured
// beside it as the reference.
// Each case reports the mean, median and spread of 9 repetitions.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>

#include "platform/image/png_encode.h"
#include "tests/platform/image/test_pictures.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

const pl::Picture& scene(int channels) {
    static const pl::Picture rgb = pl::test::renderedScene(kWidth, kHeight, 3);
    static const pl::Picture rgba = pl::test::renderedScene(kWidth, kHeight, 4);
    return channels == 4 ? rgba : rgb;
}

// Arguments: channels, deflate level, threads (0: one per core).
void BM_EncodePng(benchmark::State& state) {
    const pl::Picture& picture = scene(static_cast<int>(state.range(0)));
    pl::PngOptions options;
    options.level = static_cast<int>(state.range(1));
    options.threads = static_cast<int>(state.range(2));
    options.flipRows = true;  // as for a screen read-back
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = pl::encodePng(picture, options);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_EncodePng)
    ->ArgNames({"channels", "level", "threads"})
    ->Args({3, 1, 0})
    ->Args({4, 1, 0})
    ->Args({3, 4, 0})
    ->Args({3, 1, 2})
    ->Args({3, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinWarmUpTime(0.1)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The reference: libpng, zlib level 1, Sub filter on every row, one thread.
void BM_LibpngLevel1Sub(benchmark::State& state) {
    const pl::Picture& picture = scene(3);
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        rows[y] =
            const_cast<png_bytep>(picture.pixels.data() + static_cast<std::size_t>(y) * kWidth * 3);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, png_size_t n) {
                auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
                v->insert(v->end(), data, data + n);
            },
            nullptr);
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_SUB);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_LibpngLevel1Sub)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
