// Ov_C
