// Compiles the tests' shared precompiled headers.
