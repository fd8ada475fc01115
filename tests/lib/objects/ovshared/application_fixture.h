#pragma once

// What the tests of the application module share: a host program, screen and translator of
// their own, the library's settings pointing into a temporary folder, a fixed clock, boxes
// answered by the test hook and the desktop's "open" recorded.

#include "objects/ovshared/Ov_M_Application.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace apptest {

using namespace OvObjects;
using namespace OvObjects::Ov_M_Application;
namespace ui = platform::ui;

class TestApp final : public platform::HostApp
{
public:
    QString exeName() const override { return QStringLiteral("Kivora"); }
    int major() const override { return 5; }
    int minor() const override { return 2; }
    int revision() const override { return 31; }
};

class TestScreen final : public platform::HostScreen
{
public:
    QObject *form = nullptr;
    QString control;
    quintptr handle = 0;
    int pointerResets = 0;

    QObject *activeForm() const override { return form; }
    QString activeControlName() const override { return control; }
    quintptr activeWindowHandle() const override { return handle; }
    void setDefaultMousePointer() override { ++pointerResets; }
};

// Stands in for the database object's translation: marks every text it turned.
class TestTranslator final : public ITranslator
{
public:
    QHash<QString, QString> known { { QStringLiteral("Ayuda"), QStringLiteral("Help") } };
    QString Translate(const QString &text) override
    {
        return known.value(text, QStringLiteral("EN:") + text);
    }
};

const QString kStamp = QStringLiteral("20240131 0905");

class ApplicationFixture
{
protected:
    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Data")));
        m_screen.form = nullptr;
        m_screen.control.clear();
        m_screen.handle = 0;
        m_screen.pointerResets = 0;
        LibrarySettings &s = librarySettings();
        s = LibrarySettings();
        s.app = &m_app;
        s.screen = &m_screen;
        s.pathApp = m_dir->path();
        s.pathData = m_dir->path() + QStringLiteral("/Data");
        registerDatabaseObject(&m_translator);
        platform::Clock::setFixed(QDateTime(QDate(2024, 1, 31), QTime(9, 5, 42)));
        platform::Err::clear();
        ui::TestHook::enable();
        ui::TestHook::clear();
        m_opened.clear();
        m_openAnswer = true;
        setOpenUrlHandler([this](const QUrl &url) {
            m_opened.append(url);
            return m_openAnswer;
        });
    }

    void tearDown()
    {
        setOpenUrlHandler({});
        ui::TestHook::disable();
        platform::Clock::reset();
        registerDatabaseObject(nullptr);
        librarySettings() = LibrarySettings();
        errorTrail().clear();
        m_dir.reset();
    }

    QString logFile() const
    {
        return librarySettings().pathData + QStringLiteral("/ErrorReport.log");
    }

    QStringList logLines() const
    {
        QFile f(logFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Every line of the log ends in CR LF; split on exactly that.
        QStringList lines = platform::text::decode(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QStringList blockHead(const QString &control) const
    {
        return {
            QStringLiteral("[EXE: Kivora 5.2.31 DLL: ") + libraryVersion() + QLatin1Char(']'),
            QStringLiteral("PC-Name: ") + Ov_M_System::OS_ComputerName(),
            QStringLiteral("OS: ") + Ov_M_System::OS_WindowsVersion(false),
            QStringLiteral("Resources: -1%"),
            QStringLiteral("Date: ") + kStamp,
            QStringLiteral("Origin: Kivora.CC_F"),
            QString(), // procedure, filled by the test
            QStringLiteral("Control: ") + control,
        };
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    TestApp m_app;
    TestScreen m_screen;
    TestTranslator m_translator;
    QList<QUrl> m_opened;
    bool m_openAnswer = true;
};

} // namespace apptest
