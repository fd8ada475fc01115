#include "platform/widgets/ui/AppLook.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform::ui {

using namespace Qt::StringLiterals;

namespace {

QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

// Debian's Qt ships Brazilian Portuguese only.
QString catalogueOf(const QString &lang)
{
    const QString l = lang.left(2).toLower();
    if (l == u"pt"_s)
        return u"qtbase_pt_BR"_s;
    if (l.isEmpty() || l == u"en"_s)
        return {};
    return u"qtbase_"_s + l;
}

} // namespace

void setApplicationFont()
{
    QFont font(u"Liberation Sans"_s, 8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

bool installQtTranslations(const QString &lang)
{
    if (QTranslator *old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const QString name = catalogueOf(lang);
    if (name.isEmpty())
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

} // namespace platform::ui
