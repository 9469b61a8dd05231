#pragma once

#include <QString>

// The environment every test program runs in: a private folder that holds
// XDG_CONFIG_HOME (the settings file) and TESMOR_HOME (the program folder).
namespace TestEnv {

// The private folder of this test run (removed when the program ends).
QString root();
// A fresh empty folder under root() for one test.
QString freshDir(const QString &name);
// Path of a file under tests/data.
QString dataPath(const QString &name);

} // namespace TestEnv
