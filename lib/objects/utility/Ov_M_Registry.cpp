// Ov_M_Registry
