#pragma once
// A scratch asset folder for one benchmark process: made on first use, set as
// the engine's asset root, removed at exit. `write` saves a surface as PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/media/AssetRoot.h"

class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        engine::setAssetRoot(dir_.string());
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Saves and frees the surface.
    void write(const std::string& name, SDL_Surface* s) const {
        IMG_SavePNG(s, (dir_ / name).c_str());
        SDL_FreeSurface(s);
    }

private:
    std::filesystem::path dir_;
};
