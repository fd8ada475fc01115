// The general consultation page: a text of 50 pages (3,500 characters each, the commas and
// accents of clinical Spanish) holding 10 photos of 640 x 480, opened from the list until the
// text shows and saved, against reading the column into a document and writing it back with
// one bound update; and the general report of a consultation with 50 pictures to a PDF,
// against 50 bare blob loads and decodes drawn by a bare report printer. Median of 5 after 1
// warm-up (ms).
//
// usage: kivora-bench-general [port]    (default: KIVORA_TEST_DB_PORT; root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CN_F.h"
#include "CN_F_TGeneral.h"
#include "CN_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/text/Rtf.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 5;
constexpr int kWarmUps = 1;
constexpr qint32 kConsultation = 990001;
constexpr qint32 kReportConsultation = 990002;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

QImage photo(int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < 480; y += 8) {
        for (int x = 0; x < 640; x += 8)
            p.fillRect(
                x, y, 8, 8, QColor((x * 3 + seed * 40) % 256, (y * 5) % 256, (x + y + seed) % 256));
    }
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// 50 pages of clinical text with 10 photos among them, as our writer stores it.
QByteArray bigText()
{
    const QString sentence = u"Paciente alerta, mucosas rosadas, tiempo de relleno capilar < 2 s;"
                             u" auscultación cardíaca y pulmonar sin alteraciones, abdomen"
                             u" depresible, no doloroso. "_s;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int page = 0; page < 50; ++page) {
        QString text;
        while (text.size() < 3500)
            text += sentence;
        cursor.insertText(text.left(3500));
        cursor.insertBlock();
        if (page % 5 == 4) {
            const QString name = u"photo%1"_s.arg(page);
            // A JPEG, as the editor keeps a pasted photo.
            doc.addResource(QTextDocument::ImageResource, QUrl(name),
                QImage::fromData(jpeg(photo(page)), "JPG"));
            QTextImageFormat f;
            f.setName(name);
            f.setWidth(320);
            f.setHeight(240);
            cursor.insertImage(f);
            cursor.insertBlock();
        }
    }
    return platform::rtf::write(doc);
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_gen_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    db.exec(u"ALTER TABLE consulta MODIFY rDetalle MEDIUMTEXT NULL"_s);
    const QByteArray rtf = bigText();
    const QString stored = QString::fromLatin1(rtf).replace(u","_s, u"<comma>"_s);
    const qint64 patient
        = db.value(u"SELECT nIdPaciente FROM paciente WHERE bActivo <> 0 LIMIT 1"_s).toLongLong();
    const qint64 client = db.value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = "_s
                                + QString::number(patient))
                              .toLongLong();
    for (qint32 id : { kConsultation, kReportConsultation })
        db.exec(u"INSERT INTO consulta (nIdConsulta, nIdSucursal, nIdTipoConsulta, dConsulta,"
                u" hConsulta, nIdEmpleado, nIdPaciente, nIdCliente, sObservaciones) VALUES"
                u" (%1, 1, 0, 20241120, 1000, 1, %2, %3, 'Control')"_s.arg(id)
                    .arg(patient)
                    .arg(client));

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    AA_M::State &s = AA_M::g();
    s.bListarAlInicio = false;
    s.bFiltroFechas = false;
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    s.nIdSucursal = 1;
    AA_M::mainWindow().showMain();
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ado.RecUpdate(u"consulta"_s, u"rDetalle"_s, QVariantList { stored }, u"nIdConsulta=?"_s,
        QVariantList { kConsultation });

    auto *list = new CN_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    list->frm()->nUserPermission = OvControls::up_all;
    list->lblIdPaciente->setText(QString::number(patient));
    list->lblIdCliente->setText(QString::number(client));
    list->txtNombrePaciente_XX->setText(u"x"_s);
    list->reload();
    list->gd->SendData_Db_To_Grid();
    CN_F_TGeneral *page = nullptr;
    const auto open = [&] {
        QVariant col = u"Id"_s;
        list->gd->FFO_Find(col, QString::number(kConsultation), true, false);
        list->gd->DoAction(OvControls::ga_edit);
        for (int i = 0; i < 20 && !page; ++i) {
            QCoreApplication::processEvents();
            for (platform::Form *f : platform::Form::loadedForms()) {
                if (auto *g = qobject_cast<CN_F_TGeneral *>(f);
                    g && g->frm()->FormCurrentState() == OvControls::fcs_Activated)
                    page = g;
            }
        }
    };
    const auto close = [&] {
        if (page)
            page->Unload();
        page = nullptr;
        QCoreApplication::processEvents();
    };
    const double openMs = median([&] {
        close();
        open();
    });
    if (!page) {
        QVariant col = u"Id"_s;
        std::fprintf(stderr, "the general page did not open (%ld rows, found %ld)\n",
            long(list->gd->RecordsQy()),
            long(list->gd->FFO_Find(col, QString::number(kConsultation), true, false)));
        return 1;
    }
    const double saveMs = median([&] { page->fileSave(); });
    const qsizetype shown = page->txtDetalle_NR->toPlainText().size();
    close();

    const double readMs = median([&] {
        QTextDocument doc;
        const QString text = ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s,
                                    QVariantList { kConsultation }, u"rDetalle"_s)
                                 .toString()
                                 .replace(u"<comma>"_s, u","_s);
        platform::rtf::read(text.toLatin1(), doc);
    });
    QTextDocument doc;
    platform::rtf::read(rtf, doc);
    const double writeMs = median([&] {
        const QString text
            = QString::fromLatin1(platform::rtf::write(doc)).replace(u","_s, u"<comma>"_s);
        ado.RecUpdate(u"consulta"_s, u"rDetalle"_s, QVariantList { text }, u"nIdConsulta=?"_s,
            QVariantList { kConsultation });
    });
    std::printf("general page, %lld KB of RTF, %lld characters shown; median of %d after %d"
                " warm-up (ms)\n",
        qlonglong(rtf.size() / 1024), qlonglong(shown), kRuns, kWarmUps);
    std::printf("  open until the text shows %9.1f   bare read %9.1f   ratio %5.2f\n", openMs,
        readMs, openMs / readMs);
    std::printf("  save                      %9.1f   bare write %8.1f   ratio %5.2f\n", saveMs,
        writeMs, saveMs / writeMs);
    bench::figure("general page open, 2.5 MB and 10 photos", openMs, readMs, 3.0);
    bench::figure("general page save", saveMs, writeMs, 0);

    // The report with 50 pictures.
    for (int i = 0; i < 50; ++i) {
        const int id = 990100 + i;
        db.exec(
            u"INSERT INTO imagenvideo (nIdImagenVideo, nIdPaciente, dImagenVideo,"
            u" sImagenVideo, bImagen, nIdConsulta) VALUES (%1, %2, 20241120, 'Foto %3', 1, %4)"_s
                .arg(id)
                .arg(patient)
                .arg(i)
                .arg(kReportConsultation));
        db.exec(
            u"INSERT INTO imagenvideoblob (nId, sName, oBlob) VALUES (%1, '', 0x%2)"_s.arg(id).arg(
                QString::fromLatin1(jpeg(photo(i)).toHex())));
    }
    const QString reports = s.sPathReports;
    QDir().mkpath(reports);
    QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es/CnsGeneral.xml"_s,
        reports + u"/CnsGeneral.xml"_s);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"g.pdf"_s);
    const QString text = u"{\\rtf1\\ansi Informe de la consulta\\par}"_s;
    bool reported = true;
    const double reportMs = median([&] {
        reported = XX_M_Informes::CnsGeneral(kReportConsultation, text) && reported;
        reported = XX_F_Viewer::instance().exportPdf(pdf) && reported;
    });
    if (!reported)
        std::printf("  (the report was not made: %s)\n", qPrintable(reports));
    std::printf("  report PDF %lld KB\n", qlonglong(QFileInfo(pdf).size() / 1024));
    const double bareMs = median([&] {
        platform::ReportPrinter vp;
        vp.StartDoc();
        vp.setTextRTF(text);
        platform::ado::Recordset rs;
        ado.GetRs(u"SELECT oBlob FROM imagenvideoblob WHERE nId BETWEEN 990100 AND 990149"
                  u" ORDER BY nId"_s,
            QVariantList {}, rs);
        while (!rs.Eof()) {
            const QImage image = QImage::fromData(rs.Fields(0).Value().toByteArray());
            QTextDocument d;
            d.addResource(QTextDocument::ImageResource, QUrl(u"p"_s), image);
            QTextCursor c(&d);
            QTextImageFormat f;
            f.setName(u"p"_s);
            f.setWidth(400);
            f.setHeight(300);
            c.insertImage(f);
            vp.addDocument(d);
            rs.MoveNext();
        }
        vp.EndDoc();
        vp.exportPdf(pdf);
    });
    std::printf("general report with 50 pictures to PDF %9.1f   bare %9.1f   ratio %5.2f\n",
        reportMs, bareMs, reportMs / bareMs);
    bench::figure("general report with 50 pictures to PDF", reportMs, bareMs, 0);
    XX_F_Viewer::instance().Unload();
    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
