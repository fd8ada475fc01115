#include "IP_M_ShopSession.h"

#include "AA_M.h"

#include "objects/database/Ov_C_Ado.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <chrono>
#include <exception>
#include <future>

namespace Kivora::IP_M_Shop {

namespace {

// How long the screen waits between two looks at the work.
constexpr std::chrono::milliseconds kLookEvery { 10 };

} // namespace

struct ShopSession::Worker
{
    QThread thread;
    QObject context; // lives on the thread: what is posted to it runs there
    OvObjects::Ov_C_Ado::SessionSettings settings;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado; // made, used and destroyed on the thread
};

ShopSession::ShopSession()
    : m(std::make_unique<Worker>())
{
    m->settings = AA_M::oAdo().sessionSettings();
    m->thread.setObjectName(QStringLiteral("shop import"));
    m->context.moveToThread(&m->thread);
    m->thread.start();
}

ShopSession::~ShopSession()
{
    Worker *w = m.get();
    QMetaObject::invokeMethod(
        &w->context,
        [w] {
            AA_M::setThreadAdo(nullptr);
            w->ado.reset();
            w->thread.quit();
        },
        Qt::QueuedConnection);
    while (!w->thread.wait(int(kLookEvery.count())))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShopSession::run(const std::function<void()> &job, const std::function<void()> &wait)
{
    std::promise<void> done;
    std::future<void> ended = done.get_future();
    Worker *w = m.get();
    QMetaObject::invokeMethod(
        &w->context,
        [w, &job, &done] {
            try {
                if (!w->ado) {
                    auto ado = std::make_unique<OvObjects::Ov_C_Ado>();
                    ado->openSession(w->settings);
                    w->ado = std::move(ado);
                    AA_M::setThreadAdo(w->ado.get());
                }
                job();
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    while (ended.wait_for(kLookEvery) != std::future_status::ready) {
        if (wait)
            wait();
    }
    ended.get();
}

} // namespace Kivora::IP_M_Shop
