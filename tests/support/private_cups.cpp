#include "private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace testsupport {

QString PrivateCups::pdfDriver()
{
    return u"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"_s;
}

PrivateCups::PrivateCups(const QString &folder)
    : m_folder(folder)
{ }

PrivateCups::~PrivateCups()
{
    stop();
}

QString PrivateCups::socketPath() const
{
    return m_folder + u"/cups.sock"_s;
}

bool PrivateCups::start(QString *why)
{
    const QStringList sbin { u"/usr/sbin"_s, u"/sbin"_s };
    const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, sbin);
    if (cupsd.isEmpty() || !QFile::exists(pdfDriver())) {
        *why = u"cupsd or the PDF printer driver is not installed"_s;
        return false;
    }
    for (const char *sub : { "etc/ppd", "spool/tmp", "cache", "state", "log" })
        QDir().mkpath(m_folder + u'/' + QLatin1String(sub));
    writeFile(u"etc/cups-files.conf"_s,
        u"ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\n"
        "StateDir %1/state\nTempDir %1/spool/tmp\nErrorLog %1/log/error_log\n"
        "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
        "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice No\n"_s.arg(m_folder));
    writeFile(u"etc/cupsd.conf"_s,
        u"Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
        "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
        "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
        "  </Limit>\n</Policy>\n"_s.arg(socketPath()));
    m_cupsd.setProgram(cupsd);
    m_cupsd.setArguments({ u"-f"_s, u"-c"_s, m_folder + u"/etc/cupsd.conf"_s, u"-s"_s,
        m_folder + u"/etc/cups-files.conf"_s });
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Should the test die, the server goes with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(5000)) {
        *why = u"cupsd cannot be started"_s;
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(200))
            return true;
        QTest::qWait(100);
    }
    *why = u"cupsd did not come up"_s;
    stop();
    return false;
}

void PrivateCups::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
}

bool PrivateCups::removePrinter(const QString &name) const
{
    QString program = QStandardPaths::findExecutable(u"lpadmin"_s);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(u"lpadmin"_s, { u"/usr/sbin"_s, u"/sbin"_s });
    if (program.isEmpty())
        return false;
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lpadmin.start(program, { u"-h"_s, socketPath(), u"-x"_s, name });
    return lpadmin.waitForFinished(10000) && lpadmin.exitStatus() == QProcess::NormalExit
        && lpadmin.exitCode() == 0;
}

void PrivateCups::writeFile(const QString &name, const QString &text) const
{
    QFile f(m_folder + u'/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

} // namespace testsupport
