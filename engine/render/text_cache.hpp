#pragma once
// Labels as textures of one renderer: DejaVu Sans (Latin and Cyrillic) at
// the pixel size they are drawn, white, so a label's colour is a tint. A
// label's texture is made again only when its text, size, wrap width or
// alignment changes; unused ones are dropped after a while.
#include "engine/render/sdl_types.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace engine {

class Log;

enum class TextAlign { Left, Center, Right };

class TextCache {
public:
    // fontsDir holds DejaVuSans.ttf and DejaVuSans-Bold.ttf. Initialises SDL_ttf for its own life.
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontsDir, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Label {
        SDL_Texture* texture = nullptr; // none: nothing to draw (empty text or no font)
        int width = 0, height = 0;      // pixels
    };
    // wrapWidth 0: lines break only at "\n". Lines are aligned within the block.
    Label label(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);

    // Call once a frame: forgets labels, and faces of sizes, no longer drawn.
    void endFrame();
    std::size_t labelCount() const { return entries_.size(); }
    std::size_t faceCount() const { return fonts_.size(); }

    // A counter's old values are never drawn again: keep them only briefly.
    static constexpr int kKeepFrames = 120;
    static constexpr int kMaxPixelSize = 512;

private:
    TTF_Font* font(int pixelSize, bool bold);

    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int>;

    SDL_Renderer* renderer_;
    std::filesystem::path fontsDir_;
    Log& log_;
    bool ttfReady_ = false;
    bool fontFailed_[2] = {false, false}; // logged once per face
    struct Face {
        FontPtr font;
        uint64_t lastUsed = 0;
    };
    std::map<std::pair<int, bool>, Face> fonts_; // one a pixel size: a resized window leaves old ones unused
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
};

} // namespace engine
