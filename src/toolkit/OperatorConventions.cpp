#include "toolkit/OperatorConventions.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QTranslator>
#include <qdrawutil.h>
#include <map>
#include <utility>

namespace {

class OperatorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Every task window's frame asks for its title-bar and menu icons, each
    // read from its image files anew (a tenth of an opening); one copy of
    // each serves them all.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        const Qt::LayoutDirection direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        const std::pair key{icon, direction};
        const auto found = icons_.find(key);
        if (found != icons_.end())
            return found->second;
        const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
        icons_.emplace(key, made);
        return made;
    }

    // Fusion reads its group-box frame image anew for every group box it
    // paints (the file's date turned into local time each time, the zone
    // looked up again): one copy, drawn as Fusion draws it, serves them all.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameGroupBox || baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) != 0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        static const QPixmap frameImage(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        constexpr int FusionTopMargin = 3;
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        int top = FusionTopMargin;
        if (!box || box->isCheckable() || !box->title().isEmpty())
            top += qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
        qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), frameImage);
    }

private:
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> icons_;
};

// Without it a push button outside a dialog ignores Enter, which then reaches
// the window and presses its default button instead of the focused one.
class FocusedButtonOnEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !IsEnterKey(static_cast<QKeyEvent *>(event)))
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

void InstallChineseTexts()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

bool IsEnterKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void InstallOperatorConventions()
{
    // Installed at most once per run, however often it is called.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Over the style the application chose (a -style argument included).
    QApplication::setStyle(new OperatorStyle(QApplication::style()->name()));
    InstallChineseTexts();
    qApp->installEventFilter(new FocusedButtonOnEnter(qApp));
}
