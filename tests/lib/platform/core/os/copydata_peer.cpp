// A second program for the copy-data tests: publishes a window of the caption it is given,
// with a hook that writes "dwData hex-of-data" per message, and one more window without a
// hook. Writes "ready" once it publishes; ends when its standard input closes.

#include "platform/core/os/CopyData.h"
#include "platform/core/os/Process.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QWindow hooked;
    hooked.setTitle(QString::fromUtf8(argv[1]));
    QWindow plain;
    plain.setTitle(QString::fromUtf8(argv[2]));
    platform::windows::setCopyDataHook(&hooked, [](quint32 dwData, const QByteArray &data) {
        std::printf("%u %s\n", dwData, data.toHex().constData());
        std::fflush(stdout);
    });
    if (!platform::windows::startServer())
        return 1;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = app.exec();
    platform::windows::stopServer();
    return rc;
}
