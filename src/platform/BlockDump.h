#pragma once

#include <QByteArray>
#include <QString>

// Prints the block tree of a block file: indented block names, "key = value"
// lines (values decoded from CP932) and "<N payload bytes>" for payloads.
// Returns false with a one-line reason when the bytes are not a whole block file.
bool DumpBlockTree(const QByteArray &data, QString &out, QString &error);
