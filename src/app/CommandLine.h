#pragma once

#include <QStringList>

// The headless uses of the tesmor program. Returns the exit status when the
// arguments name one of them, or -1 when the editor should start.
int RunHeadlessCommand(const QStringList &args);
