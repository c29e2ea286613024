#include "view/photo_files.h"

#include "platform/core/engine.h"
#include "platform/device/files.h"
#include "platform/image/png_encode.h"

namespace pellora {

void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done) {
    pl::Log* log = &engine.log();
    auto report = [log, path, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) log->write("view: cannot write " + path + ": " + error);
        if (done) done(ok);
    };
    if (auto* photos = engine.services().find<PhotoWriter>()) {
        photos->writer().submit(std::move(picture), path, std::move(report));
        return;
    }
    std::string error;
    const std::vector<std::uint8_t> png = pl::encodePng(picture);
    const bool ok = !png.empty() && pl::writeFileAtomic(path, png, nullptr, &error);
    if (png.empty()) error = "the picture is empty";
    engine.post([report = std::move(report), ok, error] { report(ok, error); });
}

}  // namespace pellora
