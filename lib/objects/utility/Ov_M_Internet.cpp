// Ov_M_Internet
