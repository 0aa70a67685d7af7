#pragma once

#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QSize>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QStyleOptionHeaderV2;

// A grid's header that measures and draws its sections only when what they
// show changed. Every new result resets the grid's model, and a header then
// measures the texts of up to 200 sections again for its size and draws
// every section again, each text shaped by the style, although the
// columns' names and the rows' numbers are mostly those of the last result,
// or of the same window opened before: that took longer than the query of
// a single row. Sizes and sections' pictures are kept for every grid's
// headers, under everything they are measured or drawn from, and a section
// is copied from its picture where it goes.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    // More than the sections of a few screens in every state they are drawn
    // in; the least recently drawn go first.
    static constexpr int KeptSections = 512;
    static constexpr int KeptSizes = 64;

    explicit GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The pictures kept for all grids' headers.
    static int KeptPictures();

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    // What a header's size is measured from: the sections it measures with
    // their headings as the model gives them (it gives a header nothing
    // else), and what changes the size of every section. A heading is kept
    // as it comes, not as its text: rows' numbers come as numbers, and the
    // text of each of up to 200 of them, made through the locale at every
    // measuring, took most of a small window's measuring.
    struct Measured {
        int orientation = 0;
        std::vector<int> sections;
        QVariantList headings;
        QString font;
        const QStyle *style = nullptr;
        bool sortIndicatorShown = false;
        bool operator==(const Measured &) const = default;
        friend size_t qHash(const Measured &key, size_t seed)
        {
            seed = qHashMulti(seed, key.orientation, key.font);
            for (const QVariant &heading : key.headings)
                seed = heading.typeId() == QMetaType::Int ? qHashMulti(seed, heading.toInt())
                                                          : qHashMulti(seed, heading.toString());
            return seed;
        }
    };
    Measured measuredNow() const;

    // Everything a section's picture is drawn from.
    struct Section {
        QString text;
        int section = 0;
        int orientation = 0;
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
        QString font;       // the painter's
        QString widgetFont; // the option's metrics
        const QStyle *style = nullptr;
        int renderHints = 0;
        bool operator==(const Section &) const = default;
        friend size_t qHash(const Section &key, size_t seed)
        {
            return qHashMulti(seed, key.text, key.section, key.state, key.size.width(), key.size.height());
        }
    };
    Section sectionOf(const QStyleOptionHeaderV2 &option, const QPainter &painter) const;
    // The section drawn on its own, or a null picture where copying it
    // would not give the same pixels (a part of it left uncovered, a
    // patterned brush that is drawn from the widget's origin).
    QImage drawnAlone(const QPainter &painter, const QRect &rect, int logicalIndex,
                      const QStyleOptionHeaderV2 &option) const;

    // QFont::key() writes the whole font out, and it is asked at every
    // measure and every section drawn: the key of the font last asked about
    // is kept (by the header, as no font may outlive the application).
    const QString &keyOf(const QFont &font) const;

    static QCache<Measured, QSize> &Sizes();
    static QCache<Section, QImage> &Pictures();

    mutable Measured measured_;
    mutable QSize size_;
    mutable std::optional<std::pair<QFont, QString>> fontKey_;
};
