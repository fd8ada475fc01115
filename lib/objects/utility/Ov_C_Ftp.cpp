// Ov_C_Ftp
