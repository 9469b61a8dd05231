#pragma once

#include "platform/LhaArchive.h"

// Pieces shared by the archive reader and its liblhasa fallback.

// Whether a stored member name is the wanted one: byte-wise, ASCII letters
// folded, the second byte of a CP932 double-byte character compared exactly.
bool LhaSameMemberName(const QByteArray &stored, const QByteArray &wanted);

// LhaReadMember through liblhasa, for the methods our decoder does not know;
// wanted is the member name in CP932.
LhaReadResult LhaReadMemberThroughLhasa(const QByteArray &archive, const QByteArray &wanted, qsizetype cap,
                                        QByteArray &out);
