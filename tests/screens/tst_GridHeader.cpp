/*
 * Holds GridHeader against Qt's own QHeaderView, the reference for both size and look. The size
 * test changes one thing about a header that was already measured, then compares it with a plain
 * header set up from scratch in the final state. The drawing test puts two equal tables through
 * the same change and compares their images, so any difference comes from the headers.
 */
#include "TestRegistry.h"

#include "screens/GridHeader.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

enum class Change { None, LongerName, MoreRows, WidestHidden, LargerFont, SortIndicator, OtherModel };

// What a header is set to besides its model.
struct Looks {
    QFont font;
    // -1 matches no section, so all of them are shown.
    int hidden = -1;
    bool sortIndicator = false;

    void applyTo(QHeaderView &header) const
    {
        header.setFont(font);
        // Sets each section one way or the other, so one hidden earlier comes back. The header
        // needs its model by now: without one count() is 0 and nothing would be hidden.
        for (int section = 0; section < header.count(); ++section)
            header.setSectionHidden(section, section == hidden);
        header.setSortIndicatorShown(sortIndicator);
    }
};

QStandardItemModel *Made(QObject *parent, int rows, const QStringList &names)
{
    // The model belongs to the parent. It gets no row labels, so a vertical header shows the row
    // numbers.
    auto *model = new QStandardItemModel(rows, int(names.size()), parent);
    model->setHorizontalHeaderLabels(names);
    return model;
}

// The size a header newly made in this state measures.
QSize MeasuredAfresh(Qt::Orientation orientation, QAbstractItemModel *model, const Looks &looks)
{
    QHeaderView header(orientation);
    header.setModel(model);
    looks.applyTo(header);
    return header.sizeHint();
}

enum class Shown { Plain, RowSelected, SortIndicator, Narrowed };

// A small table of the program's kind, its headers given or the view's own.
struct SmallTable {
    QStandardItemModel model{12, 4};
    // Declared after the model, so the view is destroyed first and does not outlive what it shows.
    QTableView view;

    explicit SmallTable(bool gridHeaders)
    {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("部门"), QStringLiteral("排班")});
        if (gridHeaders) {
            // The headers are replaced before setModel, which hands the model on to the headers
            // the view has at that moment.
            view.setHorizontalHeader(new GridHeader(Qt::Horizontal, &view));
            view.setVerticalHeader(new GridHeader(Qt::Vertical, &view));
        }
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(420, 200);
    }
    void show(Shown shown)
    {
        switch (shown) {
        case Shown::Plain:
            break;
        case Shown::RowSelected:
            view.selectRow(2);
            break;
        case Shown::SortIndicator:
            view.horizontalHeader()->setSortIndicatorShown(true);
            view.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
            break;
        case Shown::Narrowed:
            // 24 pixels are too few for the four characters of this caption, so its text has to be
            // cut short.
            view.setColumnWidth(1, 24);
            break;
        }
    }
    QImage grabbed() { return view.grab().toImage(); }
};

} // namespace

// A grid's header measures itself again exactly when what it is measured
// from changed, and then as a header made anew would.
class TestGridHeader : public QObject {
    Q_OBJECT
private slots:
    void measuredAsAFreshHeader_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<Change>("change");
        QTest::newRow("columns, nothing changed") << Qt::Horizontal << Change::None;
        QTest::newRow("rows, nothing changed") << Qt::Vertical << Change::None;
        QTest::newRow("a longer column name") << Qt::Horizontal << Change::LongerName;
        QTest::newRow("the rows' numbers a digit longer") << Qt::Vertical << Change::MoreRows;
        QTest::newRow("the widest column hidden") << Qt::Horizontal << Change::WidestHidden;
        QTest::newRow("a larger font") << Qt::Horizontal << Change::LargerFont;
        QTest::newRow("the sort indicator shown") << Qt::Horizontal << Change::SortIndicator;
        QTest::newRow("another model of longer names") << Qt::Horizontal << Change::OtherModel;
    }
    void measuredAsAFreshHeader()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(Change, change);
        // Declared before the header, so the models it owns, a replaced one included, outlive the
        // header.
        QObject owner;
        QStandardItemModel *model =
            Made(&owner, 9, {QStringLiteral("编号"), QStringLiteral("员工姓名及部门"), QStringLiteral("班")});
        GridHeader header(orientation);
        header.setModel(model);
        Looks looks;
        // Taking the header's own font gives the reference the same one, so a differing default
        // cannot pass for a measuring error.
        looks.font = header.font();
        looks.applyTo(header);
        // Measuring here gives the header a size it could keep; without this call a stale size
        // could not show up after the change.
        const QSize before = header.sizeHint();
        QCOMPARE(before, MeasuredAfresh(orientation, model, looks));

        switch (change) {
        case Change::None:
            // Sets the count the model already has, so the size must stay.
            model->setRowCount(9);
            break;
        case Change::LongerName:
            model->setHorizontalHeaderItem(2, new QStandardItem(QStringLiteral("员工所在部门的全称及其班次")));
            break;
        case Change::MoreRows:
            // Row number 10 needs two digits where 9 needed one, which widens a vertical header.
            model->setRowCount(10);
            break;
        case Change::WidestHidden:
            // Section 1 has the longest caption, seven characters against two and one, so the size
            // depends on it.
            looks.hidden = 1;
            break;
        case Change::LargerFont:
            looks.font.setPointSize(looks.font.pointSize() * 2);
            break;
        case Change::SortIndicator:
            looks.sortIndicator = true;
            break;
        case Change::OtherModel:
            model = Made(&owner, 9, {QStringLiteral("编号"), QStringLiteral("员工姓名、部门、职称与班次")});
            header.setModel(model);
            break;
        }
        looks.applyTo(header);

        const QSize expected = MeasuredAfresh(orientation, model, looks);
        // If the reference had kept its size too, a header that never measures again would pass
        // the comparison below.
        if (change != Change::None)
            QVERIFY2(expected != before, "the change should change the header's size");
        QCOMPARE(header.sizeHint(), expected);
    }

    // Sections drawn from kept pictures look as QHeaderView draws them,
    // when drawn first, again from what was kept, and after a change of
    // their state over the pictures kept of the plain ones.
    void drawnAsQHeaderView_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("plain") << Shown::Plain;
        QTest::newRow("a row selected") << Shown::RowSelected;
        QTest::newRow("a sort indicator") << Shown::SortIndicator;
        QTest::newRow("a section narrower than its text") << Shown::Narrowed;
    }
    void drawnAsQHeaderView()
    {
        QFETCH(Shown, shown);
        SmallTable grid(true);
        SmallTable plain(false);
        // The first grab draws the plain state, so that pictures of it exist before the state
        // changes.
        QCOMPARE(grid.grabbed(), plain.grabbed());
        grid.show(shown);
        plain.show(shown);

        const QImage expected = plain.grabbed();
        QCOMPARE(grid.grabbed(), expected);
        // Without any kept pictures, the second grab below would say nothing about drawing from
        // them.
        QVERIFY(GridHeader::KeptPictures() > 0);
        QCOMPARE(grid.grabbed(), expected);
    }
};

KELVANE_TEST(TestGridHeader)
#include "tst_GridHeader.moc"
