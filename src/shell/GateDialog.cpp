/*
 * Builds a fixed-size dialog from its form description and turns every close away until pass() has
 * set the flag that closeEvent() reads.
 */
#include "shell/GateDialog.h"

#include "platform/Platform.h"

#include <QCloseEvent>
#include <QJsonArray>

namespace {

QJsonObject Described(QDialog *dialog, const QString &formName)
{
    const QJsonObject description = Form::Description(formName);
    dialog->setObjectName(formName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(description.value(QLatin1String("title")).toString());
    const QJsonArray size = description.value(QLatin1String("size")).toArray();
    dialog->setFixedSize(Twips(size[0].toInt()), Twips(size[1].toInt()));
    return description;
}

} // namespace

// The base class is built before form_, so Described() can already set up this dialog while
// form_'s arguments are being evaluated.
GateDialog::GateDialog(const QString &formName)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(this, Described(this, formName))
{
}

void GateDialog::pass()
{
    // Set before close(), which calls closeEvent() at once and would otherwise be ignored.
    passed_ = true;
    close();
}

void GateDialog::closeEvent(QCloseEvent *event)
{
    if (passed_)
        event->accept();
    else
        event->ignore();
}

// QDialog answers Escape with reject(), which would dismiss the dialog; the empty body keeps it
// up.
void GateDialog::reject()
{
}
