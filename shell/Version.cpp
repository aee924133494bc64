// The desktop program's version line, printed by --help.
const char* programVersion() { return "care game desktop 0.1"; }
