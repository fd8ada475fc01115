// The list printed: the whole result of the grid's statement as a table on a report printer.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace OvControls {

namespace {

constexpr qint64 kHeadShade = 0xCDCDCD;
constexpr qint64 k3dHighlight = 0x80000014;
constexpr int kRowsBetweenEvents = 100;

bool escPressed()
{
    return (platform::keys::asyncKeyState(platform::keys::vbKeyEscape) & 0x8001) != 0;
}

// While the rows go in, the events waiting run now and then; what the user types or clicks
// meanwhile waits until the list is done, all but Esc, which must reach the key state.
class InputHold final : public QObject
{
public:
    ~InputHold() override
    {
        for (auto &[receiver, event] : m_held) {
            if (!receiver.isNull())
                QCoreApplication::postEvent(receiver.data(), event.release());
        }
    }

    void runEvents()
    {
        qApp->installEventFilter(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                return false;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            m_held.emplace_back(
                QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
            return true;
        case QEvent::ShortcutOverride:
            return static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape;
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

// How a column of a type code is aligned in the head and in the rows.
struct Codes
{
    const char16_t *head;
    const char16_t *row;
};

Codes codesOf(int code)
{
    switch (code) {
    case 2: // k
        return { u"~^", u"~^" };
    case 4: // d
    case 5: // l
        return { u"~", u"~>" };
    case 7: // n
        return { u"~", u"~^" };
    case 8: // m
    case 9: // p
    case 10: // q
    case 12: // e
        return { u"~>", u"~>" };
    default:
        return { u"~", u"~<" };
    }
}

QString fieldText(const QVariant &v)
{
    return vb::IsNull(v) ? QString() : vb::CStr(v);
}

// A value as the list prints it: every decimal kind with two decimals, dates from their
// stored number, texts as they are (an empty one, or an empty number, a blank, so the cell
// keeps its height).
QString printedValue(int code, const QVariant &v, const QString &sYes, const QString &sNo)
{
    const QString text = fieldText(v);
    switch (code) {
    case 2: {
        const bool yes = text.compare(u"True"_s, Qt::CaseInsensitive) == 0
            || text.compare(u"Verdadero"_s, Qt::CaseInsensitive) == 0 || vb::Val(text) == 1;
        return yes ? sYes : sNo;
    }
    case 4:
    case 5:
        return fmt::Fmt_DateTime(fmt::efd_Date_NumToStr, v).toString();
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
        // An amount that is not there prints as nothing, not as a zero.
        if (text.trimmed().isEmpty())
            return u" "_s;
        return code == 7 ? vb::CStr(fmt::Fmt_Nu(v, 0)) : fmt::Fmt_Nu(v, 2).toString();
    default:
        return text.isEmpty() ? u" "_s : text;
    }
}

// The document goes to a file of its own: a fixed name in a shared folder could be someone
// else's file, or be replaced under us.
QString freshExportFile()
{
    QTemporaryFile file(OvObjects::Ov_M_System::OS_DirTemp() + u"Listado-XXXXXX.pdf"_s);
    file.setAutoRemove(false);
    if (!file.open())
        throw OvError(75, u"Path/File access error"_s, u"Ov_C_Grid"_s);
    return file.fileName();
}

void rule(platform::ReportPrinter &vp, double length)
{
    const double x = vp.CurrentX();
    const double y = vp.CurrentY();
    vp.DrawLine(x, y, x + length, y);
}

void paragraphs(platform::ReportPrinter &vp, int n)
{
    for (int i = 0; i < n; ++i)
        vp.setParagraph(QString());
}

} // namespace

QVariant Ov_C_Grid::SendData_Grid_To_VsPrinter(platform::ReportPrinter &Vp, const QString &sPrinter,
    QString &sReportTitle, const QString &sHdrLeftPart, const QString &sPreviComments,
    const QString &sFinalComments, bool bInTable, bool bAlternColors, bool bForceLandscape,
    const QString &sFontName, qint16 nFontSize, const QString &sColsExcepted, qint32 nPageWidth,
    int eExportFormat)
{
    if (EmptyGrid())
        return {};
    Ov_M::CallScope scope;
    std::unique_ptr<platform::ado::Recordset> rs;
    InputHold hold;
    try {
        if (escPressed())
            hold.runEvents();
        sReportTitle = Ov_M::Translate(sReportTitle);
        const QStringList excepted
            = sColsExcepted.isEmpty() ? QStringList() : sColsExcepted.split(u',');

        platform::FlexGrid &g = fg();
        const int cols = g.cols();
        const double gridWidth = Width();
        QList<double> widths(cols, 0.0);
        for (int i = 1; i < cols; ++i) {
            const float share = gridWidth > 0 ? float(g.colWidth(i) * 100.0 / gridWidth) : 0;
            widths[i] = excepted.contains(QString::number(i)) ? 0 : nPageWidth * share / 100.0;
        }

        if (bForceLandscape)
            Vp.setOrientation(1);
        Vp.setTag(u"List"_s);
        for (int i = 0; i < Vp.NDevices(); ++i) {
            if (Vp.Devices(i).compare(sPrinter, Qt::CaseInsensitive) == 0)
                Vp.setDevice(Vp.Devices(i));
        }
        Vp.setFontName(sFontName);
        Vp.setTextAlign(1);
        Vp.setPageBorder(0);
        Vp.setColumns(1);
        Vp.setAutoRTF(true);
        Vp.setHeader(platform::ReportPrinter::literalInCodes(sHdrLeftPart) + u"||"_s
            + vb::CStr(platform::Clock::today()));
        Vp.setFooter(u"|{\\line "_s
            + platform::ReportPrinter::literalInCodes(Ov_M::Translate(u"Página"_s)) + u" %d}|"_s);
        Vp.setZoomMode(4);
        Vp.setExportFormat(eExportFormat);
        Vp.setExportFile(freshExportFile());
        Vp.setAction(platform::ReportPrinter::paStartDoc);
        if (Vp.Error() != 0) {
            QApplication::beep();
            return {};
        }

        Vp.setFontSize(14);
        Vp.setFontUnderline(true);
        Vp.setParagraph(Ov_M::Translate(sReportTitle));
        Vp.setFontUnderline(false);
        Vp.setParagraph(QString());
        Vp.setFontSize(nFontSize);
        if (!sPreviComments.isEmpty()) {
            paragraphs(Vp, 2);
            Vp.setTextAlign(3);
            rule(Vp, nPageWidth);
            Vp.setParagraph(sPreviComments);
            rule(Vp, nPageWidth);
            paragraphs(Vp, 3);
        }

        rs = std::make_unique<platform::ado::Recordset>();
        const QString sql = SQL();
        if (m_vSqlValues.isEmpty())
            db()->GetRs(sql, *rs);
        else
            db()->GetRs(sql, m_vSqlValues, *rs);
        QString msg = u"Cancelar Impresion"_s;
        emit evtMessageToParent(msg);
        bPrintGrid = true;
        const qint32 count = qint32(rs->RecordCount());

        if (count == 0) {
            Vp.setParagraph(QString());
            Vp.setParagraph(Ov_M::Translate(u"No hay datos disponibles."_s));
            Vp.setParagraph(QString());
        } else {
            QString headFormat;
            QString rowFormat;
            QStringList head;
            for (int i = 1; i < cols; ++i) {
                if (widths[i] == 0)
                    continue;
                const Codes codes = codesOf(typeCodeOf(i));
                const QString width = QString::number(widths[i], 'f', 0);
                headFormat += QString::fromUtf16(codes.head) + width + u'|';
                rowFormat += QString::fromUtf16(codes.row) + width + u'|';
                head << g.textMatrix(0, i);
            }
            headFormat.back() = u';';
            rowFormat.back() = u';';
            Vp.setTableBorder(bInTable ? 7 : 0);
            Vp.addTableCells(headFormat, { head }, {}, kHeadShade, 0);

            qint32 done = 0;
            while (!rs->Eof()) {
                if (escPressed()) {
                    if (platform::HostScreen *screen = Ov_M::state().oScreen)
                        screen->setDefaultMousePointer();
                    QVariant zero(0);
                    emit evtProgressPercent(zero);
                    msg = u"Fin Impresion"_s;
                    emit evtMessageToParent(msg);
                    Vp.setAction(platform::ReportPrinter::paEndDoc);
                    rs.reset();
                    bPrintGrid = false;
                    return {};
                }
                QStringList cells;
                for (int i = 1; i < cols; ++i) {
                    if (widths[i] != 0)
                        cells << printedValue(
                            typeCodeOf(i), rs->Fields(i - 1).Value(), m_sYes, m_sNo);
                }
                const qint64 shade
                    = bAlternColors && rs->AbsolutePosition() % 2 == 0 ? k3dHighlight : 0;
                Vp.addTableCells(rowFormat, { head }, { cells }, kHeadShade, shade, true);
                rs->MoveNext();
                ++done;
                const float share = float(qint64(done) * 100) / float(count);
                if (qint64(vb::RoundHalfEven(share)) % 10 == 0) {
                    QVariant percent = done == count ? QVariant(0) : QVariant(share);
                    emit evtProgressPercent(percent);
                }
                if (done % kRowsBetweenEvents == 0)
                    hold.runEvents();
            }
        }

        if (!sFinalComments.isEmpty()) {
            paragraphs(Vp, 3);
            Vp.setTextAlign(3);
            rule(Vp, nPageWidth - Vp.MarginLeft());
            Vp.setParagraph(sFinalComments);
            rule(Vp, nPageWidth - Vp.MarginLeft());
        }
        rs.reset();
        Vp.setAction(platform::ReportPrinter::paEndDoc);
        auto *holder = qobject_cast<QWidget *>(Vp.parent());
        if (holder) {
            const QString host = m_form.isNull() ? QString() : m_form->objectName();
            // A preview window of the program shows as its own kind of window (a child of
            // the main window among them); any other holder shows its top-level window.
            auto *form = qobject_cast<platform::Form *>(holder);
            if (!form)
                form = platform::Form::of(holder);
            QWidget *window = form ? static_cast<QWidget *>(form) : holder->window();
            if (window->objectName().compare(host, Qt::CaseInsensitive) != 0) {
                if (form) {
                    form->Show();
                    form->outerWidget()->raise();
                } else {
                    window->show();
                    window->raise();
                }
            }
        }
        bPrintGrid = false;
    } catch (const OvError &e) {
        rs.reset();
        bPrintGrid = false;
        if (e.source == u"ReportPrinter"_s && platform::ReportPrinter::noPrinterUsable()) {
            platform::ui::MsgBox(
                Ov_M::Translate(u"Por favor, instale una impresora por defecto y vuelva a intentar."
                                u"//Para más información, vea en la Ayuda de Windows "
                                u"\"Instalar impresoras\""_s),
                platform::ui::vbExclamation, Ov_M::Translate(u"Error"_s));
        } else {
            platform::Err::set(e);
            Ov_M::App_ErrorReport(u"Ov_C_Grid::SendData_Grid_To_VsPrinter"_s, sReportTitle);
            platform::ui::MsgBox(
                e.description, platform::ui::vbExclamation, Ov_M::Translate(u"Error"_s));
        }
    }
    return {};
}

} // namespace OvControls
