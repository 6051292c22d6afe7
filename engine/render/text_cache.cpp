/*
 * Turns strings into white textures and hands the same texture back while the text, size, weight,
 * wrap width and alignment stay the same. label() finds or makes the entry, going through font()
 * for a face when a texture must be rendered. Both stamp what they touch with frame_, and
 * endFrame() advances that counter and drops whatever has gone unstamped too long.
 */
#include "engine/render/text_cache.hpp"

#include "engine/services/log.hpp"

#include <algorithm>

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontsDir, Log& log)
    : renderer_(renderer), fontsDir_(std::move(fontsDir)), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.errorf("Text cannot be drawn: the font library did not start ({})", TTF_GetError());
}

// Fonts must be closed while the library still runs, and members are destroyed only after this
// body, so the maps are emptied here first.
TextCache::~TextCache() {
    entries_.clear();
    fonts_.clear();
    if (ttfReady_) TTF_Quit(); // counted: other users keep it running
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto it = fonts_.find({pixelSize, bold});
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    // One failure marks the whole weight, so no new size of it is tried, while sizes already open
    // are still found above.
    if (!ttfReady_ || fontFailed_[bold]) return nullptr;
    const std::filesystem::path file = fontsDir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    FontPtr f(TTF_OpenFont(file.string().c_str(), pixelSize));
    if (!f) {
        fontFailed_[bold] = true;
        log_.errorf("Font '{}' cannot be opened ({}); labels in it are not drawn", file.string(), TTF_GetError());
        return nullptr;
    }
    return fonts_.emplace(std::pair{pixelSize, bold}, Face{std::move(f), frame_}).first->second.font.get();
}

TextCache::Label TextCache::label(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return {};
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    Entry& e = entries_[Key{text, pixelSize, bold, wrapWidth, static_cast<int>(align)}];
    e.lastUsed = frame_;
    // A cached texture skips font(), so without this stamp its face would age out while its labels
    // are on screen.
    if (auto face = fonts_.find({pixelSize, bold}); face != fonts_.end()) face->second.lastUsed = frame_; // still in use
    if (!e.texture) {
        TTF_Font* f = font(pixelSize, bold);
        if (!f) return {};
        // Alignment is a setting of the face, which labels of one size share, so it is set before
        // each render.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        const SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth)));
        if (s) e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
        if (!e.texture) return {}; // only whitespace, or out of memory: nothing to show
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.width = s->w;
        e.height = s->h;
    }
    return {e.texture.get(), e.width, e.height};
}

void TextCache::endFrame() {
    ++frame_;
    // With kKeepFrames at 120, an entry last used in frame 10 survives at frame 130 and goes at
    // 131.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? entries_.erase(it) : std::next(it);
    for (auto it = fonts_.begin(); it != fonts_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? fonts_.erase(it) : std::next(it);
}

} // namespace engine
