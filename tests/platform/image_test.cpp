// Image files are told apart by their content, never by their names.
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <jpeglib.h>  // after <cstdio>

#include "layer_fixture.h"
#include "platform/sdl/decode.h"

namespace {

// 32 x 32 in four 16 x 16 quadrants, large enough for JPEG to keep flat colours flat.
constexpr Pixel QUADRANTS[] = {RED, GREEN, BLUE, WHITE};
// Valid for x and y from 0 to 31: (24, 8) gives index 0 * 2 + 1, green, and (8, 24) gives 1 * 2 +
// 0, blue.
Pixel Quadrant(int x, int y) { return QUADRANTS[(y / 16) * 2 + x / 16]; }

// Copies the raw bytes in binary mode; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(name, std::ios::binary).rdbuf();
  return bytes.str();
}

// An uncompressed true-colour TGA, written byte by byte; bottom-up unless topDown.
std::string Tga(int bitsPerPixel, bool topDown) {
  std::string out(18, '\0');
  // Type 2 is uncompressed true colour. Bytes 12 and 14 are the low halves of the little-endian
  // width and height, and 32 fits in them.
  out[2] = 2;
  out[12] = 32, out[14] = 32;
  out[16] = static_cast<char>(bitsPerPixel);
  // Bit 0x20 puts the first row at the top; the low bits give the number of alpha bits, 8 for
  // 32-bit pixels.
  out[17] = static_cast<char>((topDown ? 0x20 : 0) | (bitsPerPixel == 32 ? 8 : 0));
  for (int row = 0; row < 32; ++row) {
    // Bottom-up files store the last picture row first, so row 0 of the file is y 31.
    const int y = topDown ? row : 31 - row;
    for (int x = 0; x < 32; ++x) {
      const Pixel p = Quadrant(x, y);
      // TGA stores blue, green, red, then alpha where there is one.
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>((p >> 8) & 0xFF);
      out += static_cast<char>((p >> 16) & 0xFF);
      if (bitsPerPixel == 32) out += static_cast<char>(0xFF);
    }
  }
  return out;
}

// Writes the quadrant picture in one format under a name that suggests another.
void WritePicture(const std::string& format, const std::string& name, const ScratchDir& dir) {
  // The surface is freed on the shared way out below; a format string not listed here writes no
  // file.
  SDL_Surface* s = MakePicture(32, 32, Quadrant);
  if (format == "bmp24") {
    // Converting to RGB24 drops the alpha channel, so the saved bitmap has 24 bits per pixel.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_SaveBMP(rgb, name.c_str());
    SDL_FreeSurface(rgb);
  } else if (format == "bmp32") {
    SDL_SaveBMP(s, name.c_str());
  } else if (format == "png") {
    IMG_SavePNG(s, name.c_str());
  } else if (format == "jpeg") {
    IMG_SaveJPG(s, name.c_str(), 95);
  } else if (format == "tga24") {
    dir.Write(name, Tga(24, false));
  } else if (format == "tga32") {
    dir.Write(name, Tga(32, true));
  }
  SDL_FreeSurface(s);
}

// A progressive JPEG of the quadrants (grey, colour or CMYK as `components` says),
// with its last scan repeated `repeats` more times: libjpeg warns and decodes each
// repeat over the whole picture again.
std::string ProgressiveJpeg(int components, int repeats) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller,
  // hence the free below once the bytes are copied into a string.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = info.image_height = 32;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  // Must come after the defaults are set and before compression starts, because it replaces the
  // default scan script.
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(32 * components));
  while (info.next_scanline < 32) {
    for (int x = 0; x < 32; ++x) {
      const Pixel p = Quadrant(x, static_cast<int>(info.next_scanline));
      // The modulo gives the fourth CMYK component the low byte again instead of reaching into
      // alpha. Channel order does not matter here, as the test looks at size and success, not
      // colours.
      for (int c = 0; c < components; ++c) row[static_cast<size_t>(x * components + c)] = static_cast<JSAMPLE>(p >> (8 * (c % 3)));
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string file(reinterpret_cast<char*>(memory), size);
  jpeg_destroy_compress(&info);
  std::free(memory);
  // FF DA opens a scan, and coded data never contains that pair because a data byte FF is followed
  // by 00. The last match up to the two-byte end marker is therefore one complete scan that can be
  // repeated.
  const size_t lastScan = file.rfind("\xFF\xDA"), end = file.size() - 2;  // before the closing marker
  const std::string scan = file.substr(lastScan, end - lastScan);
  std::string out = file.substr(0, end);
  for (int i = 0; i < repeats; ++i) out += scan;
  return out + "\xFF\xD9";
}

// Counts the start-of-scan markers, stepping past both bytes of each one found.
int Scans(const std::string& jpeg) {
  int n = 0;
  for (size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++n;
  return n;
}

}  // namespace

TEST_F(LayerTest, FormatsAreToldByContent) {
  // The names carry a wrong or missing extension for their content. JPEG is lossy, so it alone is
  // allowed a difference.
  struct Case {
    const char* format;
    const char* name;
    int tolerance;
  } cases[] = {
      {"bmp24", "a.png", 0}, {"bmp32", "b.gd", 0},  {"png", "c.bmp", 0},
      {"jpeg", "d.tga", 12}, {"tga24", "e.jpg", 0}, {"tga32", "f", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    WritePicture(c.format, c.name, scratch_);

    SDL_Surface* decoded = DecodeImageFile(c.name);
    ASSERT_NE(decoded, nullptr) << SDL_GetError();
    EXPECT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(decoded->w, 32);
    EXPECT_EQ(decoded->h, 32);
    SDL_FreeSurface(decoded);

    const ImageHandle image = LoadImageToHandle(c.name);
    ASSERT_NE(image, -1);
    ClearDrawTarget();
    DrawImagePart(0, 0, 0, 0, 32, 32, image, 0, 0);
    // The quadrant centres, 8 pixels from the nearest border, where JPEG ringing at the colour
    // edges hardly reaches.
    for (const auto& [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}}) {
      EXPECT_PRED3(Near, At(x, y), Quadrant(x, y), c.tolerance) << x << "," << y << " " << Hex(At(x, y));
    }
  }
}

// Each scan costs a pass over the whole picture, so a file of endless scans would hold
// the game for minutes: more than any encoder writes is refused, by either decoder.
TEST_F(LayerTest, JpegsWithEndlessScansAreRefused) {
  for (const int components : {1, 3, 4}) {
    SCOPED_TRACE(components);
    const std::string plain = ProgressiveJpeg(components, 0);
    // Keeps the repeat counts below positive: a plain file of 10 scans would need 54 repeats to
    // reach 64 and 55 to reach 65.
    ASSERT_LT(Scans(plain), 64);
    scratch_.Write("plain.jpg", plain);
    SDL_Surface* decoded = DecodeImageFile("plain.jpg");
    ASSERT_NE(decoded, nullptr) << "a progressive JPEG as an encoder writes it";
    EXPECT_EQ(decoded->w, 32);
    SDL_FreeSurface(decoded);

    const std::string most = ProgressiveJpeg(components, 64 - Scans(plain));
    // Confirms that a repeat adds exactly one scan, so the two files sit on either side of the
    // limit: 64 is accepted and 65 refused.
    ASSERT_EQ(Scans(most), 64);
    scratch_.Write("most.jpg", most);
    decoded = DecodeImageFile("most.jpg");
    EXPECT_NE(decoded, nullptr) << "64 scans still decode";
    SDL_FreeSurface(decoded);

    scratch_.Write("endless.jpg", ProgressiveJpeg(components, 65 - Scans(plain)));
    EXPECT_EQ(DecodeImageFile("endless.jpg"), nullptr);
    EXPECT_EQ(LoadImageToHandle("endless.jpg"), -1);
  }
}

TEST_F(LayerTest, GameNamesMapOntoTheWorkingDirectory) {
  std::filesystem::create_directory("GRP");
  WritePicture("bmp24", "GRP/T-01.gd", scratch_);
  // The backslashes and the leading dot must resolve to GRP/T-01.gd, the file just written.
  EXPECT_NE(LoadImageToHandle(".\\GRP\\T-01.gd"), -1);
  EXPECT_EQ(LoadImageToHandle(".\\GRP\\T-02.gd"), -1);
  // This path names the same existing file, so the refusal is due to its being absolute and not to
  // a missing picture.
  EXPECT_EQ(LoadImageToHandle((scratch_.path() / "GRP/T-01.gd").c_str()), -1)
      << "an absolute path leaves the working directory";
}

TEST_F(LayerTest, UnreadableFilesGiveMinusOne) {
  WritePicture("bmp24", "good.bmp", scratch_);
  WritePicture("png", "good.png", scratch_);
  const std::string bmp = ReadFile("good.bmp");
  const std::string png = ReadFile("good.png");
  std::filesystem::create_directory("folder");
  struct Case {
    const char* what;
    std::string bytes;  // empty: the file is not written
  } cases[] = {
      {"a masked bitmap still masked", "  " + bmp.substr(2)},
      {"text", "no picture here, only text that goes on for a while\n"},
      {"a BMP cut short", bmp.substr(0, 60)},
      {"a PNG cut short", png.substr(0, 40)},
      {"one byte", "B"},
      {"a TGA with no pixels", [] {
         // Keeps just the 18-byte header and sets width and height to zero.
         std::string t = Tga(24, false).substr(0, 18);
         t[12] = t[14] = 0;
         return t;
       }()},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "bad" + std::to_string(n++) + ".gd";
    scratch_.Write(name, c.bytes);
    EXPECT_EQ(DecodeImageFile(name.c_str()), nullptr);
    EXPECT_EQ(LoadImageToHandle(name.c_str()), -1);
  }
  scratch_.Write("empty.gd", "");
  // The cast gives the null pointer the same type as the other names, which the braced list needs
  // to compile.
  for (const char* name : {"missing.gd", "empty.gd", "folder", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name == nullptr ? "null" : name);
    EXPECT_EQ(LoadImageToHandle(name), -1);
  }
  EXPECT_NE(LoadImageToHandle("good.bmp"), -1) << "a failed load leaves the loader working";
}

// A plain TEST without the LayerTest fixture, and it never calls InitializeSystem. The same file
// is refused as a handle yet decodes, so the refusal comes from the layer and not from the
// picture.
TEST(LayerNotStarted, LoadsNothing) {
  ScratchDir dir;
  SDL_Surface* s = MakePicture(2, 2, [](int, int) { return RED; });
  SDL_SaveBMP(s, "pic.bmp");
  SDL_FreeSurface(s);
  EXPECT_EQ(LoadImageToHandle("pic.bmp"), -1);
  SDL_Surface* decoded = DecodeImageFile("pic.bmp");  // the decoder itself needs no window
  ASSERT_NE(decoded, nullptr);
  SDL_FreeSurface(decoded);
}
