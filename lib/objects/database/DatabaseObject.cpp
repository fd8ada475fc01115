// Placeholder translation unit until the database layer lands.
