-- Tables of an older practice database that the schema steps 100 to 706 assume and
-- that no step creates. A new database gets these tables first, then every step runs,
-- so that new and old databases follow one road. README.md says how they were derived.
--
-- Conventions of the older database: the key is an AUTO_INCREMENT primary key, and
-- every table still carries the record-lock column sLock (step 367 drops it everywhere).
-- Numbers, dates (yyyymmdd) and times (hhmm) are nullable integers, flags are
-- TINYINT(1) NOT NULL DEFAULT 0, memos are TEXT. Texts already have the widths that
-- step 300 tries to set with the Access form "ALTER COLUMN", which the server refuses.
-- The tables hold no rows: a new database gets its first rows from the demo data.

-- Clients (step 332 renames it to cliente).
CREATE TABLE Clientes (
    nIdCliente int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    bOcasional tinyint(1) NOT NULL DEFAULT 0,
    sCliente varchar(100) DEFAULT NULL,
    sDni varchar(50) DEFAULT NULL,
    sDomicilio varchar(100) DEFAULT NULL,
    sPoblacion varchar(50) DEFAULT NULL,
    sProvincia varchar(50) DEFAULT NULL,
    sCodigoPostal varchar(10) DEFAULT NULL,
    sTelefono1 varchar(15) DEFAULT NULL,
    sTelefono2 varchar(15) DEFAULT NULL,
    sEMail varchar(50) DEFAULT NULL,
    sFax varchar(15) DEFAULT NULL,
    nIdTipoCliente int(11) DEFAULT NULL,
    dAlta int(11) DEFAULT NULL,
    dBaja int(11) DEFAULT NULL,
    mNotas text DEFAULT NULL,
    nPvpUtilizado int(11) DEFAULT NULL,
    nFacturado double DEFAULT NULL,
    nPagado double DEFAULT NULL,
    nSaldo double DEFAULT NULL,
    dUltimaCarta int(11) DEFAULT NULL,
    nCartasEnviadas int(11) DEFAULT NULL,
    nIdIdioma int(11) DEFAULT NULL,
    nGradoAprecioMascotas int(11) DEFAULT NULL,
    nGradoConfianzaVeterinario int(11) DEFAULT NULL,
    PRIMARY KEY (nIdCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Pets (steps 330 and 332 make them paciente).
CREATE TABLE Mascotas (
    nIdMascota int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    nIdCliente int(11) DEFAULT NULL,
    nIdEmpleado int(11) DEFAULT NULL,
    sChip varchar(50) DEFAULT NULL,
    sMascota varchar(50) DEFAULT NULL,
    nIdTipoRaza int(11) DEFAULT NULL,
    nIdTipoEspecie int(11) DEFAULT NULL,
    sColor varchar(50) DEFAULT NULL,
    sSexo varchar(20) DEFAULT NULL,
    bEsterilizado tinyint(1) NOT NULL DEFAULT 0,
    bPedigree tinyint(1) NOT NULL DEFAULT 0,
    dNacimiento int(11) DEFAULT NULL,
    dAlta int(11) DEFAULT NULL,
    dBaja int(11) DEFAULT NULL,
    sCausaBaja varchar(30) DEFAULT NULL,
    mNotas text DEFAULT NULL,
    mAlerta text DEFAULT NULL,
    nIdTipoCaracter int(11) DEFAULT NULL,
    bRecibeCorreo tinyint(1) NOT NULL DEFAULT 0,
    dUltimaVisita int(11) DEFAULT NULL,
    nIdClinica int(11) DEFAULT NULL,
    nPendiente int(11) DEFAULT NULL,
    sNroRabia varchar(50) DEFAULT NULL,
    bRecordatoriosVacunaciones tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdMascota)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Weight history of a pet (becomes peso).
CREATE TABLE MascotasPesos (
    nIdMascotaPeso int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    dPeso int(11) DEFAULT NULL,
    nPeso double DEFAULT NULL,
    sObservaciones varchar(100) DEFAULT NULL,
    PRIMARY KEY (nIdMascotaPeso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Products and services sold to a pet (steps 325, 330, 332 and 400 make it venta).
CREATE TABLE MascotasProdServ (
    nIdMascotasProdServ int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    dFactura int(11) DEFAULT NULL,
    PRIMARY KEY (nIdMascotasProdServ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Vaccinations (becomes vacunacion).
CREATE TABLE Vacunaciones (
    nIdVacunacion int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    dVacunado int(11) DEFAULT NULL,
    dProximaVacuna int(11) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdFacturaItem int(11) DEFAULT NULL,
    PRIMARY KEY (nIdVacunacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Reminders (becomes recordatorio).
CREATE TABLE Recordatorios (
    nIdRecordatorio int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sRecordatorio varchar(100) DEFAULT NULL,
    dAviso int(11) DEFAULT NULL,
    hAviso int(11) DEFAULT NULL,
    bAvisado tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdRecordatorio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Pictures and videos of a pet (steps 330 and 332 make it imagenvideo).
CREATE TABLE Imagenes (
    nIdImagen int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdTipoImagen int(11) DEFAULT NULL,
    dImagen int(11) DEFAULT NULL,
    sImagen varchar(100) DEFAULT NULL,
    sObservaciones varchar(255) DEFAULT NULL,
    PRIMARY KEY (nIdImagen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoImagen (
    nIdTipoImagen int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoImagen varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoImagen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Consultations (becomes consulta).
CREATE TABLE Consultas (
    nIdConsulta int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nEspecialidad int(11) DEFAULT NULL,
    dConsulta int(11) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdCliente int(11) DEFAULT NULL,
    sObservaciones varchar(150) DEFAULT NULL,
    PRIMARY KEY (nIdConsulta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cardiology sheet of a consultation.
CREATE TABLE CnsCardiologia (
    nIdCardiologia int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    sPostura varchar(50) DEFAULT NULL,
    sRespiracion varchar(50) DEFAULT NULL,
    sTos varchar(50) DEFAULT NULL,
    bTosDiurna tinyint(1) NOT NULL DEFAULT 0,
    bTosNocturna tinyint(1) NOT NULL DEFAULT 0,
    sEdemas varchar(50) DEFAULT NULL,
    bHepatomegalia tinyint(1) NOT NULL DEFAULT 0,
    bEsplenomegalia tinyint(1) NOT NULL DEFAULT 0,
    sMucosas varchar(50) DEFAULT NULL,
    sTPerfusion varchar(50) DEFAULT NULL,
    sAuscultacion1 varchar(50) DEFAULT NULL,
    sAuscultacion2 varchar(50) DEFAULT NULL,
    sAuscultacion3 varchar(50) DEFAULT NULL,
    sAuscultacion4 varchar(50) DEFAULT NULL,
    sSonidos1 varchar(50) DEFAULT NULL,
    sSonidos2 varchar(50) DEFAULT NULL,
    sSonidos3 varchar(50) DEFAULT NULL,
    sSonidos4 varchar(50) DEFAULT NULL,
    sPulsoArterial1 varchar(50) DEFAULT NULL,
    sPulsoArterial2 varchar(50) DEFAULT NULL,
    sPulsoArterial3 varchar(50) DEFAULT NULL,
    sPulsoArterial4 varchar(50) DEFAULT NULL,
    sPulsoArterial5 varchar(50) DEFAULT NULL,
    mObservaciones text DEFAULT NULL,
    sRitmo varchar(50) DEFAULT NULL,
    sFrecuencia varchar(50) DEFAULT NULL,
    sEje varchar(50) DEFAULT NULL,
    sOndaP varchar(50) DEFAULT NULL,
    sIntervaloPR varchar(50) DEFAULT NULL,
    sPR varchar(50) DEFAULT NULL,
    sQrs varchar(50) DEFAULT NULL,
    sIntervaloQT varchar(50) DEFAULT NULL,
    sSegSTD varchar(50) DEFAULT NULL,
    sSegSTE varchar(50) DEFAULT NULL,
    sOndaT varchar(50) DEFAULT NULL,
    sR varchar(50) DEFAULT NULL,
    sObservacionesPruebas varchar(150) DEFAULT NULL,
    sDiagnosticoEcg varchar(200) DEFAULT NULL,
    sRadiografia varchar(255) DEFAULT NULL,
    sEcografia varchar(255) DEFAULT NULL,
    sAnalitica varchar(255) DEFAULT NULL,
    PRIMARY KEY (nIdCardiologia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Dentistry sheet of a consultation.
CREATE TABLE CnsOdontologia (
    nIdOdontologia int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    bDientesPersistentes tinyint(1) NOT NULL DEFAULT 0,
    sMordida varchar(50) DEFAULT NULL,
    sHabitualmMuerde varchar(50) DEFAULT NULL,
    sDesgaste varchar(50) DEFAULT NULL,
    sSarro varchar(50) DEFAULT NULL,
    sProblAlMasticar varchar(50) DEFAULT NULL,
    sPBSupragingival varchar(50) DEFAULT NULL,
    sPBSubGingival varchar(50) DEFAULT NULL,
    sTecnica varchar(50) DEFAULT NULL,
    sTecnicaFrecuencia varchar(50) DEFAULT NULL,
    sCepillado varchar(50) DEFAULT NULL,
    sCepilladoFrecuencia varchar(50) DEFAULT NULL,
    sObservaciones varchar(255) DEFAULT NULL,
    sPdIncisivos varchar(50) DEFAULT NULL,
    sPdCaninos varchar(50) DEFAULT NULL,
    sPdMolares varchar(50) DEFAULT NULL,
    sPdPremolares varchar(50) DEFAULT NULL,
    sEncias varchar(50) DEFAULT NULL,
    sBolsas varchar(50) DEFAULT NULL,
    sHipertrofias varchar(50) DEFAULT NULL,
    sGingivitis varchar(50) DEFAULT NULL,
    sPeriodontitis varchar(50) DEFAULT NULL,
    sParodontosis varchar(50) DEFAULT NULL,
    sHalitosis varchar(50) DEFAULT NULL,
    sCroquisRojo varchar(200) DEFAULT NULL,
    sCroquisAzul varchar(200) DEFAULT NULL,
    sCroquisVerde varchar(200) DEFAULT NULL,
    sCroquisAmarillo varchar(200) DEFAULT NULL,
    sCroquisVioleta varchar(200) DEFAULT NULL,
    PRIMARY KEY (nIdOdontologia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Dermatology sheet of a consultation (step 332 respells bVescicula and adds bMacula).
CREATE TABLE CnsDermatologia (
    nIdDermatologia int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    sPiel varchar(50) DEFAULT NULL,
    sPelaje varchar(50) DEFAULT NULL,
    sAlmohadillas varchar(50) DEFAULT NULL,
    sTrufa varchar(50) DEFAULT NULL,
    sUnias varchar(50) DEFAULT NULL,
    sOtros varchar(50) DEFAULT NULL,
    sColor varchar(50) DEFAULT NULL,
    sConsistencia varchar(50) DEFAULT NULL,
    sProfundidad varchar(50) DEFAULT NULL,
    sDistribucion varchar(50) DEFAULT NULL,
    sConfiguracion varchar(50) DEFAULT NULL,
    bSeca tinyint(1) NOT NULL DEFAULT 0,
    bHumeda tinyint(1) NOT NULL DEFAULT 0,
    bGrasienta tinyint(1) NOT NULL DEFAULT 0,
    bExudativa tinyint(1) NOT NULL DEFAULT 0,
    bSangrante tinyint(1) NOT NULL DEFAULT 0,
    bPurulenta tinyint(1) NOT NULL DEFAULT 0,
    bInfectada2 tinyint(1) NOT NULL DEFAULT 0,
    bEscama tinyint(1) NOT NULL DEFAULT 0,
    bCollarin tinyint(1) NOT NULL DEFAULT 0,
    bCicatriz tinyint(1) NOT NULL DEFAULT 0,
    bUlcera tinyint(1) NOT NULL DEFAULT 0,
    bErosion tinyint(1) NOT NULL DEFAULT 0,
    bCostra tinyint(1) NOT NULL DEFAULT 0,
    bEscoriacion tinyint(1) NOT NULL DEFAULT 0,
    bFisura tinyint(1) NOT NULL DEFAULT 0,
    bComedon tinyint(1) NOT NULL DEFAULT 0,
    bQuiste tinyint(1) NOT NULL DEFAULT 0,
    bAbceso tinyint(1) NOT NULL DEFAULT 0,
    bHipopigmentacion tinyint(1) NOT NULL DEFAULT 0,
    bHiperpigmentacion tinyint(1) NOT NULL DEFAULT 0,
    bEritema tinyint(1) NOT NULL DEFAULT 0,
    bHiperqueratosis tinyint(1) NOT NULL DEFAULT 0,
    bCallo tinyint(1) NOT NULL DEFAULT 0,
    bAlopecia tinyint(1) NOT NULL DEFAULT 0,
    bVescicula tinyint(1) NOT NULL DEFAULT 0,
    bNodulo tinyint(1) NOT NULL DEFAULT 0,
    bParche tinyint(1) NOT NULL DEFAULT 0,
    bTumor tinyint(1) NOT NULL DEFAULT 0,
    bPapula tinyint(1) NOT NULL DEFAULT 0,
    bPustula tinyint(1) NOT NULL DEFAULT 0,
    bPlaca tinyint(1) NOT NULL DEFAULT 0,
    bRoncha tinyint(1) NOT NULL DEFAULT 0,
    bAmpolla tinyint(1) NOT NULL DEFAULT 0,
    sInicialmente varchar(50) DEFAULT NULL,
    sExtendida varchar(50) DEFAULT NULL,
    sPrurito varchar(50) DEFAULT NULL,
    sOtrosDatos varchar(150) DEFAULT NULL,
    sParasitos varchar(120) DEFAULT NULL,
    sLamparaWood varchar(100) DEFAULT NULL,
    sRaspado varchar(100) DEFAULT NULL,
    sHongos varchar(100) DEFAULT NULL,
    sBacterias varchar(100) DEFAULT NULL,
    sPruebasAlergicas varchar(100) DEFAULT NULL,
    sEndocrinologia varchar(100) DEFAULT NULL,
    sInmunologia varchar(100) DEFAULT NULL,
    sBiopsia varchar(100) DEFAULT NULL,
    sObservaciones text DEFAULT NULL,
    sCroquisRojo varchar(200) DEFAULT NULL,
    sCroquisAzul varchar(200) DEFAULT NULL,
    sCroquisVerde varchar(200) DEFAULT NULL,
    sCroquisAmarillo varchar(200) DEFAULT NULL,
    sCroquisVioleta varchar(200) DEFAULT NULL,
    PRIMARY KEY (nIdDermatologia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Ophthalmology sheet of a consultation, with the column names that step 400 changes.
CREATE TABLE CnsOftalmologia (
    nIdOftalmologia int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    bDificultadParaVer tinyint(1) NOT NULL DEFAULT 0,
    sDificultadParaVer varchar(100) DEFAULT NULL,
    bAntecedentes tinyint(1) NOT NULL DEFAULT 0,
    sAntecedentes varchar(100) DEFAULT NULL,
    bDolor tinyint(1) NOT NULL DEFAULT 0,
    sDolor varchar(100) DEFAULT NULL,
    bDescarga tinyint(1) NOT NULL DEFAULT 0,
    sDescarga varchar(100) DEFAULT NULL,
    bOjoRojo tinyint(1) NOT NULL DEFAULT 0,
    sOjoRojo varchar(100) DEFAULT NULL,
    bTranstornosLoc tinyint(1) NOT NULL DEFAULT 0,
    sTranstornosLoc varchar(100) DEFAULT NULL,
    sObservaciones text DEFAULT NULL,
    bReflejoDirectoIzq tinyint(1) NOT NULL DEFAULT 0,
    bReflejoIndirectoIzq tinyint(1) NOT NULL DEFAULT 0,
    bReflejoConsensualIzq tinyint(1) NOT NULL DEFAULT 0,
    sMicrobiologiaIzq varchar(50) DEFAULT NULL,
    sTestIzq varchar(50) DEFAULT NULL,
    sCitologiaIzq varchar(50) DEFAULT NULL,
    sPioIzq varchar(50) DEFAULT NULL,
    sAplanacionIzq varchar(50) DEFAULT NULL,
    sErgIzq varchar(50) DEFAULT NULL,
    sAngiografiaIzq varchar(50) DEFAULT NULL,
    sEcografiaIzq varchar(50) DEFAULT NULL,
    sDiagnosticoIzq varchar(150) DEFAULT NULL,
    sTratamientoIzq varchar(150) DEFAULT NULL,
    sCamaraIzq varchar(200) DEFAULT NULL,
    sGonioscopiaIzq varchar(50) DEFAULT NULL,
    sIrisIzq varchar(120) DEFAULT NULL,
    sCristalinoIzq varchar(120) DEFAULT NULL,
    sFondoIzq varchar(120) DEFAULT NULL,
    sLagrimalIzq varchar(200) DEFAULT NULL,
    sConjuntivaIzq varchar(200) DEFAULT NULL,
    sParpadosIzq varchar(150) DEFAULT NULL,
    sCorneaIzq varchar(150) DEFAULT NULL,
    bReflejoDirectoDer tinyint(1) NOT NULL DEFAULT 0,
    bReflejoIndirectoDer tinyint(1) NOT NULL DEFAULT 0,
    bReflejoConsensualDer tinyint(1) NOT NULL DEFAULT 0,
    sMicrobiologiaDer varchar(50) DEFAULT NULL,
    sTestDer varchar(50) DEFAULT NULL,
    sCitologiaDer varchar(50) DEFAULT NULL,
    sPioDer varchar(50) DEFAULT NULL,
    sAplanacionDer varchar(50) DEFAULT NULL,
    sErgDer varchar(50) DEFAULT NULL,
    sAngiografiaDer varchar(50) DEFAULT NULL,
    sEcografiaDer varchar(50) DEFAULT NULL,
    sDiagnosticoDer varchar(150) DEFAULT NULL,
    sTratamientoDer varchar(150) DEFAULT NULL,
    sCamaraDer varchar(200) DEFAULT NULL,
    sGonioscopiaDer varchar(50) DEFAULT NULL,
    sIrisDer varchar(120) DEFAULT NULL,
    sCristalinoDer varchar(120) DEFAULT NULL,
    sFondoDer varchar(120) DEFAULT NULL,
    sLagrimalDer varchar(200) DEFAULT NULL,
    sConjuntivaDer varchar(200) DEFAULT NULL,
    sParpadosDer varchar(150) DEFAULT NULL,
    sCorneaDer varchar(150) DEFAULT NULL,
    PRIMARY KEY (nIdOftalmologia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Determinations of the laboratory analyses (step 367 renames it to tipoanalisisitem).
CREATE TABLE CnsAnalisis (
    nIdAnalisis int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdTipoAnalisis int(11) DEFAULT NULL,
    sDeterminacion varchar(50) DEFAULT NULL,
    sValorPerros varchar(50) DEFAULT NULL,
    sValorGatos varchar(50) DEFAULT NULL,
    sUnidades varchar(20) DEFAULT NULL,
    sClave varchar(10) DEFAULT NULL,
    PRIMARY KEY (nIdAnalisis)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Results of the analyses of a consultation (step 367 renames it to cnsanalisis).
CREATE TABLE CnsAnalisisConsulta (
    nIdAnalisisConsulta int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    nIdAnalisis int(11) DEFAULT NULL,
    sTecnica varchar(50) DEFAULT NULL,
    sResultado varchar(50) DEFAULT NULL,
    sObservaciones varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdAnalisisConsulta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Analysis panels.
CREATE TABLE TipoAnalisis (
    nIdTipoAnalisis int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoAnalisis varchar(50) DEFAULT NULL,
    bTecnica tinyint(1) NOT NULL DEFAULT 0,
    bObservaciones tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdTipoAnalisis)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Hospitalisation sheet (step 549 renames it to CnsHosp).
CREATE TABLE CnsHospitalizacion (
    nIdHospitalizacion int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    dIngreso int(11) DEFAULT NULL,
    dEgreso int(11) DEFAULT NULL,
    nDiasHospitalizado int(11) DEFAULT NULL,
    sObservaciones text DEFAULT NULL,
    sConclusiones text DEFAULT NULL,
    PRIMARY KEY (nIdHospitalizacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Care entries of a hospitalisation (step 549 renames it to CnsHospItem).
CREATE TABLE CnsHospitalizacionTratamiento (
    nIdHospitalizacionTratamiento int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdConsulta int(11) DEFAULT NULL,
    dEstadia int(11) DEFAULT NULL,
    hEstadia int(11) DEFAULT NULL,
    sTemp varchar(50) DEFAULT NULL,
    sDosis varchar(250) DEFAULT NULL,
    sObservacionesTratamiento text DEFAULT NULL,
    sDieta varchar(250) DEFAULT NULL,
    PRIMARY KEY (nIdHospitalizacionTratamiento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Waiting room.
CREATE TABLE SalaEspera (
    nIdSalaEspera int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    dAsunto int(11) DEFAULT NULL,
    hAsunto int(11) DEFAULT NULL,
    sAsunto varchar(100) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    nIdCliente int(11) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdTipoEstadoSalaEspera int(11) DEFAULT NULL,
    PRIMARY KEY (nIdSalaEspera)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The older diary. Step 400 drops it once dietarioevento has replaced it.
CREATE TABLE Dietario (
    nIdDietario int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    dAsunto int(11) DEFAULT NULL,
    hAsunto int(11) DEFAULT NULL,
    sAsunto varchar(150) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdTipoAsunto int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    PRIMARY KEY (nIdDietario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Diary subjects (step 344 makes it tipoasuntodietario).
CREATE TABLE TipoAsunto (
    nIdTipoAsunto int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoAsunto varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoAsunto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoEstadoSalaEspera (
    nIdTipoEstadoSalaEspera int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoEstadoSalaEspera varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoEstadoSalaEspera)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Referring clinics (becomes clinicaref).
CREATE TABLE ClinicasRef (
    nIdClinica int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    nCodigo int(11) DEFAULT NULL,
    sClinica varchar(100) DEFAULT NULL,
    sContacto varchar(100) DEFAULT NULL,
    sDireccion varchar(100) DEFAULT NULL,
    sPoblacion varchar(50) DEFAULT NULL,
    sProvincia varchar(50) DEFAULT NULL,
    sCPostal varchar(10) DEFAULT NULL,
    sEMail varchar(50) DEFAULT NULL,
    sTelefono varchar(15) DEFAULT NULL,
    sFax varchar(15) DEFAULT NULL,
    sNif varchar(50) DEFAULT NULL,
    sComision varchar(50) DEFAULT NULL,
    sObservaciones varchar(255) DEFAULT NULL,
    dFechaAlta int(11) DEFAULT NULL,
    dFechaBaja int(11) DEFAULT NULL,
    mNotas text DEFAULT NULL,
    PRIMARY KEY (nIdClinica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Employees (becomes empleado).
CREATE TABLE Empleados (
    nIdEmpleado int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    nIdUsuario int(11) DEFAULT NULL,
    sCategoria varchar(50) DEFAULT NULL,
    sEmpleado varchar(100) DEFAULT NULL,
    sNumColegiado varchar(50) DEFAULT NULL,
    sDireccion varchar(100) DEFAULT NULL,
    sPoblacion varchar(50) DEFAULT NULL,
    sProvincia varchar(50) DEFAULT NULL,
    sCPostal varchar(10) DEFAULT NULL,
    sTelefono1 varchar(15) DEFAULT NULL,
    sTelefono2 varchar(15) DEFAULT NULL,
    sEMail varchar(50) DEFAULT NULL,
    dFechaAlta int(11) DEFAULT NULL,
    dFechaBaja int(11) DEFAULT NULL,
    sObservaciones varchar(255) DEFAULT NULL,
    mNotas text DEFAULT NULL,
    sDni varchar(50) DEFAULT NULL,
    nPorcComision double DEFAULT NULL,
    PRIMARY KEY (nIdEmpleado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Users of the program (becomes usuario). sClave holds a password hash of up to 128
-- characters.
CREATE TABLE Usuarios (
    nIdUsuario int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    nIdSucursal int(11) DEFAULT NULL,
    nMesa int(11) DEFAULT NULL,
    nIdUsuarioGrupo int(11) DEFAULT NULL,
    sUsuario varchar(50) DEFAULT NULL,
    sClave varchar(128) DEFAULT NULL,
    bClave tinyint(1) NOT NULL DEFAULT 0,
    nColor int(11) DEFAULT NULL,
    nCajaPara_Facturas int(11) DEFAULT NULL,
    nCajaPara_PagosClientes int(11) DEFAULT NULL,
    nCajaPara_EntradasCaja int(11) DEFAULT NULL,
    nCajaPara_SalidasCaja int(11) DEFAULT NULL,
    bAccesoInterUsr tinyint(1) NOT NULL DEFAULT 0,
    bAccesoInterSuc tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdUsuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE UsuariosGrupos (
    nIdUsuarioGrupo int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sUsuarioGrupo varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdUsuarioGrupo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Access keys of the modules and the rights of the user groups on them.
CREATE TABLE Accesos (
    nIdAcceso int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sAcceso varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdAcceso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE AccesosGrupos (
    nIdAccesoGrupo int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdUsuarioGrupo int(11) DEFAULT NULL,
    nIdAcceso int(11) DEFAULT NULL,
    bAcceso tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdAccesoGrupo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Document counters (becomes contador, step 539 drops nIdSucursal).
CREATE TABLE Contadores (
    nIdContador int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    sId varchar(50) DEFAULT NULL,
    nContador int(11) DEFAULT NULL,
    PRIMARY KEY (nIdContador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Branch settings, one row per setting (step 220 renames it to Sucursal, step 531
-- rebuilds it as one row per branch).
CREATE TABLE ConfiguracionSucursales (
    nIdSucursal int(11) NOT NULL DEFAULT 0,
    sLock varchar(50) DEFAULT NULL,
    sDato varchar(100) NOT NULL DEFAULT '',
    sValor varchar(255) DEFAULT NULL,
    PRIMARY KEY (nIdSucursal, sDato)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Company settings, one row per setting. Step 531 reads it and drops it.
CREATE TABLE Empresa (
    sDato varchar(100) NOT NULL DEFAULT '',
    sLock varchar(50) DEFAULT NULL,
    sValor varchar(255) DEFAULT NULL,
    PRIMARY KEY (sDato)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The still older company settings table. Step 220 widens it, step 333 drops it.
CREATE TABLE ConfiguracionEmpresa (
    nIdConfiguracionEmpresa int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sNombreEmpresa varchar(100) DEFAULT NULL,
    sNif varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdConfiguracionEmpresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Lookup lists of the client and patient records.
CREATE TABLE TipoCliente (
    nIdTipoCliente int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoCliente varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoEspecie (
    nIdTipoEspecie int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoEspecie varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoEspecie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoRaza (
    nIdTipoRaza int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdTipoEspecie int(11) DEFAULT NULL,
    sTipoRaza varchar(50) DEFAULT NULL,
    nAltura double DEFAULT NULL,
    nPeso double DEFAULT NULL,
    PRIMARY KEY (nIdTipoRaza)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoCaracter (
    nIdTipoCaracter int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoCaracter varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoCaracter)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cash: cash boxes, movement types, payment types and the cash book (ApuntesCaja).
CREATE TABLE TipoCaja (
    nIdTipoCaja int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    sTipoCaja varchar(50) DEFAULT NULL,
    bCajaExtra tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdTipoCaja)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoMovimiento (
    nIdTipoMovimiento int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    sTipoMovimiento varchar(50) DEFAULT NULL,
    sSubcuenta varchar(12) DEFAULT NULL,
    bEntrada tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdTipoMovimiento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoCobro (
    nIdTipoCobro int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoCobro varchar(50) DEFAULT NULL,
    nIdTipoMovimiento int(11) DEFAULT NULL,
    PRIMARY KEY (nIdTipoCobro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ApuntesCaja (
    nIdApunte int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdCaja int(11) DEFAULT NULL,
    dApunte int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    nIdTipoMovimiento int(11) DEFAULT NULL,
    sReferencia varchar(50) DEFAULT NULL,
    sTitular varchar(100) DEFAULT NULL,
    nImporte double DEFAULT NULL,
    nSaldo double DEFAULT NULL,
    sDocumento varchar(30) DEFAULT NULL,
    sSubcuenta varchar(12) DEFAULT NULL,
    sObservaciones varchar(250) DEFAULT NULL,
    dCierre int(11) DEFAULT NULL,
    PRIMARY KEY (nIdApunte)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Invoices, their lines and their payments (Facturas, FacturasItems, FacturasCobros).
-- The tax bands still carry the rates of 2005 in their names (step 300).
CREATE TABLE Facturas (
    nIdFactura int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    sFactura varchar(16) DEFAULT NULL,
    dFactura int(11) DEFAULT NULL,
    sFacturaAbonada varchar(16) DEFAULT NULL,
    dFacturaAbonada int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    nIdEmpleado int(11) DEFAULT NULL,
    nIdCliente int(11) DEFAULT NULL,
    sCliente varchar(50) DEFAULT NULL,
    sDomicilio varchar(50) DEFAULT NULL,
    sPoblacion varchar(25) DEFAULT NULL,
    sProvincia varchar(25) DEFAULT NULL,
    sCodigoPostal varchar(10) DEFAULT NULL,
    sDni varchar(15) DEFAULT NULL,
    nIdCaja int(11) DEFAULT NULL,
    nBi_0450 float DEFAULT NULL,
    nIm_0450 float DEFAULT NULL,
    nBi_0700 float DEFAULT NULL,
    nIm_0700 float DEFAULT NULL,
    nBi_1600 float DEFAULT NULL,
    nIm_1600 float DEFAULT NULL,
    nBi_Total double DEFAULT NULL,
    nIm_Total double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    nDescuento double DEFAULT NULL,
    nExento double DEFAULT NULL,
    PRIMARY KEY (nIdFactura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE FacturasItems (
    nIdFacturaItem int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdCliente int(11) DEFAULT NULL,
    nIdMascota int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    sConclusion varchar(100) DEFAULT NULL,
    nUnidades int(11) DEFAULT NULL,
    nPvp float DEFAULT NULL,
    nBaseImp float DEFAULT NULL,
    nPorcIpto float DEFAULT NULL,
    nImpuestos float DEFAULT NULL,
    nTotal float DEFAULT NULL,
    PRIMARY KEY (nIdFacturaItem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE FacturasCobros (
    nIdCobro int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdCliente int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    nIdTipoCobro int(11) DEFAULT NULL,
    dFactura int(11) DEFAULT NULL,
    nImporte double DEFAULT NULL,
    sObservaciones varchar(250) DEFAULT NULL,
    PRIMARY KEY (nIdCobro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Products and services (becomes productoservicio). The name column is spelt in lower
-- case, as step 508 finds it.
CREATE TABLE ProductosServicios (
    nIdProductoServicio int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) DEFAULT NULL,
    nIdTipoProdServ int(11) DEFAULT NULL,
    nIdProveedor int(11) DEFAULT NULL,
    bProducto tinyint(1) DEFAULT NULL,
    bVacuna tinyint(1) DEFAULT NULL,
    bLuzAguaTelefono tinyint(1) NOT NULL DEFAULT 0,
    sCodigo varchar(50) DEFAULT NULL,
    sproductoservicio varchar(100) DEFAULT NULL,
    nPvd double DEFAULT NULL,
    nPorcIpto double DEFAULT NULL,
    nPvp1 double DEFAULT NULL,
    nPvp2 double DEFAULT NULL,
    nPvp3 double DEFAULT NULL,
    nUltimoPrecio double DEFAULT NULL,
    sObservaciones varchar(100) DEFAULT NULL,
    mNotas text DEFAULT NULL,
    nIdTipoEspecie int(11) DEFAULT NULL,
    nCadencia int(11) DEFAULT NULL,
    nEdad int(11) DEFAULT NULL,
    nEdadMaxima int(11) DEFAULT NULL,
    nUltimaCanti int(11) DEFAULT NULL,
    nStockActual int(11) DEFAULT NULL,
    nStockMinimo int(11) DEFAULT NULL,
    nInventario double DEFAULT NULL,
    PRIMARY KEY (nIdProductoServicio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoProdServ (
    nIdTipoProdServ int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    sTipoProdServ varchar(50) DEFAULT NULL,
    PRIMARY KEY (nIdTipoProdServ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Suppliers and the supplier documents (steps 325 and 332 rename them to proveedor...).
-- The supplier documents already hold the tax bands under their final names: step 300
-- names these tables before step 325 gives them the names it uses.
CREATE TABLE Proveedores (
    nIdProveedor int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    bActivo tinyint(1) NOT NULL DEFAULT 0,
    sProveedor varchar(50) DEFAULT NULL,
    sDomicilio varchar(100) DEFAULT NULL,
    sPoblacion varchar(50) DEFAULT NULL,
    sCodigoPostal varchar(10) DEFAULT NULL,
    sProvincia varchar(50) DEFAULT NULL,
    sNif varchar(50) DEFAULT NULL,
    sTelefono1 varchar(15) DEFAULT NULL,
    sTelefono2 varchar(15) DEFAULT NULL,
    sFax varchar(15) DEFAULT NULL,
    sEMail varchar(50) DEFAULT NULL,
    sWeb varchar(50) DEFAULT NULL,
    sRepresentante varchar(50) DEFAULT NULL,
    sObservaciones varchar(255) DEFAULT NULL,
    dFechaAlta int(11) DEFAULT NULL,
    dFechaBaja int(11) DEFAULT NULL,
    bLuzAguaTelefono tinyint(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (nIdProveedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProvAlbaranes (
    nIdAlbaran int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdProveedor int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    sAlbaran varchar(50) DEFAULT NULL,
    dAlbaran int(11) DEFAULT NULL,
    dAlbaranRecibido int(11) DEFAULT NULL,
    bStockActualizado tinyint(1) NOT NULL DEFAULT 0,
    sProveedor varchar(50) DEFAULT NULL,
    sDomicilio varchar(50) DEFAULT NULL,
    sPoblacion varchar(25) DEFAULT NULL,
    sCodigoPostal varchar(10) DEFAULT NULL,
    sProvincia varchar(25) DEFAULT NULL,
    sNif varchar(15) DEFAULT NULL,
    nPo_1 double DEFAULT NULL,
    nPo_2 double DEFAULT NULL,
    nPo_3 double DEFAULT NULL,
    nBi_1 double DEFAULT NULL,
    nBi_2 double DEFAULT NULL,
    nBi_3 double DEFAULT NULL,
    nIm_1 double DEFAULT NULL,
    nIm_2 double DEFAULT NULL,
    nIm_3 double DEFAULT NULL,
    nBi_Total double DEFAULT NULL,
    nIm_Total double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    sObservaciones varchar(250) DEFAULT NULL,
    PRIMARY KEY (nIdAlbaran)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProvAlbaranesItems (
    nIdAlbaranItem int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdAlbaran int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    sConclusion varchar(100) DEFAULT NULL,
    nUnidades double DEFAULT NULL,
    nPvd double DEFAULT NULL,
    nBaseImp double DEFAULT NULL,
    nPorcIpto double DEFAULT NULL,
    nImpuestos double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    PRIMARY KEY (nIdAlbaranItem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProvFacturas (
    nIdFactura int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdSucursal int(11) DEFAULT NULL,
    nIdProveedor int(11) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    sFactura varchar(50) DEFAULT NULL,
    dFactura int(11) DEFAULT NULL,
    sProveedor varchar(50) DEFAULT NULL,
    sDomicilio varchar(50) DEFAULT NULL,
    sPoblacion varchar(25) DEFAULT NULL,
    sCodigoPostal varchar(10) DEFAULT NULL,
    sProvincia varchar(25) DEFAULT NULL,
    sNif varchar(15) DEFAULT NULL,
    sCaja varchar(50) DEFAULT NULL,
    nPo_1 double DEFAULT NULL,
    nPo_2 double DEFAULT NULL,
    nPo_3 double DEFAULT NULL,
    nBi_1 double DEFAULT NULL,
    nBi_2 double DEFAULT NULL,
    nBi_3 double DEFAULT NULL,
    nIm_1 double DEFAULT NULL,
    nIm_2 double DEFAULT NULL,
    nIm_3 double DEFAULT NULL,
    nBi_Total double DEFAULT NULL,
    nIm_Total double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    nDescuento double DEFAULT NULL,
    sObservaciones varchar(250) DEFAULT NULL,
    PRIMARY KEY (nIdFactura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProvFacturasItems (
    nIdFacturaItem int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    sConclusion varchar(100) DEFAULT NULL,
    nUnidades double DEFAULT NULL,
    nPvd double DEFAULT NULL,
    nBaseImp double DEFAULT NULL,
    nPorcIpto double DEFAULT NULL,
    nImpuestos double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    PRIMARY KEY (nIdFacturaItem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ProvFacturasPagos (
    nIdPago int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdProveedor int(11) DEFAULT NULL,
    dVencimiento int(11) DEFAULT NULL,
    nImporte double DEFAULT NULL,
    bPagado tinyint(1) NOT NULL DEFAULT 0,
    dPagado int(11) DEFAULT NULL,
    PRIMARY KEY (nIdPago)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Purchase lines: a line waits for its order (nPedido, dPedido), then for the delivery
-- note and the invoice of the supplier.
CREATE TABLE ProvCompras (
    nIdCompra int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdProveedor int(11) DEFAULT NULL,
    nIdProductoServicio int(11) DEFAULT NULL,
    nIdFactura int(11) DEFAULT NULL,
    nIdAlbaran int(11) DEFAULT NULL,
    nPedido int(11) DEFAULT NULL,
    dPedido int(11) DEFAULT NULL,
    sRemitente varchar(50) DEFAULT NULL,
    nUnidades double DEFAULT NULL,
    nPvd double DEFAULT NULL,
    nBaseImp double DEFAULT NULL,
    nPorcIpto double DEFAULT NULL,
    nImpuestos double DEFAULT NULL,
    nTotal double DEFAULT NULL,
    PRIMARY KEY (nIdCompra)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Log of the text messages sent (no step touches it).
CREATE TABLE Sms (
    nIdSms int(11) NOT NULL AUTO_INCREMENT,
    sLock varchar(50) DEFAULT NULL,
    nIdUsuario int(11) DEFAULT NULL,
    dEnvio int(11) DEFAULT NULL,
    hEnvio int(11) DEFAULT NULL,
    sMovil varchar(50) DEFAULT NULL,
    sDestinatario varchar(100) DEFAULT NULL,
    sMensaje varchar(255) DEFAULT NULL,
    PRIMARY KEY (nIdSms)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
