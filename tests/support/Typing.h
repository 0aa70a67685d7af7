#pragma once

#include <QString>

class QWidget;

// Types text into a control as an operator would: ASCII through key clicks,
// anything else as an input method's commit (Qt's key clicks take ASCII only).
void TypeText(QWidget *control, const QString &text);
// Empties a text control, then types.
void ReplaceText(QWidget *control, const QString &text);
