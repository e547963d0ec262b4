#pragma once

#include "widgets/Theme.h"

#include <QString>

#include <optional>

class QLabel;

// Small pieces the sheets and the About window are built from.
namespace SheetParts {

// Plain text (never markup) that wraps onto as many lines as it needs.
QLabel *wrapped(const QString &text, Theme::TextStyle style = Theme::TextStyle::Body,
                Theme::Color color = Theme::Color::Primary, std::optional<QFont::Weight> weight = std::nullopt);

// A system symbol of `size` pixels, centred in a slot at least `slotWidth` wide.
QLabel *symbol(const QString &name, int size, Theme::Color color, int slotWidth = 0);
void setSymbol(QLabel *label, const QString &name, int size, Theme::Color color);

} // namespace SheetParts
