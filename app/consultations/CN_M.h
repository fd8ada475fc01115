#pragma once

#include <QString>

class QWidget;

namespace platform {
struct OvError;
}

// The consultation on screen, shared by the consultations list, its dialogs and the pages,
// and the drawings of the pages moved between their boxes and the database.
namespace Kivora::CN_M {

struct Current
{
    qint32 nCurrentConsultation = 0; // 0 while not stored
    qint32 nCurrentConsultationType = 0;
    qint32 dCurrentConsultation = 0; // yyyymmdd of a new consultation
    qint32 hCurrentConsultation = 0; // hhmm of a new consultation
    qint32 nCurrentConsultationEmployee = 0;
    QString sCurrentConsultationObs;
    QString sCurrentDetailTable;
};

Current &current();
// Back to a program that never showed a consultation (tests).
void resetCurrent();

// The detail table of a consultation type: its sheet, or the general page's pictures for
// type 0; empty for a type outside 0 to 7.
QString detailTable(qint32 nType);

// The temporary file of a drawing: the temporary folder, the prefix ("ODO", "OFa" ...) and
// the consultation id in six digits, no extension.
QString imagePath(const QString &sPrefix, qint32 nIdConsulta);

// Stores the drawing of pic (a drawing box) as the consultation's picture sName, as PNG,
// through the temporary file sPath, which is removed after. A store the database refuses
// raises OvError, so the page's save rolls back with it.
void saveImageCN(QWidget *pic, const QString &sPath, const QString &sName);
// Shows the stored picture sName of the consultation in pic; false (the caller shows its
// template) for a consultation not stored yet, no stored picture or one no reader knows. A
// file left at sPath by an earlier run is removed first and never shown.
bool loadImageCN(QWidget *pic, const QString &sPath, const QString &sName);

} // namespace Kivora::CN_M
