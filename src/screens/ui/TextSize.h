// The larger-text option: every text under a root drawn one size step up. The root holds the
// factor, each text keeps the size it was built with, so turning the option off and on never
// drifts. Texts made later under the root (pooled numbers) ask the root for its factor.
#pragma once

#include "platform/Object.h"

namespace bm {

// One step up the type scale (15 to 18, 20 to 24).
inline constexpr float kLargerTextStep = 1.2f;

class TextSizeRoot : public Component {
public:
    float factor() const { return factor_; }
    // Sets every text under this object (shown or not) to its built size times factor.
    void Apply(float factor);
    // Only records the factor, for roots whose texts size themselves when they are shown.
    void SetFactor(float factor) { factor_ = factor > 0.0f ? factor : 1.0f; }
    // The factor of the nearest root above an object, 1 without one.
    static float FactorAt(const GameObject& object);

private:
    float factor_ = 1.0f;
};

// Marks a root of texts that follows the larger-text option (adds it once) and applies factor.
void ApplyTextSize(GameObject& root, float factor);

}  // namespace bm
