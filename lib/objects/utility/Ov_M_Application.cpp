// Ov_M_Application
