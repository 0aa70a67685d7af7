#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <list>
#include <memory>

class QTextLayout;

// Draws a grid's cells as QStyledItemDelegate does under the widget's style,
// pixel for pixel, at the cost of shaping each distinct text once: the style
// shapes a cell's text three times at every paint (its size, its elision,
// the drawing). A text of one line that fits its cell is drawn from a kept
// layout, the cell's background and selection still drawn by the style;
// anything else (the focused cell, whose frame goes over its text, an elided
// or several-line text, an icon, a check box, an editor) goes to the style
// whole. Where the style draws nothing under a cell's text (a plain cell,
// not selected, of no background of its own), the style is not asked at all.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // More than the distinct texts of any screen of cells, so a repaint never
    // shapes twice; the least recently drawn go first beyond it.
    static constexpr int KeptTexts = 2048;

    explicit GridCellDelegate(QObject *parent = nullptr);
    ~GridCellDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // For a change of the grid's font, style or palette, or its hiding; a cell
    // in another font than the kept texts' drops them by itself.
    void dropKeptTexts() const;
    int keptTexts() const { return int(kept_.size()); }

private:
    // A text as the style lays it out: its line width and its alignment and
    // direction in that width.
    struct Key {
        QString text;
        int width;
        int alignment;
        Qt::LayoutDirection direction;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed)
        {
            return qHashMulti(seed, key.text, key.width, key.alignment, int(key.direction));
        }
    };
    struct Kept;
    using KeptList = std::list<Kept>;

    // The text laid out in this font, kept; its layout is null when the style
    // must draw it.
    const Kept &keptFor(const Key &key, const QFont &font) const;
    // Whether the style leaves a cell like this one, its text taken out,
    // untouched: found once per kind of cell by letting it draw one.
    bool styleDrawsNothingUnder(const QStyleOptionViewItem &cell, QStyle *style) const;

    mutable KeptList kept_; // most recently drawn first
    mutable QHash<Key, KeptList::iterator> index_;
    mutable QFont font_;
    mutable QHash<std::pair<int, int>, bool> drawsNothing_; // by the cell's state and features
    mutable const QStyle *probedStyle_ = nullptr;
    mutable qint64 probedPalette_ = 0;
};
