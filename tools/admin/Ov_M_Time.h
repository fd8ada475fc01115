#pragma once

#include <QString>

// The tool's own date helper.
namespace Admin::Ov_M_Time {

// Today as yyyymmdd (bNumber), else dd/mm/yyyy.
QString Time_Today(bool bNumber = true);

} // namespace Admin::Ov_M_Time
