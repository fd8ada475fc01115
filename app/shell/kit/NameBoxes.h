#pragma once

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QObject;

namespace OvControls {
class Frm;
} // namespace OvControls

namespace Kivora::kit {

// A window's client and patient: two hidden id labels (empty: none), two name boxes, the
// pick-list that fills all four, and the keys of the boxes.
class NameBoxes final
{
public:
    enum Mode : int { Client = 0, Patient = 1 };
    // What the client pick-list lists with each client: all its patients, the inactive ones
    // marked " /i" (a list narrowed to a client), or only its active patients (a record).
    enum class Patients { All, ActiveOnly };

    NameBoxes(QLabel *idClient, QLineEdit *client, QLabel *idPatient, QLineEdit *patient,
        Patients patients);

    // Opens the client (Client) or patient (Patient) pick-list as frm's child; the picked
    // row fills the four controls. False when it did not open.
    bool open(OvControls::Frm &frm, int nMode) const;
    // Empties the four controls.
    void clear() const;

    QLabel *idClient() const { return m_idClient; }
    QLineEdit *client() const { return m_client; }
    QLabel *idPatient() const { return m_idPatient; }
    QLineEdit *patient() const { return m_patient; }

    // The client pick-list's query, and the patient pick-list's.
    static QString clientQuery(Patients patients);
    static QString patientQuery();

    // The KeyDown of a name box: Ctrl alone, Esc, F12, Tab and a lone modifier do nothing;
    // Delete and Backspace run clear; any other key runs open and, only when a pick-list
    // opened, hands it the key's character as its first search text.
    static void keyDown(int KeyCode, int Shift, const std::function<void()> &clear,
        const std::function<bool()> &open);
    // Hands every key pressed in the client box (mode Client) or the patient box (Patient) to
    // onKey, for as long as context lives.
    static void watchKeys(QObject *context, QLineEdit *client, QLineEdit *patient,
        const std::function<void(int nMode, int &KeyCode, int &Shift)> &onKey);

private:
    QLabel *m_idClient;
    QLineEdit *m_client;
    QLabel *m_idPatient;
    QLineEdit *m_patient;
    Patients m_patients;
};

// The pick-list of clients alone, filling one id label and one name box: active clients,
// or with active false the inactive ones. False when it did not open.
bool openClientPicker(OvControls::Frm &frm, QLabel *id, QLineEdit *name, bool active = true);

} // namespace Kivora::kit
