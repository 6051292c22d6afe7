/*
 * Checks an address and hands it on to be launched. open() refuses whatever acceptable() rejects,
 * then uses the injected launcher if there is one, else the platform's spawn(). Both routes get
 * the same argument list, with the address as a single element.
 */
#include "engine/services/url_opener.hpp"

#include "engine/services/log.hpp"

#include <utility>

namespace engine {

namespace {

// prefix must be given in lower case, since only s is folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Where warnings go before the owner hands over its log.
Log& stderrLog() {
    static Log log;
    return log;
}

} // namespace

UrlOpener::UrlOpener(Launcher launcher) : log_(&stderrLog()), launcher_(std::move(launcher)) {}

UrlOpener::UrlOpener(Log& log, Launcher launcher) : log_(&log), launcher_(std::move(launcher)) {}

// A last collection that does not wait, so launches already finished can still log a failure. The
// log must therefore outlive the opener.
UrlOpener::~UrlOpener() { pollChildren(); }

bool UrlOpener::acceptable(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned cast keeps bytes from 0x80 up from comparing as negative and being refused
        // here.
        if (u <= 0x20 || u == 0x7f) return false; // spaces and control characters
    }
    size_t rest;
    if (startsWithNoCase(url, "http://")) rest = 7;
    else if (startsWithNoCase(url, "https://")) rest = 8;
    else return false;
    // The host sits between the scheme and the path, after any "user@" and before any ":port".
    std::string_view authority = url.substr(rest);
    // With no delimiter the whole remainder is the authority.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last "@" ends the user part: "user@host:80" leaves "host:80", and then "host".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons, so it is cut at "]" instead: "[::1]:80" gives "::1",
    // and "[]" gives an empty host.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

bool UrlOpener::open(std::string_view url) {
    if (!acceptable(url)) {
        log_->warningf("Refused to open '{}': only http and https addresses with a host are opened.", url);
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    if (!launcher_) return spawn(argv); // reports its own failure, with the reason
    const bool started = launcher_(argv);
    if (!started) log_->warningf("Could not start xdg-open for '{}'.", url);
    return started;
}

} // namespace engine
