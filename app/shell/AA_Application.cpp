#include "AA_Application.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"

#include "platform/core/vb/OvError.h"

#include <QEvent>
#include <QMetaEnum>

#include <exception>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Err;

namespace {

const QString kProcedure = u"AA_M::notify"_s;

QString eventName(const QEvent *event)
{
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char *key = types.valueToKey(int(event->type()));
    return key ? QString::fromLatin1(key) : QString::number(int(event->type()));
}

} // namespace

AA_Application::AA_Application(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool AA_Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::OvError &e) {
        reportUncaught(receiver, event, e.number, e.description, e.source);
    } catch (const std::exception &e) {
        reportUncaught(receiver, event, 51, QString::fromLocal8Bit(e.what()), u"C++"_s);
    }
    return false;
}

void reportUncaught(QObject *receiver, const QEvent *event, long number, const QString &description,
    const QString &source)
{
    // The reporter itself must not raise here: nothing above would catch it.
    try {
        QString where = eventName(event);
        if (receiver) {
            where += u" "_s + QString::fromLatin1(receiver->metaObject()->className());
            if (!receiver->objectName().isEmpty())
                where += u" "_s + receiver->objectName();
        }
        const platform::OvError e(number, description, source);
        if (!AA_M::g().bStarted && !AA_M::ending()) {
            AA_M::failStartup(e, kProcedure, where);
            return;
        }
        Err::set(e);
        XX_M_General::errorReport(kProcedure, where);
    } catch (...) {
        // The report is lost; the program goes on all the same.
    }
}

} // namespace Kivora
