// Draws the program's art and writes it into a folder:
//   qarvel_logo.jpg  the service's logo, 120 x 34, baseline JFIF 1.02, YCbCr
//                    with no subsampling, 8 bits per sample;
//   qarvel.ico       the icon at 32, 16, 24, 48 and 256 pixels, in that order
//                    (the 32 x 32 one first, for readers that take the first
//                    image): each at 32 bits per pixel with its 1-bit mask,
//                    the 256 one as PNG, as Windows Vista and later read it;
//   icons/NxN/qarvel.png
//                    the same icon for the desktop's icon theme, at 16, 24,
//                    32, 48, 64, 128 and 256 pixels.
// Every size is drawn from the one drawing of the icon, scaled.
// Usage: make_art OUTPUT_FOLDER
// The files in res/ were made by this program; the build checks that it still
// makes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void Set(int x, int y, Rgba colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) At(x, y) = colour;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

constexpr Rgba kPaper{244, 248, 238, 255};
constexpr Rgba kMossDark{46, 94, 42, 255};
constexpr Rgba kMossLight{120, 170, 70, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

Rgba Mix(Rgba a, Rgba b, double t) {
  auto mix = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// A disc shaded from light at the top left to dark at the bottom right, with
// three pale "moss" bumps along its lower edge.
void DrawMossDisc(Canvas& canvas, double cx, double cy, double radius) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      const double t = std::clamp((dx + dy) / (2.8 * radius) + 0.5, 0.0, 1.0);
      canvas.Set(x, y, Mix(kMossLight, kMossDark, t));
    }
  }
  for (int bump = -1; bump <= 1; ++bump) {
    const double bx = cx + bump * radius * 0.45;
    const double by = cy + radius * 0.35;
    const double br = radius * 0.22;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        const double dx = x + 0.5 - bx;
        const double dy = y + 0.5 - by;
        if (dx * dx + dy * dy <= br * br) canvas.Set(x, y, Mix(kWhite, kMossLight, 0.35));
      }
    }
  }
}

// 5 x 8 glyphs, baseline under row 6; row 7 holds descenders.
struct Glyph {
  char letter;
  const char* rows[8];
};
constexpr Glyph kGlyphs[] = {
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001", "00000"}},
    {'o', {"00000", "00000", "01110", "10001", "10001", "10001", "01110", "00000"}},
    {'s', {"00000", "00000", "01111", "10000", "01110", "00001", "11110", "00000"}},
    {'b', {"10000", "10000", "10110", "11001", "10001", "10001", "11110", "00000"}},
    {'a', {"00000", "00000", "01110", "00001", "01111", "10001", "01111", "00000"}},
    {'y', {"00000", "00000", "10001", "10001", "10001", "01111", "00001", "01110"}},
};

void DrawText(Canvas& canvas, const std::string& text, int left, int top, int scale, Rgba colour) {
  int x = left;
  for (char letter : text) {
    for (const Glyph& glyph : kGlyphs) {
      if (glyph.letter != letter) continue;
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 5; ++column) {
          if (glyph.rows[row][column] != '1') continue;
          for (int sy = 0; sy < scale; ++sy) {
            for (int sx = 0; sx < scale; ++sx) {
              canvas.Set(x + column * scale + sx, top + row * scale + sy, colour);
            }
          }
        }
      }
    }
    x += 6 * scale;
  }
}

Canvas DrawLogo() {
  Canvas logo(120, 34, kPaper);
  DrawMossDisc(logo, 17, 17, 15);
  DrawText(logo, "Mossbay", 36, 9, 2, kMossDark);
  return logo;
}

// A white rectangle given in the 32-pixel design, at `scale`.
void FillDesigned(Canvas& canvas, double scale, int left, int top, int right, int bottom) {
  auto at = [scale](int design) { return static_cast<int>(std::lround(design * scale)); };
  for (int y = at(top); y < at(bottom); ++y) {
    for (int x = at(left); x < at(right); ++x) canvas.Set(x, y, kWhite);
  }
}

// The icon, designed at 32 x 32, drawn `size` pixels square.
Canvas DrawIcon(int size) {
  const double scale = size / 32.0;
  Canvas icon(size, size, kClear);
  DrawMossDisc(icon, 16 * scale, 16 * scale, 15 * scale);
  // Two white "parts" split from one: the tool's purpose.
  FillDesigned(icon, scale, 9, 8, 23, 14);
  FillDesigned(icon, scale, 9, 16, 15, 22);
  FillDesigned(icon, scale, 17, 16, 23, 22);
  return icon;
}

constexpr int kIcoSizes[] = {32, 16, 24, 48, 256};
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool WriteJpeg(const Canvas& canvas, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = canvas.Width();
  cinfo.image_height = canvas.Height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 92, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 2;
  cinfo.density_unit = 0;  // aspect ratio only: square pixels
  cinfo.X_density = 1;
  cinfo.Y_density = 1;
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(canvas.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < canvas.Width(); ++x) {
      row[x * 3] = canvas.At(x, y).r;
      row[x * 3 + 1] = canvas.At(x, y).g;
      row[x * 3 + 2] = canvas.At(x, y).b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One image of an icon file: a BITMAPINFOHEADER whose height counts the
// colour and the mask rows, the colour rows bottom-up (BGRA), the 1-bit mask.
std::string BitmapImage(const Canvas& icon) {
  const int w = icon.Width();
  const int h = icon.Height();
  const std::uint32_t mask_row = ((w + 31) / 32) * 4;
  std::string image;
  PutLe(image, 40, 4);
  PutLe(image, w, 4);
  PutLe(image, h * 2, 4);
  PutLe(image, 1, 2);
  PutLe(image, 32, 2);
  PutLe(image, 0, 4);  // uncompressed
  PutLe(image, w * h * 4 + mask_row * h, 4);
  PutLe(image, 0, 4);
  PutLe(image, 0, 4);
  PutLe(image, 0, 4);
  PutLe(image, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = icon.At(x, y);
      image.push_back(static_cast<char>(p.b));
      image.push_back(static_cast<char>(p.g));
      image.push_back(static_cast<char>(p.r));
      image.push_back(static_cast<char>(p.a));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(mask_row, '\0');
    for (int x = 0; x < w; ++x) {
      if (icon.At(x, y).a == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    image += row;
  }
  return image;
}

std::string PngBytes(const Canvas& icon);

// The icon file: a 6-byte header, a 16-byte entry per image, the images.
// An image of 256 pixels is stored as PNG; its entry gives 0 for the size.
std::string IcoBytes() {
  std::vector<std::string> images;
  for (int size : kIcoSizes) {
    const Canvas icon = DrawIcon(size);
    images.push_back(size == 256 ? PngBytes(icon) : BitmapImage(icon));
  }
  std::string ico;
  PutLe(ico, 0, 2);  // reserved
  PutLe(ico, 1, 2);  // type: icon
  PutLe(ico, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = kIcoSizes[i];
    ico.push_back(static_cast<char>(size == 256 ? 0 : size));
    ico.push_back(static_cast<char>(size == 256 ? 0 : size));
    ico.push_back(0);  // no palette
    ico.push_back(0);
    PutLe(ico, 1, 2);   // planes
    PutLe(ico, 32, 2);  // bits per pixel
    PutLe(ico, static_cast<std::uint32_t>(images[i].size()), 4);
    PutLe(ico, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) ico += image;
  return ico;
}

// The icon as an RGBA PNG, written by libpng; empty when it cannot be.
std::string PngBytes(const Canvas& icon) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) {
      const Rgba& p = icon.At(x, y);
      pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
    }
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(icon.Width());
  image.height = static_cast<png_uint_32>(icon.Height());
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  std::string bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
      bytes.clear();
  }
  png_image_free(&image);
  return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_art OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = WriteJpeg(DrawLogo(), folder + "/qarvel_logo.jpg") &&
            WriteFile(folder + "/qarvel.ico", IcoBytes());
  for (int size : kThemeSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = PngBytes(DrawIcon(size));
    std::filesystem::create_directories(folder + "/icons/" + name);
    ok = ok && !png.empty() && WriteFile(folder + "/icons/" + name + "/qarvel.png", png);
  }
  if (!ok) std::fprintf(stderr, "make_art: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
