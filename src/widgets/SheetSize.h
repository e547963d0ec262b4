#pragma once

class QWidget;

namespace SheetSize {

// Makes `sheet` exactly `width` wide and as tall as its wrapped texts need at that width. Without
// this a top-level window takes the minimum height its labels ask for at a narrow width, and the
// surplus opens gaps between them.
void fitToWidth(QWidget *sheet, int width);

} // namespace SheetSize
