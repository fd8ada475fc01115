// The diary's group columns and its ticks, and the calendar settings of [Agenda].
#include "DI_F.h"

#include "AA_M.h"
#include "DI_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Controls.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <optional>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using platform::Control;

namespace {

const QString kSection = u"Agenda"_s;
const QString kShownGroups
    = u"SELECT * FROM tipogrupodietario WHERE bMostrar = 1 ORDER BY nIdTipoGrupoDietario"_s;

QString timeText(const QTime &t)
{
    return t.toString(u"H:mm:ss"_s);
}

// A time of day as the ini holds it ("H:mm:ss", or without seconds).
std::optional<QTime> timeOf(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : { u"H:mm:ss"_s, u"H:mm"_s }) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// A whole number, or none.
std::optional<int> wholeOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

void DI_F::logSetting(const QString &key, const QString &value)
{
    const QString line = platform::Clock::now().toString(u"yyyyMMdd HHmm"_s) + u" Kivora.ini ["_s
        + kSection + u"] "_s + key + u"=\""_s + value
        + u"\" cannot be read; the calendar keeps its own\r\n"_s;
    platform::text::appendText(AA_M::g().sPathData + u"/ErrorReport.log"_s, line);
}

int DI_F::fillGroups()
{
    // While the list is disabled its tick handler writes nothing.
    lstGrupo_NN->setEnabled(false);
    const int n = AA_M::oAdo().FillControl2(lstGrupo_NN,
        u"SELECT DISTINCT nIdTipoGrupoDietario,sTipoGrupoDietario FROM tipogrupodietario"
        u" ORDER BY nIdTipoGrupoDietario"_s,
        u"sTipoGrupoDietario"_s, u"nIdTipoGrupoDietario"_s, false, true, {}, true, false);
    lstGrupo_NN->setEnabled(true);
    Q_UNUSED(n)
    return lstGrupo_NN->count();
}

void DI_F::ListUpdate()
{
    try {
        platform::ado::Recordset rs;
        AA_M::oAdo().GetRs(kShownGroups, {}, rs);
        const Control list(lstGrupo_NN);
        for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
            const qint32 id = rs.value(u"nidtipogrupodietario"_s).toInt();
            lstGrupo_NN->setEnabled(false);
            for (int i = list.listCount() - 1; i >= 0; --i) {
                if (list.itemData(i) == id)
                    list.setSelected(i, true);
            }
            lstGrupo_NN->setEnabled(true);
        }
        if (rs.State() != 0)
            rs.Close();
    } catch (const OvError &e) {
        lstGrupo_NN->setEnabled(true);
        XX_M_General::errorReportAndEnd(e, u"DI_F::ListUpdate"_s);
    }
}

void DI_F::lstGrupo_NN_ItemCheck(int index)
{
    try {
        if (!lstGrupo_NN->isEnabled() || index < 0 || index >= lstGrupo_NN->count())
            return;
        const Control list(lstGrupo_NN);
        if (m_frm->nUserPermission == OvControls::up_readonly) {
            // The ticks are every workstation's: a read-only user cannot change them.
            const QSignalBlocker block(lstGrupo_NN);
            list.setSelected(index, !list.selected(index));
            XX_M_Message::message(4, 110);
            return;
        }
        lstGrupo_NN->setCurrentRow(index);
        const qint32 id = list.itemData(index);
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QString where = u"nIdTipoGrupoDietario = ?"_s;
        if (list.selected(index)) {
            ado.RecUpdate(u"tipogrupodietario"_s, u"bMostrar"_s, { 1 }, where, { id });
        } else {
            bool anyTicked = false;
            for (int i = 0; i < list.listCount() && !anyTicked; ++i)
                anyTicked = list.selected(i);
            if (!anyTicked) {
                // Ticking it again runs this handler for the tick, which stores it.
                list.setSelected(index, true);
                XX_M_Message::message(4, 45);
                return;
            }
            ado.RecUpdate(u"tipogrupodietario"_s, u"bMostrar"_s, { 0 }, where, { id });
        }
        setSchedules();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::lstGrupo_NN_ItemCheck"_s);
    }
}

void DI_F::setSchedules()
{
    try {
        QList<platform::CalendarResource> columns;
        platform::ado::Recordset rs;
        AA_M::oAdo().GetRs(kShownGroups, {}, rs);
        for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
            platform::CalendarResource r;
            r.name = rs.value(u"sTipoGrupoDietario"_s).toString();
            r.scheduleIds = { rs.value(u"nIdTipoGrupoDietario"_s).toInt() };
            r.enabled = true;
            columns << r;
        }
        if (rs.State() != 0)
            rs.Close();
        Calendar_NN->setResources(columns);
        DI_M::load_week_events();
        Calendar_NN->Populate();
        Calendar_NN->RedrawControl();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::setSchedules"_s, e.description);
    }
}

void DI_F::settingsLoad()
{
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    const QString ini = AA_M::g().sPathIni;
    platform::Calendar &c = *Calendar_NN;
    const int view = c.viewType();
    auto read = [&](const QString &key, const QString &def) {
        return u.File_IniRead(ini, kSection, key, def);
    };

    c.setWorkWeekMask(0);
    {
        const QString text = read(u"WorkWeekMask"_s, QString::number(c.workWeekMask()));
        if (const auto n = wholeOf(text))
            c.setWorkWeekMask(*n & 127);
        else
            logSetting(u"WorkWeekMask"_s, text);
    }
    {
        const QString text = read(u"FirstDayOfTheWeek"_s, QString::number(c.firstDayOfTheWeek()));
        const auto n = wholeOf(text);
        if (n && *n >= 1 && *n <= 7)
            c.setFirstDayOfTheWeek(*n);
        else
            logSetting(u"FirstDayOfTheWeek"_s, text);
    }
    {
        const QString text = read(u"TimeScale"_s, QString::number(c.timeScale()));
        const auto n = wholeOf(text);
        if (n && *n >= 1 && *n <= 60 && 60 % *n == 0)
            c.setTimeScale(*n);
        else
            logSetting(u"TimeScale"_s, text);
    }
    const struct
    {
        const char16_t *key;
        QTime (platform::Calendar::*get)() const;
        void (platform::Calendar::*set)(const QTime &);
    } times[] = {
        { u"WorkDayStartTime", &platform::Calendar::workDayStartTime,
            &platform::Calendar::setWorkDayStartTime },
        { u"WorkDayEndTime", &platform::Calendar::workDayEndTime,
            &platform::Calendar::setWorkDayEndTime },
        { u"TimeScaleMinTime", &platform::Calendar::timeScaleMinTime,
            &platform::Calendar::setTimeScaleMinTime },
        { u"TimeScaleMaxTime", &platform::Calendar::timeScaleMaxTime,
            &platform::Calendar::setTimeScaleMaxTime },
    };
    for (const auto &t : times) {
        const QString key = QString::fromUtf16(t.key);
        const QString text = read(key, timeText((c.*t.get)()));
        const auto time = timeOf(text);
        bool taken = false;
        if (time) {
            try {
                (c.*t.set)(*time);
                taken = true;
            } catch (const OvError &) { }
        }
        if (!taken)
            logSetting(key, text);
    }
    c.setPrintLandscape(vb::Val(read(u"Landscape"_s, u"0"_s).trimmed()) == 1.0);
    c.setViewType(view);
    c.RedrawControl();
}

void DI_F::settingsSave()
{
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    const QString ini = AA_M::g().sPathIni;
    const platform::Calendar &c = *Calendar_NN;
    auto write = [&](const QString &key, const QString &value) {
        u.File_IniWrite(ini, kSection, key, value);
    };
    write(u"WorkWeekMask"_s, QString::number(c.workWeekMask()));
    write(u"FirstDayOfTheWeek"_s, QString::number(c.firstDayOfTheWeek()));
    write(u"TimeScale"_s, QString::number(c.timeScale()));
    write(u"WorkDayStartTime"_s, timeText(c.workDayStartTime()));
    write(u"WorkDayEndTime"_s, timeText(c.workDayEndTime()));
    write(u"TimeScaleMinTime"_s, timeText(c.timeScaleMinTime()));
    write(u"TimeScaleMaxTime"_s, timeText(c.timeScaleMaxTime()));
    write(u"Landscape"_s, c.printLandscape() ? u"1"_s : u"0"_s);
}

} // namespace Kivora
