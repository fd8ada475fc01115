#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QLockFile;

namespace OvObjects {
class Ov_C_Ado;
}

// One run of the updater on an installation: the database's version, the package of that
// version (from Update/, else downloaded from [Update] Url), its signature and hashes, the
// swap of Exe/, Lang/Lang.csv, Help/ and Data/Reports/<language> and the start of the new
// program. Every refusal leaves those places as they were, with a message and a line in
// Data/Update.log.
namespace Updater {

enum ExitStatus : int { exitUpdated = 0, exitRefused = 1, exitCancelled = 2 };

// The installation root: the nearest folder named Kivora at or above folder; empty if none.
QString findRoot(const QString &folder);
// The version text a program reports with --version ("kivora 7.0.7" gives 707); empty
// when it does not run or says nothing of the kind.
QString programVersion(const QString &program);
// 707 as "7.0.7".
QString dottedVersion(const QString &version);

class UpdaterRun final : public QObject
{
    Q_OBJECT

public:
    explicit UpdaterRun(QString root, QObject *parent = nullptr);
    ~UpdaterRun() override;

    // The whole run; the exit status. Window events are served during its long steps.
    int exec();
    // The last text of the run: the outcome or the refusal.
    QString message() const { return m_message; }
    // Honoured until the swap starts; afterwards the run goes on to its end.
    void cancel() { m_cancel = true; }
    bool cancelled() const { return m_cancel; }

    // A Spanish text in the installation's language.
    QString tr(const QString &spanish) const;

signals:
    void statusChanged(const QString &text);
    void progressChanged(qint64 done, qint64 total);
    void cancelAllowed(bool allowed);

private:
    int run();
    int refuse(const QString &text, const QString &detail = {});
    int cancelledRun();
    void status(const QString &text);
    void log(const QString &text) const;
    bool pump(qint64 done, qint64 total);
    int fetchPackage(const QString &package, const QString &signature);
    int install(const QString &package);
    void startProgram();

    QString m_root;
    QString m_version; // the database's
    QString m_message;
    std::atomic_bool m_cancel = false;
    std::unique_ptr<OvObjects::Ov_C_Ado> m_texts;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Updater
