// A file the fixture map leaves out.
