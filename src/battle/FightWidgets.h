// The fight's calls into the shared widgets (status bars, toasters, the main dialog), each
// safe on a missing widget. The widgets are built by other parts of the game; until a widget's
// header is part of the build its calls do nothing.
#pragma once

#include <string>

#include "platform/Math.h"

#if __has_include("ui/StatusBar.h")
#include "ui/StatusBar.h"
#define BM_FIGHT_HAVE_STATUSBAR 1
#else
namespace bm { class StatusBar; }
#endif

#if __has_include("ui/Toaster.h")
#include "ui/Toaster.h"
#define BM_FIGHT_HAVE_TOASTER 1
#else
namespace bm { class Toaster; }
#endif

#if __has_include("ui/PopupDialog.h")
#include "ui/PopupDialog.h"
#define BM_FIGHT_HAVE_POPUP 1
#else
namespace bm { class PopupDialog; }
#endif

namespace bm::fight {

inline void SetBar(StatusBar* bar, double cur, double max, const std::string& caption) {
#ifdef BM_FIGHT_HAVE_STATUSBAR
    if (!bar) return;
    bar->SetBar(float(cur), float(max));
    bar->SetText(caption);
#else
    (void)bar, (void)cur, (void)max, (void)caption;
#endif
}

inline void ShowBar(StatusBar* bar, bool shown) {
#ifdef BM_FIGHT_HAVE_STATUSBAR
    if (bar) bar->gameObject().SetActive(shown);
#else
    (void)bar, (void)shown;
#endif
}

inline void DimBar(StatusBar* bar, float dimmer) {
#ifdef BM_FIGHT_HAVE_STATUSBAR
    if (bar) bar->DimBar(dimmer);
#else
    (void)bar, (void)dimmer;
#endif
}

inline void Toast(Toaster* toaster, const std::string& text) {
#ifdef BM_FIGHT_HAVE_TOASTER
    if (toaster) toaster->MakeToast(text);
#else
    (void)toaster, (void)text;
#endif
}

inline void ResetToast(Toaster* toaster) {
#ifdef BM_FIGHT_HAVE_TOASTER
    if (toaster) toaster->ResetToast();
#else
    (void)toaster;
#endif
}

inline void SetToastColor(Toaster* toaster, Color color) {
#ifdef BM_FIGHT_HAVE_TOASTER
    if (toaster) toaster->SetColor(color);
#else
    (void)toaster, (void)color;
#endif
}

}  // namespace bm::fight
