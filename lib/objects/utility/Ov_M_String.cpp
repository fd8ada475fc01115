// Ov_M_String
