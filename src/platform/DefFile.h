#pragma once

#include "platform/Archive.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Whether two names are equal without regard to ASCII case.
bool SameName(QByteArrayView a, QByteArrayView b);

// The block codec under every stored record.
//
// A file is a tree of named blocks holding keyed text values, nested blocks
// and raw payloads. The framing is line oriented (see docs/file-format.md):
//
//   <Name>             a block starts
//   Key=value          one value (escaped CP932, one line)
//   1234               a payload: its byte count, a line break, then the bytes
//   </Name>            the block ends
//
// Names and keys compare without regard to case. Write operations return
// nonzero on success and 0 on failure; callers stop at the first 0.
class CDefFile
{
public:
    CDefFile() = default;
    CDefFile(const CDefFile &) = default;
    CDefFile &operator=(const CDefFile &) = default;
    virtual ~CDefFile() = default;
    // The codec holds no data, so records compare by their own fields.
    bool operator==(const CDefFile &) const { return true; }

    // Called for each nested block, its start already consumed. Return 1 when
    // the block was read through a child's Load, 0 when that failed (the load
    // stops), 2 when not taken: the codec then continues after the block's end
    // (raw bytes may have been read from it first).
    virtual int OnReadBlock(Archive &ar, QByteArrayView name);
    // Called for each value; the value is still escaped CP932 text (see the
    // Value helpers below). Unknown keys are ignored; the result is 1, or 0
    // when the value makes the record malformed, which stops the load.
    virtual int OnReadData(QByteArrayView key, QByteArrayView value);

    int WriteStart(Archive &ar, const char *name) const;
    int WriteEnd(Archive &ar, const char *name) const;
    int WriteData(Archive &ar, const char *key, const QString &text) const;
    // A value already in its stored text form (numbers, pre-encoded text).
    int WriteDataRaw(Archive &ar, const char *key, QByteArrayView text) const;
    int WriteDataInt(Archive &ar, const char *key, int value) const;
    int WriteDataLong(Archive &ar, const char *key, int32_t value) const; // "%ld"
    int WriteDataDouble(Archive &ar, const char *key, double value) const; // "%f"
    int WriteDataPoint(Archive &ar, const char *key, double value) const;  // "%fd"

    // Consumes the start of block name at the head of the stream; 0 if absent.
    int FindStart(Archive &ar, const char *name);
    // Reads the items of the block opened last, up to and including its end.
    // name is the caller's name for what it reads; the end taken is the end of
    // the open block, whatever its name.
    int Load(Archive &ar, const char *name);

    // Payload helpers: the "%d\n" count line and the bytes.
    static int WritePayload(Archive &ar, QByteArrayView bytes);
    // Reads a payload that is the next item of the open block. False when the
    // next item is not a payload or its count is damaged or beyond the end.
    static bool ReadPayload(Archive &ar, QByteArray &bytes);

    // Reads the start line of whatever block comes next at the head of the
    // stream (blank and comment lines aside) and opens it; false if none.
    static bool ReadAnyStart(Archive &ar, QByteArray &name);

    // Value helpers for OnReadData.
    // Inline, so that a literal name's length is known where it is called
    // and most keys are told apart by their length alone.
    static bool KeyIs(QByteArrayView key, QByteArrayView name)
    {
        return key.size() == name.size() && SameName(key, name);
    }
    static int ValueInt(QByteArrayView value);
    static double ValueDouble(QByteArrayView value);
    static QString ValueText(QByteArrayView value);

protected:
    // A payload met while loading; the default skips its bytes. Return false
    // to fail the load. size has been checked against what is left.
    virtual bool OnReadPayload(Archive &ar, qsizetype size);

private:
    // Skips the rest of the block at depth `depth` (the depth of the open
    // block stack while inside it), its end line included.
    static bool SkipTo(Archive &ar, size_t depth);
};

