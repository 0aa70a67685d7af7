#pragma once

#include <QString>

class QGroupBox;
class QWidget;

// The layout both leave windows share: an upper frame for the employee and
// the dates, a lower frame for the reason, the buttons below.
namespace LeaveLayout {

constexpr int FrameLeft = 120;
constexpr int FrameWidth = 5775;
constexpr int UpperTop = 60;
constexpr int ReasonHeight = 1935;

// A frame of that many rows of fields; the lower frame starts below it.
QGroupBox *NewUpperFrame(QWidget *window, int rows);
QGroupBox *NewReasonFrame(QWidget *window, const QGroupBox *upper);
// One label and its field at (row, column) of the upper frame.
void PlaceField(QGroupBox *frame, const QString &label, QWidget *field, int row, int column);
// The reason box filling the lower frame, with its label.
void PlaceReason(QGroupBox *frame, const QString &label, QWidget *reason);

} // namespace LeaveLayout
