/*
 * Reuses objects by moving them between two maps: idle handles listed by template, and live
 * records keyed by object address. Spawn takes the oldest usable idle object, or makes a copy, and
 * records it as live; Recycle drops that record and parks the object, inactive, under the pool's
 * own object. A template needs CreatePool before Spawn, since without an idle list its copies get
 * no record and Recycle destroys them.
 */
#include "screens/battle/ObjectPool.h"

#include "platform/Engine.h"

namespace bm {

ObjectPool& ObjectPool::Instance(Engine& engine) {
    GameObject& world = engine.world();
    for (auto& ch : world.children())
        if (!ch->destroyed() && ch->name() == OBJECT_NAME)
            if (auto* pool = ch->Get<ObjectPool>()) return *pool;
    GameObject& o = world.CreateChild(OBJECT_NAME);
    o.position = Vec2{0.0f, 0.0f};
    return o.Add<ObjectPool>();
}

void ObjectPool::CreatePool(const Prefab& tmpl) { objectLookup.try_emplace(&tmpl); }

GameObject& ObjectPool::MakeCopy(const Prefab& tmpl, Vec2 position, float rotation) {
    GameObject& o = tmpl(engine().world());
    o.position = position;
    o.rotation = rotation;
    o.SetActive(true);
    return o;
}

GameObject& ObjectPool::Spawn(const Prefab& tmpl, Vec2 position, float rotation) {
    auto it = objectLookup.find(&tmpl);
    if (it == objectLookup.end()) return MakeCopy(tmpl, position, rotation);

    GameObject* found = nullptr;
    auto& idle = it->second;
    // Counts the empty handles passed over plus the one found, so the erase drops them together:
    // two empty ones before a usable one remove three entries.
    size_t taken = 0;
    while (taken < idle.size() && !found) found = idle[taken++].get();
    idle.erase(idle.begin(), idle.begin() + std::ptrdiff_t(taken));

    GameObject* inst = found;
    if (inst) {
        inst->SetParent(engine().world());
        inst->position = position;
        inst->rotation = rotation;
        inst->SetActive(true);
    } else {
        inst = &MakeCopy(tmpl, position, rotation);
    }
    if (templateLookup.size() >= pruneAt_) PruneDeadRecords();
    templateLookup[inst] = LiveRecord{Ref<GameObject>(inst), &tmpl};
    return *inst;
}

bool ObjectPool::IsLive(const GameObject& instance) const {
    auto it = templateLookup.find(&instance);
    return it != templateLookup.end() && it->second.instance.get() == &instance;
}

void ObjectPool::Recycle(GameObject& instance) {
    auto it = templateLookup.find(&instance);
    // A second Recycle of an idle object also ends here and destroys it, because the first call
    // removed its record.
    if (it == templateLookup.end() || it->second.instance.get() != &instance) {
        if (it != templateLookup.end()) templateLookup.erase(it);
        engine().Destroy(&instance);
        return;
    }
    const Prefab* tmpl = it->second.tmpl;
    templateLookup.erase(it);
    objectLookup[tmpl].push_back(Ref<GameObject>(&instance));
    instance.SetParent(gameObject());
    instance.SetActive(false);
}

int ObjectPool::Count(const Prefab& tmpl) const {
    auto it = objectLookup.find(&tmpl);
    return it == objectLookup.end() ? 0 : int(it->second.size());
}

void ObjectPool::Clear() {
    for (auto& [tmpl, idle] : objectLookup)
        for (auto& ref : idle)
            if (GameObject* o = ref.get()) engine().Destroy(o);
    objectLookup.clear();
    templateLookup.clear();
}

void ObjectPool::PruneDeadRecords() {
    for (auto it = templateLookup.begin(); it != templateLookup.end();) {
        if (!it->second.instance) it = templateLookup.erase(it);
        else ++it;
    }
    // Doubling the survivors keeps full scans rare as the map grows: 10 records left put the next
    // scan at 84.
    pruneAt_ = templateLookup.size() * 2 + 64;
}

void PlaceUnder(GameObject& object, GameObject& parent) {
    const Vec2 world = object.WorldPosition();
    object.SetParent(parent);
    const Vec2 ps = parent.WorldScale();
    const Vec2 pp = parent.WorldPosition();
    // World x 7 under a parent at 3 with scale 2 becomes local 2. An axis with zero scale cannot
    // be divided, so it gets 0.
    object.position = Vec2{ps.x != 0.0f ? (world.x - pp.x) / ps.x : 0.0f, ps.y != 0.0f ? (world.y - pp.y) / ps.y : 0.0f};
}

namespace ObjectPoolExtensions {
void Recycle(GameObject& instance) { ObjectPool::Instance(instance.engine()).Recycle(instance); }
}  // namespace ObjectPoolExtensions

}  // namespace bm
