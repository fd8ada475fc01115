// Vb
