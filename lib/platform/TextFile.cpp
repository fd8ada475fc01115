// TextFile
