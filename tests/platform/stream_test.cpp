#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/text_codec.h"
#include "test_support.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

const QString Smiley = QStringLiteral("\U0001F600");

QByteArray Written(const QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Stream s(buffer);
    s.WriteTextLine(text);
    return buffer.data();
}

QString ReadBack(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Stream s(buffer);
    return s.ReadTextLine();
}

size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A file of one very long line followed by a short one, made up as it is
// read: the reader's own memory is all that grows. Each read notes how much
// memory the heap holds at that moment.
class LongLineDevice : public QIODevice
{
public:
    LongLineDevice(qint64 lineLength, QByteArray tail) : m_lineLength(lineLength), m_tail(std::move(tail))
    {
        open(QIODevice::ReadOnly);
        m_base = HeapInUse();
    }
    qint64 size() const override { return m_lineLength + m_tail.size(); }
    bool seek(qint64 pos) override
    {
        m_offset = pos;
        return QIODevice::seek(pos);
    }
    size_t Growth() const { return m_peak > m_base ? m_peak - m_base : 0; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        m_peak = std::max(m_peak, HeapInUse());
        const qint64 n = std::min(max, size() - m_offset);
        if (n <= 0)
            return 0;
        const qint64 line = std::clamp(m_lineLength - m_offset, qint64(0), n);
        std::memset(data, 'a', size_t(line));
        if (n > line)
            std::memcpy(data + line, m_tail.constData() + (m_offset + line - m_lineLength), size_t(n - line));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_lineLength;
    QByteArray m_tail;
    qint64 m_offset = 0;
    size_t m_base = 0, m_peak = 0;
};

} // namespace

TEST(TextLine, LimitsCountCharactersAndNeverSplitOne)
{
    const QString e = QStringLiteral("\u00E9");
    const struct { QString text; QString kept; } cases[] = {
        {Smiley.repeated(130), Smiley.repeated(130)},
        {Smiley.repeated(300), Smiley.repeated(255)},
        {QStringLiteral("a") + Smiley.repeated(300), QStringLiteral("a") + Smiley.repeated(254)},
        {e.repeated(300), e.repeated(255)},
        {QStringLiteral("x").repeated(255), QStringLiteral("x").repeated(255)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShortString(c.text), c.kept);
        const QByteArray bytes = Written(c.text);
        EXPECT_EQ(bytes, c.kept.toUtf8() + "\r\n");
        EXPECT_EQ(ReadBack(bytes), c.kept);
        // A line written by another program may be longer than 255 characters.
        EXPECT_EQ(ReadBack(c.text.toUtf8() + "\r\n"), c.kept);
    }
}

TEST(TextLine, NothingBecomesAQuestionMark)
{
    // A lone half of a pair cannot be stored; it is kept visible as the
    // replacement character instead of turning into "?".
    const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00);
    EXPECT_EQ(Written(lone), QByteArray("a\xEF\xBF\xBD" "b\xEF\xBF\xBD\r\n"));
    const QString mixed = QStringLiteral("\u00C4\u20AC\u4E2D") + Smiley + QStringLiteral("\u00A0?");
    EXPECT_EQ(ReadBack(Written(mixed)), mixed);
}

TEST(TextLine, LongLinesKeepTheFileWideChoiceOfCodePage)
{
    // Valid UTF-8 beyond the bytes that are kept, and a line whose only
    // byte of code page 850 comes after them.
    const QString e = QStringLiteral("\u00E9");
    EXPECT_EQ(ReadBack(e.repeated(600).toUtf8() + "\r\n"), e.repeated(255));
    QByteArray cp850 = e.repeated(600).toUtf8();
    cp850[1100] = char(0x82);
    EXPECT_EQ(ReadBack(cp850 + "\n"), DecodeCp850(cp850.left(255)));
    // A character left open by the line end is no UTF-8 either.
    EXPECT_EQ(ReadBack("ab\xC3\r\n"), DecodeCp850("ab\xC3"));
}

TEST(TextLine, ALineThatTheEndCutsIsAnError)
{
    const struct { QByteArray bytes; const char *kept; } cases[] = {
        {"L", nullptr}, {"", nullptr}, {"L\r", "L"}, {"L\n", "L"}, {"L\x1A", "L"}, {"L\r\n", "L"},
    };
    for (const auto &c : cases) {
        if (c.kept) {
            EXPECT_EQ(ReadBack(c.bytes), QString::fromLatin1(c.kept));
        } else {
            EXPECT_THROW(ReadBack(c.bytes), EStreamError) << c.bytes.toStdString();
        }
    }
}

TEST(TextLine, ALongLineIsReadThroughWithoutBeingHeld)
{
    constexpr qint64 length = qint64(32) << 20;
    LongLineDevice device(length, "\r\nnext\r\n");
    Stream s(device);
    EXPECT_EQ(s.ReadTextLine(), QString(255, u'a'));
    EXPECT_EQ(s.Position(), length + 2);
    EXPECT_EQ(s.ReadTextLine(), QStringLiteral("next"));
    EXPECT_LT(device.Growth(), size_t(4) << 20);
}
