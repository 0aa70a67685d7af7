/*
 * Stretches or shrinks a finished window to a new inside size and moves the controls in it by the
 * same proportion. FitDesignInside takes one factor for each direction, applies both down the
 * widget tree and leaves them on the window as dynamic properties. DesignScaleOf climbs the
 * parents to the nearest widget that carries them, so ShownLeft and ShownRect give fitted places
 * once the window has been fitted and leave the design's numbers unchanged before that.
 */
#include "shell/DesignFit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *ScaleX = "kelvaneDesignScaleX";
constexpr const char *ScaleY = "kelvaneDesignScaleY";

int Scaled(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// Place and size are rounded apart, so a right edge can land a pixel off its own scaled place: x 5
// and width 5 at 0.5 give 3 and 3, ending at 6 rather than 5.
QRect ScaledRect(const QRect &rect, DesignScale scale)
{
    return QRect(Scaled(rect.x(), scale.x), Scaled(rect.y(), scale.y), Scaled(rect.width(), scale.x),
                 Scaled(rect.height(), scale.y));
}

// Plain containers hold controls placed by hand; every other widget (an
// edit box, a grid, a picker) manages its own insides.
bool HoldsPlacedControls(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    return qobject_cast<const QGroupBox *>(widget) || meta == &QWidget::staticMetaObject ||
           meta == &QFrame::staticMetaObject || meta->superClass() == &QWidget::staticMetaObject;
}

// A label sized to its caption; buttons and boxes have room to spare.
bool HoldsCaption(const QWidget *widget)
{
    auto *label = qobject_cast<const QLabel *>(widget);
    return label && !label->wordWrap() && !label->text().isEmpty();
}

void ScaleChildren(QWidget *container, DesignScale scale)
{
    for (QObject *object : container->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        // A layout would set this child's geometry again, so it is left alone.
        if (container->layout() && container->layout()->indexOf(child) >= 0)
            continue;
        QRect scaled = ScaledRect(child->geometry(), scale);
        // A label 100 wide whose text needs 96 would shrink to 90 at 0.9; it gets 96 instead. The
        // result never exceeds the larger of the designed and the scaled width.
        if (HoldsCaption(child)) // a caption the design gave room for keeps it
            scaled.setWidth(std::max(scaled.width(), std::min(child->width(), child->sizeHint().width())));
        child->setGeometry(scaled);
        if (auto *tabs = qobject_cast<QTabWidget *>(child)) {
            // Pages sit below the tab widget's own inner widgets, so they are reached by index
            // rather than as children.
            for (int page = 0; page < tabs->count(); ++page)
                ScaleChildren(tabs->widget(page), scale);
        } else if (HoldsPlacedControls(child)) {
            ScaleChildren(child, scale);
        }
    }
}

const QWidget *FittedWindowOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget())
        if (at->property(ScaleX).isValid())
            return at;
    return nullptr;
}

} // namespace

void FitDesignInside(QWidget *window, QSize inside)
{
    // The factors must be taken before setFixedSize, which would make both of them 1.
    const DesignScale scale{double(inside.width()) / window->width(), double(inside.height()) / window->height()};
    window->setFixedSize(inside);
    ScaleChildren(window, scale);
    window->setProperty(ScaleX, scale.x);
    window->setProperty(ScaleY, scale.y);
}

DesignScale DesignScaleOf(const QWidget *widget)
{
    const QWidget *window = FittedWindowOf(widget);
    if (!window)
        return {};
    return {window->property(ScaleX).toDouble(), window->property(ScaleY).toDouble()};
}

int ShownLeft(const QWidget *widget, int designedLeft)
{
    return Scaled(designedLeft, DesignScaleOf(widget).x);
}

QRect ShownRect(const QWidget *widget, const QRect &designed)
{
    return ScaledRect(designed, DesignScaleOf(widget));
}
