// Ov_M_Format
