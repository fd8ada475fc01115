#pragma once

#include <QString>

// The report procedures of the windows: each fills a template of the language's report
// folder and previews it. Each gives whether the preview shows.
namespace Kivora::XX_M_Informes {

// The patient with its owner, species, breed, character, photo and vaccinations.
bool Pacientes(qint32 nIdPaciente);
// The client with its type and its patients.
bool Clientes(qint32 nIdCliente);
// The client's card with sCode as its barcode.
bool ClientCard(qint32 nIdCliente, const QString &sCode);
// The prescription label of a patient.
bool Prescripcion(qint32 nIdPaciente, const QString &sProduct, const QString &sQuantity,
    const QString &sDate, const QString &sDetail);
// The label of a crematory urn; the id is not used.
bool CrematoryLabel(qint32 nIdPaciente, const QString &sPatientName, const QString &sEmployeeName,
    const QString &sEmployeePhone, const QString &sUrn, const QString &sClientName,
    const QString &sClientAddress, const QString &sClientZip, const QString &sClientCity,
    const QString &sClientState);
// A crematory centre (a client) with its patients and employees.
bool ClientesCrematorio(qint32 nIdCliente);
// An invoice; format 2 is the detailed one, with what was paid and what is left.
bool Factura(qint32 nIdFactura, qint32 nFormat, const QString &sCopy);
// A delivery note; format 2 is the detailed one.
bool Albaran(qint32 nIdAlbaran, qint32 nFormat, const QString &sCopy);
// One supplier's data sheet.
bool Proveedores(qint32 nIdProveedor);
// The catalogue item's sheet with its stock per branch.
bool ProductosServicios(qint32 nIdProductoServicio);
// The item's label with sCode as its barcode.
bool PsBarcode(qint32 nIdProductoServicio, const QString &sCode);

// A cardiology consultation with its patient, owner and sheet; id 0 asks for a save first.
bool CnsCardiologia(qint32 nIdConsulta);
// The dentistry sheet with its dental chart, the dermatology sheet with its body drawing and
// the eye sheet with its four drawings, each drawing through its temporary file.
bool CnsOdontologia(qint32 nIdConsulta);
bool CnsDermatologia(qint32 nIdConsulta);
bool CnsOftalmologia(qint32 nIdConsulta);

// One diary event with its client, patient, employee, type, group and state; id 0 asks for a
// save first.
bool Dietario(qint32 nIdDietarioEvento);
// A laboratory panel of a consultation: the rows marked to print, with the cats' reference
// range for a feline patient and the dogs' otherwise, and the comment given.
bool CnsAnalisis(qint32 nIdConsulta, qint32 nIdTipoAnalisis, const QString &sTipoEspecie,
    const QString &sComentarios);
// A hospitalisation with its care entries; PDF export only.
bool CnsHosp(qint32 nIdConsulta);
// The species name is the catalogue word of message nMessage (297 "Felina", 298 "Canina",
// 299 "Equina") in some language of the translation table; letter case counts.
bool isSpeciesWord(const QString &sTipoEspecie, qint32 nMessage);
// A general consultation with its patient and owner, the given rich text (RTF) and the
// consultation's pictures; id 0 asks for a save first.
bool CnsGeneral(qint32 nIdConsulta, const QString &sContent);

// The temporary file a patient's photo is taken out into.
QString photoPath(qint32 nIdPaciente);

} // namespace Kivora::XX_M_Informes
