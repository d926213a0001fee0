#pragma once

#include <QString>

class QQmlEngine;

// Keeps the application's locale, layout direction and the controls' own translations on the current
// interface language, from the first frame on and at once on every change.
namespace LocaleBinding {
void follow(QQmlEngine& engine);
void apply(QQmlEngine& engine, const QString& code);
} // namespace LocaleBinding
