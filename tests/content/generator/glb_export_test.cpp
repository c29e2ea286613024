// The .glb exporter: files a glTF reader accepts (header, chunks, accessors inside the buffer),
// the parts' tree kept, and the geometry the same as the app's once mirrored into glTF's
// right-handed space, with the faces still winding outward.

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/generator/glb_export.h"
#include "tests/content/generator/generator_fixture.h"

using namespace pellora;
using namespace pellora::gen;
using nlohmann::json;

namespace {

// Exports creatures to .glb bytes, reads the bytes back with a small parser of its own and
// compares the result with the blueprint. readGlb checks the framing and splits the file into the
// JSON document and the binary buffer; accessorData turns an accessor number into a pointer to its
// bytes, and floats and indices copy them out. Problems are written to a `why` string that the
// helpers set but never clear, so a test can make many reads and check once at the end that it is
// still empty.
struct Glb {
    json doc;
    std::vector<std::uint8_t> bin;
};

// The format stores numbers with the lowest byte first. The loop starts from the highest byte and
// shifts, so 02 01 00 00 gives 258. The caller has to make sure four bytes exist at `at`.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Reads a .glb the way a viewer does; a reason in `why` when it is not one.
std::optional<Glb> readGlb(const std::vector<std::uint8_t>& b, std::string& why) {
    // 12 bytes of header and two chunk headers of 8 make 28, so the fixed fields read before the
    // next size check are inside the data. The comma form stores the reason and then returns
    // nullopt.
    if (b.size() < 28) return why = "shorter than a header and two chunk headers", std::nullopt;
    // The first word is "glTF" in ASCII, read lowest byte first; the second is the format version.
    if (u32(b, 0) != 0x46546C67 || u32(b, 4) != 2) return why = "not glTF 2", std::nullopt;
    if (u32(b, 8) != b.size()) return why = "length field is not the file's size", std::nullopt;
    const std::uint32_t jsonLength = u32(b, 12);
    // The chunk type spells "JSON". Chunk lengths must be multiples of 4, and there must be room
    // for the 8-byte header of the next chunk, which is read right after this check.
    if (u32(b, 16) != 0x4E4F534A || jsonLength % 4 != 0 || 20 + jsonLength + 8 > b.size())
        return why = "bad JSON chunk", std::nullopt;
    // 12 bytes of file header and 8 of chunk header come before the JSON text, so the text starts
    // at 20 and the second chunk follows it directly.
    const std::size_t binAt = 20 + jsonLength;
    const std::uint32_t binLength = u32(b, binAt);
    // The type is "BIN" with a closing zero byte. The equality means this chunk must be the last
    // thing in the file, with no bytes left over.
    if (u32(b, binAt + 4) != 0x004E4942 || binLength % 4 != 0 || binAt + 8 + binLength != b.size())
        return why = "bad BIN chunk", std::nullopt;
    Glb g;
    // The last argument turns exceptions off; bad text then gives a discarded value, which the
    // next check turns into a reason.
    g.doc =
        json::parse(b.begin() + 20, b.begin() + static_cast<std::ptrdiff_t>(binAt), nullptr, false);
    if (g.doc.is_discarded()) return why = "JSON chunk does not parse", std::nullopt;
    g.bin.assign(b.begin() + static_cast<std::ptrdiff_t>(binAt + 8), b.end());
    return g;
}

std::size_t componentSize(int type) {
    // glTF component codes: 5126 is a float and 5125 an unsigned 32-bit integer. Anything else is
    // counted as one byte, as for the colour channels.
    return type == 5126 || type == 5125 ? 4 : 1;
}
std::size_t components(const std::string& type) {
    // An unknown type gives 0, which makes the computed size 0, and accessorData refuses that.
    return type == "SCALAR" ? 1 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 0;
}

// The accessor's bytes, checked to lie inside its view and the view inside the buffer.
const std::uint8_t* accessorData(const Glb& g, int accessor, std::string& why) {
    const json& a = g.doc["accessors"][static_cast<std::size_t>(accessor)];
    const json& v = g.doc["bufferViews"][a["bufferView"].get<std::size_t>()];
    // The data is taken as tightly packed from the start of its view: 24 float VEC3 values need 4
    // * 3 * 24 = 288 bytes.
    const std::size_t size =
        componentSize(a["componentType"]) * components(a["type"]) * a["count"].get<std::size_t>();
    const std::size_t offset = v["byteOffset"], length = v["byteLength"];
    // Refuses empty data, data longer than its view, a view past the end of the buffer, and a
    // start that is not a multiple of the component size, which glTF requires.
    if (size == 0 || size > length || offset + length > g.bin.size() ||
        offset % componentSize(a["componentType"]) != 0)
        return why = "accessor " + std::to_string(accessor) + " outside its data", nullptr;
    return g.bin.data() + offset;
}

std::vector<float> floats(const Glb& g, int accessor, std::string& why) {
    const json& a = g.doc["accessors"][static_cast<std::size_t>(accessor)];
    const std::size_t n = a["count"].get<std::size_t>() * components(a["type"]);
    // Filled with zeros first, so a refused accessor still gives a list of the expected length;
    // the caller learns of it from `why`.
    std::vector<float> out(n);
    if (const std::uint8_t* p = accessorData(g, accessor, why)) std::memcpy(out.data(), p, n * 4);
    return out;
}

// Copies four bytes per index, so it is meant for accessors with 32-bit indices.
std::vector<std::uint32_t> indices(const Glb& g, int accessor, std::string& why) {
    const std::size_t n = g.doc["accessors"][static_cast<std::size_t>(accessor)]["count"];
    std::vector<std::uint32_t> out(n);
    if (const std::uint8_t* p = accessorData(g, accessor, why)) std::memcpy(out.data(), p, n * 4);
    return out;
}

std::shared_ptr<const CreatureBlueprint> firstFish(CreatureFactory& f) {
    return f.blueprint(0);
}

struct GlbExportTest : test::FactoryFixture {};

}  // namespace

TEST_F(GlbExportTest, EveryCreatureGivesAGlbWhoseAccessorsLieInsideItsBuffer) {
    for (int i = 0; i < factory.catalogue().size(); ++i) {
        // Holds the shared pointer for the whole round, so the reference taken from it stays
        // valid.
        const auto kept = factory.blueprint(i);
        const CreatureBlueprint& bp = *kept;
        std::string why;
        const auto g = readGlb(exportGlb(bp), why);
        ASSERT_TRUE(g) << bp.name << ": " << why;
        // The format lets the chunk be up to three bytes longer than the declared buffer, for
        // padding; here the two must match exactly.
        ASSERT_EQ(g->doc["buffers"][0]["byteLength"].get<std::size_t>(), g->bin.size());
        int triangles = 0;
        for (const json& mesh : g->doc["meshes"])
            for (const json& prim : mesh["primitives"]) {
                const int idx = prim["indices"];
                const std::size_t vertices =
                    g->doc["accessors"][prim["attributes"]["POSITION"].get<std::size_t>()]["count"];
                // An index equal to the vertex count is already one past the last vertex.
                for (std::uint32_t k : indices(*g, idx, why))
                    ASSERT_LT(k, vertices) << bp.name << " " << mesh["name"];
                // Attributes are read in parallel, so each must have as many elements as there are
                // positions.
                for (const auto& [name, acc] : prim["attributes"].items())
                    EXPECT_EQ(g->doc["accessors"][acc.get<std::size_t>()]["count"], vertices)
                        << bp.name << " " << name;
                // Three indices make a triangle. The sum over the whole file must equal the
                // blueprint's count, which shows that no part was dropped or written twice.
                triangles +=
                    g->doc["accessors"][static_cast<std::size_t>(idx)]["count"].get<int>() / 3;
            }
        // One check covers the accessor reads of all the meshes above, since a reason once set
        // stays.
        EXPECT_TRUE(why.empty()) << bp.name << ": " << why;
        EXPECT_EQ(triangles, bp.triangleCount()) << bp.name;
    }
}

TEST_F(GlbExportTest, NodeTreeIsThePartsTreeUnderARootNamedAfterTheCreature) {
    const auto kept = firstFish(factory);
    const CreatureBlueprint& bp = *kept;
    std::string why;
    const auto g = readGlb(exportGlb(bp), why);
    ASSERT_TRUE(g) << why;
    const json& nodes = g->doc["nodes"];
    // One node more than there are parts: node 0 is the added root, and part i becomes node i + 1.
    ASSERT_EQ(nodes.size(), bp.parts.size() + 1);
    EXPECT_EQ(g->doc["scenes"][0]["nodes"], json::array({0}));
    EXPECT_EQ(nodes[0]["name"], bp.name);
    // -1 marks a node for which no parent has been seen yet; a second parent would mean the nodes
    // are not a tree.
    std::vector<int> parentOf(nodes.size(), -1);
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (const json& c : nodes[n].value("children", json::array())) {
            ASSERT_EQ(parentOf[c.get<std::size_t>()], -1) << "node " << c << " has two parents";
            parentOf[c.get<std::size_t>()] = static_cast<int>(n);
        }
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        EXPECT_EQ(nodes[i + 1]["name"], bp.parts[i].name);
        // The shift by one also covers top parts: parent -1 becomes node 0, the root, and parent 3
        // becomes node 4.
        EXPECT_EQ(parentOf[i + 1], bp.parts[i].parent + 1) << bp.pathOf(static_cast<int>(i));
    }
}

TEST_F(GlbExportTest, VerticesSitWhereTheAppPutsThemMirroredAndFacesWindOutward) {
    const auto kept = firstFish(factory);
    const CreatureBlueprint& bp = *kept;
    std::string why;
    const auto g = readGlb(exportGlb(bp), why);
    ASSERT_TRUE(g) << why;
    const json& nodes = g->doc["nodes"];
    // Adds up translations from the node to the root. That is enough as long as nodes are only
    // moved, not turned or scaled. The root's own translation is not added.
    auto world = [&](std::size_t node) {
        pl::Vec3 at;
        for (std::size_t n = node; n != 0;) {
            const json& t = nodes[n]["translation"];
            at = at + pl::Vec3{t[0], t[1], t[2]};
            // Children are listed in their parents, not the other way round, so each step scans
            // the nodes for the one that lists `n`. If none does, 0 ends the walk.
            std::size_t up = 0;
            for (std::size_t k = 0; k < nodes.size(); ++k)
                for (const json& c : nodes[k].value("children", json::array()))
                    if (c == n) up = k;
            n = up;
        }
        return at;
    };
    const int body = bp.partsWith(PartRole::Body).at(0);
    const json& node = nodes[static_cast<std::size_t>(body) + 1];
    ASSERT_TRUE(node.contains("mesh"));
    const json& prim = g->doc["meshes"][node["mesh"].get<std::size_t>()]["primitives"][0];
    const std::vector<float> pos = floats(*g, prim["attributes"]["POSITION"], why);
    const std::vector<std::uint32_t> idx = indices(*g, prim["indices"], why);
    ASSERT_TRUE(why.empty()) << why;
    const pl::Mesh& mesh = *bp.parts[static_cast<std::size_t>(body)].mesh;
    ASSERT_EQ(pos.size(), mesh.positions.size() * 3);
    const pl::Vec3 origin = world(static_cast<std::size_t>(body) + 1);
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        // The pivot is added once, with no walk through the parents, because pivots are given in
        // the model's space.
        const pl::Vec3 app = mesh.positions[v] + bp.parts[static_cast<std::size_t>(body)].pivot;
        // Only x changes sign; y and z must stay as they are.
        EXPECT_NEAR(origin.x + pos[v * 3], -app.x, 1e-4f);
        EXPECT_NEAR(origin.y + pos[v * 3 + 1], app.y, 1e-4f);
        EXPECT_NEAR(origin.z + pos[v * 3 + 2], app.z, 1e-4f);
    }
    // Six times the signed volume in a right-handed space: positive when faces wind outward.
    double volume = 0;
    auto at = [&](std::uint32_t k) { return pl::Vec3{pos[k * 3], pos[k * 3 + 1], pos[k * 3 + 2]}; };
    // Negating x alone would turn the sum negative, so a positive result shows that the exporter
    // also reversed the order of each triangle's corners.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        volume += dot(at(idx[t]), cross(at(idx[t + 1]), at(idx[t + 2])));
    EXPECT_GT(volume, 0);
    // The accessor's bounds are the data's, as viewers use them to frame the model.
    const json& acc = g->doc["accessors"][prim["attributes"]["POSITION"].get<std::size_t>()];
    // Checks the x axis only, so the loop reads every third float, starting at 0.
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t v = 0; v < pos.size(); v += 3)
        lo = std::min(lo, pos[v]), hi = std::max(hi, pos[v]);
    EXPECT_FLOAT_EQ(acc["min"][0].get<float>(), lo);
    EXPECT_FLOAT_EQ(acc["max"][0].get<float>(), hi);
}

TEST_F(GlbExportTest, ColoursAreLinearAndSeeThroughPartsBlend) {
    // A jellyfish has see-through parts; find the first creature that has any.
    std::shared_ptr<const CreatureBlueprint> jelly;
    int part = -1;
    // The `!jelly` condition ends this loop once a part is found; the break below leaves only the
    // inner one.
    for (int i = 0; i < factory.catalogue().size() && !jelly; ++i) {
        const auto bp = factory.blueprint(i);
        // Parts without triangles are passed over, since the test needs a mesh with a material and
        // vertex colours to read.
        for (std::size_t p = 0; p < bp->parts.size(); ++p)
            if (bp->parts[p].translucent && bp->parts[p].mesh &&
                bp->parts[p].mesh->triangleCount() > 0) {
                jelly = bp, part = static_cast<int>(p);
                break;
            }
    }
    ASSERT_NE(jelly, nullptr) << "the catalogue has no see-through creature";
    std::string why;
    const auto g = readGlb(exportGlb(*jelly), why);
    ASSERT_TRUE(g) << why;
    const json& node = g->doc["nodes"][static_cast<std::size_t>(part) + 1];
    const json& prim = g->doc["meshes"][node["mesh"].get<std::size_t>()]["primitives"][0];
    const json& material = g->doc["materials"][prim["material"].get<std::size_t>()];
    EXPECT_EQ(material["alphaMode"], "BLEND");
    EXPECT_EQ(material["doubleSided"], true);
    EXPECT_FALSE(g->doc["materials"][0].contains("alphaMode")) << "skin is opaque";

    const json& acc = g->doc["accessors"][prim["attributes"]["COLOR_0"].get<std::size_t>()];
    // Normalized bytes are read as 0 to 1, with 255 meaning 1.
    EXPECT_EQ(acc["normalized"], true);
    const std::uint8_t* bytes = accessorData(*g, prim["attributes"]["COLOR_0"], why);
    ASSERT_NE(bytes, nullptr) << why;
    // Vertex order is kept by the export, so the accessor's first four bytes belong to this
    // colour: red, green, blue, alpha.
    const pl::Color c = jelly->parts[static_cast<std::size_t>(part)].mesh->colors[0];
    // The standard sRGB curve: straight near black, a power above it. A value of 0.5 becomes about
    // 0.214, so colours written without conversion would miss the tolerance by far.
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The tolerance is one step of an 8-bit channel, which leaves room for rounding.
    EXPECT_NEAR(bytes[0] / 255.0f, linear(c.r), 1.0f / 255);
    EXPECT_NEAR(bytes[2] / 255.0f, linear(c.b), 1.0f / 255);
    EXPECT_NEAR(bytes[3] / 255.0f, c.a, 1.0f / 255) << "alpha stays as it is";
}
