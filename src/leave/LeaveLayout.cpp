/*
 * Builds the two frames of a leave window and places labelled fields in them on a grid of two
 * columns. Measures are kept in twips and converted by Twips as each geometry is set. The upper
 * frame has to be made first, because the reason frame takes its top from it.
 */
#include "leave/LeaveLayout.h"

#include "platform/Platform.h"
#include "screens/Fields.h"

#include <QGroupBox>
#include <QLabel>

namespace LeaveLayout {

namespace {

constexpr int FieldHeight = 315;
constexpr int FirstRowTop = 300;
constexpr int RowStep = 480;
constexpr int LabelLeft[2] = {240, 3000};
constexpr int FieldLeft[2] = {1200, 3840};
// The first column ends at 1200 + 1695 = 2895, just short of the second label at 3000; the second
// ends at 5535, leaving 240 of the frame's 5775.
constexpr int FieldWidth = 1695;

} // namespace

QGroupBox *NewUpperFrame(QWidget *window, int rows)
{
    auto *frame = new QGroupBox(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Three rows give 300 + 2 * 480 + 315 + 180 = 1755, with 180 left below the last field.
    frame->setGeometry(Twips(FrameLeft), Twips(UpperTop), Twips(FrameWidth),
                       Twips(FirstRowTop + (rows - 1) * RowStep + FieldHeight + 180));
    return frame;
}

QGroupBox *NewReasonFrame(QWidget *window, const QGroupBox *upper)
{
    auto *frame = new QGroupBox(window);
    frame->setObjectName(QStringLiteral("Frame2"));
    // QRect::bottom() is the last row inside the frame, hence the + 1. It is in pixels already, so
    // only the gap of 120 is converted.
    frame->setGeometry(Twips(FrameLeft), upper->geometry().bottom() + 1 + Twips(120), Twips(FrameWidth),
                       Twips(ReasonHeight));
    return frame;
}

void PlaceField(QGroupBox *frame, const QString &label, QWidget *field, int row, int column)
{
    // Rows count from 0, and column must be 0 or 1, as it indexes arrays of two.
    const int top = FirstRowTop + row * RowStep;
    QLabel *caption = NewFieldLabel(frame, label, field);
    caption->setGeometry(Twips(LabelLeft[column]), Twips(top), Twips(FieldLeft[column] - LabelLeft[column]),
                         Twips(FieldHeight));
    field->setGeometry(Twips(FieldLeft[column]), Twips(top), Twips(FieldWidth), Twips(FieldHeight));
}

void PlaceReason(QGroupBox *frame, const QString &label, QWidget *reason)
{
    QLabel *caption = NewFieldLabel(frame, label, reason);
    caption->setGeometry(Twips(LabelLeft[0]), Twips(300), Twips(FieldLeft[0] - LabelLeft[0]), Twips(FieldHeight));
    // Starting at 300 with a height of 1935 - 480 = 1455, the box ends 180 above the frame's
    // bottom.
    reason->setGeometry(Twips(FieldLeft[0]), Twips(300), Twips(FrameWidth - FieldLeft[0] - 240),
                        Twips(ReasonHeight - 480));
}

} // namespace LeaveLayout
