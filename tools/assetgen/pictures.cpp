/*
 * Builds the full picture list in one pass: each add line runs a maker and stores its Image with a
 * file name and the Form chosen for it. The list keeps this order, and WritePreviews lays out its
 * contact sheet in the same order. It also looks pictures up by name, so a name used twice would
 * leave only the later picture reachable.
 */
#include "pictures.h"

std::vector<Picture> MakePictures() {
  std::vector<Picture> out;
  auto add = [&out](const char* name, Form form, Image img) { out.push_back({name, form, std::move(img)}); };
  // Title.
  add("T-01.gd", Form::Masked, MakeTitle());
  add("M-01.gd", Form::Masked, MakeMenu());
  add("G-11.gd", Form::Masked, MakeTitlePicture());
  add("G-12.gd", Form::Masked, MakeHelp());
  // Play.
  add("BG-01.gd", Form::Jpeg, MakePlayBackground(1));
  for (int i = 2; i <= 6; ++i) {
    // The joined name is a temporary that lives until the end of this statement; add copies it
    // into Picture::name before then. For i = 2 it reads BG-02.gd.
    add(("BG-0" + std::to_string(i) + ".gd").c_str(), Form::Jpeg, MakePlayBackground(i));
  }
  add("G-01b.gd", Form::Png, MakeFieldFrame());
  add("B-00.gd", Form::Masked, MakeBlocks());
  add("G-02.gd", Form::Masked, MakeScoreDigits());
  add("G-03.gd", Form::Masked, MakeLevelDigits());
  add("G-15.gd", Form::Masked, MakeBubble());
  add("G-15B.gd", Form::Masked, MakeMessages());
  add("G-16.gd", Form::Masked, MakeMascot());
  add("G-08.gd", Form::Masked, MakeIntroLetters());
  add("G-09.gd", Form::Masked, MakeIntroPicture());
  add("G-10.gd", Form::Masked, MakeStartPrompt());
  add("G-13.gd", Form::Masked, MakeAllClear());
  add("G-14.gd", Form::Masked, MakeLevelLabel());
  add("B-04.gd", Form::Masked, MakeSweepRing());
  add("G-06.gd", Form::Masked, MakeGameOver());
  add("B-03.gd", Form::Png, MakeBurst());
  // Records.
  add("P-01.gd", Form::Masked, MakeRecordsScreen());
  add("P-02.gd", Form::Masked, MakeRecordDigits());
  // Ending.
  add("E-01.gd", Form::Jpeg, MakeEndingBackground());
  add("E-02.gd", Form::Png, MakeBand());
  add("E-03.gd", Form::Masked, MakeWalker());
  add("E-04.gd", Form::Masked, MakeTrophy());
  add("E-05.gd", Form::Masked, MakeTheEnd());
  add("E-06.gd", Form::Masked, MakeThanks());
  return out;
}
