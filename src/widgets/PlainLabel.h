#pragma once

#include "widgets/Theme.h"

#include <QLabel>

#include <optional>

// Labels for text that may come from outside (file and site names, script output, release notes):
// always plain text, so markup in the text is shown as written and never interpreted.
namespace PlainLabel {

QLabel *make(const QString &text, std::optional<Theme::TextStyle> style = std::nullopt,
             std::optional<QFont::Weight> weight = std::nullopt, QWidget *parent = nullptr);
// Wraps onto as many lines as it needs and grows in height to show them all.
QLabel *wrapping(const QString &text, std::optional<Theme::TextStyle> style = std::nullopt,
                 std::optional<QFont::Weight> weight = std::nullopt, QWidget *parent = nullptr);

// Wrapping text in the secondary colour.
QLabel *secondary(const QString &text, Theme::TextStyle style = Theme::TextStyle::Body, QWidget *parent = nullptr);

} // namespace PlainLabel
