/*
 * Reads just enough of an SVG's text to tell its root element's size, viewBox, aspect rule and
 * attributes, and where its body lies, without parsing the body. readSvgRoot skips the prolog,
 * scans the start tag into a list of raw attributes, then hands the four that size the picture to
 * their own readers. The first thing refused ends the reading and leaves its reason in
 * root.problem, and naturalSize then gives nothing. Parsing works on views into the caller's text,
 * while the attributes are copied out as strings.
 */
#include "engine/render/svg_root.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && isSpace(t[i])) ++i;
    return i;
}

// Past the prolog: byte-order mark, XML declaration, processing instructions, comments and a
// doctype (whose internal subset may hold '>'). npos when one of them never ends.
std::size_t skipProlog(std::string_view t) {
    std::size_t i = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (;;) {
        i = skipSpace(t, i);
        const std::string_view rest = t.substr(i);
        std::size_t end = std::string_view::npos;
        if (rest.substr(0, 2) == "<?") {
            end = t.find("?>", i + 2);
            if (end != std::string_view::npos) end += 2;
        } else if (rest.substr(0, 4) == "<!--") {
            // The search starts after the four opening characters, so the opening mark's own
            // dashes are not taken for the closing ones.
            end = t.find("-->", i + 4);
            if (end != std::string_view::npos) end += 3;
        } else if (rest.substr(0, 9) == "<!DOCTYPE") {
            // Brackets are counted so that a '>' inside the internal subset is passed over: it is
            // met at depth 1, while the one after the closing ']' is met at depth 0 and ends the
            // doctype.
            int depth = 0;
            for (std::size_t j = i + 9; j < t.size(); ++j) {
                if (t[j] == '[') ++depth;
                else if (t[j] == ']') --depth;
                else if (t[j] == '>' && depth <= 0) {
                    end = j + 1;
                    break;
                }
            }
        } else {
            // Anything else ends the prolog. This may be the end of the text, which the caller's
            // check for the root tag then turns down.
            return i;
        }
        if (end == std::string_view::npos) return end;
        i = end;
    }
}

// A whole number in SVG's form (sign, digits, fraction, exponent) at the start of s; its length, 0 if none.
std::size_t numberLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    bool digits = i > intStart;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        digits = digits || i > fracStart;
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        // The exponent counts only when digits follow its e, so "2em" has length 1 and keeps "em"
        // as its unit, while "2e3" has length 3.
        if (j > expStart) i = j;
    }
    return i;
}

std::optional<float> toFloat(std::string_view s) {
    // strtof needs a terminated string, which a view into the file need not be, hence the copy.
    const std::string copy(s);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string_view trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// width or height: a positive number with an optional unit. Sets `out` for pixels and known
// units, leaves it empty for a percentage; false (with the reason) for anything else.
bool readLength(const char* field, std::string_view value, SvgRoot& root, std::optional<float>& out) {
    const std::string_view v = trimmed(value);
    const std::size_t n = numberLength(v);
    if (n == 0) {
        root.problem = fmt::format("root <svg> attribute '{}' is not a length (\"{}\")", field, value);
        return false;
    }
    const std::optional<float> number = toFloat(v.substr(0, n));
    const std::string_view unit = v.substr(n);
    // Pixels per unit at 96 to the inch: 72pt comes out as 72 * 96 / 72 = 96.
    float scale = 0;
    if (unit.empty() || unit == "px") scale = 1;
    else if (unit == "in") scale = 96;
    else if (unit == "pt") scale = 96.0f / 72.0f;
    else if (unit == "pc") scale = 16;
    else if (unit == "mm") scale = 96.0f / 25.4f;
    else if (unit == "cm") scale = 96.0f / 2.54f;
    else if (unit == "%") return true; // of a viewport the file does not have: the viewBox says it
    else if (unit == "em" || unit == "ex") {
        // These depend on a font size, so the length stays unset without a problem; the other
        // attributes are still read, but naturalSize gives nothing.
        root.unknownUnits = true;
        return true;
    } else {
        root.problem = fmt::format("root <svg> attribute '{}' has an unknown unit (\"{}\")", field, value);
        return false;
    }
    if (!number || !(*number > 0)) {
        root.problem = fmt::format("root <svg> attribute '{}' is not above zero (\"{}\")", field, value);
        return false;
    }
    out = *number * scale;
    return true;
}

bool readViewBox(std::string_view value, SvgRoot& root) {
    float v[4];
    std::string_view s = value;
    for (int k = 0; k < 4; ++k) {
        std::size_t i = 0;
        while (i < s.size() && (isSpace(s[i]) || (k > 0 && s[i] == ','))) ++i;
        s = s.substr(i);
        const std::size_t n = numberLength(s);
        const std::optional<float> f = n ? toFloat(s.substr(0, n)) : std::nullopt;
        if (!f) {
            root.problem = fmt::format("root <svg> attribute 'viewBox' needs four numbers (\"{}\")", value);
            return false;
        }
        v[k] = *f;
        s = s.substr(n);
        // A sign or point can begin the next number with no separator: "0-5" splits into 0 and -5,
        // "1.5.5" into 1.5 and .5. Any other character right after a number is refused, as in
        // "10px".
        if (k < 3 && !s.empty() && !isSpace(s[0]) && s[0] != ',' && s[0] != '-' && s[0] != '+' && s[0] != '.') {
            root.problem = fmt::format("root <svg> attribute 'viewBox' needs four numbers (\"{}\")", value);
            return false;
        }
    }
    if (!trimmed(s).empty()) {
        root.problem = fmt::format("root <svg> attribute 'viewBox' has more than four numbers (\"{}\")", value);
        return false;
    }
    if (!(v[2] > 0 && v[3] > 0)) {
        root.problem = fmt::format("root <svg> attribute 'viewBox' needs a width and height above zero (\"{}\")", value);
        return false;
    }
    // Set only once all four numbers have passed, so a viewBox read here has a positive width and
    // height to divide by.
    root.viewBox = SvgBox{v[0], v[1], v[2], v[3]};
    return true;
}

bool readAspect(std::string_view value, SvgRoot& root) {
    std::string_view v = trimmed(value);
    if (v.substr(0, 5) == "defer") v = trimmed(v.substr(5));
    const std::size_t space = v.find_first_of(" \t\r\n");
    const std::string_view align = v.substr(0, space);
    const std::string_view mode = space == std::string_view::npos ? std::string_view{} : trimmed(v.substr(space));
    // The share of the spare room that goes before the picture; -1 marks a word it does not know.
    auto part = [](std::string_view p) { return p == "Min" ? 0.0f : p == "Mid" ? 0.5f : p == "Max" ? 1.0f : -1.0f; };
    const bool stretch = align == "none";
    float ax = -1, ay = -1;
    // "xMidYMax" has Mid at 1 to 3 and Max at 5 to 7, giving ax = 0.5 and ay = 1.
    if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
        ax = part(align.substr(1, 3));
        ay = part(align.substr(5, 3));
    }
    const bool modeOk = mode.empty() || mode == "meet" || mode == "slice";
    if (!(stretch || (ax >= 0 && ay >= 0)) || !modeOk) {
        root.problem = fmt::format("root <svg> attribute 'preserveAspectRatio' is not understood (\"{}\")", value);
        return false;
    }
    root.stretch = stretch;
    if (!stretch) {
        root.alignX = ax;
        root.alignY = ay;
    }
    root.slice = mode == "slice";
    return true;
}

} // namespace

std::optional<std::pair<float, float>> SvgRoot::naturalSize() const {
    if (!found || !problem.empty() || unknownUnits) return std::nullopt;
    // Each side falls back on the viewBox by itself, without keeping the ratio: width 200 with a
    // 100 x 50 viewBox and no height gives 200 x 50.
    const float w = width ? *width : viewBox ? viewBox->width : 0;
    const float h = height ? *height : viewBox ? viewBox->height : 0;
    if (!(w > 0 && h > 0)) return std::nullopt;
    return std::pair{w, h};
}

SvgRoot readSvgRoot(std::string_view t) {
    SvgRoot root;
    std::size_t i = skipProlog(t);
    if (i == std::string_view::npos) {
        root.problem = "the file's prolog (declaration, comment or doctype) never ends";
        return root;
    }
    // The character after the name is checked so that a longer name starting the same way, or a
    // prefixed one such as svg:svg, is not taken for the root.
    if (t.substr(i, 4) != "<svg" || (i + 4 < t.size() && isNameChar(t[i + 4]))) {
        root.problem = "the first element is not <svg>";
        return root;
    }
    root.tagBegin = i;
    i += 4;
    for (;;) {
        const std::size_t before = i;
        i = skipSpace(t, i);
        if (i >= t.size()) {
            root.problem = "the root <svg> start tag never ends";
            return root;
        }
        if (t[i] == '>' || t.substr(i, 2) == "/>") {
            const bool selfClosed = t[i] == '/';
            // Both ends start out equal, so a self-closed or unclosed root has an empty body.
            root.bodyBegin = root.bodyEnd = i + (selfClosed ? 2 : 1);
            if (!selfClosed) {
                // The last closing tag is taken because nested svg elements close before the root
                // does. A match before bodyBegin would lie inside the start tag, in an attribute
                // value, and is not used.
                const std::size_t close = t.rfind("</svg");
                if (close != std::string_view::npos && close >= root.bodyBegin) {
                    root.bodyEnd = close;
                    root.closed = true;
                }
            }
            break;
        }
        // i has not moved when no space stood before the name, so a="1"b="2" is refused at b.
        if (i == before || !isNameStart(t[i])) {
            root.problem = fmt::format("the root <svg> start tag is malformed at byte {}", i);
            return root;
        }
        const std::size_t nameBegin = i;
        while (i < t.size() && isNameChar(t[i])) ++i;
        const std::string name(t.substr(nameBegin, i - nameBegin));
        i = skipSpace(t, i);
        if (i >= t.size() || t[i] != '=') {
            root.problem = fmt::format("root <svg> attribute '{}' has no value", name);
            return root;
        }
        i = skipSpace(t, i + 1);
        if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) {
            root.problem = fmt::format("root <svg> attribute '{}' has no quoted value", name);
            return root;
        }
        const std::size_t end = t.find(t[i], i + 1);
        if (end == std::string_view::npos) {
            root.problem = fmt::format("root <svg> attribute '{}' has an unclosed value", name);
            return root;
        }
        for (const auto& [n, v] : root.attributes)
            if (n == name) {
                root.problem = fmt::format("root <svg> attribute '{}' is given twice", name);
                return root;
            }
        // Kept as written, entities undecoded, so that placedSvg can write the value back
        // unchanged.
        root.attributes.emplace_back(name, std::string(t.substr(i + 1, end - i - 1)));
        i = end + 1;
    }
    // The tag is complete from here on; a size attribute refused below leaves found true, and
    // problem is what tells of it.
    root.found = true;
    for (const auto& [name, value] : root.attributes) {
        bool ok = true;
        if (name == "width") ok = readLength("width", value, root, root.width);
        else if (name == "height") ok = readLength("height", value, root, root.height);
        else if (name == "viewBox") ok = readViewBox(value, root);
        else if (name == "preserveAspectRatio") ok = readAspect(value, root);
        // Stopping here keeps the first reason from being overwritten by a later attribute's.
        if (!ok) break;
    }
    return root;
}

} // namespace engine
