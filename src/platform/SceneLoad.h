// Background loading of a scene in slices, so a loading screen can show progress. The
// start-up scene polls it once per frame.
#pragma once

namespace bm {

class SceneLoad {
public:
    virtual ~SceneLoad() = default;
    // Does the next slice of work (called once per frame until done).
    virtual void Advance() = 0;
    // Fraction of the work done, 0..1.
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
};

}  // namespace bm
