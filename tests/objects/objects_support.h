#pragma once
// A view for object tests: objects draw on a recording canvas through the
// printer's path, with a transform the test sets.
#include "objects/ctrl_object.h"
#include "objects/view_scope.h"
#include "platform/recording_canvas.h"

#include "platform/stream.h"

#include <QBuffer>

struct RecordingView
{
    RecordingCanvas canvas;
    TViewScope scope;
    RecordingView(int32_t scaleX, int32_t scaleY, int32_t originX = 0, int32_t originY = 0)
        : scope({scaleX, scaleY, originX, originY, &canvas})
    {
    }
};

// A little-endian record built by hand, to compare files byte for byte.
struct Bytes
{
    QByteArray data;
    Bytes &i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes &i16(int16_t v)
    {
        data.append(char(v & 0xFF)).append(char((uint16_t(v) >> 8) & 0xFF));
        return *this;
    }
    Bytes &u8(uint8_t v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &line(const QByteArray &text)
    {
        data.append(text).append("\r\n");
        return *this;
    }
};

// The record an object writes, type code first.
inline QByteArray Save(TCtrlObject &o)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Stream s(buf);
    o.SaveToStream(s);
    return buf.data();
}
