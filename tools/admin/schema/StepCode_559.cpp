// The operations of the schema steps 559 to 706 that are more than a statement: settings
// sections, the economic-analysis headings, the import folder, today's date and the kept
// patient drawings.
#include "L.h"
#include "Ov_M_File.h"
#include "Ov_M_Time.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "repairs/AccessRights.h"
#include "schema/AnalysisHeadings.h"
#include "schema/StepCode.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QFileInfo>

namespace Admin::StepCode559 {

using namespace Qt::StringLiterals;
using L_Ado::detail::Failure;

namespace {

// A list grid whose columns changed starts again from its default layout.
void dropGridLayouts(std::initializer_list<QString> sections)
{
    const QString settings = L::paths().settings;
    if (settings.isEmpty())
        return;
    for (const QString &section : sections)
        Ov_M_File::File_IniDeleteSection(settings, section);
}

bool headingExists(int id)
{
    try {
        auto rs = L_Ado::detail::run(
            u"SELECT 1 FROM t_analysis WHERE itAnalysis=?"_s, { id }, Failure::Quiet);
        return rs && !rs->Eof();
    } catch (const OvError &) {
        return false;
    }
}

// A heading already held keeps its text: the user may have renamed it.
void analysisHeadings()
{
    const QString lang = L::language();
    for (int i = 0; i < int(AnalysisHeadings::kHeadings.size()); ++i) {
        const int id = i + 1;
        if (headingExists(id))
            continue;
        L_Ado::detail::runQuietly(u"INSERT INTO t_analysis (itAnalysis,txAnalysis,nuIncomes,"
                                  u"nuExpenses) VALUES (?,?,0,0)"_s,
            { id, AnalysisHeadings::text(AnalysisHeadings::kHeadings.at(std::size_t(i)), lang) });
    }
}

void importFolder()
{
    const QString base = L::paths().base;
    if (base.isEmpty())
        return;
    const QString folder = base + u"/Import"_s;
    if (!QFileInfo(folder).isDir())
        Ov_M_File::File_MkDir(folder);
}

void vaccinationsApplied()
{
    L_Ado::LogExec(u"UPDATE vacunacion SET bProximaVacunaAplicada=1 WHERE dProximaVacuna<="_s
        + Ov_M_Time::Time_Today(true) + u";"_s);
}

// The step drops the drawing table before creating it anew; drawings a second run would
// find are kept under the first free "_bak" name instead.
void patientDrawingsAside()
{
    const QString table = u"pacientedescblob"_s;
    if (!L_Ado::TableExists(table))
        return;
    if (L_Ado::TableIsEmpty(table)) {
        L_Ado::LogExec(u"drop table pacientedescblob;"_s);
        return;
    }
    QString aside = table + u"_bak"_s;
    for (int n = 2; L_Ado::TableExists(aside) && n < 100; ++n)
        aside = table + u"_bak"_s + QString::number(n);
    if (!L_Ado::TableExists(aside))
        L_Ado::RenameTable(table, aside);
}

bool registerAll()
{
    bool ok = StepCode::registerOperation(u"ini-grids-559"_s, [] {
        dropGridLayouts({ u"SE_F_grid"_s, u"CC_F_grid"_s });
    });
    ok &= StepCode::registerOperation(u"analysis-categories"_s, &analysisHeadings);
    ok &= StepCode::registerOperation(u"import-folder"_s, &importFolder);
    ok &= StepCode::registerOperation(u"vaccinations-applied"_s, &vaccinationsApplied);
    ok &= StepCode::registerOperation(u"patient-drawings-aside"_s, &patientDrawingsAside);
    ok &= StepCode::registerOperation(u"ini-grids-600"_s, [] {
        dropGridLayouts({ u"CC_F_grid"_s, u"gridListadoCorreo1"_s, u"gridListadoCorreo2"_s,
            u"gridListadoCorreo3"_s });
    });
    // Between the last step and the second run of the after-update fixes: add the missing
    // access keys, keep every right.
    ok &= StepCode::registerOperation(
        u"access-rights-rebuild"_s, [] { L_FixOps::PostConn_ReconstruirAcceso(false); });
    return ok;
}

[[maybe_unused]] const bool registered = registerAll();

} // namespace

} // namespace Admin::StepCode559
