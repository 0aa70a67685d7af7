#include "payroll/PayFields.h"

#include "platform/Platform.h"
#include "screens/Fields.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int FieldHeight = 315;
constexpr int FrameLeft = 120;
constexpr int FrameWidth = 6375;
constexpr int FirstRowTop = 240;
constexpr int RowStep = 420;
// The two fields of a row: label left, box left.
constexpr int Columns[2][2] = {{240, 1320}, {3360, 4440}};
constexpr int BoxWidth = 1695;

constexpr int FrameGap = 60;

// A frame of that many rows of fields at `top`, which then moves below it.
QGroupBox *NewFrame(QWidget *window, const QString &name, int &top, int rows)
{
    const int height = FirstRowTop + (rows - 1) * RowStep + FieldHeight + 120;
    auto *frame = new QGroupBox(window);
    frame->setObjectName(name);
    frame->setGeometry(Twips(FrameLeft), Twips(top), Twips(FrameWidth), Twips(height));
    top += height + FrameGap;
    return frame;
}

// One label and its box in a frame, at (row, column) of its grid; a starred
// box gets its "*" mark right of it.
void Place(QGroupBox *frame, const QString &label, QWidget *box, int row, int column, bool starred = false)
{
    const int top = FirstRowTop + row * RowStep;
    const int *at = Columns[column];
    QLabel *caption = NewFieldLabel(frame, label, box);
    caption->setGeometry(Twips(at[0]), Twips(top), Twips(at[1] - at[0]), Twips(FieldHeight));
    box->setGeometry(Twips(at[1]), Twips(top), Twips(BoxWidth), Twips(FieldHeight));
    if (starred) {
        auto *mark = new QLabel(QStringLiteral("*"), frame);
        mark->setObjectName(QStringLiteral("LblStar") + box->objectName());
        mark->setGeometry(Twips(at[1] + BoxWidth + 30), Twips(top), Twips(150), Twips(FieldHeight));
    }
}

} // namespace

PayFields PayFields::Build(QWidget *window, CodePickerSettings picker)
{
    PayFields f;
    int top = FrameGap;
    QGroupBox *employee = NewFrame(window, QStringLiteral("Frame1"), top, 2);
    f.TxtName = NewTextBox(employee, QStringLiteral("TxtName"));
    f.TxtBrach = NewTextBox(employee, QStringLiteral("TxtBrach"));
    if (!picker.lookupTable.isEmpty())
        picker.copies = {{1, f.TxtName}, {16, f.TxtBrach}};
    f.CmbCode = new CodePicker(picker, employee);
    Place(employee, PayCaptions::Code, f.CmbCode, 0, 0);
    Place(employee, PayCaptions::Name, f.TxtName, 0, 1);
    Place(employee, PayCaptions::Department, f.TxtBrach, 1, 0);

    QGroupBox *additions = NewFrame(window, QStringLiteral("Frame2"), top, 3);
    f.TxtPay = NewTextBox(additions, QStringLiteral("TxtPay"));
    f.TxtTimeOver = NewTextBox(additions, QStringLiteral("TxtTimeOver"));
    f.TxtAllowance = NewTextBox(additions, QStringLiteral("TxtAllowance"));
    f.TxtRent = NewTextBox(additions, QStringLiteral("TxtRent"));
    f.TxtBonus = NewTextBox(additions, QStringLiteral("TxtBonus"));
    f.TxtOther = NewTextBox(additions, QStringLiteral("TxtOther"));
    Place(additions, PayCaptions::Items[0], f.TxtPay, 0, 0, true);
    Place(additions, PayCaptions::Items[1], f.TxtTimeOver, 0, 1, true);
    Place(additions, PayCaptions::Items[2], f.TxtAllowance, 1, 0, true);
    Place(additions, PayCaptions::Items[3], f.TxtRent, 1, 1, true);
    Place(additions, PayCaptions::Items[4], f.TxtBonus, 2, 0, true);
    Place(additions, PayCaptions::Items[5], f.TxtOther, 2, 1, true);

    QGroupBox *deductions = NewFrame(window, QStringLiteral("Frame3"), top, 1);
    f.TxtAnnuities = NewTextBox(deductions, QStringLiteral("TxtAnnuities"));
    f.TxtSafety = NewTextBox(deductions, QStringLiteral("TxtSafety"));
    Place(deductions, PayCaptions::Items[6], f.TxtAnnuities, 0, 0, true);
    Place(deductions, PayCaptions::Items[7], f.TxtSafety, 0, 1, true);

    QGroupBox *result = NewFrame(window, QStringLiteral("Frame4"), top, 1);
    f.TxtVPay = NewTextBox(result, QStringLiteral("TxtVPay"));
    f.TxtVPay->setReadOnly(true);
    f.DTPicker1 = NewDatePicker(result, QStringLiteral("DTPicker1"));
    Place(result, PayCaptions::NetPay, f.TxtVPay, 0, 0);
    Place(result, PayCaptions::PayDate, f.DTPicker1, 0, 1);

    // The code comes first when tabbing, then the boxes it fills, then the items.
    QWidget *previous = f.CmbCode;
    for (QWidget *next : {static_cast<QWidget *>(f.TxtName), static_cast<QWidget *>(f.TxtBrach),
                          static_cast<QWidget *>(f.TxtPay)}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    f.TxtName->setReadOnly(true);
    f.TxtBrach->setReadOnly(true);
    for (QLineEdit *box : f.items() + QList<QLineEdit *>{f.TxtVPay})
        QObject::connect(box, &QLineEdit::textChanged, window, [f] { f.ComputeNetPay(); });
    return f;
}

QList<QLineEdit *> PayFields::items() const
{
    return {TxtPay, TxtTimeOver, TxtAllowance, TxtRent, TxtBonus, TxtOther, TxtAnnuities, TxtSafety};
}

QList<QWidget *> PayFields::byPosition() const
{
    return {CmbCode, TxtName,  TxtBrach,  TxtPay,       TxtTimeOver, TxtAllowance, TxtRent,
            TxtBonus, TxtOther, TxtAnnuities, TxtSafety, TxtVPay,     DTPicker1};
}

PayItemTexts PayFields::itemTexts() const
{
    PayItemTexts texts;
    const QList<QLineEdit *> boxes = items();
    for (int i = 0; i < 8; ++i)
        texts[i] = boxes[i]->text();
    return texts;
}

void PayFields::ComputeNetPay() const
{
    TxtVPay->setText(::ComputeNetPay(itemTexts()));
}

void PayFields::clear() const
{
    for (QWidget *field : byPosition())
        ClearValue(field);
    ComputeNetPay();
}
