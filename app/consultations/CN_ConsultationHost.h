#pragma once

#include <QtGlobal>

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace Kivora {

// What a consultation's page and header reach of the list that opened them: its form
// manager and grid, and the consultation's lifecycle. The list implements it, so the pages
// never know the list itself.
class ConsultationHost
{
public:
    virtual OvControls::Frm *frm() const = 0;
    virtual OvControls::Ov_C_Grid *grid() const = 0;
    // Stores the consultation waiting in the current globals; raises OvError when no row
    // was stored, so the page's save fails with it.
    virtual void consultationInsert(qint32 nIdCliente, qint32 nIdPaciente) = 0;
    // The patient's last visit becomes the work date, and the waiting room gets the patient.
    virtual void afterSaveCns() = 0;
    // A page opened on the list says whether it may write.
    virtual void setPageWritable(bool writable) = 0;

protected:
    ~ConsultationHost() = default;
};

} // namespace Kivora
