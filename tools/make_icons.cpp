// Writes the program's two icon files from their pixel tables:
//   make_icons OUTPUT_FOLDER   ->  OUTPUT_FOLDER/tray.ico, OUTPUT_FOLDER/morvane.ico
// tray.ico: the 16 x 16, 16-colour tray picture of resources/tray_icon.h.
// morvane.ico: the 32 x 32, 256-colour program icon drawn below: a grey bevelled panel holding a
// horizontal blue tube that shades from light to dark towards the right, with a small slider below.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resources/tray_icon.h"

using morvane::icons::Colour;
using morvane::icons::IconPicture;

namespace {

// A 32-bit canvas turned into a paletted picture: colours get palette slots in order of first use.
class Canvas {
public:
    Canvas(int32_t width, int32_t height)
        : width_(width),
          height_(height),
          pixels_(static_cast<size_t>(width) * height),
          opaque_(pixels_.size(), false) {}

    void Set(int32_t x, int32_t y, Colour colour) {
        const size_t at = static_cast<size_t>(y) * width_ + x;
        pixels_[at] = colour;
        opaque_[at] = true;
    }

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, Colour colour) {
        for (int32_t y = top; y <= bottom; ++y) {
            for (int32_t x = left; x <= right; ++x) Set(x, y, colour);
        }
    }

    // A frame one pixel wide: `light` along the top and left, `dark` along the bottom and right.
    void Bevel(int32_t left, int32_t top, int32_t right, int32_t bottom, Colour light,
               Colour dark) {
        Fill(left, top, right, top, light);
        Fill(left, top, left, bottom, light);
        Fill(left, bottom, right, bottom, dark);
        Fill(right, top, right, bottom, dark);
    }

    IconPicture ToPicture() const {
        IconPicture picture;
        picture.width = width_;
        picture.height = height_;
        picture.bitsPerPixel = 8;
        picture.palette.push_back(Colour{0, 0, 0});
        for (size_t i = 0; i < pixels_.size(); ++i) {
            uint8_t index = 0;
            if (opaque_[i]) {
                auto found = std::find(picture.palette.begin(), picture.palette.end(), pixels_[i]);
                if (found == picture.palette.end()) {
                    if (picture.palette.size() == 256) throw std::runtime_error("too many colours");
                    found = picture.palette.insert(picture.palette.end(), pixels_[i]);
                }
                index = static_cast<uint8_t>(found - picture.palette.begin());
            }
            picture.indices.push_back(index);
            picture.transparent.push_back(!opaque_[i]);
        }
        picture.palette.resize(256, Colour{0, 0, 0});
        return picture;
    }

private:
    int32_t width_;
    int32_t height_;
    std::vector<Colour> pixels_;
    std::vector<bool> opaque_;
};

uint8_t Mix(uint8_t from, uint8_t to, double t) {
    return static_cast<uint8_t>(std::clamp(from + (to - from) * t + 0.5, 0.0, 255.0));
}

Colour Mix(Colour from, Colour to, double t) {
    return Colour{Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t)};
}

IconPicture MainIconPicture() {
    const Colour white{255, 255, 255};
    const Colour light{224, 224, 224};
    const Colour silver{192, 192, 192};
    const Colour grey{128, 128, 128};
    const Colour dark{64, 64, 64};
    const Colour black{0, 0, 0};

    Canvas canvas(32, 32);
    // The panel, raised, on rows 4 to 27.
    canvas.Fill(0, 4, 31, 27, silver);
    canvas.Bevel(0, 4, 31, 27, white, dark);
    canvas.Bevel(1, 5, 30, 26, light, grey);

    // The tube in a sunken groove; light at the left, dark at the right, rounded by a highlight
    // near its top and a shadow along its bottom.
    canvas.Bevel(3, 7, 28, 16, grey, white);
    const Colour tubeLeft{150, 200, 255};
    const Colour tubeRight{0, 0, 110};
    const double rowShade[8] = {0.55, 0.3, 0.1, 0.0, -0.1, -0.22, -0.36, -0.5};
    for (int32_t x = 4; x <= 27; ++x) {
        const Colour base = Mix(tubeLeft, tubeRight, (x - 4) / 23.0);
        for (int32_t row = 0; row < 8; ++row) {
            const double shade = rowShade[row];
            canvas.Set(x, 8 + row, shade >= 0 ? Mix(base, white, shade) : Mix(base, black, -shade));
        }
    }

    // The slider: a sunken track and a raised thumb across it.
    canvas.Fill(4, 21, 27, 21, grey);
    canvas.Fill(4, 22, 27, 22, white);
    canvas.Fill(14, 18, 18, 25, silver);
    canvas.Bevel(14, 18, 18, 25, white, dark);
    canvas.Fill(15, 24, 17, 24, grey);
    canvas.Fill(17, 19, 17, 24, grey);
    return canvas.ToPicture();
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_icons: cannot write " << path << "\n";
        return false;
    }
    std::cout << path << ": " << bytes.size() << " bytes\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok =
        Write(folder + "/tray.ico",
              morvane::icons::EncodeIconFile(morvane::icons::TrayIconPicture())) &&
        Write(folder + "/morvane.ico", morvane::icons::EncodeIconFile(MainIconPicture()));
    return ok ? 0 : 1;
}
