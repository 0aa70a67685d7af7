/*
 * Compares pictures of a small grid drawn by GridCellDelegate with the same grid drawn by
 * QStyledItemDelegate, which sets the standard. SmallGrid holds the model and view, and its
 * drawnBy() swaps the delegate and takes the picture, so that within a comparison nothing but the
 * delegate differs. GridCellDelegate mostly draws twice, because the second time it can use texts
 * it kept from the first. Two further tests cover the bound on those kept texts and a change of
 * font.
 */
#include "TestRegistry.h"

#include "screens/GridCellDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <cmath>

namespace {

// A grid set up as the program's grids are: read-only, whole rows selected,
// no wrapping.
struct SmallGrid {
    // Declared ahead of the view that shows it, so the view is destroyed first.
    QStandardItemModel model;
    QTableView view;

    SmallGrid(int rows, int columns) : model(rows, columns)
    {
        view.setModel(&model);
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setWordWrap(false);
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
        view.resize(360, 160);
    }
    void set(int row, int column, const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        auto *item = new QStandardItem(text);
        item->setTextAlignment(alignment);
        // The model takes ownership of the item and deletes the one it replaces, so a cell may be
        // set again.
        model.setItem(row, column, item);
    }
    QImage drawnBy(QAbstractItemDelegate *delegate)
    {
        // The view does not own the delegate; the caller keeps it alive while the picture is
        // taken.
        view.setItemDelegate(delegate);
        return view.viewport()->grab().toImage();
    }
    // Room for the text in the column, less `shortBy` pixels: its margins and
    // the grid line.
    void fitColumn(int column, const QString &text, int shortBy)
    {
        // The style's own margin on either side of the text, plus one pixel as Qt's item drawing
        // adds it.
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        QTextLayout layout(text, view.font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Far wider than the texts used here, so the line does not wrap and its natural width is
        // that of the whole text.
        line.setLineWidth(10000);
        const int width = int(std::ceil(line.naturalTextWidth()));
        layout.endLayout();
        // The last 1 is the grid line. With a text 100.3 pixels wide and a margin of 3, shortBy 0
        // gives 101 + 6 + 1 = 108, shortBy 1 gives 107 and shortBy -20 gives 128.
        view.setColumnWidth(column, width + 2 * margin + 1 - shortBy);
    }
};

} // namespace

// The grid's cells drawn by GridCellDelegate look exactly as the style draws
// them through QStyledItemDelegate.
class TestGridCellDelegate : public QObject {
    Q_OBJECT
private slots:
    void drawsAsTheStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("current");
        // Pixels missing in the column: -20 leaves plenty of room, 0 just fits, 1 is one too few.
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<bool>("active");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("plain text") << QStringLiteral("YG001234") << left << false << false << -20 << true;
        QTest::newRow("Chinese text") << QStringLiteral("张三 事假") << left << false << false << -20 << true;
        QTest::newRow("number right-aligned") << QStringLiteral("1234.5") << right << false << false << -20
                                              << true;
        QTest::newRow("right-aligned text ending in blanks") << QStringLiteral("备注  ") << right << false << false
                                                             << -20 << true;
        QTest::newRow("centred text") << QStringLiteral("技术部") << int(Qt::AlignCenter) << false << false << -20
                                      << true;
        QTest::newRow("empty cell") << QString() << left << false << false << -20 << true;
        QTest::newRow("selected row") << QStringLiteral("研发部 工程师") << left << true << false << -20
                                      << true;
        QTest::newRow("current cell") << QStringLiteral("研发部 工程师") << left << true << true << -20
                                      << true;
        QTest::newRow("selected row, window not active") << QStringLiteral("研发部 工程师") << left << true << false
                                                         << -20 << false;
        // Current without being selected happens when the current index is moved without touching
        // the selection, as the test does with NoUpdate.
        QTest::newRow("current cell not selected") << QStringLiteral("2025-03-01") << left << false << true << -20
                                                   << true;
        QTest::newRow("text as wide as its column") << QStringLiteral("北京市海淀区 2025") << left << false << false
                                                    << 0 << true;
        // With the row above, this pins the limit to the pixel: at 0 the text must still be drawn
        // whole, at 1 as the style draws a text that does not fit.
        QTest::newRow("text just wider than its column") << QStringLiteral("北京市海淀区 2025") << left << false
                                                         << false << 1 << true;
        QTest::newRow("number just wider than its column") << QStringLiteral("98765.25") << right << true << true
                                                           << 1 << true;
        QTest::newRow("text of two lines") << QStringLiteral("第一行\n第二行") << left << false << false << -20
                                           << true;
        QTest::newRow("text of two lines, selected") << QStringLiteral("第一行\n第二行") << left << true << true
                                                     << -20 << true;
    }
    void drawsAsTheStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, selected);
        QFETCH(bool, current);
        QFETCH(int, shortBy);
        QFETCH(bool, active);
        SmallGrid grid(3, 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                grid.set(row, column, QStringLiteral("格 %1-%2").arg(row).arg(column));
        // The text under test stands in row 1, which may be selected, and again in row 0, which is
        // not. One picture thus shows the same text in both states, and what is kept for one must
        // not be used wrongly for the other.
        grid.set(1, 1, text, Qt::Alignment(alignment));
        grid.set(0, 1, text, Qt::Alignment(alignment));
        grid.fitColumn(1, text, shortBy);
        grid.view.show();
        QApplication::setActiveWindow(&grid.view);
        QVERIFY(QTest::qWaitForWindowActive(&grid.view));
        grid.view.setFocus();
        // Declared outside the block below, as it has to stay the active window until the pictures
        // are taken.
        QWidget other;
        if (!active) {
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            // Without this a window system that left the grid active would let the row pass
            // without testing the inactive colours.
            QVERIFY(!grid.view.isActiveWindow());
        }
        if (selected)
            grid.view.selectRow(1);
        // NoUpdate moves the current cell and leaves the selection as it is, so `selected` and
        // `current` can be combined freely.
        if (current)
            grid.view.selectionModel()->setCurrentIndex(grid.model.index(1, 1), QItemSelectionModel::NoUpdate);
        QStyledItemDelegate style;
        GridCellDelegate cells;

        const QImage expected = grid.drawnBy(&style);
        const QImage drawn = grid.drawnBy(&cells);
        const QImage drawnAgain = grid.drawnBy(&cells); // from what was kept

        // Pictures are compared pixel by pixel, so a text shifted by a single pixel fails.
        QCOMPARE(drawn, expected);
        QCOMPARE(drawnAgain, expected);
    }

    // Cells the style draws something under besides the text: rows of
    // alternating colour, a cell of a background of its own, beside plain ones.
    void drawsBackgroundsAsTheStyle_data()
    {
        QTest::addColumn<bool>("alternating");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("selected");
        QTest::newRow("alternating rows") << true << false << false;
        QTest::newRow("alternating rows, one selected") << true << false << true;
        QTest::newRow("a cell of its own background") << false << true << false;
        QTest::newRow("a cell of its own background, selected") << false << true << true;
    }
    void drawsBackgroundsAsTheStyle()
    {
        QFETCH(bool, alternating);
        QFETCH(bool, background);
        QFETCH(bool, selected);
        SmallGrid grid(4, 3);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                grid.set(row, column, QStringLiteral("格 %1-%2").arg(row).arg(column));
        grid.view.setAlternatingRowColors(alternating);
        if (background) {
            // Lies in row 1, the row that gets selected, so the selection is also drawn over a
            // background of the cell's own.
            grid.model.item(1, 1)->setBackground(QColor(255, 230, 200));
            // A pattern instead of a plain colour, in a row that is not selected here.
            grid.model.item(2, 2)->setBackground(QBrush(Qt::darkCyan, Qt::Dense4Pattern));
        }
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        if (selected)
            grid.view.selectRow(1);
        QStyledItemDelegate style;
        GridCellDelegate cells;

        const QImage expected = grid.drawnBy(&style);
        const QImage drawn = grid.drawnBy(&cells);
        // The second drawing must paint the backgrounds again, even where the text comes from what
        // was kept.
        const QImage drawnAgain = grid.drawnBy(&cells);

        QCOMPARE(drawn, expected);
        QCOMPARE(drawnAgain, expected);
    }

    // However far the operator scrolls, the texts kept stay within the bound.
    void keptTextsBounded()
    {
        // As many rows as texts may be kept, with two different texts in each, so the scrolling
        // brings up twice the bound.
        const int rows = GridCellDelegate::KeptTexts;
        SmallGrid grid(rows, 2);
        for (int row = 0; row < rows; ++row) {
            // Padded with zeros to six digits, so row 12 reads YG000012.
            grid.set(row, 0, QStringLiteral("YG%1").arg(row, 6, 10, QLatin1Char('0')));
            grid.set(row, 1, QStringLiteral("员工 %1").arg(row));
        }
        GridCellDelegate cells;
        grid.view.setItemDelegate(&cells);
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        int most = 0;
        // The row at the bottom edge of the viewport. The rows must fill the viewport, since
        // rowAt() gives -1 below the last one. If the bottom row is 7, the pages start at rows 0,
        // 7 and 14, and no row is passed over even when the bottom one is cut off.
        const int page = grid.view.rowAt(grid.view.viewport()->height() - 1);
        for (int row = 0; row < rows; row += page) {
            grid.view.scrollTo(grid.model.index(row, 0), QAbstractItemView::PositionAtTop);
            // Paints at once; update() would only schedule it, and the count below would be taken
            // too early.
            grid.view.viewport()->repaint();
            most = std::max(most, cells.keptTexts());
        }

        // Equal, not merely at most: the bound is never passed at any stop, and it is reached, so
        // texts really are being kept.
        QCOMPARE(most, GridCellDelegate::KeptTexts);
    }

    // A new font is taken at once, nothing drawn from the old one's shapes.
    void fontChangeDrawsWithNewFont()
    {
        SmallGrid grid(2, 2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                grid.set(row, column, QStringLiteral("考勤 %1").arg(row * 2 + column));
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QStyledItemDelegate style;
        GridCellDelegate cells;
        // Fills the delegate with texts in the old font; the same delegate draws again after the
        // change.
        const QImage before = grid.drawnBy(&cells);
        QFont font = grid.view.font();
        font.setPointSize(font.pointSize() + 3);
        font.setBold(true);

        grid.view.setFont(font);

        const QImage expected = grid.drawnBy(&style);
        // Makes sure the new font changes the picture at all. If it did not, a delegate still
        // using the old shapes would pass the last comparison.
        QVERIFY(expected != before);
        QCOMPARE(grid.drawnBy(&cells), expected);
    }
};

KELVANE_TEST(TestGridCellDelegate)
#include "tst_GridCellDelegate.moc"
