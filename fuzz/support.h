// What the fuzz targets share: scratch folders, input bytes written as
// files, and engines on the shipped and fixture assets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace qvfuzz {

// An empty folder of this process under the scratch root ($QV_FUZZ_SCRATCH,
// else the system's temporary folder); made empty again on every call.
std::string Scratch(const std::string& name);

// Writes the bytes as a file, making its folders.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
void WriteFile(const std::string& path, const std::string& text);

// Options of a fresh engine on these asset roots and data folder.
eng::EngineOptions Options(std::vector<std::string> roots, const std::string& data_dir);

// The roots a game on the fixture level reads: the fixture's, then the shipped ones.
std::vector<std::string> GameRoots();

// The game's modules with the fixture level in place of the game's levels.
void RegisterGame(eng::Engine& e);

}  // namespace qvfuzz
