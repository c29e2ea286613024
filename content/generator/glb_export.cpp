/*
 * Turns a creature blueprint into the bytes of one .glb. exportGlb walks the parts in order and
 * adds a node for each, while addMesh copies the part's vertices into the shared Writer, which
 * packs them into one binary block and records the views and accessors that point into it. Entries
 * refer to each other by index, so each array only grows at its end. The JSON text comes last
 * because it states the block's final size.
 */
#include "content/generator/glb_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace pellora::gen {

namespace {

using nlohmann::json;

constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kChunkBin = 0x004E4942;   // "BIN\0"
constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

// The sRGB decoding curve: a straight piece near black, a power above it. Display 0.5 becomes
// about 0.214.
float linearFromDisplay(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t unitByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The binary chunk and the JSON arrays that point into it.
class Writer {
  public:
    json bufferViews = json::array(), accessors = json::array();
    std::vector<std::uint8_t> bin;

    // Appends `bytes` as a buffer view and an accessor over it; returns the accessor's index.
    int add(const void* bytes, std::size_t size, int target, int componentType, const char* type,
            std::size_t count, bool normalized = false) {
        // Floats and 32-bit indices must start at a multiple of 4, so any gap is filled before the
        // offset is taken. The view's length leaves the filler out.
        while (bin.size() % 4 != 0)
            bin.push_back(0);
        const std::size_t offset = bin.size();
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        bin.insert(bin.end(), p, p + size);
        bufferViews.push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        json a = {{"bufferView", bufferViews.size() - 1},
                  {"componentType", componentType},
                  {"count", count},
                  {"type", type}};
        if (normalized) a["normalized"] = true;
        accessors.push_back(std::move(a));
        return static_cast<int>(accessors.size() - 1);
    }
};

pl::Vec3 mirrored(pl::Vec3 v) {
    return {-v.x, v.y, v.z};
}

// The part's mesh as a glTF mesh (one triangle primitive); -1 when it has nothing to draw.
int addMesh(Writer& w, json& meshes, const CreaturePart& part) {
    const pl::Mesh* m = part.mesh.get();
    // Leaving before anything is written keeps half-made entries out of the arrays; the part still
    // gets its node.
    if (m == nullptr || m->triangleCount() == 0 || !m->valid()) return -1;
    const std::size_t n = m->positions.size();

    std::vector<float> pos, nrm;
    pos.reserve(n * 3);
    pl::Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    // Starting inside out makes the first vertex replace both bounds. They are taken from the
    // mirrored positions because they must describe the stored data.
    pl::Vec3 hi = -lo;
    for (const pl::Vec3& p : m->positions) {
        const pl::Vec3 q = mirrored(p);
        pos.insert(pos.end(), {q.x, q.y, q.z});
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    json attributes;
    const int position =
        w.add(pos.data(), pos.size() * sizeof(float), kArrayBuffer, kFloat, "VEC3", n);
    w.accessors[static_cast<std::size_t>(position)]["min"] = {lo.x, lo.y, lo.z};
    w.accessors[static_cast<std::size_t>(position)]["max"] = {hi.x, hi.y, hi.z};
    attributes["POSITION"] = position;
    // All attributes of a primitive need the same count, so normals, and colours below, are
    // written only when there is one per vertex.
    if (m->normals.size() == n) {
        nrm.reserve(n * 3);
        for (const pl::Vec3& v : m->normals) {
            const pl::Vec3 q = mirrored(v);
            nrm.insert(nrm.end(), {q.x, q.y, q.z});
        }
        attributes["NORMAL"] =
            w.add(nrm.data(), nrm.size() * sizeof(float), kArrayBuffer, kFloat, "VEC3", n);
    }
    if (m->colors.size() == n) {
        // Alpha is coverage rather than light, so it skips the curve.
        std::vector<std::uint8_t> col;
        col.reserve(n * 4);
        for (const pl::Color& c : m->colors)
            col.insert(col.end(),
                       {unitByte(linearFromDisplay(c.r)), unitByte(linearFromDisplay(c.g)),
                        unitByte(linearFromDisplay(c.b)), unitByte(c.a)});
        attributes["COLOR_0"] =
            w.add(col.data(), col.size(), kArrayBuffer, kUnsignedByte, "VEC4", n, true);
    }
    // Mirroring turns the winding; swapping two corners turns it back to counter-clockwise.
    std::vector<std::uint32_t> idx(m->indices);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        std::swap(idx[t + 1], idx[t + 2]);
    const int indices = w.add(idx.data(), idx.size() * sizeof(std::uint32_t), kElementArrayBuffer,
                              kUnsignedInt, "SCALAR", idx.size());
    // The material number is a position in exportGlb's materials array; mode 4 means separate
    // triangles.
    meshes.push_back({{"name", part.name},
                      {"primitives", json::array({{{"attributes", attributes},
                                                   {"indices", indices},
                                                   {"material", part.translucent ? 1 : 0},
                                                   {"mode", 4}}})}});
    return static_cast<int>(meshes.size() - 1);
}

// Low byte first whatever the host's byte order, as the format requires.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> exportGlb(const CreatureBlueprint& bp) {
    Writer w;
    json meshes = json::array(), nodes = json::array();
    nodes.push_back({{"name", bp.name}, {"children", json::array()}});
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        const CreaturePart& part = bp.parts[i];
        // A parent must come earlier in the list, because its node has to exist already. Other
        // values, such as -1 or the part's own index, hang the part under the root, which also
        // rules out cycles.
        const bool nested = part.parent >= 0 && part.parent < static_cast<int>(i);
        const pl::Vec3 origin =
            nested ? bp.parts[static_cast<std::size_t>(part.parent)].pivot : pl::Vec3{};
        // Pivots share one space, but a node's translation is relative to its parent. With the
        // parent's pivot at (1, 2, 0) and this one at (3, 2, 1), the difference (2, 0, 1) is
        // stored as (-2, 0, 1).
        const pl::Vec3 t = mirrored(part.pivot - origin);
        json node = {{"name", part.name}, {"translation", {t.x, t.y, t.z}}};
        if (const int mesh = addMesh(w, meshes, part); mesh >= 0) node["mesh"] = mesh;
        nodes.push_back(std::move(node));
        // Node 0 is the root, so part k is node k + 1.
        json& parent = nodes[nested ? static_cast<std::size_t>(part.parent) + 1 : 0];
        // The reference is taken after the push above, since that push may move the array's
        // elements.
        parent["children"].push_back(i + 1);
    }
    // glTF allows no empty children list. Only the root can have one here, when the blueprint has
    // no parts.
    for (json& node : nodes)
        if (node.contains("children") && node["children"].empty()) node.erase("children");
    // Chunk lengths must be multiples of 4; filling up now lets byteLength below count the filler.
    while (w.bin.size() % 4 != 0)
        w.bin.push_back(0);

    // Order matters: addMesh picks 0 for skin and 1 for glass. White base colours leave the vertex
    // colours unchanged.
    const json materials = json::array(
        {{{"name", "CreatureSkin"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 0.65}}}},
         {{"name", "CreatureGlass"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 0.3}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}});
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "Pellora creature generator"}}},
                {"scene", 0},
                {"scenes", json::array({{{"name", bp.name}, {"nodes", {0}}}})},
                {"nodes", nodes},
                {"materials", materials},
                {"buffers", json::array({{{"byteLength", w.bin.size()}}})},
                {"bufferViews", w.bufferViews},
                {"accessors", w.accessors}};
    if (!meshes.empty()) doc["meshes"] = meshes;
    std::string text = doc.dump();
    while (text.size() % 4 != 0)
        text.push_back(' ');

    std::vector<std::uint8_t> out;
    // A 12-byte file header, then 8 bytes before each chunk: 1000 bytes of text and 2400 of data
    // give 3428.
    const std::size_t total = 12 + 8 + text.size() + 8 + w.bin.size();
    out.reserve(total);
    putU32(out, kMagic);
    putU32(out, 2);
    putU32(out, static_cast<std::uint32_t>(total));
    putU32(out, static_cast<std::uint32_t>(text.size()));
    putU32(out, kChunkJson);
    out.insert(out.end(), text.begin(), text.end());
    putU32(out, static_cast<std::uint32_t>(w.bin.size()));
    putU32(out, kChunkBin);
    out.insert(out.end(), w.bin.begin(), w.bin.end());
    return out;
}

}  // namespace pellora::gen
