/*
 * Runs a fixed list of small drawing jobs that make the toolkit load fonts, rasterise glyphs and
 * lay out and paint sample controls. RunFrom() takes one entry of Steps per zero-delay timer and
 * then queues the next, so other events get their turn in between. The controls live on each
 * step's stack and are drawn into an image that is dropped with them; what stays is the toolkit's
 * own caches and the character list the glyph steps share. It needs the QApplication and a running
 * event loop.
 */
#include "screens/ToolkitWarmUp.h"

#include "screens/DateField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <array>

namespace {

const QString Sample = QStringLiteral("员工编号：考勤统计 0123456789 年度月份 ABCxyz");

QFont WindowFont()
{
    return QFont(QStringLiteral("宋体"), 9);
}

// Drawn as a window's control would be, into a picture no one sees, so the
// style polishes it, lays it out and paints it once.
void Draw(QWidget &widget)
{
    widget.setFont(WindowFont());
    // A plain panel without a layout has an invalid size hint of -1 by -1. Raising both sides to
    // at least 320 by 200 gives the image a real size to paint on.
    widget.resize(widget.sizeHint().expandedTo(QSize(320, 200)));
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    widget.render(&painter);
}

// The designs' families and their substitutes' fallbacks are found and
// loaded at their first shaping; one family and weight a turn.
template <int Family, bool Bold>
void LoadFont()
{
    static const QString Families[] = {QStringLiteral("宋体"), QStringLiteral("楷体_GB2312")};
    QFont font(Families[Family], 9);
    font.setBold(Bold);
    QTextLayout layout(Sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

void DrawTabs()
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("基本考勤"));
    tabs.addTab(new QWidget, QStringLiteral("考勤列表"));
    Draw(tabs);
}

void DrawBoxes()
{
    QWidget panel;
    auto *line = new QLineEdit(QStringLiteral("张三"), &panel);
    line->move(0, 0);
    auto *memo = new QPlainTextEdit(Sample, &panel);
    memo->setGeometry(0, 30, 200, 60);
    auto *date = new DateField(&panel);
    date->move(0, 100);
    auto *time = new TimeField(&panel);
    time->move(120, 100);
    Draw(panel);
}

void DrawChoices()
{
    QWidget panel;
    auto *picker = new QComboBox(&panel);
    picker->setEditable(true);
    picker->addItems({QStringLiteral("E001"), QStringLiteral("E002")});
    // An editable combo box is the kind that has a completer, so setEditable(true) must come
    // first; without it completer() is null.
    picker->completer()->setCompletionMode(QCompleter::PopupCompletion);
    auto *combo = new QComboBox(&panel);
    combo->addItems({QStringLiteral("01"), QStringLiteral("02")});
    combo->move(0, 30);
    auto *box = new QCheckBox(QStringLiteral("员工编号"), &panel);
    box->move(0, 60);
    Draw(panel);
}

void DrawButtonsAndLabels()
{
    QWidget panel;
    auto *label = new QLabel(QStringLiteral("员工编号："), &panel);
    label->move(0, 0);
    auto *button = new QPushButton(QStringLiteral("添加"), &panel);
    button->move(0, 30);
    Draw(panel);
}

void DrawGrid()
{
    QStandardItemModel rows(4, 4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            rows.setItem(row, column, new QStandardItem(Sample.mid(row + column, 6)));
    rows.setHorizontalHeaderLabels(
        {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("年度"), QStringLiteral("月份")});
    // Declared after the model, so the view is destroyed before the model it points to but does
    // not own.
    QTableView grid;
    grid.setWordWrap(false);
    grid.setModel(&rows);
    Draw(grid);
}

void DrawTaskFrame()
{
    QMdiArea area;
    QMdiSubWindow *frame = area.addSubWindow(new QLabel(Sample));
    frame->setWindowTitle(QStringLiteral("考勤统计"));
    frame->show();
    Draw(area);
}

// The glyphs of the windows' captions are rasterised at their first
// drawing; the design files hold nearly all of them. A share of them a turn.
constexpr int GlyphShares = 4;

// Built once, at the first glyph step. The set drops duplicates but has no fixed order, so a
// character may fall to another share in another run; the shares together still cover them all.
const QString &DesignCharacters()
{
    static const QString characters = [] {
        QSet<QChar> seen;
        for (const QString &folder :
            {QStringLiteral(":/designs"), QStringLiteral(":/query"), QStringLiteral(":/forms")}) {
            QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly))
                    for (const QChar c : QString::fromUtf8(file.readAll()))
                        if (c.unicode() > 0x7f)
                            seen.insert(c);
            }
        }
        QString all;
        for (const QChar c : seen)
            all += c;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            all += QChar(c);
        return all;
    }();
    return characters;
}

template <int Share>
void DrawDesignGlyphs()
{
    const QString &all = DesignCharacters();
    // Rounded up so that no character is left over: 10 characters give shares of 3, 3, 3 and 1,
    // where plain division would give 2 each and lose two.
    const qsizetype length = (all.size() + GlyphShares - 1) / GlyphShares;
    QImage picture(QSize(1200, 40), QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setFont(WindowFont());
    painter.drawText(QPoint(0, 20), all.mid(Share * length, length));
}

using Step = void (*)();
// Another GlyphShares needs as many DrawDesignGlyphs entries here, and the array size has to
// match: a size above the number of entries leaves null pointers for RunFrom() to call.
constexpr std::array<Step, 14> Steps{LoadFont<0, false>, LoadFont<0, true>, LoadFont<1, false>, LoadFont<1, true>,
    DrawDesignGlyphs<0>, DrawDesignGlyphs<1>, DrawDesignGlyphs<2>, DrawDesignGlyphs<3>, DrawTabs, DrawBoxes,
    DrawChoices, DrawButtonsAndLabels, DrawGrid, DrawTaskFrame};

void RunFrom(std::size_t step, std::function<void()> done)
{
    if (step == Steps.size()) {
        if (done)
            done();
        return;
    }
    // The lambda is mutable because it moves `done` on to the next step. RunFrom() returns as soon
    // as the timer is queued, so the steps do not nest on the stack.
    QTimer::singleShot(0, qApp, [step, done = std::move(done)]() mutable {
        Steps[step]();
        RunFrom(step + 1, std::move(done));
    });
}

} // namespace

void WarmUpToolkitWhileIdle(std::function<void()> done)
{
    RunFrom(0, std::move(done));
}
