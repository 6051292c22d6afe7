#pragma once
// The asset checker's rule for the promotion: build.json's promoProfileUrl,
// the page the banner's follow button opens, is an http or https address with
// a host (what the URL opener lets through). An empty or missing address is a
// fault once a scene of the build carries a Banner, whose button would then
// open nothing.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace hadal {

void checkPromoAddress(engine::World& world, const std::function<void(const std::string&)>& fault);

} // namespace hadal
