// The report procedures of the suppliers' windows.
#include "XX_M_Informes.h"

#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

bool Proveedores(qint32 nIdProveedor)
{
    if (nIdProveedor == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    XX_F_Viewer::instance().sExportTypes.clear();
    return XX_F_Viewer::ShowXml(1, u"Providers.xml"_s, QStringList { u"Main"_s },
        QStringList { u"SELECT * FROM proveedor WHERE nIdProveedor = ?"_s },
        QList<QVariantList> { { nIdProveedor } }, QStringList {}, QStringList {});
}

} // namespace Kivora::XX_M_Informes
