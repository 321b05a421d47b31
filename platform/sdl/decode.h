// Image decoding shared by the layer's loader and the asset tests.
#pragma once

#include <SDL2/SDL.h>

// Called by LoadImageToHandle and by tests that check generated pictures.
// By content: BMP, PNG, JPEG, TGA; nullptr on failure; caller frees.
// The surface is always SDL_PIXELFORMAT_ARGB8888.
SDL_Surface* DecodeImageFile(const char* hostPath);

// The layer's decoders: JPEG bytes decoded by libjpeg to ARGB8888, nullptr on failure,
// with `declined` set when the picture's colour layout is left to SDL_image; PNG bytes by
// libpng, `opaque` set when the file has no alpha channel. Caller frees.
SDL_Surface* DecodeJpeg(const unsigned char* data, size_t size, bool& declined);
SDL_Surface* DecodePng(const unsigned char* data, size_t size, bool& opaque);

// A w x h ARGB8888 picture for a decoder that writes every pixel: SDL would clear them
// all first. nullptr when it cannot be had.
SDL_Surface* NewPicture(int w, int h);
