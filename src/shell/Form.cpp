/*
 * Turns a JSON description into live widgets and keeps them in a table by role or name. The
 * constructor walks the "controls" list through makeAll, and make calls makeAll again for nested
 * controls and tab pages, so the tree is built depth first in the order of the description. A
 * missing resource, an unknown kind, a wrong place or an unknown key stops the program through
 * qFatal, so callers get no error to handle. The widgets belong to their Qt parents; the table
 * holds plain pointers that are valid as long as those widgets live.
 */
#include "shell/Form.h"

#include "platform/Platform.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

namespace {

QString Caption(const QJsonObject &control)
{
    return control.value(QLatin1String("caption")).toString();
}

QLineEdit *NewBox(QWidget *parent, const QJsonObject &control, QLineEdit::EchoMode echo)
{
    auto *box = new QLineEdit(parent);
    // Without a "maxLength" the box's present limit is passed back, so Qt's default stays.
    box->setMaxLength(control.value(QLatin1String("maxLength")).toInt(box->maxLength()));
    box->setEchoMode(echo);
    return box;
}

QPushButton *NewButton(QWidget *parent, const QJsonObject &control)
{
    auto *button = new QPushButton(Caption(control), parent);
    // A key left out leaves Qt's own setting alone. That matters for autoDefault, which Qt turns
    // on for buttons inside a dialog, so false has to be written out to switch it off.
    if (control.contains(QLatin1String("default")))
        button->setDefault(control.value(QLatin1String("default")).toBool());
    if (control.contains(QLatin1String("autoDefault")))
        button->setAutoDefault(control.value(QLatin1String("autoDefault")).toBool());
    return button;
}

// Four numbers are the whole place; two are the top left corner, the size
// then taken from the contents (a caption's text in its font).
void Place(QWidget *widget, const QJsonValue &at)
{
    // A value that is no array becomes an empty one here and ends in the qFatal below; a place
    // left out altogether is allowed and gives the control its natural size.
    const QJsonArray twips = at.toArray();
    if (twips.size() == 4) {
        widget->setGeometry(Twips(twips[0].toInt()), Twips(twips[1].toInt()), Twips(twips[2].toInt()),
                            Twips(twips[3].toInt()));
    } else if (twips.size() == 2) {
        widget->move(Twips(twips[0].toInt()), Twips(twips[1].toInt()));
        widget->adjustSize();
    } else if (!at.isUndefined()) {
        qFatal("a form control's place has %d numbers", int(twips.size()));
    } else {
        widget->adjustSize();
    }
}

} // namespace

QJsonObject Form::Description(const QString &name)
{
    QFile file(QStringLiteral(":/forms/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the form %s is not among the program's resources", qUtf8Printable(name));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Text that parses but has an array at the top is refused as well, since the callers look up
    // keys.
    if (!document.isObject())
        qFatal("the form %s cannot be read: %s", qUtf8Printable(name), qUtf8Printable(error.errorString()));
    return document.object();
}

Form::Form(QWidget *parent, const QJsonObject &description, const QHash<QString, Maker> &makers)
    : description_(description), makers_(makers)
{
    // description_ and makers_ are already filled here, which the calls below rely on: setFont
    // looks up shared fonts in the one and makeOfKind looks up makers in the other.
    makeAll(parent, description.value(QLatin1String("controls")));
}

QString Form::text(const QString &key) const
{
    return description_.value(key).toString();
}

QWidget *Form::control(const QString &key) const
{
    // The hash gives a null pointer for an unknown key, so a misspelt key stops the program here
    // instead of failing later at its use.
    QWidget *found = controls_.value(key);
    if (!found)
        qFatal("the form has no control %s", qUtf8Printable(key));
    return found;
}

void Form::makeAll(QWidget *parent, const QJsonValue &controls)
{
    for (const QJsonValue &control : controls.toArray())
        make(parent, control.toObject());
}

// The order of steps counts. Properties, font and style sheet come before Place, because
// adjustSize measures the contents with them; a word wrap set afterwards would leave the wrong
// size. Nested controls come last, when their parent is complete.
QWidget *Form::make(QWidget *parent, const QJsonObject &control)
{
    QWidget *widget = makeOfKind(parent, control);
    const QString name = control.value(QLatin1String("name")).toString();
    widget->setObjectName(name);
    const QJsonObject properties = control.value(QLatin1String("properties")).toObject();
    // A key that names a declared Qt property sets it; another key is stored on the widget as a
    // dynamic property.
    for (auto property = properties.begin(); property != properties.end(); ++property)
        widget->setProperty(property.key().toUtf8().constData(), property.value().toVariant());
    setFont(widget, control.value(QLatin1String("font")));
    if (control.contains(QLatin1String("styleSheet")))
        widget->setStyleSheet(control.value(QLatin1String("styleSheet")).toString());
    if (control.contains(QLatin1String("toolTip")))
        widget->setToolTip(control.value(QLatin1String("toolTip")).toString());
    Place(widget, control.value(QLatin1String("at")));
    // The role falls back to the object name. A second control with the same key replaces the
    // first in the table, though both widgets exist, so keys that the window looks up must be
    // unique.
    controls_.insert(control.value(QLatin1String("role")).toString(name), widget);

    makeAll(widget, control.value(QLatin1String("controls")));
    if (auto *tabs = qobject_cast<QTabWidget *>(widget))
        addPages(tabs, control.value(QLatin1String("pages")));
    return widget;
}

QWidget *Form::makeOfKind(QWidget *parent, const QJsonObject &control) const
{
    const QString kind = control.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("panel"))
        return new QWidget(parent);
    if (kind == QLatin1String("label"))
        return new QLabel(Caption(control), parent);
    if (kind == QLatin1String("box"))
        return NewBox(parent, control, QLineEdit::Normal);
    // Shows "*" for each character typed (InstallOperatorConventions).
    if (kind == QLatin1String("password"))
        return NewBox(parent, control, QLineEdit::Password);
    if (kind == QLatin1String("button"))
        return NewButton(parent, control);
    if (kind == QLatin1String("tabs"))
        return new QTabWidget(parent);
    // Makers are asked after the built-in kinds, so a maker registered as "label" or "box" is not
    // reached.
    if (const Maker maker = makers_.value(kind))
        return maker(parent, control);
    qFatal("a form control has the unknown kind %s", qUtf8Printable(kind));
}

void Form::addPages(QTabWidget *tabs, const QJsonValue &pages)
{
    // A page gets its controls before it joins the tab widget, as a page
    // made on its own does.
    for (const QJsonValue &value : pages.toArray()) {
        const QJsonObject page = value.toObject();
        // The page has no parent until addTab hands it to the tab widget, which then owns it and
        // its controls.
        auto *pageWidget = new QWidget;
        makeAll(pageWidget, page.value(QLatin1String("controls")));
        tabs->addTab(pageWidget, Caption(page));
    }
}

void Form::setFont(QWidget *widget, const QJsonValue &font) const
{
    // A string is looked up in the shared "fonts", an object is used as it stands. A name that is
    // not found gives an empty object, and the widget then keeps the font it has.
    const QJsonObject fontDesign = font.isString()
        ? description_.value(QLatin1String("fonts")).toObject().value(font.toString()).toObject()
        : font.toObject();
    if (fontDesign.isEmpty())
        return;
    QFont chosen(fontDesign.value(QLatin1String("family")).toString());
    chosen.setPointSize(fontDesign.value(QLatin1String("size")).toInt());
    if (fontDesign.contains(QLatin1String("bold")))
        chosen.setBold(fontDesign.value(QLatin1String("bold")).toBool());
    widget->setFont(chosen);
}
