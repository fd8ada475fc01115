#pragma once

#include <QApplication>

namespace Kivora {

// The main program's application object. An error no handler caught, in whatever event it
// delivers (slots, queued calls, timers, event filters), is reported and the program goes on;
// during start-up it ends the program as a start-up failure does.
class AA_Application final : public QApplication
{
    Q_OBJECT

public:
    AA_Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Reports an error that left an event's handlers: the receiver and the event in the report's
// extra text.
void reportUncaught(QObject *receiver, const QEvent *event, long number, const QString &description,
    const QString &source);

} // namespace Kivora
