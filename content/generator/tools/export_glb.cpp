// pellora_export_glb INDEX OUTPUT.glb [CATALOGUE]: writes creature INDEX's model at rest as
// binary glTF, made by the same factory (and seed) as the app's creatures. Exit status 2 for bad
// input (an index that is not a number or not in the catalogue, a file that cannot be written).

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "content/creature_catalogue.h"
#include "content/generator/creature_factory.h"
#include "content/generator/glb_export.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: pellora_export_glb INDEX OUTPUT.glb [CATALOGUE]\n");
        return 2;
    }
    const std::string_view arg = argv[1];
    int index = -1;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
    if (ec != std::errc() || end != arg.data() + arg.size()) {
        std::fprintf(stderr, "export: \"%s\" is not a creature index\n", argv[1]);
        return 2;
    }
    pl::Log log;
    const pellora::CreatureCatalogue catalogue =
        pellora::loadCatalogue(argc == 4 ? argv[3] : pellora::defaultCataloguePath(), log);
    pellora::CreatureFactory factory(catalogue, log);
    if (factory.entry(index) == nullptr) {
        std::fprintf(stderr, "export: no creature %d in the catalogue (%d creatures)\n", index,
                     catalogue.size());
        return 2;
    }
    const auto bp = factory.blueprint(index);
    const std::vector<std::uint8_t> glb = pellora::gen::exportGlb(*bp);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "export: cannot write %s\n", argv[2]);
        return 2;
    }
    std::printf("export: %s (creature %d, %d triangles) -> %s, %zu bytes\n", bp->name.c_str(),
                index, bp->triangleCount(), argv[2], glb.size());
    return 0;
}
