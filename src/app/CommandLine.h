#pragma once

#include <QStringList>

// The headless uses of the tesmor program. Returns the exit status when the
// arguments name one of them, or -1 when the editor should start.
int RunHeadlessCommand(const QStringList &args);

// True when the arguments ask for an export, which draws and so needs a
// QGuiApplication (offscreen unless QT_QPA_PLATFORM says otherwise).
bool IsExportCommand(int argc, char **argv);
// tesmor --export OUT FILE [--width PX --height PX], with the application
// object made. Returns the exit status.
int RunExportCommand(const QStringList &args);
