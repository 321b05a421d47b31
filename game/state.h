// All program-wide state of the game, gathered in one record so that a test
// can put the whole program back to its start with `g = GameState{}`.
// Every value is a signed 32-bit integer, 0 at program start unless noted.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// One drawable record. Field order matters: height stands before width.
struct Sprite {
  int32_t image;   // ImageHandle shown
  int32_t x;       // left edge of the plain rectangle
  int32_t y;       // top edge of the plain rectangle
  int32_t height;  // source (and plain drawn) height
  int32_t width;   // source (and plain drawn) width
  int32_t state;   // <=0 hidden, 1 opaque, 2.. opacity 255-state; also rule markers
  int32_t growW;   // added to the drawn width; non-zero grow selects the stretched form
  int32_t growH;   // added to the drawn height
  int32_t srcX;    // source left edge: frame, colour or digit of a strip
  int32_t srcY;    // source top edge
  int32_t angle;   // never set by the rules, never drawn
  int32_t spare;   // unused
};

// A full-screen record drawn at (0, 0).
struct Backdrop {
  int32_t image;
  int32_t height;
  int32_t width;
  int32_t state;  // 1 opaque with black, 2.. translucent without black, <=0 hidden
};

// Scene values.
constexpr int32_t SceneBoot = 0;
constexpr int32_t SceneTitle = 1;
constexpr int32_t ScenePlay = 2;
constexpr int32_t SceneRecords = 10;
constexpr int32_t SceneEnding = 99;

// Play phases.
constexpr int32_t PhaseIntro = 0;
constexpr int32_t PhaseSpawn = 1;
constexpr int32_t PhaseFalling = 2;
constexpr int32_t PhaseResting = 3;
constexpr int32_t PhaseRightHanging = 4;
constexpr int32_t PhaseLeftHanging = 5;
constexpr int32_t PhaseMatch = 6;
constexpr int32_t PhaseClear = 7;
constexpr int32_t PhaseLoosen = 8;
constexpr int32_t PhaseSettle = 9;
constexpr int32_t PhaseAfterLanding = 11;
constexpr int32_t PhaseCheck = 100;
constexpr int32_t PhaseGameOver = 200;

// Block states beside 0 (free) and 1 (in play).
constexpr int32_t BlockMatched = 2;   // phases 6-7; in phases 8-9 the same value means falling
constexpr int32_t BlockClearing = 100;

// Block colours as srcX (colour index x 50).
constexpr int32_t junkColour = 150;
constexpr int32_t sweepColour = 250;

// Pool sizes.
constexpr int blockRecordCount = 81;   // record 0 is the field frame
constexpr int uiRecordCount = 30;
constexpr int effectRecordCount = 81;  // effect j-1 belongs to block j
constexpr int fieldFrame = 0;          // blockSprites index

// uiSprites indices by scene.
constexpr int menuItems = 0;        // title, 0-3
constexpr int titlePicture = 4;     // title
constexpr int helpPanel = 5;        // title
constexpr int scoreDigits = 0;      // play, 0-7
constexpr int levelDigits = 8;      // play, 8-9
constexpr int nextPreview = 10;     // play, 10-13
constexpr int mascotBubble = 14;    // play
constexpr int mascotMessage = 15;   // play
constexpr int mascot = 16;          // play
constexpr int introLetters = 17;    // play, 17-21
constexpr int introPicture = 22;    // play
constexpr int startPrompt = 23;     // play
constexpr int allClearBanner = 24;  // play
constexpr int levelLabel = 25;      // play
constexpr int sweepRing = 28;       // play
constexpr int gameOverBanner = 29;  // play
constexpr int recordDigits = 0;     // records screen, 0-17
constexpr int bandTiles = 0;        // ending, 0-3
constexpr int walker = 4;           // ending
constexpr int endingPicture1 = 5;   // ending
constexpr int endingPicture2 = 6;   // ending
constexpr int endingPicture3 = 7;   // ending

struct GameState {
  // --- the frame ---
  int32_t scene;          // current scene (Scene*)
  int32_t frameMs;        // average displayed frame in ms, measured at boot
  int32_t tickScale;      // factor of the scaled frame counts; 1 at 60 Hz
  int32_t padInUse;       // joypads in use; 0 means the keyboard
  int32_t heldDirection;  // direction of the latest frame: 0 none, 1 Up, 2 Down, 3 Left, 4 Right
  int32_t holdFrames;     // frames with Left or Right taken since a frame without direction
  int32_t buttonHeld;     // 1 if an action input was held on the latest frame
  int32_t quitRequested;  // 1 once a tested image load failed; never cleared

  // --- the records drawn each frame, in drawing order ---
  Backdrop backdrop;                       // the scene background
  Backdrop nextBackdrop;                   // the fading layer of the level background change
  Sprite blockSprites[blockRecordCount];   // field frame and block pool
  Sprite uiSprites[uiRecordCount];         // meaning by scene
  Sprite effectSprites[effectRecordCount]; // clear effects

  // --- play ---
  int32_t phase;              // the play phase (Phase*)
  int32_t phaseTimer;         // frames within the phase; the walker's clock in the ending
  int32_t lockTimer;          // frames at rest before the lock or a hanging column's drop
  int32_t pieceSlots[4];      // pool records of the piece: bottom-left, bottom-right, top-left, top-right
  int32_t pieceColours[4];    // colour indices of the piece, same order
  int32_t nextColours[4];     // colours of the next piece, same order
  int32_t fallInterval;       // frames (x tickScale) between fall steps
  int32_t colourRange;        // highest colour index of a new block
  int32_t score;              // the game's score
  int32_t level = 1;          // 1 to 99
  int32_t levelProgress;      // progress toward the next level, never lowered in a game
  int32_t chain;              // clear steps so far in the landing
  int32_t stepCleared;        // blocks of the current clear step
  int32_t specialCount;       // sweep-colour blocks of the step plus the tier's add-on
  int32_t specialBonus;       // bonus points of the step
  int32_t sweepActive;        // 1 from a sweep's start to the end of that piece's landing
  int32_t mascotState;        // 0 idle, 1 rising, 2 shown, 3 sinking, -1 pending
  int32_t mascotTimer;        // frames of the current showing
  int32_t mascotTrigger;      // 1: a random message is asked for
  int32_t mascotQuiet;        // 1: the next arrival makes no sound
  int32_t backgroundSwapPending;  // 1 while a level background change counts down
  int32_t backgroundIndex;        // next entry of backgroundTable to fetch
  int32_t backgroundTable[4];     // images of the second to fifth background changes
  int32_t chainSounds[6];         // sounds of chain steps 1 to 6
  int32_t chainSoundsLoaded;      // 1 once the chain sounds were loaded (once per run)
  int32_t chainSoundPlayed;       // 1 once the current step's chain sound has played
  int32_t endingTick;             // frames since the ending's last count
  int32_t endingCount;            // counts since the ending began

  // --- the run's records ---
  int32_t gamesPlayed;         // games that have ended
  int32_t highScoreDigits[8];  // best final score, most significant first; [0] undivided
  int32_t bestLevel;           // highest level at which a game ended
  int32_t longestChain;        // most clear steps in one landing
  int32_t mostCleared;         // most blocks removed in one clear step
  int32_t allClears;           // all-clears earned
  int32_t level50Reached;      // 1 once a game of the run reached level 50
};

extern GameState g;
