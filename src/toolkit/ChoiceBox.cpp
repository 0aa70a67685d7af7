/*
 * Asks for one of several options and returns its index. A responder, when set, answers in place
 * of the dialog, and its result is passed on unchecked.
 */
#include "toolkit/ChoiceBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

ChoiceResponder &Responder()
{
    static ChoiceResponder responder;
    return responder;
}

} // namespace

int ChooseOne(const ChoiceRequest &request)
{
    if (Responder())
        return Responder()(request);
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ChoiceBox"));
    dialog.setWindowTitle(request.title);
    auto *layout = new QVBoxLayout(&dialog);
    if (!request.text.isEmpty())
        layout->addWidget(new QLabel(request.text, &dialog));
    auto *group = new QButtonGroup(&dialog);
    for (int i = 0; i < request.options.size(); ++i) {
        auto *option = new QRadioButton(request.options[i], &dialog);
        option->setChecked(i == request.proposed);
        // The button's id is its index in options, which lets checkedId() serve as the answer:
        // with three options and the second ticked, OK returns 1. If proposed matches no index,
        // nothing starts ticked, and OK without a choice gives -1, the same as Cancel.
        group->addButton(option, i);
        layout->addWidget(option);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted ? group->checkedId() : -1;
}

void SetChoiceResponder(ChoiceResponder responder)
{
    Responder() = std::move(responder);
}
