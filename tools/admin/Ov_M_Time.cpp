#include "Ov_M_Time.h"

#include "platform/core/os/Clock.h"

#include <QDate>

namespace Admin::Ov_M_Time {

using namespace Qt::StringLiterals;

QString Time_Today(bool bNumber)
{
    const QDate today = platform::Clock::today();
    return today.toString(bNumber ? u"yyyyMMdd"_s : u"dd/MM/yyyy"_s);
}

} // namespace Admin::Ov_M_Time
