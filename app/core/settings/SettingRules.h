#pragma once

#include <QString>

#include <optional>

// The rules of text settings whose valid values another part of the core decides. Each maps a stored text to
// the text it stands for, or to none (the setting's default is taken then). Defined by the part that decides
// (core/player/PlayerSettingRules.cpp), so this folder includes nothing of it.
namespace SettingRules {
// The normalised live stream type; "auto" stands for "ts".
std::optional<QString> liveStreamType(const QString& text);
// The name of a known aspect mode, exactly.
std::optional<QString> aspectModeName(const QString& text);
} // namespace SettingRules
