/*
 * Sets up plain Qt windows showing rows read raw, with the look copied from an existing window. A
 * BareQuery keeps one window and refills it at each press, while OpenBareShifts builds a new
 * subwindow and CloseBare destroys it. In both, the caller's BareRead fills a BareRows model, and
 * Settle then handles the posted events before the call returns.
 */
#include "BareQuery.h"

#include "BenchRun.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

BareQuery::BareQuery(const QTableView &like)
{
    window_.setFont(like.font());
    // The count's strip is added on top of the height of `like`, so the grid below it gets the
    // full size of `like`.
    window_.resize(like.width(), like.height() + CountHeight);
    label_.setGeometry(0, 0, like.width(), CountHeight);
    grid_.setGeometry(0, CountHeight, like.width(), like.height());
    grid_.setWordWrap(false);
    grid_.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_.verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
    grid_.setModel(&rows_);
    window_.show();
    Settle();
}

void BareQuery::press(const BareRead &read)
{
    read(rows_);
    label_.setText(QString::number(rows_.rowCount()));
    Settle();
}

BarePlacement PlacementOf(const QWidget &window)
{
    // The position comes from the parent, the frame that moves within the area, so `window` must
    // have one.
    return {window.windowTitle(), window.font(), window.size(), window.parentWidget()->pos()};
}

QMdiSubWindow *OpenBareShifts(const BarePlacement &like, const BareRead &read)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(like.title);
    window->setFont(like.font);
    window->setFixedSize(like.size);
    auto *label = new QLabel(QStringLiteral("排班信息:"), window);
    label->move(0, 0);
    auto *shift = new QComboBox(window);
    shift->setEditable(true);
    shift->addItems({QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("全天"), QStringLiteral("夜班")});
    shift->setCurrentText(QStringLiteral("全天"));
    shift->setGeometry(88, 0, 97, 20);
    auto *find = new QPushButton(QStringLiteral("查询(&Q)"), window);
    find->setGeometry(200, 0, 81, 25);
    find->setDefault(true);
    auto *back = new QPushButton(QStringLiteral("返回(&R)"), window);
    back->setGeometry(288, 0, 81, 25);
    // As a child of the window, the model is freed together with the grid that shows it.
    auto *rows = new BareRows(window);
    auto *grid = new QTableView(window);
    grid->setGeometry(8, 40, 425, 313);
    grid->setWordWrap(false);
    grid->setModel(rows);
    read(*rows);
    QMdiSubWindow *frame = ModMain::MainWindow()->mdiArea()->addSubWindow(window);
    frame->move(like.framePosition);
    frame->show();
    Settle();
    return frame;
}

void CloseBare(QMdiSubWindow *&frame)
{
    if (!frame)
        return;
    frame->close();
    // Closing merely posts the deletion, and processEvents may leave it waiting, so it is carried
    // out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    frame = nullptr;
}
