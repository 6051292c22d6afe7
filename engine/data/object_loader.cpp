/*
 * Builds GameObject trees from scene and template documents. The entry points create a
 * LoadContext, and loadObject works down the JSON recursively, creating or cloning an object, then
 * applying its own values, components and children. An object reference may name something not
 * built yet, so it waits in the context until the tree is complete, when resolve or resolveWithin
 * binds it. Ownership stays in unique_ptrs throughout, so an error part way releases what was
 * built.
 */
#include "engine/data/object_loader.hpp"

#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/data/field_traits.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine {

GameObject& LoadContext::templateRef(const std::string& path, const std::string& jsonPath) {
    // A context may be made without a library; fail() does not return, so the pointer is valid
    // below.
    if (!templates_) fail(jsonPath, "template references are not available here");
    try {
        return templates_->get(path);
    } catch (const AssetError& e) {
        // Rethrown at the place that asked for the template, with the inner message kept, so the
        // reader sees both the reference and the fault behind it.
        fail(jsonPath, std::string("template '") + path + "' could not be loaded (" + e.what() + ")");
    }
}

// The first path step picks a root by name and the rest is searched below it: "Cues/Click" looks
// for "Click" under the root "Cues", while "Cues" alone means that root itself.
void LoadContext::resolve(const std::vector<GameObject*>& roots) {
    for (auto& p : pending_) {
        GameObject* found = nullptr;
        const std::size_t slash = p.path.find('/');
        const std::string first = p.path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name == first) {
                found = slash == std::string::npos ? r : r->findPath(p.path.substr(slash + 1));
                // Roots may share a name. If the first one lacks the rest of the path, the search
                // goes on to the next; the first full match wins.
                if (found) break;
            }
        if (!found) fail(p.jsonPath, "no object at path '" + p.path + "'");
        p.bind(*found);
    }
    // Empties the queue so that a later call does not bind the same references again.
    pending_.clear();
}

// Paths here start below the root, so the whole path goes to findPath and the root's own name is
// not a step in it.
void LoadContext::resolveWithin(GameObject& root) {
    for (auto& p : pending_) {
        GameObject* found = root.findPath(p.path);
        if (!found) fail(p.jsonPath, "no object at path '" + p.path + "' inside this template");
        p.bind(*found);
    }
    pending_.clear();
}

namespace {

// Loads every given field first and runs the checks in a second pass. A check receives the whole
// component, so it sees the final values whatever order the file lists them in.
void loadComponentFields(Component& c, const JsonReader& r, LoadContext& ctx) {
    const TypeInfo& t = c.type();
    r.forEachMember([&](const std::string& key, const JsonReader& value) {
        // Already used by loadObject to choose the component; it is not a field.
        if (key == "type") return;
        const FieldInfo* f = t.field(key);
        if (!f) {
            std::string known = "type";
            for (const auto& fi : t.fields) known += ", " + fi.name;
            r.failUnknownKey(key, t.name, known);
        }
        // The value's path goes along so that errors and queued references can name this field.
        f->load(c, value.json(), ctx, value.path());
    });
    // A rule holds for a value the file gives; a field left out keeps its
    // default (or its template's value, which was checked when it was read).
    for (const auto& f : t.fields) {
        if (!f.check || !r.member(f.name)) continue;
        // An empty string means the rule holds; other text is the error message.
        const std::string wrong = f.check(c);
        if (!wrong.empty()) ctx.fail(jsonChild(r.path(), f.name), wrong);
    }
}

// Touches only the parts the file gives, so a template copy keeps the rest of its transform. A
// two-element position likewise leaves z as it was.
void loadTransform(GameObject& o, const JsonReader& r, LoadContext& ctx) {
    if (auto p = r.member("position")) {
        if (!p->isArray() || (p->size() != 2 && p->size() != 3)) p->failType("[x, y] or [x, y, z]");
        o.local.x = (*p)[0].asFloat();
        o.local.y = (*p)[1].asFloat();
        if (p->size() == 3) o.local.z = (*p)[2].asFloat();
    }
    if (auto rot = r.member("rotation")) o.local.rotation = rot->asFloat();
    if (auto s = r.member("scale")) {
        if (s->isNumber()) {
            // A single number scales both axes equally: 2 has the same effect as [2, 2].
            o.local.scaleX = o.local.scaleY = s->asFloat();
        } else {
            Vec2 v;
            FieldTraits<Vec2>::load(v, s->json(), ctx, s->path());
            o.local.scaleX = v.x;
            o.local.scaleY = v.y;
        }
    }
}

} // namespace

std::unique_ptr<GameObject> loadObject(World& world, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    const JsonReader r(j, ctx.file(), path);
    // Runs before anything is built, so a misspelt key is reported instead of being ignored.
    r.expectKeys({"name", "tag", "active", "position", "rotation", "scale", "components", "children", "template"},
                 "an object");

    std::unique_ptr<GameObject> o;
    // Kept beyond the cloning because it also decides below whether a listed component may
    // override an existing one.
    const std::optional<JsonReader> templ = r.member("template");
    if (templ)
        o = ctx.templateRef(templ->asString(), templ->path()).cloneTree();
    else
        o = std::make_unique<GameObject>();
    // Applied after the clone, so values in the file replace the template's.
    if (auto name = r.member("name")) o->name = name->asString();
    if (auto tag = r.member("tag")) o->tag = tag->asString();
    if (auto active = r.member("active")) o->setActive(active->asBool());
    loadTransform(*o, r, ctx);

    if (auto comps = r.member("components")) {
        comps->expectArray("a list of components");
        comps->forEachElement([&](std::size_t, const JsonReader& cr) {
            if (!cr.isObject()) cr.failType("a component {\"type\": \"Name\", field: value, ...}");
            const JsonReader type = cr.required("type");
            const std::string typeName = type.asString();
            // Types are matched by the address of their TypeInfo further down, so the registry and
            // Component::type() must refer to the same one.
            const TypeInfo* t = world.types().find(typeName);
            if (!t) type.fail("unknown component type '" + typeName + "'");
            // On a template copy, a listed type that is already there is an override.
            Component* target = nullptr;
            if (templ)
                for (const auto& existing : o->components())
                    if (&existing->type() == t) {
                        // The first match is taken, so a second component of the same type in the
                        // template cannot be reached this way. Without a template the search is
                        // skipped, and listing a type twice adds two components.
                        target = existing.get();
                        break;
                    }
            if (!target) target = &o->addComponent(t->create());
            // For an override, only the fields listed are loaded, and the others keep the
            // template's values.
            loadComponentFields(*target, cr, ctx);
        });
    }
    if (auto children = r.member("children")) {
        // Children share ctx, so references from every level land in one queue. Recursion is
        // bounded for documents from parseJson: the nth object level of a scene sits in container
        // 2n+1, so a limit of 128 allows 63 levels.
        children->expectArray("a list of objects");
        children->forEachElement(
            [&](std::size_t, const JsonReader& cr) { o->addChild(loadObject(world, cr.json(), ctx, cr.path())); });
    }
    return o;
}

std::vector<std::unique_ptr<GameObject>> loadSceneObjects(World& world, const std::filesystem::path& file,
                                                          const std::string& displayName) {
    // The parsed document is a temporary that lives until this call returns, which covers the
    // readers made inside it.
    return loadSceneFromJson(world, readJsonFile(file, displayName), displayName);
}

std::vector<std::unique_ptr<GameObject>> loadSceneFromJson(World& world, const nlohmann::json& j,
                                                          const std::string& displayName) {
    return namingFile(displayName, [&] {
        LoadContext ctx(displayName, &world.templates());
        const JsonReader r(j, displayName);
        r.expectKeys({"objects"}, "a scene");
        const JsonReader objs = r.required("objects");
        objs.expectArray("a list of objects");
        std::vector<std::unique_ptr<GameObject>> roots;
        // Borrowed pointers for resolve(); roots keeps ownership. They stay valid as roots grows,
        // since only the unique_ptrs move and not the objects.
        std::vector<GameObject*> raw;
        objs.forEachElement([&](std::size_t, const JsonReader& o) {
            roots.push_back(loadObject(world, o.json(), ctx, o.path()));
            raw.push_back(roots.back().get());
        });
        // Has to wait for the loop to end: the first object may refer to the third.
        ctx.resolve(raw);
        return roots;
    });
}

std::unique_ptr<GameObject> loadTemplateObject(World& world, const std::filesystem::path& file,
                                               const std::string& displayName) {
    return loadTemplateFromJson(world, readJsonFile(file, displayName), displayName);
}

std::unique_ptr<GameObject> loadTemplateFromJson(World& world, const nlohmann::json& j, const std::string& displayName) {
    return namingFile(displayName, [&] {
        LoadContext ctx(displayName, &world.templates());
        // The template's object is the document itself, hence the empty path; its members are
        // reported as "/name" and so on.
        std::unique_ptr<GameObject> root = loadObject(world, j, ctx, "");
        ctx.resolveWithin(*root);
        return root;
    });
}

} // namespace engine
