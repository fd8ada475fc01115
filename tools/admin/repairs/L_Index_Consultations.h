#pragma once

#include <QStringList>

// The indexes of the consultations list's date range and of the consultation sheets'
// look-ups by consultation, kept apart from the index list: "name|table|columns".
namespace Admin::L_Index_Consultations {

const QStringList &consultationIndexes();
// Creates those of them the connected database lacks; failed statements are passed over.
void CreateConsultationIndexes();

} // namespace Admin::L_Index_Consultations
