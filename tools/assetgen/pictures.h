// Every picture of the game, made in memory.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

enum class Form { Masked, Png, Jpeg };

struct Picture {
  std::string name;  // the file name in GRP/
  Form form;
  Image image;
};

std::vector<Picture> MakePictures();

// The makers, grouped by the file that draws them.
// sprites.cpp: blocks, digits and text pictures
Image MakeBlocks();
Image MakeScoreDigits();
Image MakeLevelDigits();
Image MakeRecordDigits();
Image MakeMenu();
Image MakeHelp();
Image MakeStartPrompt();
Image MakeIntroLetters();
Image MakeAllClear();
Image MakeLevelLabel();
Image MakeGameOver();
Image MakeBubble();
Image MakeMessages();
Image MakeThanks();
// figures.cpp: the mascot's pictures, effects and the ending's pictures
Image MakeTitlePicture();
Image MakeMascot();
Image MakeIntroPicture();
Image MakeWalker();
Image MakeTrophy();
Image MakeTheEnd();
Image MakeBurst();
Image MakeSweepRing();
Image MakeBand();
// scenes.cpp: full-screen pictures
Image MakeTitle();
Image MakePlayBackground(int index);  // 1..6
Image MakeFieldFrame();
Image MakeRecordsScreen();
Image MakeEndingBackground();

