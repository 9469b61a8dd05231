#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC-16 of LHA archives (the ARC polynomial 0x8005, bit-reflected as
// 0xA001, initial value 0, no final inversion). Used for member data and for
// the header check of level-2 headers. Pass a previous result as crc to
// continue over more bytes.
quint16 Crc16(QByteArrayView bytes, quint16 crc = 0);
