/*
 * Drives the game one frame at a time. Step advances the clock, sends pointers to the interface,
 * updates the world tree and then the interface tree, resumes routines, runs due delayed calls and
 * moves bodies. Destroyed objects leave the tree last, so plain pointers taken during the frame
 * hold until then. Code called from these passes may start routines, queue calls or destroy
 * objects, so the passes go by index, stopped or canceled entries are only marked, and the lists
 * are swept after the loops.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {

namespace {
// Game time is a double; a wait of 0.2 s started at 0.1 is due at 0.30000000000000004.
constexpr double kTimeEpsilon = 1e-7;

bool TakesPointers(const GameObject& o) {
    if (o.Has(KIND_IMAGE))
        if (auto* img = o.Get<Image>(); img && img->raycastTarget) return true;
    if (o.Has(KIND_TEXT))
        if (auto* txt = o.Get<Text>(); txt && txt->raycastTarget) return true;
    return o.Has(KIND_BUTTON | KIND_TOGGLE | KIND_SLIDER | KIND_POINTER_HANDLER | KIND_SCROLL_VIEW);
}

// One non-interactable group anywhere from the object up to its root is enough to block it; an
// inner group cannot switch input back on.
bool GroupsInteractable(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* g = p->Get<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

// The nearest object, from o upwards, that reacts to a press.
GameObject* PressTarget(GameObject* o) {
    for (; o; o = o->parent())
        if (o->Get<Button>() || o->Get<Toggle>() || o->Get<Slider>() || o->Get<PointerHandler>()) return o;
    return nullptr;
}

ScrollView* ScrollAncestor(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->Get<ScrollView>()) return s;
    return nullptr;
}
}  // namespace

// audio_ is never null: without a device it points at the engine's own silent one. log_ may stay
// null.
Engine::Engine(AudioDevice* audio, Log* log) : audio_(audio ? audio : &silent_), log_(log) {
    world_ = std::make_shared<GameObject>(*this, "World", false);
    ui_ = std::make_shared<GameObject>(*this, "Canvas", true);
    ui_->rect = RectTransform::Fill();
}

Engine::~Engine() {
    // Routine frames may refer to components: end them before the tree goes.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    delayed_.clear();
}

// Uses the name index when it settles the answer, and otherwise walks the world before the
// interface. A name with a slash goes straight to the walk, as the index is keyed by the names of
// single objects.
GameObject* Engine::Find(std::string_view name) const {
    if (name.find('/') == std::string_view::npos) {
        // The walk below finds any findable object of the name; only when several are does its
        // order decide which.
        const auto it = names_.find(name);
        if (it == names_.end()) return nullptr;
        GameObject* only = nullptr;
        int findable = 0;
        for (GameObject* o : it->second)
            if (Findable(*o) && ++findable == 1) only = o;
        if (findable < 2) return only;
    }
    if (auto* o = world_->Find(name)) return o;
    return ui_->Find(name);
}

// Climbs to the topmost object, which must be one of the two roots; a detached tree ends elsewhere
// and fails. The roots themselves are not findable.
bool Engine::Findable(const GameObject& o) const {
    const GameObject* p = &o;
    for (; p->parent(); p = p->parent())
        if (p->destroyed()) return false;
    return p != &o && (p == world_.get() || p == ui_.get());
}

void Engine::IndexName(GameObject& object) { names_[object.name()].push_back(&object); }

// Looks the object up under its current name, so a rename has to call this before the name changes
// and IndexName after it.
void Engine::UnindexName(GameObject& object) {
    const auto it = names_.find(std::string_view(object.name()));
    if (it == names_.end()) return;
    auto& list = it->second;
    const auto at = std::find(list.begin(), list.end(), &object);
    // The last entry fills the gap. This changes the list's order, which is harmless because Find
    // walks the tree when several objects qualify.
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
    if (list.empty()) names_.erase(it);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object == world_.get() || object == ui_.get()) return;
    object->MarkDestroyed();
    destroyPending_ = true;
}

// Clearing tapHeld hides the hold for the rest of this frame; tapHoldSpent_ makes Step hide it in
// later frames.
bool Engine::TakeKey(GameKey key) {
    const bool taken = input_.Take(key);
    if (taken && input_.tapHeld && (key == GameKey::Tap || key == GameKey::Confirm)) {
        tapHoldSpent_ = true;
        input_.tapHeld = false;
    }
    return taken;
}

void Engine::Step(float dt, const FrameInput& input) {
    // A stall of 1.5 s advances the game by 0.2 s, and a negative dt by nothing.
    dt = std::clamp(dt, 0.0f, kMaxFrameTime);
    dt_ = dt;
    time_ += dt;
    ++frames_;
    input_ = input;
    // The release is checked on the raw input, before the hold is hidden. In the other order the
    // flag would clear a frame later while the key was still down.
    if (!input_.tapHeld) tapHoldSpent_ = false;
    if (tapHoldSpent_) input_.tapHeld = false;
    DispatchPointers();
    UpdateTree(*world_, dt);
    UpdateTree(*ui_, dt);
    RunRoutines();
    RunDelayedCalls();
    PhysicsTree(*world_, dt);
    if (destroyPending_) {
        // Cleared before collecting, so a Destroy made while objects are being freed sets it again
        // for the next frame.
        destroyPending_ = false;
        CollectDestroyed(*world_);
        CollectDestroyed(*ui_);
        // Drop routines and calls whose owners just went.
        for (auto& r : routines_)
            if (!r.owner) r.stopped = true;
        RunRoutines();
    }
}

void Engine::UpdateTree(GameObject& o, float dt) {
    if (!o.activeSelf() || o.destroyed()) return;
    // Components added during an update get their first update next frame.
    const size_t count = o.components().size();
    // The second bound covers components removed by an update, and the checks inside are repeated
    // because an earlier component may have disabled, deactivated or destroyed something.
    for (size_t i = 0; i < count && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->enabled && o.activeSelf() && !o.destroyed()) c->Update(dt);
    }
    // The children as they are now: updates may add, move or destroy children. (Nothing is
    // freed before the end of the frame, so the list may hold plain pointers.)
    const size_t from = walk_.size();
    for (auto& ch : o.children()) walk_.push_back(ch.get());
    const size_t to = walk_.size();
    // walk_ is one stack shared by all levels: deeper calls push above this range and cut back to
    // it. They may reallocate it, hence indices. A child moved to another parent meanwhile is
    // skipped here.
    for (size_t i = from; i < to; ++i)
        if (walk_[i]->parent() == &o) UpdateTree(*walk_[i], dt);
    walk_.resize(from);
}

void Engine::PhysicsTree(GameObject& o, float dt) {
    if (!o.activeSelf() || o.destroyed()) return;
    // The body's own step comes first, so the position moves by the velocity it leaves: 3 units
    // per second over 0.2 s gives 0.6.
    if (auto* body = o.Has(KIND_BODY) ? o.Get<Body2D>() : nullptr; body && body->enabled && body->simulated) {
        body->Step(dt);
        o.position += body->velocity * dt;
    }
    for (auto& ch : o.children()) PhysicsTree(*ch, dt);
}

void Engine::CollectDestroyed(GameObject& o) {
    auto& ch = o.children_;
    ch.erase(std::remove_if(ch.begin(), ch.end(), [](const std::shared_ptr<GameObject>& c) { return c->destroyed(); }),
             ch.end());
    for (auto& c : ch) CollectDestroyed(*c);
}

// Takes over the coroutine frame, which the engine destroys from here on. Ids start at 1, so 0 can
// mean an empty routine here and no running routine in runningRoutine_.
int Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const int id = nextRoutineId_++;
    routines_.push_back(RoutineEntry{id, Ref<GameObject>(&owner.gameObject()), &owner, h, inRoutinePass_, false});
    // Run at once up to the first wait.
    ResumeRoutine(routines_.back());
    return id;
}

// Clears the old wait, runs the routine to its next one and turns a wait in seconds into a due
// time. The handle and id are copied because entry may dangle after the resume; the promise lives
// in the coroutine frame and stays put.
void Engine::ResumeRoutine(RoutineEntry& entry) {
    const int id = entry.id;
    Routine::Handle h = entry.handle;
    auto& p = h.promise();
    p.waitFrame = false;
    p.until = nullptr;
    p.waitSeconds = -1.0f;
    // A routine may start another, which resumes inside this call; the outer id is put back
    // afterwards.
    const int outer = runningRoutine_;
    runningRoutine_ = id;
    h.resume();
    runningRoutine_ = outer;
    // The vector may have grown while the routine ran: find the entry again.
    for (auto& e : routines_) {
        if (e.id != id) continue;
        if (h.done()) e.stopped = true;
        else if (p.waitSeconds >= 0.0f) p.resumeAt = time_ + double(p.waitSeconds);
        break;
    }
}

// Only marks the entry, since a routine may stop itself and its frame cannot be destroyed while it
// runs.
void Engine::StopRoutine(int id) {
    for (auto& e : routines_)
        if (e.id == id) e.stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e.component == &owner) e.stopped = true;
}

void Engine::RunRoutines() {
    const bool outer = inRoutinePass_;
    inRoutinePass_ = true;
    // The size is read anew each time, but routines added during the pass are marked fresh and
    // skipped until the flags are cleared at its end.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped || routines_[i].fresh) continue;
        if (!routines_[i].owner) {
            routines_[i].stopped = true;
            continue;
        }
        auto& p = routines_[i].handle.promise();
        bool ready;
        if (p.waitFrame) ready = true;
        else if (p.until) ready = p.until();
        else ready = time_ + kTimeEpsilon >= p.resumeAt;
        if (ready) ResumeRoutine(routines_[i]);
    }
    inRoutinePass_ = outer;
    // A nested pass must not erase, as that would shift the entries under the outer loop's index.
    if (outer) return;
    // Finished and stopped routines go; the one running now (if any) is kept until it yields.
    auto it = std::remove_if(routines_.begin(), routines_.end(), [this](RoutineEntry& e) {
        if (!e.stopped || e.id == runningRoutine_) return false;
        e.handle.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
    for (auto& e : routines_) e.fresh = false;
}

void Engine::ReportUnknownOperation(const GameObject& target, std::string_view op) {
    Log& log = log_ ? *log_ : console_;
    log.Write(std::string(kUnknownOperation) + " \"" + std::string(op) + "\" on \"" + target.name() + "\"");
}

// A negative delay counts as zero. Such a call made during the updates runs in the same frame,
// because delayed calls come after them.
void Engine::Invoke(Component& owner, const std::string& op, float delay) {
    delayed_.push_back(DelayedCall{Ref<GameObject>(&owner.gameObject()), &owner, op, time_ + double(std::max(0.0f, delay)), false});
}

// An empty op cancels all of the owner's calls. Entries are only marked, so this may be called
// from within a delayed call.
void Engine::CancelInvoke(const Component& owner, const std::string& op) {
    for (auto& d : delayed_)
        if (d.component == &owner && (op.empty() || d.op == op)) d.canceled = true;
}

bool Engine::IsInvoking(const Component& owner, const std::string& op) const {
    for (auto& d : delayed_)
        if (!d.canceled && d.component == &owner && (op.empty() || d.op == op) && d.owner) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    // The count is fixed up front: calls queued by a running operation wait for the next frame,
    // even with no delay.
    const size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        if (delayed_[i].canceled) continue;
        if (!delayed_[i].owner) {
            delayed_[i].canceled = true;
            continue;
        }
        if (time_ + kTimeEpsilon < delayed_[i].due) continue;
        // Marked before the call, so the operation no longer counts itself as pending and can
        // queue itself again. The name is copied because a new entry may reallocate the list.
        delayed_[i].canceled = true;
        Component* c = delayed_[i].component;
        const std::string op = delayed_[i].op;
        if (!c->CallOp(op)) ReportUnknownOperation(c->gameObject(), op);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.canceled; }),
                   delayed_.end());
}

void Engine::HitTestTree(GameObject& o, const Rect& parentRect, bool scaled, Vec2 p, GameObject*& best) const {
    if (!o.activeSelf() || o.destroyed()) return;
    // Nothing at or below a group that lets pointers through takes one.
    if (auto* g = o.Has(KIND_CANVAS_GROUP) ? o.Get<CanvasGroup>() : nullptr; g && !g->blocksRaycasts) return;
    // The rectangle from the parent's, as CanvasRect() has it; with a scale on the way down,
    // ScaledCanvasRect() itself.
    const Rect rect = o.rect.Resolve(parentRect);
    scaled = scaled || o.scale.x != 1.0f || o.scale.y != 1.0f;
    const auto contains = [&] { return (scaled ? o.ScaledCanvasRect() : rect).Contains(p); };
    // A scroll view clips: outside its rectangle, nothing below it can be hit, even content that
    // reaches past the edge.
    if (o.Has(KIND_SCROLL_VIEW) && !contains()) return;
    // Later finds overwrite earlier ones, so children win over their parent and later siblings
    // over earlier ones.
    if (TakesPointers(o) && contains()) best = &o;
    for (auto& ch : o.children()) HitTestTree(*ch, rect, scaled, p, best);
}

GameObject* Engine::HitTest(Vec2 canvasPos) const {
    GameObject* best = nullptr;
    const Rect root = ui_->CanvasRect();
    const bool scaled = ui_->scale.x != 1.0f || ui_->scale.y != 1.0f;
    for (auto& ch : ui_->children()) HitTestTree(*ch, root, scaled, canvasPos, best);
    return best;
}

void Engine::DispatchPointers() {
    // Touches are changed in place, so the updates that follow read overUi from the engine's
    // input.
    for (auto& t : input_.touches) {
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = HitTest(t.position);
            t.overUi = hit != nullptr;
            if (!hit) continue;
            GameObject* target = PressTarget(hit);
            presses_.erase(std::remove_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == t.id; }),
                           presses_.end());
            // Without a reacting target the hit object itself is kept, so a drag that starts on a
            // plain image can still scroll. The press is recorded even if a group blocks it, which
            // keeps the touch marked as over the interface.
            presses_.push_back(Press{t.id, Ref<GameObject>(target ? target : hit), t.position, false});
            if (!target || !GroupsInteractable(*target)) continue;
            if (auto* b = target->Get<Button>(); b && b->interactable) b->pressed = true;
            if (auto* s = target->Get<Slider>(); s && s->interactable) s->DragTo(t.position);
            if (auto* h = target->Get<PointerHandler>(); h && h->onDown) h->onDown(t.position);
            continue;
        }
        auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == t.id; });
        if (it == presses_.end()) continue;
        t.overUi = true;
        GameObject* target = it->target.get();
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (!target) continue;
            if (auto* s = target->Get<Slider>(); s && s->interactable && GroupsInteractable(*target)) {
                s->DragTo(t.position);
                continue;
            }
            // The distance must exceed the threshold: at the default, 12 units is still a click.
            // Without a scroll view above, a press never becomes a drag.
            if (!it->dragging && (t.position - it->start).Length() > dragThreshold) {
                if (ScrollAncestor(target)) {
                    it->dragging = true;
                    if (auto* b = target->Get<Button>()) b->pressed = false;
                }
            }
            if (it->dragging) {
                if (auto* sv = ScrollAncestor(target)) sv->ScrollBy(-(t.position.y - it->start.y));
                // Moving the start makes each scroll relative to the last event: from y 100 to 115
                // and then 120 scrolls by -15 and then -5.
                it->start = t.position;
            }
            continue;
        }
        // Ended or canceled.
        Press press = *it;
        presses_.erase(it);
        if (!target) continue;
        auto* b = target->Get<Button>();
        if (b) b->pressed = false;
        // A canceled touch or a drag releases the button without clicking.
        if (t.phase != TouchPhase::Ended || press.dragging) continue;
        // Letting go outside the element, or after it was hidden, does not click either.
        if (!target->activeInHierarchy() || !target->ScaledCanvasRect().Contains(t.position)) continue;
        if (!GroupsInteractable(*target)) continue;
        if (b && b->interactable) b->Click();
        if (auto* tg = target->Get<Toggle>(); tg && tg->interactable) tg->SetIsOn(!tg->isOn);
        if (auto* h = target->Get<PointerHandler>(); h && h->onClick) h->onClick(t.position);
    }
    // The wheel acts on the scroll view under the pointer, whatever is pressed; a wheel value of 1
    // passes -40.
    if (input_.wheel != 0.0f) {
        if (GameObject* hit = HitTest(input_.pointer))
            if (auto* sv = ScrollAncestor(hit)) sv->WheelBy(-input_.wheel * 40.0f);
    }
}

}  // namespace bm
