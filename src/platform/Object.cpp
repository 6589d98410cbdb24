/*
 * Runs the object tree: placement, activity, lookup, named operations and an object's steps from
 * creation to destruction. Parents own their children through shared_ptr and children point back
 * with a plain pointer, so positions, rectangles and activity are worked out by walking up parent_
 * at each call, with nothing cached. A Callback goes through SendOp to each component's CallOp and
 * ends in CallOpWith. Routines and delayed calls are passed on to the engine.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/Engine.h"

namespace bm {

RectTransform RectTransform::At(float x, float y, float w, float h) {
    RectTransform r;
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    return r;
}

// The anchor box is the whole parent, so the margins come off as a negative sizeDelta: left 10 and
// right 20 in a parent 360 wide give x 10 and width 330.
RectTransform RectTransform::Fill(float left, float top, float right, float bottom) {
    RectTransform r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.anchoredPosition = {left, top};
    r.sizeDelta = {-(left + right), -(top + bottom)};
    return r;
}

RectTransform RectTransform::Centered(float w, float h, float fx, float fy, float dx, float dy) {
    RectTransform r;
    r.anchorMin = r.anchorMax = {fx, fy};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {dx, dy};
    r.sizeDelta = {w, h};
    return r;
}

// With equal anchors the box is empty and sizeDelta is the whole size: Centered(100, 50) in 360 x
// 640 puts the pivot at (180, 320) and the corner at (130, 295).
Rect RectTransform::Resolve(const Rect& parent) const {
    const float ax0 = parent.x + parent.w * anchorMin.x;
    const float ay0 = parent.y + parent.h * anchorMin.y;
    const float ax1 = parent.x + parent.w * anchorMax.x;
    const float ay1 = parent.y + parent.h * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    // The pivot point inside the anchor box, then moved by the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Engine& Component::engine() const { return owner_->engine(); }

void Component::RegisterOp(const std::string& name, std::function<void()> fn) { ops_[name] = std::move(fn); }
void Component::RegisterOpBool(const std::string& name, std::function<void(bool)> fn) { ops_[name] = std::move(fn); }
void Component::RegisterOpInt(const std::string& name, std::function<void(int)> fn) { ops_[name] = std::move(fn); }

bool Component::CallOp(const std::string& name) { return CallOpWith(name, false, 0); }
bool Component::CallOp(const std::string& name, bool arg) { return CallOpWith(name, arg, arg ? 1 : 0); }
bool Component::CallOp(const std::string& name, int arg) { return CallOpWith(name, arg != 0, arg); }

// The stored form picks the argument: an int 5 sent to a bool operation arrives as true, and a
// true sent to an int one as 1.
bool Component::CallOpWith(const std::string& name, bool asBool, int asInt) {
    auto it = ops_.find(name);
    if (it == ops_.end()) return false;
    // Copy: the operation may replace itself while it runs.
    Op op = it->second;
    if (auto* f = std::get_if<std::function<void()>>(&op)) (*f)();
    else if (auto* b = std::get_if<std::function<void(bool)>>(&op)) (*b)(asBool);
    else if (auto* i = std::get_if<std::function<void(int)>>(&op)) (*i)(asInt);
    return true;
}

int Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(int id) { engine().StopRoutine(id); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }
void Component::Invoke(const std::string& op, float delay) { engine().Invoke(*this, op, delay); }
void Component::CancelInvoke(const std::string& op) { engine().CancelInvoke(*this, op); }
bool Component::IsInvoking(const std::string& op) const { return engine().IsInvoking(*this, op); }

GameObject::GameObject(Engine& engine, std::string name, bool ui) : engine_(&engine), name_(std::move(name)), ui_(ui) {
    engine_->IndexName(*this);
}

GameObject::~GameObject() { engine_->UnindexName(*this); }

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // The engine is called before name_ changes and again after, so each call sees the name it
    // concerns.
    engine_->UnindexName(*this);
    name_ = std::move(name);
    engine_->IndexName(*this);
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Under an inactive parent the object is hidden both before and after, so the flag changes but
    // no handler runs.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    if (parentActive && !destroyed_) NotifyActive(active);
}

void GameObject::NotifyActive(bool nowActive) {
    // Copies: a handler may add components or children.
    const size_t count = components_.size();
    // Components added by a handler lie past count; AttachComponent has already seen to their
    // OnEnable, so they must not get a second one here.
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        if (nowActive) components_[i]->OnEnable();
        else components_[i]->OnDisable();
    }
    const auto children = children_;
    for (auto& ch : children)
        if (ch->active_ && !ch->destroyed_) ch->NotifyActive(nowActive);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_shared<GameObject>(*engine_, std::move(name), ui_);
    child->parent_ = this;
    children_.push_back(child);
    return *child;
}

void GameObject::SetParent(GameObject& newParent, int index) {
    if (&newParent == parent_ && index < 0) {
        SetAsLastSibling();
        return;
    }
    // Refuse to move an object under itself.
    for (const GameObject* o = &newParent; o; o = o->parent_)
        if (o == this) return;
    // The parent's list may hold the last owning pointer; without this one the erase could destroy
    // the object in the middle of its move.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    }
    parent_ = &newParent;
    auto& dest = newParent.children_;
    // The index counts after the removal: with A, B, C under one parent, moving A to 1 gives B, A,
    // C.
    if (index < 0 || index >= int(dest.size())) dest.push_back(self);
    else dest.insert(dest.begin() + index, self);
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto self = shared_from_this();
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    sib.push_back(self);
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto self = shared_from_this();
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    sib.insert(sib.begin(), self);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return -1;
}

// Looks through all direct children before going deeper, so a child "b" wins over an earlier
// sibling's "a/b". In a path the first part must name a direct child; if the rest is not found
// there, the next child of that name is tried. Inactive objects are found too.
GameObject* GameObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        if (ch->name_ == head) {
            if (slash == std::string_view::npos) return ch.get();
            if (auto* r = ch->Find(path.substr(slash + 1))) return r;
        }
    }
    if (slash != std::string_view::npos) return nullptr;
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        if (auto* r = ch->Find(path)) return r;
    }
    return nullptr;
}

// Every component that has the operation gets it, in the order they were added. The list is
// taken first: an operation may add components to this object while it runs.
template <class... Arg>
static bool SendToEach(const std::vector<std::unique_ptr<Component>>& components, const std::string& name,
                       Arg... arg) {
    std::vector<Component*> targets;
    for (auto& c : components)
        if (c->HasOp(name)) targets.push_back(c.get());
    for (Component* c : targets) c->CallOp(name, arg...);
    return !targets.empty();
}

bool GameObject::SendOp(const std::string& name) { return SendToEach(components_, name); }
bool GameObject::SendOp(const std::string& name, bool arg) { return SendToEach(components_, name, arg); }
bool GameObject::SendOp(const std::string& name, int arg) { return SendToEach(components_, name, arg); }

// An empty operation name or a destroyed target ends here quietly; the report is made only when a
// live target has no such operation.
void Callback::Call() const {
    if (auto* t = target.get(); t && !op.empty() && !t->SendOp(op)) t->engine().ReportUnknownOperation(*t, op);
}

void Callback::Call(bool v) const {
    if (auto* t = target.get(); t && !op.empty() && !t->SendOp(op, v)) t->engine().ReportUnknownOperation(*t, op);
}

void Callback::Call(int v) const {
    if (auto* t = target.get(); t && !op.empty() && !t->SendOp(op, v)) t->engine().ReportUnknownOperation(*t, op);
}

// The parent's scale stretches the offset, while rotation plays no part: a child at x 3 under a
// parent at x 10 with scale 2 stands at 16.
Vec2 GameObject::WorldPosition() const {
    if (!parent_) return position;
    const Vec2 ps = parent_->WorldScale();
    return parent_->WorldPosition() + position * ps;
}

Vec2 GameObject::WorldScale() const {
    if (!parent_) return scale;
    return parent_->WorldScale() * scale;
}

Rect GameObject::CanvasRect() const {
    if (!parent_ || !parent_->ui_) return rect.Resolve(Rect{0, 0, 360.0f, 640.0f});
    return rect.Resolve(parent_->CanvasRect());
}

// Scales from the object outwards, each step around that ancestor's pivot in its unscaled
// rectangle; outer scales come later and so carry the inner results along. A box at x 130, 100
// wide, with a centre pivot and scale 2 keeps its pivot at 180 and becomes x 80, width 200.
Rect GameObject::ScaledCanvasRect() const {
    Rect r = CanvasRect();
    for (const GameObject* o = this; o && o->ui_; o = o->parent_) {
        if (o->scale.x == 1.0f && o->scale.y == 1.0f) continue;
        const Rect pr = o->CanvasRect();
        const Vec2 pivot{pr.x + pr.w * o->rect.pivot.x, pr.y + pr.h * o->rect.pivot.y};
        r.x = pivot.x + (r.x - pivot.x) * o->scale.x;
        r.y = pivot.y + (r.y - pivot.y) * o->scale.y;
        r.w *= o->scale.x;
        r.h *= o->scale.y;
    }
    return r;
}

// The owner and kind bits are set and the component is in the list before Awake runs, so Awake can
// use gameObject() and find the component through Get. The raw pointer stays good even if Awake
// adds components and the vector grows.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    kinds_ |= c->Kinds();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    raw->Awake();
    if (activeInHierarchy()) raw->OnEnable();
}

// The flag goes up first, so a repeated call does nothing and a Ref to this object already reads
// as empty inside OnDestroy. Components hear of it before the children do, and nothing is freed
// here.
void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : components_) c->OnDestroy();
    for (auto& ch : children_) ch->MarkDestroyed();
}

}  // namespace bm
