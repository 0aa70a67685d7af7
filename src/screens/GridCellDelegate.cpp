/*
 * Paints each cell by one of two routes: handed whole to the style, or its text drawn from a
 * layout that keptFor() holds, over whatever background the style gives. The kept entries lie in a
 * list ordered by last use, with a hash from key to list position, and the two must change
 * together. styleDrawsNothingUnder() remembers when even the background call can be left out.
 * paint() is const, so these stores are mutable, and dropKeptTexts() empties them.
 */
#include "screens/GridCellDelegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <utility>

// The key is held here as well as in the hash, so that the entry at the list's tail can be found
// there when it is dropped. A null layout records that the style must draw this text, which spares
// laying it out again to learn the same.
struct GridCellDelegate::Kept {
    Key key;
    std::unique_ptr<QTextLayout> layout;
    QSize size;
};

namespace {

// The text's colour as the style takes it from the cell's palette.
QColor TextColour(const QStyleOptionViewItem &cell)
{
    // Disabled wins over inactive: only an enabled cell is asked whether its window is active.
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}

} // namespace

GridCellDelegate::GridCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

GridCellDelegate::~GridCellDelegate() = default;

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    constexpr QStyleOptionViewItem::ViewItemFeatures StyleOnly =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    // The focus frame goes over the text: the one focused cell is the style's.
    if (cell.text.isEmpty() || (cell.features & StyleOnly)
        || (cell.state & (QStyle::State_Editing | QStyle::State_HasFocus))) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // The cell's text rect does not depend on its text: taken without it, the
    // style does not shape the text to find its size.
    const QString text = std::exchange(cell.text, QString());
    // The style insets the text by this much on both sides, so the layout must be as narrow: a
    // frame margin of 2 gives 3, and a rect 100 wide leaves 94 for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
    const Qt::Alignment alignment = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    // The reference points into kept_ and holds until the next keptFor() or dropKeptTexts();
    // nothing below calls either before the layout is drawn.
    const Kept &kept = keptFor({text, textRect.width(), int(alignment), cell.direction}, cell.font);
    if (!kept.layout) {
        cell.text = text;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // The text is still taken out of the cell here, so the style adds only background and
    // selection and the text is not drawn twice.
    if (!styleDrawsNothingUnder(cell, style))
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(TextColour(cell));
    // Only the top is used: the layout already aligns its line across the full width, so it starts
    // at textRect.x(). A text 16 high, centred in a rect 24 high, starts 4 below its top.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, kept.size, textRect);
    kept.layout->draw(painter, QPointF(textRect.x(), placed.top()));
    painter->restore();
}

bool GridCellDelegate::styleDrawsNothingUnder(const QStyleOptionViewItem &cell, QStyle *style) const
{
    // The brush is not part of the key below, so a cell with its own is turned away before the
    // lookup.
    if (cell.backgroundBrush.style() != Qt::NoBrush || cell.rect.isEmpty())
        return false;
    if (style != probedStyle_ || cell.palette.cacheKey() != probedPalette_) {
        drawsNothing_.clear();
        probedStyle_ = style;
        probedPalette_ = cell.palette.cacheKey();
    }
    // Size is not in the key: the answer from the first cell of a state and feature set serves
    // those of other sizes too.
    const std::pair key{int(cell.state), int(cell.features)};
    if (const auto found = drawsNothing_.constFind(key); found != drawsNothing_.cend())
        return found.value();
    QImage probe(cell.rect.size(), QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QStyleOptionViewItem atOrigin = cell;
    atOrigin.rect.moveTopLeft(QPoint(0, 0));
    {
        // This painter must be finished before the picture is compared, hence its own block.
        QPainter painter(&probe);
        style->drawControl(QStyle::CE_ItemViewItem, &atOrigin, &painter, cell.widget);
    }
    QImage untouched(probe.size(), probe.format());
    untouched.fill(Qt::transparent);
    const bool nothing = probe == untouched;
    drawsNothing_.insert(key, nothing);
    return nothing;
}

void GridCellDelegate::dropKeptTexts() const
{
    kept_.clear();
    index_.clear();
    drawsNothing_.clear();
}

const GridCellDelegate::Kept &GridCellDelegate::keptFor(const Key &key, const QFont &font) const
{
    // The key holds no font, so entries of two fonts could not be told apart: all go when it
    // changes.
    if (font != font_) {
        dropKeptTexts();
        font_ = font;
    }
    if (const auto found = index_.constFind(key); found != index_.cend()) {
        // Splicing moves the node without copying it, so the iterators in index_ stay valid.
        kept_.splice(kept_.begin(), kept_, found.value());
        return kept_.front();
    }
    // Laid out as the style lays out a cell's text, its glyphs kept.
    auto layout = std::make_unique<QTextLayout>(key.text, font);
    layout->setCacheEnabled(true);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(key.direction);
    textOption.setAlignment(Qt::Alignment(key.alignment));
    layout->setTextOption(textOption);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(key.width);
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !layout->createLine().isValid();
    layout->endLayout();
    // Wider than its width, the style would elide it.
    const bool drawnHere = oneLine && key.width > 0 && line.naturalTextWidth() <= key.width;
    // Taken before the next statement, which may move the layout away.
    const QSize size = layout->boundingRect().size().toSize();
    kept_.push_front({key, drawnHere ? std::move(layout) : nullptr, size});
    index_.insert(key, kept_.begin());
    // The hash entry goes first, as its key is read from the node about to be freed. The new entry
    // stands at the front, so it is not the one dropped.
    if (kept_.size() > std::size_t(KeptTexts)) {
        index_.remove(kept_.back().key);
        kept_.pop_back();
    }
    return kept_.front();
}
