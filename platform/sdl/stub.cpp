// Placeholder until the SDL layer lands.
#include "platform/platform.h"
// Answers each call here with a fixed value and does no work: setters, drawing calls and queries
// give 0, while start-up, message pumping, loading and playing give -1, so a caller that heeds
// InitializeSystem stops before its first frame.
int EnableLogFile(int) { return 0; }
int SetWindowCaption(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
int InitializeSystem() { return -1; }
int TerminateSystem() { return 0; }
int PumpWindowMessages() { return -1; }
int SelectDrawTarget(int) { return 0; }
int ClearDrawTarget() { return 0; }
int DrawImagePart(int, int, int, int, int, int, ImageHandle, int, int) { return 0; }
int DrawImageStretched(int, int, int, int, ImageHandle, int) { return 0; }
int SetBlendMode(int, int) { return 0; }
int PresentBackBuffer() { return 0; }
ImageHandle LoadImageToHandle(const char*) { return -1; }
int DeleteAllImages(int) { return 0; }
SoundHandle LoadSoundToHandle(const char*) { return -1; }
int PlaySoundHandle(SoundHandle, int, int) { return -1; }
int PlaySoundFromFile(const char*, int) { return -1; }
int PlayMusicFile(const char*, int) { return -1; }
int StopMusicFile() { return 0; }
int IsKeyDown(int) { return 0; }
int CountJoypads() { return 0; }
int ReadPadButtons(int) { return 0; }
// The clock stands at 0, so a loop that waits for time to pass would never end.
int GetMillisecondCount(int) { return 0; }
int GetRandomUpTo(int) { return 0; }
