// Whole files kept in the blob tables (nId, sName, oBlob): save, load and delete.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QFile>
#include <QSaveFile>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

bool readFile(const QString &path, QByteArray *bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !platform::files::makePrivate(f))
        return false;
    f.write(bytes);
    return f.commit();
}

} // namespace

// The owner id and the name are values bound to the statements, so neither can change them.
bool Ov_C_Ado::Blob(int op, const QString &sTable, const QString &sId, const QString &sName,
    const QString &sPathBlob)
{
    Ov_M::CallScope scope;
    const QString trail = errorTrail(); // a failure here is an answer, not a trail entry
    try {
        if (op != blb_Save && op != blb_Load && op != blb_Delete)
            return false;
        bool numeric = false;
        const qlonglong id = vb::Trim(sId).toLongLong(&numeric);
        if (!numeric)
            return false;
        const QString table = sTable.toLower();
        QString selection = u" where nid=?"_s;
        QVariantList params { id };
        if (!sName.isEmpty()) {
            selection += u" and sname=?"_s;
            params << sName;
        }
        ado::Connection &cn = connectionOrRaise();

        switch (op) {
        case blb_Save: {
            QByteArray bytes;
            if (!readFile(sPathBlob, &bytes))
                return false;
            // The old file goes only together with the arrival of the new one. The rows of
            // this name are replaced; the owner's files of other names stay.
            const QString sameName = sName.isEmpty()
                ? u" where nid=? and (sname=? or sname is null)"_s
                : u" where nid=? and sname=?"_s;
            allOrNone([&] {
                cn.Execute(u"delete from "_s + table + sameName, { id, sName });
                cn.Execute(u"insert into "_s + table + u" (nid, sname, oblob) values (?, ?, ?)"_s,
                    { id, sName, bytes });
            });
            return true;
        }
        case blb_Load: {
            std::unique_ptr<ado::Recordset> rs
                = cn.Execute(u"select oblob from "_s + table + selection + u" limit 1"_s, params);
            if (rs->Eof())
                return false;
            const QVariant value = rs->Fields(0).Value();
            rs->Close();
            if (vb::IsNull(value))
                return false;
            return writeFile(sPathBlob, value.toByteArray());
        }
        default: { // blb_Delete: every file of the owner, when the one named exists
            std::unique_ptr<ado::Recordset> rs
                = cn.Execute(u"select 1 from "_s + table + selection + u" limit 1"_s, params);
            if (rs->Eof())
                return false;
            rs->Close();
            cn.Execute(u"delete from "_s + sTable + u" where nId=?"_s, { id });
            return true;
        }
        }
    } catch (const OvError &e) {
        errorTrail() = trail;
        // A store that failed is the caller's to tell, with the server's words: the window
        // that asked keeps what it holds.
        if (op == blb_Save)
            Ov_M::Err_Raise(e, u"Ov_C_Ado::Blob"_s, u"Table="_s + sTable + u" Id="_s + sId);
        if (e.number == ado::err::DB_E_ERRORSOCCURRED)
            platform::ui::MsgBox(u"Got a packet bigger than 'max_allowed_packet' bytes"_s,
                platform::ui::vbOKOnly, u"Kivora"_s);
        return false;
    }
}

} // namespace OvObjects
