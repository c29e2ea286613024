// Draws the sample in-house ad pictures shipped in content/ads: bright promo art for made-up
// apps, three banners (1080 x 160) and two interstitials (1080 x 1920), written as PNG.
//
//   pellora_ad_pictures OUTPUT_FOLDER

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/picture.h"
#include "platform/image/png_encode.h"

namespace {

// Paints each picture as floating-point RGB in memory, then turns it into bytes and saves it as a
// PNG. The main function holds a table of promos and passes each one to a layout function, which
// makes a canvas, paints a background gradient, layers shapes, a creature and dot-matrix text over
// it, and returns the finished picture for writing. Every shape ends up in one blending method
// that clips and mixes a pixel, so call order is depth order: whatever is drawn later covers what
// came before. Coordinates are pixels with y growing downwards.
struct Rgb {
    float r, g, b;
};

// Linear interpolation: t = 0 gives a and t = 1 gives b. It does not clamp t, so callers keep it
// between 0 and 1.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Canvas {
  public:
    // The pixels start out black, since the vector value-initialises them.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgb c, float a) {
        // Clipping here lets shapes hang over the border, as the interstitial's hill does, without
        // each shape checking its own bounds.
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
        // Opacity is capped at 1 because a larger value would push mix past c.
        p = mix(p, c, std::min(1.0f, a));
    }
    // Overwrites pixels instead of blending, so it has to come before any shape. Dividing by h_ -
    // 1 makes the last row exactly the bottom colour, and requires a height of at least 2.
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                px_[static_cast<std::size_t>(y) * w_ + x] =
                    mix(top, bottom, static_cast<float>(y) / static_cast<float>(h_ - 1));
    }
    // A filled disc with a soft edge.
    void disc(float cx, float cy, float r, Rgb c, float alpha = 1) {
        // The margin of 2 leaves room for the soft edge, which reaches half a pixel past r, and
        // for the cast dropping the fraction.
        for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
            for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 across one pixel centred on the outline. With r = 10,
                // a pixel centre 9.5 away is fully covered, one 10 away is half covered and one
                // 10.5 away is untouched.
                blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    void ellipse(float cx, float cy, float rx, float ry, Rgb c) {
        for (int y = static_cast<int>(cy - ry - 2); y <= static_cast<int>(cy + ry + 2); ++y)
            for (int x = static_cast<int>(cx - rx - 2); x <= static_cast<int>(cx + rx + 2); ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                // The root is 1 on the outline, so subtracting 1 and scaling by the shorter radius
                // gives an approximate distance in pixels. It is closest at the ends of the short
                // axis and gives a softer edge along the long one: with radii 50 and 25, one pixel
                // beyond the long end counts as 0.5. Both radii must be above zero.
                const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
                blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    void roundRect(float x0, float y0, float x1, float y1, float r, Rgb c, float alpha = 1) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                // qx and qy measure how far the pixel lies outside the rectangle inset by r, and
                // are 0 within it. Only near a corner are both positive, and there hypot gives the
                // distance to the corner circle's centre. For the banner badge (x 20 to 152, y 14
                // to 146, r 30), pixel (20, 14) gets hypot(30, 30) - 30, about 12.4, and stays
                // unpainted.
                const float qx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
                const float qy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
                const float d = std::hypot(qx, qy) - r;
                blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    // A five-pointed star.
    void star(float cx, float cy, float r, Rgb c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                // The quarter turn makes straight up angle 0, so one point of the star faces
                // upwards.
                const float a = std::atan2(dy, dx) + 1.5707963f;
                // Four full turns are added because fmod keeps the sign of its input and the angle
                // can be negative. The divisor is a fifth of a turn, so k runs from 0 to 1 between
                // neighbouring points.
                const float k = std::fmod(a + 6.2831853f * 4, 1.2566371f) / 1.2566371f;
                // The outline radius is r at a point (k = 0 or 1) and shrinks to 0.45 r in the
                // notch halfway between (k = 0.5).
                const float edge = r * (0.45f + 0.55f * std::abs(1 - 2 * k));
                blend(x, y, c, std::clamp(edge - std::hypot(dx, dy), 0.0f, 1.0f));
            }
    }
    // A smiling face: eyes and a smile on a head at (cx, cy).
    void face(float cx, float cy, float r) {
        const Rgb dark{0.15f, 0.12f, 0.2f};
        disc(cx - r * 0.35f, cy - r * 0.15f, r * 0.13f, dark);
        disc(cx + r * 0.35f, cy - r * 0.15f, r * 0.13f, dark);
        // Both highlights are shifted the same way, right and up, instead of mirrored, so the eyes
        // seem lit from one side. They must follow the dark discs or they would be hidden.
        disc(cx - r * 0.31f, cy - r * 0.2f, r * 0.05f, {1, 1, 1});
        disc(cx + r * 0.39f, cy - r * 0.2f, r * 0.05f, {1, 1, 1});
        // The smile is 41 overlapping discs along an arc from 0.35 to 0.65 of a half turn. Its
        // ends sit about 0.36 r below the centre and its middle 0.4 r below, so the corners turn
        // up.
        for (int i = 0; i <= 40; ++i) {
            const float t = 0.35f + 0.3f * i / 40.0f;
            disc(cx + std::cos(t * 3.14159f) * r * 0.45f * -1,
                 cy + std::sin(t * 3.14159f) * r * 0.4f, r * 0.05f, dark);
        }
        disc(cx - r * 0.6f, cy + r * 0.2f, r * 0.12f, {1, 0.55f, 0.6f}, 0.6f);
        disc(cx + r * 0.6f, cy + r * 0.2f, r * 0.12f, {1, 0.55f, 0.6f}, 0.6f);
    }
    void text(const std::string& s, float cx, float cy, float scale, Rgb c);

    pl::Picture picture() const {
        pl::Picture p;
        p.width = w_;
        p.height = h_;
        p.channels = 3;
        p.pixels.reserve(px_.size() * 3);
        for (const Rgb& c : px_) {
            // Clamping keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 becomes
            // 127.5 + 0.5 = 128.
            p.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f));
            p.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f));
            p.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f));
        }
        return p;
    }

  private:
    int w_, h_;
    // Row by row from the top, w_ * h_ entries. Keeping floats means stacked translucent layers
    // are rounded only once, in picture().
    std::vector<Rgb> px_;
};

// A 5 x 7 dot font: one string of 35 cells per letter, row by row.
const char* glyph(char ch) {
    switch (ch) {
        case 'A':
            return " ### #   ##   #######   ##   ##   #";
        case 'B':
            return "#### #   ##   ##### #   ##   ##### ";
        case 'C':
            return " ### #   ##    #    #    #   # ### ";
        case 'D':
            return "#### #   ##   ##   ##   ##   ##### ";
        case 'E':
            return "######    #    #### #    #    #####";
        case 'F':
            return "######    #    #### #    #    #    ";
        case 'G':
            return " ### #   ##    # ####   ##   # ### ";
        case 'H':
            return "#   ##   ##   #######   ##   ##   #";
        case 'I':
            return " ###   #    #    #    #    #   ### ";
        case 'J':
            return "  ###   #    #    #    ##   # ###  ";
        case 'K':
            return "#   ##  # # #  ##   # #  #  # #   #";
        case 'L':
            return "#    #    #    #    #    #    #####";
        case 'M':
            return "#   ### ### # ##   ##   ##   ##   #";
        case 'N':
            return "#   ###  ## # ##  ###   ##   ##   #";
        case 'O':
            return " ### #   ##   ##   ##   ##   # ### ";
        case 'P':
            return "#### #   ##   ##### #    #    #    ";
        case 'Q':
            return " ### #   ##   ##   ## # ##  #  ## #";
        case 'R':
            return "#### #   ##   ##### # #  #  # #   #";
        case 'S':
            return " #####    #     ###     #    ##### ";
        case 'T':
            return "#####  #    #    #    #    #    #  ";
        case 'U':
            return "#   ##   ##   ##   ##   ##   # ### ";
        case 'V':
            return "#   ##   ##   ##   ##   # # #   #  ";
        case 'W':
            return "#   ##   ##   ##   ## # ### ###   #";
        case 'X':
            return "#   ##   # # #   #   # # #   ##   #";
        case 'Y':
            return "#   ##   # # #   #    #    #    #  ";
        case 'Z':
            return "#####    #   #   #   #   #    #####";
        case '!':
            return "  #    #    #    #    #         #  ";
        // Spaces, digits, lower-case letters and other characters without a case come out blank
        // but still take up a letter's width.
        default:
            return "                                   ";
    }
}

void Canvas::text(const std::string& s, float cx, float cy, float scale, Rgb c) {
    // Five dot columns plus one empty column between letters.
    const float advance = 6 * scale;
    // Half a dot is added because the last letter's empty column should not count in the centring.
    // "PLAY" at scale 5 around 970 starts at 970 - 60 + 2.5 = 912.5 and its last column ends at
    // 1027.5, which is symmetrical.
    const float x0 = cx - advance * static_cast<float>(s.size()) / 2 + scale / 2;
    const float y0 = cy - 3.5f * scale;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char* g = glyph(s[i]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g[row * 5 + col] == '#') {
                    const float x = x0 + advance * static_cast<float>(i) + col * scale;
                    const float y = y0 + row * scale;
                    // A shadow first, then the dot.
                    disc(x + scale * 0.5f + scale * 0.15f, y + scale * 0.5f + scale * 0.15f,
                         scale * 0.62f, {0.1f, 0.1f, 0.2f}, 0.35f);
                    // The radius exceeds half the dot spacing, so neighbouring dots merge into
                    // continuous strokes.
                    disc(x + scale * 0.5f, y + scale * 0.5f, scale * 0.62f, c);
                }
    }
}

// The tables in main fill this by position, so field order matters: swapping two of the colours
// would still compile but repaint every picture.
struct Promo {
    std::string file;
    std::string title;
    std::string line;
    Rgb top, bottom, accent, creature;
    int kind;  // 0 fish, 1 dinosaur, 2 bubble, 3 cow, 4 puppy
};

// Tails, spikes and ears go down before the body so that it hides their inner parts, while spots
// and muzzles go on top of it. All sizes scale with r, so one drawing serves both the small badge
// and the large interstitial figure.
void creature(Canvas& c, int kind, float cx, float cy, float r, Rgb body) {
    switch (kind) {
        case 0:  // a round fish with a tail
            c.ellipse(cx + r * 1.05f, cy, r * 0.55f, r * 0.6f, mix(body, {1, 1, 1}, 0.2f));
            c.disc(cx, cy, r, body);
            break;
        case 1:  // a dinosaur head with spikes
            for (int i = -2; i <= 2; ++i)
                c.star(cx + i * r * 0.35f, cy - r * 0.95f, r * 0.28f, mix(body, {0, 0, 0}, 0.2f));
            c.disc(cx, cy, r, body);
            break;
        case 2:  // a bubble creature
            c.disc(cx, cy, r, body, 0.9f);
            c.disc(cx - r * 0.4f, cy - r * 0.45f, r * 0.2f, {1, 1, 1}, 0.8f);
            break;
        case 3:  // a cow with spots and ears
            c.ellipse(cx - r * 0.95f, cy - r * 0.6f, r * 0.35f, r * 0.2f, body);
            c.ellipse(cx + r * 0.95f, cy - r * 0.6f, r * 0.35f, r * 0.2f, body);
            c.disc(cx, cy, r, body);
            c.disc(cx + r * 0.45f, cy - r * 0.55f, r * 0.25f, {0.2f, 0.15f, 0.15f}, 0.8f);
            c.ellipse(cx, cy + r * 0.55f, r * 0.5f, r * 0.3f, {1, 0.75f, 0.8f});
            break;
        default:  // a puppy with floppy ears and a helmet glow
            c.ellipse(cx - r * 0.9f, cy + r * 0.1f, r * 0.3f, r * 0.6f, mix(body, {0, 0, 0}, 0.3f));
            c.ellipse(cx + r * 0.9f, cy + r * 0.1f, r * 0.3f, r * 0.6f, mix(body, {0, 0, 0}, 0.3f));
            c.disc(cx, cy, r, body);
            c.disc(cx, cy + r * 0.3f, r * 0.15f, {0.15f, 0.1f, 0.1f});
            break;
    }
    // The face comes last for every kind, so that no body or marking covers it.
    c.face(cx, cy, r);
}

pl::Picture banner(const Promo& p) {
    Canvas c(1080, 160);
    c.gradient(p.top, p.bottom);
    for (int i = 0; i < 9; ++i)
        c.disc(130.0f + i * 115.0f, 30.0f + (i % 3) * 45.0f, 10 + (i % 4) * 5.0f, {1, 1, 1}, 0.25f);
    c.roundRect(20, 14, 152, 146, 30, {1, 1, 1}, 0.95f);
    creature(c, p.kind, 86, 82, 44, p.creature);
    // The text sizes are fixed here, so length is limited. Between the centre at 560 and the
    // button at 880 there are 320 pixels, which allows about 15 characters for the title (42
    // pixels each) and 33 for the line (19.2 each).
    c.text(p.title, 560, 62, 7, {1, 1, 1});
    c.text(p.line, 560, 122, 3.2f, {1, 1, 0.85f});
    // The radius is half the button's height of 76, which makes its ends full half circles.
    c.roundRect(880, 42, 1060, 118, 38, p.accent);
    c.text("PLAY", 970, 80, 5, {1, 1, 1});
    return c.picture();
}

pl::Picture interstitial(const Promo& p) {
    Canvas c(1080, 1920);
    c.gradient(p.top, p.bottom);
    // The multiplications and remainders scatter the stars in a fixed pattern, the same on every
    // run, with x from 80 to 1019 and y from 90 to 789.
    for (int i = 0; i < 14; ++i)
        c.star(80.0f + (i * 173) % 940, 90.0f + (i * 311) % 700, 22.0f + (i % 3) * 10,
               {1, 1, 0.6f});
    // The centre lies below the picture, so only the cap from y = 1400 down is visible. It is
    // drawn before the creatures to stay behind them.
    c.disc(540, 2300, 900, mix(p.bottom, {1, 1, 1}, 0.25f));  // a hill
    // Shrinks long titles to about 1000 of the 1080 pixels. "HAPPY FARM" has 10 characters, so its
    // scale is 1000 / 60, about 16.7; titles of up to 7 characters get the cap of 22.
    c.text(p.title, 540, 330, std::min(22.0f, 1000.0f / (6.0f * p.title.size())), {1, 1, 1});
    creature(c, p.kind, 540, 900, 300, p.creature);
    creature(c, p.kind, 230, 1330, 110, mix(p.creature, p.accent, 0.4f));
    creature(c, p.kind, 850, 1300, 130, mix(p.creature, {1, 1, 1}, 0.3f));
    c.text(p.line, 540, 1540, std::min(9.0f, 1000.0f / (6.0f * p.line.size())), {1, 1, 0.9f});
    c.roundRect(290, 1660, 790, 1820, 80, p.accent);
    c.text("PLAY FREE", 540, 1740, 8, {1, 1, 1});
    return c.picture();
}

// Replaces an existing file but does not create the folder. If the file cannot be opened, the
// stream is already in a failed state, the write does nothing and the result is false.
bool write(const std::string& path, const pl::Picture& pic) {
    pl::PngOptions options;
    options.level = 9;
    options.threads = 1;
    const std::vector<std::uint8_t> png = pl::encodePng(pic, options);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellora_ad_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Promo banners[] = {
        {"banner_ocean_pals.png",
         "OCEAN PALS",
         "SWIM WITH FRIENDLY FISH",
         {0.1f, 0.6f, 0.95f},
         {0.0f, 0.35f, 0.75f},
         {1.0f, 0.45f, 0.2f},
         {1.0f, 0.6f, 0.15f},
         0},
        {"banner_dino_dash.png",
         "DINO DASH",
         "RUN JUMP AND ROAR",
         {0.45f, 0.85f, 0.3f},
         {0.15f, 0.55f, 0.2f},
         {0.95f, 0.3f, 0.45f},
         {0.55f, 0.8f, 0.35f},
         1},
        {"banner_bubble_pop.png",
         "BUBBLE POP",
         "POP ALL THE BUBBLES",
         {0.85f, 0.45f, 0.95f},
         {0.5f, 0.2f, 0.8f},
         {0.1f, 0.75f, 0.65f},
         {0.45f, 0.85f, 1.0f},
         2},
    };
    const Promo gecis[] = {
        {"gecis_happy_farm.png",
         "HAPPY FARM",
         "FEED THE ANIMALS",
         {0.45f, 0.8f, 1.0f},
         {0.35f, 0.8f, 0.35f},
         {0.95f, 0.4f, 0.2f},
         {0.98f, 0.98f, 0.95f},
         3},
        {"gecis_space_pups.png",
         "SPACE PUPS",
         "FLY TO THE STARS",
         {0.1f, 0.1f, 0.35f},
         {0.45f, 0.2f, 0.6f},
         {1.0f, 0.6f, 0.1f},
         {0.85f, 0.65f, 0.4f},
         4},
    };
    bool ok = true;
    for (const Promo& p : banners)
        ok = write(dir + "/" + p.file, banner(p)) && ok;
    for (const Promo& p : gecis)
        ok = write(dir + "/" + p.file, interstitial(p)) && ok;
    if (!ok) std::fprintf(stderr, "pellora_ad_pictures: could not write every picture\n");
    // Exit status 1 means a picture failed, as distinct from 2 for wrong arguments.
    return ok ? 0 : 1;
}
