// Writes the game's icon as PNGs (DIR/hicolor/<N>x<N>/apps/pizzacab.png for the sizes a desktop
// asks for) and DIR/contact-sheet.png, every sprite the game paints side by side, for looking over
// the art after a change: pizzacab-art --out DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "frontend/art/SpritePainter.h"

namespace {

using art::Picture;
using art::Rgba;
using art::Sprite;

// Creates the missing parent directories first, because stbi_write_png only opens the file and
// does not make folders. The buffer must hold w * h * 4 bytes with no padding between rows, since
// the stride passed is w * 4. A failed write returns false, while a directory that cannot be
// created throws from create_directories.
bool WritePng(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

// The sprites the game draws, in the paints the city uses.
std::vector<Sprite> EverySprite() {
    // Indexed directly by taxi model below, so this list needs at least art::kTaxiModelCount
    // colours; raising that count means adding one here.
    const Rgba taxis[] = {{1, 0.8f, 0.08f, 1}, {1, 0.55f, 0.1f, 1}, {0.55f, 0.85f, 0.2f, 1}, {0.25f, 0.6f, 0.95f, 1}, {0.9f, 0.2f, 0.25f, 1}};
    const Rgba paints[] = {{0.8f, 0.15f, 0.15f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.92f, 0.92f, 0.94f, 1},
                           {0.2f, 0.55f, 0.35f, 1}, {0.35f, 0.36f, 0.4f, 1}, {0.1f, 0.1f, 0.12f, 1}};
    const Rgba clothes[] = {{0.85f, 0.3f, 0.55f, 1}, {0.25f, 0.45f, 0.8f, 1}};
    const Rgba skin{0.92f, 0.76f, 0.6f, 1}, leaves{0.17f, 0.42f, 0.2f, 1}, lawn{0.36f, 0.6f, 0.33f, 1}, roof{0.72f, 0.38f, 0.3f, 1};
    std::vector<Sprite> all;
    for (int i = 0; i < art::kTaxiModelCount; ++i) all.push_back({Picture::Taxi, i, taxis[i], 0, 2.0f, 4.4f});
    for (int m = 0; m < art::kCarModelCount; ++m) {
        // Two paints for each model, three places apart in the list of six, so the pair always
        // differs: model 0 gets paints 0 and 3, model 4 gets 4 and then 7 % 6 = 1.
        for (int p = 0; p < 2; ++p) all.push_back({Picture::Car, m, paints[(m + p * 3) % 6], 0, 2.0f, 4.4f});
    }
    // Runs through the poses before the walk as well as the walk frames, as kWalkFirst is where
    // the latter begin. The clothes alternate from frame to frame.
    for (int f = 0; f < art::kWalkFirst + art::kWalkFrames; ++f) all.push_back({Picture::Figure, 0, clothes[f % 2], f, 0.9f, 0.9f});
    for (int look = 0; look < art::kLookCount; ++look) all.push_back({Picture::Head, look, skin, 0, 0.45f, 0.45f});
    all.push_back({Picture::PizzaBox, 0, {0.95f, 0.9f, 0.8f, 1}, 0, 0.6f, 0.6f});
    for (int v = 0; v < art::kTreeVariants; ++v) all.push_back({Picture::Tree, v, leaves, 0, 4, 4});
    all.push_back({Picture::Cone, 0, {1, 0.5f, 0.1f, 1}, 0, 0.7f, 0.7f});
    all.push_back({Picture::Zone, art::kPersonIcon, {0.3f, 0.95f, 0.4f, 0.35f}, 0, 4.2f, 9});
    all.push_back({Picture::Zone, art::kPizzaIcon, {0.3f, 0.6f, 1, 0.35f}, 0, 4.2f, 9});
    all.push_back({Picture::Zone, art::kFlagIcon, {1, 0.85f, 0.2f, 0.4f}, 0, 7.8f, 5});
    all.push_back({Picture::AirCon, 0, roof, 0, 1.8f, 1.4f});
    all.push_back({Picture::Vent, 0, roof, 0, 0.8f, 0.8f});
    all.push_back({Picture::Skylight, 0, roof, 0, 3, 2});
    for (int v = 0; v < 2; ++v) all.push_back({Picture::Tuft, v, lawn, 0, 1.0f, 1.0f});
    for (int v = 0; v < 2; ++v) all.push_back({Picture::Flowers, v, lawn, 0, 0.9f, 0.9f});
    // The two shadows have the footprints used above for cars (2 by 4.4) and trees (4 by 4).
    all.push_back({Picture::Shadow, 0, {}, 0, 2.0f, 4.4f});
    all.push_back({Picture::Shadow, 1, {}, 0, 4, 4});
    return all;
}

// Every sprite as large as its cell holds, in a grid, over the asphalt's grey.
bool WriteContactSheet(const std::filesystem::path& file) {
    constexpr int kCell = 300, kColumns = 8;
    std::vector<Sprite> sprites = EverySprite();
    // Rounds up so that a partly filled last row still gets its space: 17 sprites need (17 + 7) /
    // 8 = 3 rows.
    int rows = static_cast<int>((sprites.size() + kColumns - 1) / kColumns);
    int w = kCell * kColumns, h = kCell * rows;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 59, sheet[i + 1] = 61, sheet[i + 2] = 69, sheet[i + 3] = 255;
    }
    for (std::size_t n = 0; n < sprites.size(); ++n) {
        const Sprite& s = sprites[n];
        // Scales the longer side, widened by the picture's extent, to 290 pixels, leaving about 5
        // on each side of the cell. The copy below does no clipping, so the canvas has to fit its
        // cell.
        float ppm = (kCell - 10) / (std::max(s.sizeX, s.sizeY) * art::Extent(s.picture));
        art::Canvas c = art::Paint(s, ppm);
        std::vector<std::uint8_t> px = c.Pixels();
        // Column and row come from n, and half the spare space centres the picture: sprite 10
        // lands in column 2, row 1, so its cell starts at x 600, y 300.
        int ox = static_cast<int>(n % kColumns) * kCell + (kCell - c.width()) / 2;
        int oy = static_cast<int>(n / kColumns) * kCell + (kCell - c.height()) / 2;
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                const std::uint8_t* src = &px[static_cast<std::size_t>((y * c.width() + x) * 4)];
                std::uint8_t* dst = &sheet[static_cast<std::size_t>(((oy + y) * w + ox + x) * 4)];
                float a = src[3] / 255.0f;
                // Blends by the source's alpha and leaves the sheet's own alpha at 255. The 0.5
                // makes the cast round to nearest: 200 at alpha 128 over 59 gives about 129.8,
                // stored as 130.
                for (int k = 0; k < 3; ++k) dst[k] = static_cast<std::uint8_t>(src[k] * a + dst[k] * (1 - a) + 0.5f);
            }
        }
    }
    return WritePng(file, w, h, sheet);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    // Stops one short of the end so that argv[i + 1] is a real argument. A trailing --out without
    // a value therefore leaves the path empty and leads to the usage text.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: pizzacab-art --out DIR\n");
        return 2;
    }
    // The first icon that fails ends the run with code 1, leaving the smaller sizes already
    // written in place; code 2 is kept for wrong usage.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        art::Canvas icon = art::PaintIcon(size);
        std::string n = std::to_string(size);
        if (!WritePng(out / "hicolor" / (n + "x" + n) / "apps" / "pizzacab.png", size, size, icon.Pixels())) {
            std::fprintf(stderr, "pizzacab-art: cannot write the %s px icon under %s\n", n.c_str(), out.string().c_str());
            return 1;
        }
    }
    if (!WriteContactSheet(out / "contact-sheet.png")) {
        std::fprintf(stderr, "pizzacab-art: cannot write the contact sheet under %s\n", out.string().c_str());
        return 1;
    }
    std::printf("pizzacab-art: icons and contact sheet written under %s\n", out.string().c_str());
    return 0;
}
