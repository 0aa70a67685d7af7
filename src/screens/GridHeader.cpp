/*
 * Measures and paints header sections through two caches that all headers share: sizes under what
 * measuredNow() gathers, pictures under what sectionOf() gathers. sizeHint() tries the header's
 * own last measurement, then the shared sizes, and measures only if both fail. paintSection()
 * copies a picture where an exact copy is possible and otherwise leaves the section to
 * QHeaderView. Whatever can alter a size or a pixel belongs in the matching key, or a stale result
 * would be shown.
 */
#include "screens/GridHeader.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QStyleOptionHeaderV2>
#include <algorithm>

namespace {

// QHeaderView measures this many shown sections from each end.
constexpr int MeasuredFromEachEnd = 100;

// Gradients and textures fail the test, as do hatched patterns; a role with no brush passes, since
// it paints nothing.
bool AllPlainColours(const QPalette &palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const Qt::BrushStyle style = palette.brush(QPalette::ColorRole(role)).style();
        if (style != Qt::SolidPattern && style != Qt::NoBrush)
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
    // The size starts out invalid, which forces the first measuring. A header without sections
    // measures 0 by 0, which counts as valid and is kept like any other.
    if (size_.isValid() && now == measured_)
        return size_;
    if (const QSize *kept = Sizes().object(now)) {
        size_ = *kept;
    } else {
        // Measured here, not by QHeaderView::sizeHint(), which keeps its last
        // size across some of these changes (the sort indicator shown).
        QSize size(0, 0);
        for (const int section : now.sections)
            size = size.expandedTo(sectionSizeFromContents(section));
        size_ = size;
        Sizes().insert(now, new QSize(size));
    }
    // Moved only now, after the cache has been searched with it or has copied it as a key.
    measured_ = std::move(now);
    return size_;
}

const QString &GridHeader::keyOf(const QFont &font) const
{
    // The reference returned holds until a call with another font replaces the pair. sectionOf()
    // asks for two fonts in a row, so it copies each key at once.
    if (!fontKey_ || !(fontKey_->first == font))
        fontKey_.emplace(font, font.key());
    return fontKey_->second;
}

int GridHeader::KeptPictures()
{
    return Pictures().count();
}

QCache<GridHeader::Measured, QSize> &GridHeader::Sizes()
{
    static QCache<Measured, QSize> sizes(KeptSizes);
    return sizes;
}

QCache<GridHeader::Section, QImage> &GridHeader::Pictures()
{
    static QCache<Section, QImage> pictures(KeptSections);
    return pictures;
}

// The sections QHeaderView measures: the first hundred shown, and those
// shown among the last hundred after them.
GridHeader::Measured GridHeader::measuredNow() const
{
    Measured now;
    now.orientation = orientation();
    const int sections = count();
    const QAbstractItemModel *source = model();
    const auto take = [&](int section) {
        now.sections.push_back(section);
        now.headings << (source ? source->headerData(section, orientation()) : QVariant());
    };
    int section = 0;
    // Hidden sections are passed over without being counted, so this may run well beyond index 99.
    for (int taken = 0; taken < MeasuredFromEachEnd && section < sections; ++section)
        if (!isSectionHidden(section)) {
            take(section);
            ++taken;
        }
    // Starting no lower than where the first loop stopped keeps a section from being taken twice.
    // With none hidden, 250 sections give 0 to 99 and then 249 down to 150; 120 sections give 0 to
    // 99 and then 119 down to 100.
    const int lastFrom = std::max(section, sections - MeasuredFromEachEnd);
    for (int last = sections - 1, taken = 0; last >= lastFrom && taken < MeasuredFromEachEnd; --last)
        if (!isSectionHidden(last)) {
            take(last);
            ++taken;
        }
    now.font = keyOf(font());
    now.style = style();
    now.sortIndicatorShown = isSortIndicatorShown();
    return now;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // A copy gives the pixels drawing would give only where the section
    // starts on a whole device pixel and is drawn over what is there.
    const QTransform &transform = painter->worldTransform();
    const qreal ratio = painter->device()->devicePixelRatio();
    // A scaled or rotated painter, a shift of 10.5 or a pixel ratio of 1.25 all take this way out.
    if (!rect.isValid() || transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx())
        || transform.dy() != int(transform.dy()) || ratio != int(ratio) || painter->opacity() != 1
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    // Set before the key is made, as sectionOf() reads the size from it.
    option.rect = rect;
    const Section key = sectionOf(option, *painter);
    QImage *drawn = Pictures().object(key);
    if (!drawn) {
        drawn = new QImage(drawnAlone(*painter, rect, logicalIndex, option));
        // The cache owns the picture from here on. At a cost of 1 against a limit of 512 it is not
        // thrown out by its own insertion, so the pointer stays good below. A null picture is
        // stored too, which spares drawing the section twice at every paint to reach the same
        // refusal.
        Pictures().insert(key, drawn);
    }
    if (drawn->isNull())
        QHeaderView::paintSection(painter, rect, logicalIndex);
    else
        painter->drawImage(rect.topLeft(), *drawn);
}

GridHeader::Section GridHeader::sectionOf(const QStyleOptionHeaderV2 &option, const QPainter &painter) const
{
    Section key;
    key.text = option.text;
    key.section = option.section;
    key.orientation = option.orientation;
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
    // Only the size counts, not the place, so one picture serves a section wherever scrolling puts
    // it.
    key.size = option.rect.size();
    key.pixelRatio = painter.device()->devicePixelRatio();
    // The painter's font and the header's own can differ, and both affect the result.
    key.font = keyOf(painter.font());
    key.widgetFont = keyOf(font());
    key.style = style();
    key.renderHints = int(painter.renderHints());
    return key;
}

QImage GridHeader::drawnAlone(const QPainter &painter, const QRect &rect, int logicalIndex,
                              const QStyleOptionHeaderV2 &option) const
{
    if (!AllPlainColours(option.palette))
        return {};
    // Drawn on an opaque picture, as on a window, twice over two grounds:
    // where the two differ, the section leaves something of its ground.
    const qreal ratio = painter.device()->devicePixelRatio();
    const auto drawnOver = [&](Qt::GlobalColor ground) {
        // The picture is sized in device pixels: a section of 100 by 24 at a ratio of 2 needs 200
        // by 48. The ratio set next lets the drawing go on in logical units.
        QImage image(rect.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(ground);
        QPainter alone(&image);
        // A new painter starts from defaults, so what the caller had set is carried over.
        alone.setFont(painter.font());
        alone.setRenderHints(painter.renderHints());
        alone.setPen(painter.pen());
        alone.setBrush(painter.brush());
        // The base class is named outright: a virtual call would come back to this class's
        // paintSection() and, with no picture stored yet, recurse without end.
        QHeaderView::paintSection(&alone, QRect(QPoint(0, 0), rect.size()), logicalIndex);
        alone.end();
        return image;
    };
    QImage image = drawnOver(Qt::black);
    // A pixel left bare is black in one picture and white in the other, and a translucent one
    // differs as well; either yields the null picture that sends paintSection() to QHeaderView.
    return image == drawnOver(Qt::white) ? image : QImage();
}
