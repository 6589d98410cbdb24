// The pool of short-lived fight objects (floating numbers, coin pieces). A template is a
// Prefab held somewhere that lives as long as the pool is used (the game controller's
// floating-number template, the coin dropper's coin template); templates are told apart by
// the address of that Prefab, instances by identity.
//
// There is one pool per engine: a screen object named "_ObjectPool" under the world root,
// made on first use. A template without a pool still spawns, but every copy is new and is
// destroyed when recycled.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"

namespace bm {

class ObjectPool : public Component {
public:
    static constexpr const char* OBJECT_NAME = "_ObjectPool";

    // The engine's pool, made on first use.
    static ObjectPool& Instance(Engine& engine);

    // Gives the template an empty idle list unless it has one.
    void CreatePool(const Prefab& tmpl);
    // An active instance at the world position and rotation, parked under the world root until
    // the caller moves it (PlaceUnder keeps its world position).
    GameObject& Spawn(const Prefab& tmpl, Vec2 position, float rotation = 0.0f);
    GameObject& Spawn(const Prefab& tmpl) { return Spawn(tmpl, Vec2{0.0f, 0.0f}, 0.0f); }
    // The same, returning the instance's component of type T (null when it has none).
    template <class T>
    T* Spawn(const Prefab& tmpl, Vec2 position, float rotation = 0.0f) {
        return Spawn(tmpl, position, rotation).Get<T>();
    }
    // Back to its idle list, or destroyed when it is not a live pooled instance.
    void Recycle(GameObject& instance);
    // Idle instances of the template; 0 when it has no pool.
    int Count(const Prefab& tmpl) const;
    // Forgets every idle list and every live record. Idle instances, which nothing uses, are
    // destroyed with their lists; live ones are destroyed when they are recycled.
    void Clear();

    bool HasPool(const Prefab& tmpl) const { return objectLookup.count(&tmpl) != 0; }
    bool IsLive(const GameObject& instance) const;

    // Template -> its idle instances, oldest first.
    std::unordered_map<const Prefab*, std::vector<Ref<GameObject>>> objectLookup;
    // Live instance -> (the instance, its template). The handle tells a live instance apart
    // from a later object that happens to reuse the address of a destroyed one.
    struct LiveRecord {
        Ref<GameObject> instance;
        const Prefab* tmpl = nullptr;
    };
    std::unordered_map<const GameObject*, LiveRecord> templateLookup;

private:
    GameObject& MakeCopy(const Prefab& tmpl, Vec2 position, float rotation);
    void PruneDeadRecords();
    size_t pruneAt_ = 64;
};

// Moves an object under a new parent without changing its world position.
void PlaceUnder(GameObject& object, GameObject& parent);

// The pool operations as free functions taking the template or the instance first.
namespace ObjectPoolExtensions {
inline void CreatePool(const Prefab& tmpl, Engine& engine) { ObjectPool::Instance(engine).CreatePool(tmpl); }
inline GameObject& Spawn(const Prefab& tmpl, Engine& engine, Vec2 position = {}, float rotation = 0.0f) {
    return ObjectPool::Instance(engine).Spawn(tmpl, position, rotation);
}
void Recycle(GameObject& instance);
inline int Count(const Prefab& tmpl, Engine& engine) { return ObjectPool::Instance(engine).Count(tmpl); }
}  // namespace ObjectPoolExtensions

}  // namespace bm
