// Ov_M_Time
