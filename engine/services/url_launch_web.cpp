// A page's launch: the address opens in a new tab, with no hold on this page
// (noopener). The browser owns the tab from there; nothing is left to collect.
#include "engine/services/url_opener.hpp"

#include "engine/services/log.hpp"

#include <emscripten.h>

// 1 when the browser took the address. A blocked pop-up still counts: with
// noopener the browser never says whether a tab opened.
EM_JS(int, hadal_open_in_new_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        console.error("Hadal: could not open a new tab: " + e);
        return 0;
    }
});

namespace engine {

struct UrlOpener::Children {};

void UrlOpener::ChildrenDeleter::operator()(Children* c) const { delete c; }

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
    const std::string url = argv.size() > 1 ? argv[1] : std::string();
    if (hadal_open_in_new_tab(url.c_str()) != 0) return true;
    log_->warningf("Cannot open '{}' in a new tab (the page's console says why).", url);
    return false;
}

void UrlOpener::pollChildren() {}

size_t UrlOpener::runningChildren() const { return 0; }

} // namespace engine
