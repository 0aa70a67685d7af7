#pragma once

#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <vector>

class QStyleOptionHeaderV2;

// A grid's header that measures its sections' texts only when they changed.
// Every new result resets the grid's model, and the header then measures
// the texts of up to 200 sections again for its size (each text shaped by
// the style), although the columns' names and the rows' numbers are mostly
// the ones of the last result: that measuring took longer than the query
// of a single row. The size is measured again whenever what it is measured
// from differs. For the same reason each section's picture is kept: the
// header repaints every section after a reset, and drawing a kept one is a
// copy where the style would lay out and draw its text again.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // More than the sections of any screen in every state they are drawn in.
    static constexpr int KeptSections = 512;

    QSize sizeHint() const override;
    int keptSections() const { return drawn_.count(); }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    // What the header's size is measured from: the sections it measures
    // with their texts (the model gives a header nothing else), and what
    // changes the size of every section.
    struct Measured {
        std::vector<int> sections;
        QStringList texts;
        QFont font;
        const QStyle *style = nullptr;
        bool sortIndicatorShown = false;
        bool operator==(const Measured &) const = default;
    };
    Measured measuredNow() const;

    // Everything a section's picture is drawn from.
    struct Section {
        QString text;
        int section = 0;
        int state = 0;
        int position = 0;
        int selectedPosition = 0;
        int sortIndicator = 0;
        int textAlignment = 0;
        int iconAlignment = 0;
        qint64 icon = 0;
        qint64 palette = 0;
        int direction = 0;
        int elide = 0;
        bool dragTarget = false;
        QSize size;
        qreal pixelRatio = 1;
        QFont font;        // the painter's
        QFont widgetFont;  // the option's metrics
        const QStyle *style = nullptr;
        int renderHints = 0;
        bool operator==(const Section &) const = default;
        friend size_t qHash(const Section &key, size_t seed)
        {
            return qHashMulti(seed, key.text, key.section, key.state, key.size.width(), key.size.height());
        }
    };
    static Section SectionOf(const QStyleOptionHeaderV2 &option, const QPainter &painter, const QStyle *style,
                             const QFont &widgetFont);
    // The section drawn on its own, or a null picture where copying it
    // would not give the same pixels (a part of it left transparent, a
    // patterned brush that is drawn from the widget's origin).
    QPixmap drawnAlone(const QPainter &painter, const QRect &rect, int logicalIndex,
                       const QStyleOptionHeaderV2 &option) const;

    mutable Measured measured_;
    mutable QSize size_;
    mutable QCache<Section, QPixmap> drawn_{KeptSections};
};
