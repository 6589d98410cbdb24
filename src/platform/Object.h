// Scene objects and their components. Objects form a tree under the engine's two roots (the
// world, drawn through the camera, and the interface canvas of 360 x 640 layout units). An
// object is owned by its parent; others hold it through Ref, which reads as empty once the
// object is destroyed. Destruction is deferred to the end of the frame, so an object may
// destroy itself from inside its own callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace bm {

class Engine;
class GameObject;

// Placement of an interface element inside its parent's rectangle (canvas space, y down).
// The anchors are fractions of the parent rectangle; the element's pivot sits at
// anchoredPosition from the anchor reference point; its size is the anchor box plus sizeDelta.
struct RectTransform {
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{0.0f, 0.0f};
    Vec2 pivot{0.0f, 0.0f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{0.0f, 0.0f};

    // A fixed rectangle at (x, y) of size (w, h) from the parent's top-left corner.
    static RectTransform At(float x, float y, float w, float h);
    // Fills the parent, inset by the given margins.
    static RectTransform Fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // A w x h box whose centre sits at the given fraction of the parent, offset by (dx, dy).
    static RectTransform Centered(float w, float h, float fx = 0.5f, float fy = 0.5f, float dx = 0, float dy = 0);
    // The resolved rectangle inside a parent rectangle.
    Rect Resolve(const Rect& parent) const;
};

// Handle to an object that reads as empty once the object is destroyed.
template <class T = GameObject>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    std::weak_ptr<GameObject> object_;
    T* ptr_ = nullptr;
};

// The components the engine looks for on every object of a walk (hit tests, physics). Each of
// those names its kind (Component::Kinds), and an object keeps the kinds it holds, so a walk
// casts only where such a component is.
// (A class with a kind declares KIND, KindClass = itself and a final Kinds(), so that every
// component that says it is of the kind is one.)
enum ComponentKind : uint32_t {
    KIND_TEXT = 1u << 0,
    KIND_IMAGE = 1u << 1,
    KIND_CANVAS_GROUP = 1u << 2,
    KIND_BUTTON = 1u << 3,
    KIND_TOGGLE = 1u << 4,
    KIND_SLIDER = 1u << 5,
    KIND_SCROLL_VIEW = 1u << 6,
    KIND_POINTER_HANDLER = 1u << 7,
    KIND_BODY = 1u << 8,
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    // The ComponentKind bits of this component's class (none for most).
    virtual uint32_t Kinds() const { return 0; }
    // Called once when the component is added (the object and engine are set).
    virtual void Awake() {}
    // Called every frame while the component is enabled and its object active in the tree.
    virtual void Update(float dt) { (void)dt; }
    // Called when the object is destroyed.
    virtual void OnDestroy() {}
    // Called when the object becomes active in the tree ("when shown"): after Awake if it is
    // active then, and whenever SetActive(true) on it or a parent makes it active again.
    virtual void OnEnable() {}
    // Called when SetActive(false) on it or a parent hides it.
    virtual void OnDisable() {}
    bool enabled = true;

    // Named operations, callable through Callback and delayed calls.
    void RegisterOp(const std::string& name, std::function<void()> fn);
    void RegisterOpBool(const std::string& name, std::function<void(bool)> fn);
    void RegisterOpInt(const std::string& name, std::function<void(int)> fn);
    // Runs the named operation; false when this component has none of that name. An operation
    // that takes another kind of argument gets this one converted (none reads as false / 0).
    bool CallOp(const std::string& name);
    bool CallOp(const std::string& name, bool arg);
    bool CallOp(const std::string& name, int arg);
    bool HasOp(const std::string& name) const { return ops_.count(name) != 0; }

    // Starts a routine owned by this component's object; it runs at once up to its first wait.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();
    // Calls the named operation of this component after a delay of game time.
    void Invoke(const std::string& op, float delay);
    void CancelInvoke(const std::string& op = "");
    bool IsInvoking(const std::string& op = "") const;

private:
    friend class GameObject;
    using Op = std::variant<std::function<void()>, std::function<void(bool)>, std::function<void(int)>>;
    // Runs the operation with the argument form it takes.
    bool CallOpWith(const std::string& name, bool asBool, int asInt);
    GameObject* owner_ = nullptr;
    std::unordered_map<std::string, Op> ops_;
};

// A component class that names its own kind (not one inherited from the class it derives from).
template <class T>
concept OwnKind = requires { typename T::KindClass; } && std::is_same_v<T, typename T::KindClass>;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name, bool ui);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name);

    bool activeSelf() const { return active_; }
    void SetActive(bool active);
    bool activeInHierarchy() const;
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Makes a new child (interface objects make interface children).
    GameObject& CreateChild(std::string name);
    // Moves this object under another parent, at the end (index -1) or at a sibling index.
    void SetParent(GameObject& newParent, int index = -1);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int SiblingIndex() const;
    // The first descendant with this name, searched depth first; "a/b" walks a path.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        if constexpr (OwnKind<T>) {
            // A class with a kind of its own: none here when the object holds none of the kind,
            // else the first one of it (what the cast below would find, without casting).
            if (!(kinds_ & T::KIND)) return nullptr;
            for (auto& c : components_)
                if (c->Kinds() & T::KIND) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
            return nullptr;
        }
    }
    template <class T>
    T* GetInChildren() const {
        if (auto* p = Get<T>()) return p;
        for (auto& ch : children_)
            if (auto* p = ch->GetInChildren<T>()) return p;
        return nullptr;
    }
    template <class T>
    T* GetInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* p = o->Get<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a component of one of these kinds is here (components are never taken off).
    bool Has(uint32_t kinds) const { return (kinds_ & kinds) != 0; }

    // Runs a named operation on every component that has it, in the order they were added.
    // False when none has (the caller reports it: see Callback).
    bool SendOp(const std::string& name);
    bool SendOp(const std::string& name, bool arg);
    bool SendOp(const std::string& name, int arg);

    // World transform (world objects): local position, scale and rotation in degrees.
    Vec2 position{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    Vec2 WorldPosition() const;
    Vec2 WorldScale() const;

    // Interface placement (interface objects). Scale applies around the pivot.
    RectTransform rect;
    // The resolved rectangle on the canvas before scaling.
    Rect CanvasRect() const;
    // The rectangle on the canvas with this object's and its parents' scale applied.
    Rect ScaledCanvasRect() const;

private:
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> c);
    void MarkDestroyed();
    void NotifyActive(bool nowActive);

    Engine* engine_;
    std::string name_;
    bool ui_;
    bool active_ = true;
    bool destroyed_ = false;
    uint32_t kinds_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(T* p) : ptr_(p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        object_ = p->weak_from_this();
    } else {
        object_ = p->gameObject().weak_from_this();
    }
}

template <class T>
T* Ref<T>::get() const {
    auto o = object_.lock();
    if (!o || o->destroyed()) return nullptr;
    return ptr_;
}

// A factory that makes a screen object from a template under a parent.
using Prefab = std::function<GameObject&(GameObject& parent)>;

// A callback: a target object plus the name of an operation, for the dialogs that name what
// their buttons call. Calling it runs the operation on every component of the target that has
// one. The names are constants in their owners' headers. A destroyed target does nothing; a
// name the target lacks does nothing either, but is logged through the engine
// (Engine::kUnknownOperation), and the tests fail on that line.
struct Callback {
    Ref<GameObject> target;
    std::string op;
    Callback() = default;
    Callback(GameObject* t, std::string o) : target(t), op(std::move(o)) {}
    Callback(GameObject& t, std::string o) : target(&t), op(std::move(o)) {}
    bool IsSet() const { return bool(target) && !op.empty(); }
    void Call() const;
    void Call(bool v) const;
    void Call(int v) const;
};

}  // namespace bm
