#include "screens/GridHeader.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QPainter>
#include <QStyleOptionHeaderV2>
#include <algorithm>

namespace {

// QHeaderView measures this many shown sections from each end.
constexpr int MeasuredFromEachEnd = 100;

bool AllPlainColours(const QPalette &palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const Qt::BrushStyle style = palette.brush(QPalette::ColorRole(role)).style();
        if (style != Qt::SolidPattern && style != Qt::NoBrush)
            return false;
    }
    return true;
}

bool Opaque(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // As the table view's own headers are.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize GridHeader::sizeHint() const
{
    Measured now = measuredNow();
    if (size_.isValid() && now == measured_)
        return size_;
    // Measured here, not by QHeaderView::sizeHint(), which keeps its last
    // size across some of these changes (the sort indicator shown).
    QSize size(0, 0);
    for (const int section : now.sections)
        size = size.expandedTo(sectionSizeFromContents(section));
    size_ = size;
    measured_ = std::move(now);
    return size_;
}

// The sections QHeaderView measures: the first hundred shown, and those
// shown among the last hundred after them.
GridHeader::Measured GridHeader::measuredNow() const
{
    Measured now;
    const int sections = count();
    const QAbstractItemModel *source = model();
    const auto take = [&](int section) {
        now.sections.push_back(section);
        now.texts << (source ? source->headerData(section, orientation()).toString() : QString());
    };
    int section = 0;
    for (int taken = 0; taken < MeasuredFromEachEnd && section < sections; ++section)
        if (!isSectionHidden(section)) {
            take(section);
            ++taken;
        }
    const int lastFrom = std::max(section, sections - MeasuredFromEachEnd);
    for (int last = sections - 1, taken = 0; last >= lastFrom && taken < MeasuredFromEachEnd; --last)
        if (!isSectionHidden(last)) {
            take(last);
            ++taken;
        }
    now.font = font();
    now.style = style();
    now.sortIndicatorShown = isSortIndicatorShown();
    return now;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Copied pixels land where drawn ones would only under a whole-pixel
    // move, drawn over as they are.
    const QTransform &transform = painter->worldTransform();
    if (!rect.isValid() || transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx())
        || transform.dy() != int(transform.dy()) || painter->opacity() != 1
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const Section key = SectionOf(option, *painter, style(), font());
    QPixmap *drawn = drawn_.object(key);
    if (!drawn) {
        drawn = new QPixmap(drawnAlone(*painter, rect, logicalIndex, option));
        drawn_.insert(key, drawn);
    }
    if (drawn->isNull())
        QHeaderView::paintSection(painter, rect, logicalIndex);
    else
        painter->drawPixmap(rect.topLeft(), *drawn);
}

GridHeader::Section GridHeader::SectionOf(const QStyleOptionHeaderV2 &option, const QPainter &painter,
                                          const QStyle *style, const QFont &widgetFont)
{
    Section key;
    key.text = option.text;
    key.section = option.section;
    key.state = int(option.state);
    key.position = option.position;
    key.selectedPosition = option.selectedPosition;
    key.sortIndicator = option.sortIndicator;
    key.textAlignment = int(option.textAlignment);
    key.iconAlignment = int(option.iconAlignment);
    key.icon = option.icon.cacheKey();
    key.palette = option.palette.cacheKey();
    key.direction = option.direction;
    key.elide = option.textElideMode;
    key.dragTarget = option.isSectionDragTarget;
    key.size = option.rect.size();
    key.pixelRatio = painter.device()->devicePixelRatio();
    key.font = painter.font();
    key.widgetFont = widgetFont;
    key.style = style;
    key.renderHints = int(painter.renderHints());
    return key;
}

QPixmap GridHeader::drawnAlone(const QPainter &painter, const QRect &rect, int logicalIndex,
                               const QStyleOptionHeaderV2 &option) const
{
    if (!AllPlainColours(option.palette))
        return {};
    const qreal ratio = painter.device()->devicePixelRatio();
    QPixmap pixmap(rect.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter alone(&pixmap);
        alone.setFont(painter.font());
        alone.setRenderHints(painter.renderHints());
        alone.setPen(painter.pen());
        alone.setBrush(painter.brush());
        QHeaderView::paintSection(&alone, QRect(QPoint(0, 0), rect.size()), logicalIndex);
    }
    return Opaque(pixmap.toImage()) ? pixmap : QPixmap();
}
