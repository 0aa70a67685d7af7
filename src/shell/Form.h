#pragma once

#include <QHash>
#include <QJsonObject>
#include <QPushButton>
#include <QString>
#include <functional>

class QTabWidget;

// A window's controls described as data: a JSON file among the program's
// resources (":/forms/NAME.json", from a forms/ folder beside the window's
// sources) lists each control with its kind, objectName, caption and place in
// the design's twips, in the order the controls are made, which is also
// their Tab order. Form makes them and finds them again for the window.
//
// A control: "kind", "name", and as the kind needs "caption", "at" (left,
// top, width, height; or left, top with the size taken from the contents),
// "maxLength", "toolTip", "font" (an object, or the name of one in the
// description's "fonts"), "styleSheet", "properties", "default",
// "autoDefault", "controls" (a panel's), "pages" (a tab widget's: "caption"
// and "controls" each), and "role", the name the window finds it by where
// its objectName varies. Kinds: "panel", "label", "box", "password",
// "button", "tabs", and any the window makes itself (a Maker).
class Form {
public:
    using Maker = std::function<QWidget *(QWidget *parent, const QJsonObject &control)>;

    // A description of the program's resources; a missing or broken one is
    // a fault of the build, and stops the program.
    static QJsonObject Description(const QString &name);

    Form(QWidget *parent, const QJsonObject &description, const QHash<QString, Maker> &makers = {});

    // The control of that role, or of that objectName where it has none.
    template<class Widget> Widget *get(const QString &key) const { return dynamic_cast<Widget *>(control(key)); }
    // The button of that role or objectName, its click handled by `handler`.
    template<class Receiver> QPushButton *onClick(const QString &key, Receiver *receiver, void (Receiver::*handler)()) const
    {
        QPushButton *button = get<QPushButton>(key);
        QObject::connect(button, &QPushButton::clicked, receiver, handler);
        return button;
    }
    // A text of the description that belongs to no control.
    QString text(const QString &key) const;

private:
    QWidget *control(const QString &key) const;
    void makeAll(QWidget *parent, const QJsonValue &controls);
    QWidget *make(QWidget *parent, const QJsonObject &control);
    QWidget *makeOfKind(QWidget *parent, const QJsonObject &control) const;
    void addPages(QTabWidget *tabs, const QJsonValue &pages);
    void setFont(QWidget *widget, const QJsonValue &font) const;

    QJsonObject description_;
    QHash<QString, Maker> makers_;
    QHash<QString, QWidget *> controls_;
};
