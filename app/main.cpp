#include "AA_F.h"
#include "AA_M.h"
#include "AB_F.h"
#include "BR_F.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "CC_F_Paciente.h"
#include "CC_F_PacientePresc.h"
#include "CE_F_Detalle.h"
#include "CF_M.h"
#include "CN_F.h"
#include "CN_F_TGeneral.h"
#include "DI_F.h"
#include "IN_F.h"
#include "IP_M_Shop.h"
#include "PF_F.h"
#include "PR_F.h"
#include "PS_F.h"
#include "SM_F.h"
#include "VC_F.h"
#include "XX_F_Viewer.h"
#include "XX_M_Module.h"

int main(int argc, char **argv)
{
    using Kivora::AA_F;
    // The shell links no later subsystem: their services reach the main window here.
    AA_F::services().createBackup
        = [](const QString &zipFile) -> AA_F::PeriodicServices::BackupJob {
        return [source = Kivora::CF_M::backupSource(), zipFile](
                   std::stop_token stop, QString *failure) {
            return Kivora::CF_M::createBackup(source, zipFile, stop, failure);
        };
    };
    AA_F::services().removeStaleBackups = &Kivora::CF_M::removeStaleParts;
    AA_F::services().importMovements = [] {
        switch (Kivora::IP_M_Shop::importMovements()) {
        case Kivora::IP_M_Shop::ImportStatus::Imported:
            return AA_F::ShopImport::Imported;
        case Kivora::IP_M_Shop::ImportStatus::Busy:
            return AA_F::ShopImport::Busy;
        case Kivora::IP_M_Shop::ImportStatus::Cancelled:
            return AA_F::ShopImport::Cancelled;
        default:
            return AA_F::ShopImport::Failed;
        }
    };
    // The windows the launcher opens by key.
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("acercade"), [] { return new Kivora::AB_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("preferencialocal"), [] { return new Kivora::PF_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("internet"), [] { return new Kivora::IN_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("clientepaciente"), [] { return new Kivora::CC_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("busquedarapida"), [] { return new Kivora::BR_F(); });
    Kivora::XX_M_Module::registerWindow(QStringLiteral("sms"), [] { return new Kivora::SM_F(); });
    Kivora::XX_F_Viewer::emailDialogFactory() = [] { return new Kivora::CE_F_Detalle(); };
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("vacunacion"), [] { return new Kivora::VC_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("proveedor"), [] { return new Kivora::PR_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("productoservicio"), [] { return new Kivora::PS_F(); });
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("consulta"), [] { return new Kivora::CN_F(); });
    // The records the clients list opens.
    Kivora::CC_F::clientRecordFactory() = [] { return new Kivora::CC_F_Cliente(); };
    Kivora::CC_F::patientRecordFactory() = [] { return new Kivora::CC_F_Paciente(); };
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("dietario"), [] { return new Kivora::DI_F(); });
    // The general consultation page's prescription label.
    Kivora::CN_F_TGeneral::prescriptionLabelFactory()
        = [] { return new Kivora::CC_F_PacientePresc(); };
    return Kivora::AA_M::run(argc, argv);
}
