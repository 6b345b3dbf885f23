// A file the fixture map names.
