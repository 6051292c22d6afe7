/*
 * Fills the type registry it is given with the engine's component types, one template call per
 * type, and keeps no state of its own, so each separate registry needs its own call.
 */
#include "engine/core/builtin_types.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

// One line per built-in type.
void registerBuiltinTypes(TypeRegistry& types) {
    // The type is the call's only input, so a further built-in component takes its header above
    // and a line here.
    types.add<Collider>();
    types.add<Rigidbody>();
    types.add<Animator>();
    types.add<AudioSource>();
    types.add<SpriteRenderer>();
    types.add<Camera>();
    types.add<Canvas>();
    types.add<RectTransform>();
    types.add<Text>();
    types.add<Image>();
    types.add<Slider>();
    types.add<Toggle>();
    types.add<Button>();
}

} // namespace engine
