#include "screens/GridHeader.h"

#include <QAbstractItemModel>
#include <algorithm>

namespace {

// QHeaderView measures this many shown sections from each end.
constexpr int MeasuredFromEachEnd = 100;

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
