// Ov_M_System
