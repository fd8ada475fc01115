// Ov_M_File
