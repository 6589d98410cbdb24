// The fight's calls into the shared widgets (status bars, toasters), each safe on a widget the
// scene does not supply.
#pragma once

#include <string>

#include "platform/Math.h"
#include "ui/PopupDialog.h"
#include "ui/StatusBar.h"
#include "ui/Toaster.h"

namespace bm::fight {

inline void SetBar(StatusBar* bar, double cur, double max, const std::string& caption) {
    if (!bar) return;
    bar->SetBar(float(cur), float(max));
    bar->SetText(caption);
}

inline void ShowBar(StatusBar* bar, bool shown) {
    if (bar) bar->gameObject().SetActive(shown);
}

inline void DimBar(StatusBar* bar, float dimmer) {
    if (bar) bar->DimBar(dimmer);
}

inline void Toast(Toaster* toaster, const std::string& text) {
    if (toaster) toaster->MakeToast(text);
}

inline void ResetToast(Toaster* toaster) {
    if (toaster) toaster->ResetToast();
}

inline void SetToastColor(Toaster* toaster, Color color) {
    if (toaster) toaster->SetColor(color);
}

}  // namespace bm::fight
