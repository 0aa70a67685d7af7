#pragma once

#include <QRect>

class QWidget;

// A task window's design gives its outer frame, title bar and borders
// included, and places its controls in twips as if the whole frame were
// theirs. The inside is smaller by the frame's decoration, so the design's
// places and sizes are scaled to the inside, each direction on its own,
// keeping every control in proportion and nothing cut off by the frame.
struct DesignScale {
    double x = 1.0;
    double y = 1.0;
};

// Resizes a window built at its designed size to `inside` and scales the
// geometry of every control placed by hand (inside frames and tab pages too).
void FitDesignInside(QWidget *window, QSize inside);

// The scale of the task window that holds `widget` (1 where none was fitted).
DesignScale DesignScaleOf(const QWidget *widget);

// Where a place of the design (in pixels at the designed size) stands in the
// fitted window that holds `widget`: for code that places controls later.
int ShownLeft(const QWidget *widget, int designedLeft);
QRect ShownRect(const QWidget *widget, const QRect &designed);
