#pragma once

class QQmlEngine;

// The controls' style for the whole application: Material, with every label shown as written.
namespace AppStyle {
// Before the first view: chooses the style, loads it into `engine` and keeps the case of labels.
void install(QQmlEngine& engine);
} // namespace AppStyle
