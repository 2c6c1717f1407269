#include "core/helpers.h"

#include "core/settings.h"
#include "platform/fonts.h"
#include "platform/text_codec.h"

#include <QFile>
#include <algorithm>

bool Modified = false;

namespace {

QFile *SessionLog = nullptr;

bool OpenLog(QFile &f)
{
    // Unbuffered, so that every line is in the file as soon as it is written.
    f.setFileName(QStringLiteral("label.log"));
    return f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
           f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

// A line goes into the log whole or not at all: a line cut off by a full
// disk would run into the next one. The log is the print run's record and
// the run goes on without it, as it always has.
void AppendLine(QFile &f, const QByteArray &line)
{
    const qint64 before = f.size();
    if (f.write(line) != line.size())
        f.resize(before);
}

} // namespace

void WriteLog(const QString &s)
{
    const QByteArray line = EncodeUtf8(ShortString(s)) + "\r\n";
    if (SessionLog) {
        if (SessionLog->isOpen() || OpenLog(*SessionLog))
            AppendLine(*SessionLog, line);
        return;
    }
    QFile f;
    if (OpenLog(f))
        AppendLine(f, line);
}

// Only the session that finds no shared file creates it, and only that one deletes it, so sessions
// must end in reverse order.
LogSession::LogSession() : m_outer(!SessionLog)
{
    if (m_outer)
        SessionLog = new QFile;
}

LogSession::~LogSession()
{
    if (!m_outer)
        return;
    delete SessionLog;
    SessionLog = nullptr;
}

void SetModified() { Modified = true; }

void SnapRect(TRect &r)
{
    // A grid of less than one pixel has no points to snap to.
    if (!(SnapToGrid && EnableGrid) || GridSize < 1)
        return;
    SnapValue(r.Left);
    SnapValue(r.Right);
    SnapValue(r.Bottom);
    SnapValue(r.Top);
}

void SnapValue(int32_t &v)
{
    const int32_t g = GridSize;
    if (g < 1)
        return;
    int64_t q = v / g;
    const int32_t rm = v % g;
    // Exactly half goes down: with a grid of 10, 15 becomes 10 and 16 becomes 20.
    if (rm > (g >> 1))
        ++q;
    v = int32_t(std::clamp<int64_t>(q * g, INT32_MIN, INT32_MAX));
}

QFont CreateDefaultFont()
{
    QFont f = FindFont(DefaultFontName, DefaultPointSize).value_or(SystemDefaultFont());
    if (DefaultPointSize > 0)
        f.setPointSize(DefaultPointSize);
    SetFontStyle(f, DefaultAttributes);
    return f;
}
