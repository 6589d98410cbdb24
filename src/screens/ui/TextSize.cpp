#include "screens/ui/TextSize.h"

#include "platform/Ui.h"

namespace bm {

namespace {

// The size a text was built with, kept beside it the first time its size is changed.
class BuiltFontSize : public Component {
public:
    explicit BuiltFontSize(float s) : size(s) {}
    float size;
};

void ApplyTree(GameObject& o, float factor) {
    if (Text* t = o.Get<Text>()) {
        BuiltFontSize* built = o.Get<BuiltFontSize>();
        if (!built) built = &o.Add<BuiltFontSize>(t->fontSize);
        t->fontSize = built->size * factor;
    }
    for (const auto& child : o.children()) ApplyTree(*child, factor);
}

}  // namespace

void TextSizeRoot::Apply(float factor) {
    factor_ = factor > 0.0f ? factor : 1.0f;
    ApplyTree(gameObject(), factor_);
}

float TextSizeRoot::FactorAt(const GameObject& object) {
    const TextSizeRoot* root = object.GetInParent<TextSizeRoot>();
    return root ? root->factor() : 1.0f;
}

void ApplyTextSize(GameObject& root, float factor) {
    TextSizeRoot* r = root.Get<TextSizeRoot>();
    if (!r) r = &root.Add<TextSizeRoot>();
    r->Apply(factor);
}

}  // namespace bm
