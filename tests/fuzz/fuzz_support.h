// What the fuzz targets share: the real SDL layer started once on SDL's dummy
// drivers, in a scratch working directory, and inputs handed over as files,
// since every load of the game reads a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Once per process, from LLVMFuzzerInitialize: the scratch directory with GRP/
// and sound/ in it becomes the working directory, and the layer starts.
void StartLayerOnce();

// Writes head followed by the input as the file at host path `name`.
void WriteInput(const char* name, const std::string& head, const uint8_t* data, size_t size);

// Aborts (a finding) unless the file at `name` holds exactly head + the input.
void ExpectFileHolds(const char* name, const std::string& head, const uint8_t* data, size_t size,
                     const char* after);

// A finding: prints why and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Finding(const char* what, const char* detail);
