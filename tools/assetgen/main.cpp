// Makes every picture, sound and tune of the game.
//   assetgen RUN_DIR            writes RUN_DIR/GRP/ and RUN_DIR/sound/
//   assetgen --preview DIR      writes a contact sheet and screen mock-ups
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "audio.h"
#include "canvas.h"
#include "midi.h"
#include "pictures.h"
#include "preview.h"

namespace {

// Writes each picture as dir/name in the format its form asks for; dir must already exist.
void WritePictures(const std::vector<Picture>& pictures, const std::string& dir) {
  for (const Picture& p : pictures) {
    const std::string path = dir + "/" + p.name;
    switch (p.form) {
      case Form::Masked: WriteMaskedBmp(path, p.image); break;
      case Form::Png: WritePng(path, p.image); break;
      case Form::Jpeg: WriteJpeg(path, p.image, 92); break;
    }
  }
}

int Run(int argc, char** argv) {
  namespace fs = std::filesystem;
  // The count is checked first, so argv[1] is read just when it is there.
  const bool preview = argc == 3 && std::string(argv[1]) == "--preview";
  if (argc != 2 && !preview) {
    std::fprintf(stderr, "usage: assetgen RUN_DIR | assetgen --preview DIR\n");
    return 2;
  }
  // Both modes need the pictures. They are made before any directory, so a missing font, for one,
  // stops the run with nothing written.
  const std::vector<Picture> pictures = MakePictures();
  if (preview) {
    fs::create_directories(argv[2]);
    WritePreviews(pictures, argv[2]);
    return 0;
  }
  const std::string root = argv[1];
  fs::create_directories(root + "/GRP");
  fs::create_directories(root + "/sound");
  WritePictures(pictures, root + "/GRP");
  MakeSounds(root + "/sound");
  MakeMusic(root + "/sound");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Stays 1, the failure code, if Run throws; wrong arguments give 2.
  int rc = 1;
  try {
    rc = Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
  }
  // By now Run has returned or unwound, so its drawing surfaces are gone, as clearing Cairo's
  // static data requires.
  ReleaseFonts();
  return rc;
}
