#include "engine/data/object_loader.hpp"

#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/data/field_traits.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

std::string describeJsonType(const nlohmann::json& j) {
    std::string shown = j.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + shown;
}

GameObject& LoadContext::templateRef(const std::string& path, const std::string& jsonPath) {
    if (!templates_) fail(jsonPath, "template references are not available here");
    try {
        return templates_->get(path);
    } catch (const AssetError& e) {
        fail(jsonPath, std::string("template '") + path + "' could not be loaded (" + e.what() + ")");
    }
}

void LoadContext::resolve(const std::vector<GameObject*>& roots) {
    for (auto& p : pending_) {
        GameObject* found = nullptr;
        const std::size_t slash = p.path.find('/');
        const std::string first = p.path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name == first) {
                found = slash == std::string::npos ? r : r->findPath(p.path.substr(slash + 1));
                if (found) break;
            }
        if (!found) fail(p.jsonPath, "no object at path '" + p.path + "'");
        p.bind(*found);
    }
    pending_.clear();
}

void LoadContext::resolveWithin(GameObject& root) {
    for (auto& p : pending_) {
        GameObject* found = root.findPath(p.path);
        if (!found) fail(p.jsonPath, "no object at path '" + p.path + "' inside this template");
        p.bind(*found);
    }
    pending_.clear();
}

nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(displayName, "", "cannot open the file");
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return nlohmann::json::parse(buf.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(displayName, "", std::string("not valid JSON: ") + e.what());
    }
}

namespace {

void loadComponentFields(Component& c, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    const TypeInfo& t = c.type();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = t.field(it.key());
        if (!f) {
            std::string known;
            for (const auto& fi : t.fields) known += (known.empty() ? "" : ", ") + fi.name;
            ctx.fail(path + "/" + it.key(), "no field '" + it.key() + "' on " + t.name +
                                                (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        f->load(c, it.value(), ctx, path + "/" + it.key());
    }
}

void loadTransform(GameObject& o, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    if (j.contains("position")) {
        const auto& p = j["position"];
        if (!p.is_array() || (p.size() != 2 && p.size() != 3))
            ctx.fail(path + "/position", "expected [x, y] or [x, y, z], got " + describeJsonType(p));
        FieldTraits<float>::load(o.local.x, p[0], ctx, path + "/position/0");
        FieldTraits<float>::load(o.local.y, p[1], ctx, path + "/position/1");
        if (p.size() == 3) FieldTraits<float>::load(o.local.z, p[2], ctx, path + "/position/2");
    }
    if (j.contains("rotation")) FieldTraits<float>::load(o.local.rotation, j["rotation"], ctx, path + "/rotation");
    if (j.contains("scale")) {
        const auto& s = j["scale"];
        if (s.is_number()) {
            FieldTraits<float>::load(o.local.scaleX, s, ctx, path + "/scale");
            o.local.scaleY = o.local.scaleX;
        } else {
            Vec2 v;
            FieldTraits<Vec2>::load(v, s, ctx, path + "/scale");
            o.local.scaleX = v.x;
            o.local.scaleY = v.y;
        }
    }
}

} // namespace

std::unique_ptr<GameObject> loadObject(World& world, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.fail(path, "expected an object, got " + describeJsonType(j));
    static const char* kKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known)
            ctx.fail(path + "/" + it.key(), "unknown key '" + it.key() +
                                                "' (an object has name, tag, active, position, rotation, scale, components, children, template)");
    }

    std::unique_ptr<GameObject> o;
    if (j.contains("template")) {
        if (!j["template"].is_string()) ctx.fail(path + "/template", "expected a template path");
        o = ctx.templateRef(j["template"].get<std::string>(), path + "/template").cloneTree();
    } else {
        o = std::make_unique<GameObject>();
    }
    if (j.contains("name")) FieldTraits<std::string>::load(o->name, j["name"], ctx, path + "/name");
    if (j.contains("tag")) FieldTraits<std::string>::load(o->tag, j["tag"], ctx, path + "/tag");
    if (j.contains("active")) {
        bool active = true;
        FieldTraits<bool>::load(active, j["active"], ctx, path + "/active");
        o->setActive(active);
    }
    loadTransform(*o, j, ctx, path);

    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) ctx.fail(path + "/components", "expected a list of components");
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const std::string cp = path + "/components/" + std::to_string(i);
            const auto& cj = comps[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.fail(cp, "a component is {\"type\": \"Name\", field: value, ...}");
            const std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* t = world.types().find(typeName);
            if (!t) ctx.fail(cp + "/type", "unknown component type '" + typeName + "'");
            // On a template copy, a listed type that is already there is an override.
            Component* target = nullptr;
            if (j.contains("template"))
                for (const auto& existing : o->components())
                    if (&existing->type() == t) {
                        target = existing.get();
                        break;
                    }
            if (!target) target = &o->addComponent(t->create());
            loadComponentFields(*target, cj, ctx, cp);
        }
    }
    if (j.contains("children")) {
        const auto& ch = j["children"];
        if (!ch.is_array()) ctx.fail(path + "/children", "expected a list of objects");
        for (std::size_t i = 0; i < ch.size(); ++i)
            o->addChild(loadObject(world, ch[i], ctx, path + "/children/" + std::to_string(i)));
    }
    return o;
}

std::vector<std::unique_ptr<GameObject>> loadSceneObjects(World& world, const std::filesystem::path& file,
                                                          const std::string& displayName) {
    const nlohmann::json j = readJsonFile(file, displayName);
    LoadContext ctx(displayName, &world.templates());
    if (!j.is_object()) ctx.fail("", "a scene is {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") ctx.fail("/" + it.key(), "unknown key '" + it.key() + "' (a scene has objects)");
    if (!j.contains("objects") || !j["objects"].is_array()) ctx.fail("/objects", "expected a list of objects");
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<GameObject*> raw;
    const auto& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
        roots.push_back(loadObject(world, objs[i], ctx, "/objects/" + std::to_string(i)));
        raw.push_back(roots.back().get());
    }
    ctx.resolve(raw);
    return roots;
}

std::unique_ptr<GameObject> loadTemplateObject(World& world, const std::filesystem::path& file,
                                               const std::string& displayName) {
    const nlohmann::json j = readJsonFile(file, displayName);
    LoadContext ctx(displayName, &world.templates());
    std::unique_ptr<GameObject> root = loadObject(world, j, ctx, "");
    ctx.resolveWithin(*root);
    return root;
}

} // namespace engine
