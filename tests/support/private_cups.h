#pragma once

// A printing system of a test's own: a cupsd on a socket in a temporary folder, so the
// machine's printers and settings are never seen or touched. The test points CUPS_SERVER at
// socketPath() before anything asks the printing system; until start() succeeds, nothing
// answers there and the test sees no printer at all. Stopped at the end.

#include <QProcess>
#include <QString>

namespace testsupport {

class PrivateCups final
{
public:
    // The PDF printer's driver, as cups-pdf installs it.
    static QString pdfDriver();

    explicit PrivateCups(const QString &folder);
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    QString socketPath() const;

    // Starts the server with no printer; false, with the reason, when it cannot.
    bool start(QString *why);
    void stop();

    // Takes an installed printer out again (lpadmin -x); false when the system refused.
    bool removePrinter(const QString &name) const;

private:
    void writeFile(const QString &name, const QString &text) const;

    QString m_folder;
    QProcess m_cupsd;
};

} // namespace testsupport
