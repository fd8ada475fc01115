#pragma once

// What the consultations tests share: the program on the test's database with the fixture's
// consultations, the list opened through the launcher, and the windows found by class.

#include "consultations_fixture.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CN_F.h"
#include "CN_M.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace cnstest {

using namespace Qt::StringLiterals;

inline void settle()
{
    shelltest::settle(3);
}

template <class T> T *loaded()
{
    return shelltest::loadedForm<T>();
}

inline platform::Form *loadedNamed(const QString &name)
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f->objectName() == name)
            return f;
    }
    return nullptr;
}

// The ids the list holds, in its order.
inline QList<qint64> listed(Kivora::CN_F *w)
{
    QList<qint64> ids;
    platform::ado::Recordset *rs = w->gd ? w->gd->pRecordset() : nullptr;
    if (!rs || rs->State() == 0 || rs->RecordCount() <= 0)
        return ids;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        ids << rs->Fields(0).Value().toLongLong();
    }
    return ids;
}

// The program on a database of the test's own: the demo restored once, the fixture before
// each test, the logged user a full-right one with an employee.
class Program
{
public:
    bool start()
    {
        if (!shelltest::prepare())
            return false;
        demo = std::make_unique<shelltest::DemoDatabase>();
        return demo->restored;
    }
    void init(bool listAtOnce = true)
    {
        consultationsFixture(demo->db);
        shelltest::resetProgram();
        Kivora::CN_M::resetCurrent();
        inst = shelltest::installation(demo->db.name);
        Kivora::AA_M::setProgramFolder(inst->path(u"Exe"_s));
        QVERIFY(Kivora::AA_M::Init());
        Kivora::AA_M::g().nIdUsuario = 3;
        Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
        Kivora::AA_M::State &s = Kivora::AA_M::g();
        s.nIdUsuario = 3;
        s.nIdEmpleado = 1;
        s.nIdSucursal = 1;
        s.dWorkDate = 20240301;
        s.bListarAlInicio = listAtOnce;
        s.bFiltroFechas = false;
        s.bCreacionSeDesdeCn = true;
        s.bConsultasInalterables = false;
        s.bSistemaUsa = false;
        Kivora::AA_M::mainWindow().showMain();
        Kivora::XX_M_Module::registerWindow(u"consulta"_s, [] { return new Kivora::CN_F(); });
        platform::ui::TestHook::clear();
    }
    void cleanup()
    {
        shelltest::closeChildWindows();
        settle();
        QCOMPARE(OvControls::Ov_M::state().nForms, 0);
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(inst->path(u"Data/ErrorReport.log"_s)).right(800).constData());
        demo->db.exec(u"DROP TRIGGER IF EXISTS kvt_fail"_s);
        Kivora::XX_M_Module::clearWindows();
        platform::Clock::reset();
        shelltest::resetProgram();
        Kivora::CN_M::resetCurrent();
        inst.reset();
    }
    Kivora::CN_F *open(const QString &param = {})
    {
        Kivora::XX_M_Module::ShellMod(u"consulta"_s, param);
        settle();
        Kivora::CN_F *w = loaded<Kivora::CN_F>();
        if (!w || w->frm()->FormCurrentState() != OvControls::fcs_Activated)
            return nullptr;
        return w;
    }
    QString log() const
    {
        return QString::fromUtf8(testsupport::readBytes(inst->path(u"Data/ErrorReport.log"_s)));
    }
    qint64 count(const QString &sql) { return demo->db.value(sql).toLongLong(); }

    std::unique_ptr<shelltest::DemoDatabase> demo;
    std::unique_ptr<testsupport::Installation> inst;
};

} // namespace cnstest
