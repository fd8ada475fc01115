#include "kit/NameBoxes.h"

#include "AA_M.h"
#include "XX_F_Selector.h"
#include "XX_M_Selector.h"

#include "controls/forms/Frm.h"
#include "platform/widgets/ui/Keys.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace Kivora::kit {

using namespace Qt::StringLiterals;

namespace {

// Without a grid the picker has released itself and must not be opened.
bool show(OvControls::Frm &frm, XX_F_Selector *picker)
{
    return picker->gd() && frm.FormChild(picker);
}

} // namespace

NameBoxes::NameBoxes(
    QLabel *idClient, QLineEdit *client, QLabel *idPatient, QLineEdit *patient, Patients patients)
    : m_idClient(idClient)
    , m_client(client)
    , m_idPatient(idPatient)
    , m_patient(patient)
    , m_patients(patients)
{ }

QString NameBoxes::clientQuery(Patients patients)
{
    if (patients == Patients::All)
        return u"SELECT cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente], "
               u"paciente.nIdPaciente AS [Idp], CONCAT(paciente.sPaciente, "
               u"IF(paciente.bActivo,'',' /i')) AS [Paciente]"
               u" FROM cliente LEFT JOIN paciente ON paciente.nIdCliente=cliente.nIdCliente "
               u" WHERE cliente.bActivo=1"
               u" ORDER BY cliente.sCliente"_s;
    return u"SELECT cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente],"
           u" paciente.nIdPaciente AS [Idp], paciente.sPaciente AS [Paciente]"
           u" FROM cliente LEFT JOIN paciente ON paciente.nIdCliente=cliente.nIdCliente "
           u" WHERE cliente.bActivo=1 AND paciente.bActivo=1"
           u" ORDER BY cliente.sCliente"_s;
}

QString NameBoxes::patientQuery()
{
    return u"SELECT paciente.nIdPaciente AS [Idp], paciente.sPaciente AS [Paciente], "
           u"cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente] "
           u" FROM paciente LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente "
           u" WHERE paciente.bActivo=1"
           u" ORDER BY paciente.sPaciente"_s;
}

bool NameBoxes::open(OvControls::Frm &frm, int nMode) const
{
    auto *picker = new XX_F_Selector();
    if (nMode == Client)
        picker->setup(clientQuery(m_patients), u"Cliente"_s, QString(), u"ntnt"_s, u"0,65,0,35"_s,
            { m_idClient, m_client, m_idPatient, m_patient });
    else
        picker->setup(patientQuery(), u"Paciente"_s, QString(), u"ntnt"_s, u"0,35,0,65"_s,
            { m_idPatient, m_patient, m_idClient, m_client });
    return show(frm, picker);
}

void NameBoxes::clear() const
{
    m_idClient->clear();
    m_idPatient->clear();
    m_client->clear();
    m_patient->clear();
}

void NameBoxes::keyDown(
    int KeyCode, int Shift, const std::function<void()> &clear, const std::function<bool()> &open)
{
    switch (XX_M_Selector::nameBoxKey(KeyCode, Shift)) {
    case XX_M_Selector::NameBoxKey::Ignore:
        return;
    case XX_M_Selector::NameBoxKey::Clear:
        clear();
        return;
    case XX_M_Selector::NameBoxKey::OpenPicker:
        // Only for a picker that opened: its first activation takes the message and its
        // unload clears it, so none is left for an unrelated window.
        if (open())
            AA_M::g().sFormMessage = XX_M_Selector::pickerSearchMessage(KeyCode);
        return;
    }
}

void NameBoxes::watchKeys(QObject *context, QLineEdit *client, QLineEdit *patient,
    const std::function<void(int nMode, int &KeyCode, int &Shift)> &onKey)
{
    for (auto [box, mode] :
        { std::pair { client, int(Client) }, std::pair { patient, int(Patient) } }) {
        auto *preview = new platform::keys::KeyPreview(box);
        QObject::connect(preview, &platform::keys::KeyPreview::keyDown, context,
            [onKey, mode](int &code, int &shift) { onKey(mode, code, shift); });
    }
}

bool openClientPicker(OvControls::Frm &frm, QLabel *id, QLineEdit *name, bool active)
{
    auto *picker = new XX_F_Selector();
    picker->setup(u"SELECT nIdCliente AS [Idc],sCliente AS [Cliente] FROM cliente WHERE "_s
            + u"bActivo="_s + (active ? u"1"_s : u"0"_s) + u" ORDER BY sCliente"_s,
        u"Cliente"_s, QString(), u"nt"_s, u"0,100"_s, { id, name });
    return show(frm, picker);
}

} // namespace Kivora::kit
